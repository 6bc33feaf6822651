/*
 * Checks the in-memory register of games and their races, with no file involved. Each test builds
 * its own register, changes it through the public calls, then reads it back through them or by
 * walking the chain from its head. An unknown game counts as enabled, while one created by its
 * first race starts disabled.
 */
#include "register/GameList.h"

#include <gtest/gtest.h>

TEST(CGameListTest, EmptyRegisterAnswersForAbsentGames)
{
    CGameList games;
    EXPECT_EQ(games.IsEnabled("G"), 1);
    EXPECT_FALSE(games.HasGame("G"));
    EXPECT_FALSE(games.HasRace("G", "R"));
    EXPECT_FALSE(games.RemoveRace("G", "R"));
    EXPECT_EQ(games.FindRaces("G"), nullptr);
    // Neither call may create an entry for an unknown game: the chain must still be empty
    // afterwards.
    games.SetEnabled("G", 1);
    games.ClearRaces("G");
    EXPECT_FALSE(games.HasGame("G"));
    EXPECT_EQ(games.m_pHead, nullptr);
}

TEST(CGameListTest, FirstRaceCreatesTheGameDisabled)
{
    CGameList games;
    games.AddRace("G", "R");
    games.AddRace("G", "R");
    EXPECT_EQ(games.IsEnabled("G"), 0);
    EXPECT_TRUE(games.HasRace("G", "R"));
    ASSERT_NE(games.FindRaces("G"), nullptr);
    EXPECT_EQ(games.FindRaces("G")->GetSize(), 1);
    games.SetEnabled("G", 1);
    EXPECT_EQ(games.IsEnabled("G"), 1);
    EXPECT_TRUE(games.RemoveRace("G", "R"));
    EXPECT_FALSE(games.RemoveRace("G", "R"));

    // An empty race name still creates the game, but adds nothing to its set.
    games.AddRace("H", "");
    EXPECT_TRUE(games.HasGame("H"));
    EXPECT_EQ(games.FindRaces("H")->GetSize(), 0);
}

// A race named as the game touched last goes to its own game all the same.
TEST(CGameListTest, ARaceNamedAsAnotherGameGoesToItsOwn)
{
    CGameList games;
    games.AddRace("Zorg", "A");
    games.AddRace("Rim", "Zorg");
    EXPECT_TRUE(games.HasRace("Rim", "Zorg"));
    EXPECT_FALSE(games.HasRace("Zorg", "Zorg"));
}

TEST(CGameListTest, ClearRacesKeepsTheEntryAndItsSet)
{
    CGameList games;
    games.AddRace("G", "R1");
    games.AddRace("G", "R2");
    games.SetEnabled("G", 1);
    // The pointer must stay valid across the clearing, which empties the set in place.
    CSortedStringArray* pRaces = games.FindRaces("G");
    games.ClearRaces("G");
    EXPECT_TRUE(games.HasGame("G"));
    EXPECT_EQ(games.IsEnabled("G"), 1);
    EXPECT_FALSE(games.HasRace("G", "R1"));
    EXPECT_EQ(games.FindRaces("G"), pRaces);
    EXPECT_EQ(pRaces->GetSize(), 0);
}

TEST(CGameListTest, ChainKeepsTheOrderOfCreation)
{
    CGameList games;
    // Six names give five entries: the second "a" finds the first, while "A" is a game of its own.
    for (const char* psz : {"c", "a", "b", "a", "\xc0", "A"})
        games.AddRace(psz, "R");
    std::vector<std::string> order;
    for (CGameEntry* p = games.m_pHead; p; p = p->m_pNext)
        order.push_back(p->m_strName.Str());
    EXPECT_EQ(order, (std::vector<std::string>{"c", "a", "b", "\xc0", "A"}));
}

TEST(CGameListTest, LongChainIsReleasedWithoutDeepRecursion)
{
    auto pGames = std::make_unique<CGameList>();
    CString strName;
    for (int i = 0; i < 200000; ++i) {
        strName.Format("game %d", i);
        pGames->AddRace(strName, "R");
    }
    // Nested destructor calls, one per entry, could exhaust the stack here and crash the test
    // before SUCCEED.
    pGames.reset();
    SUCCEED();
}
