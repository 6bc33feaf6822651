// The race table's rows as the host builds them from a turn: each race's cells in the columns'
// order, its planets counted in the turn.
#include "RaceTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(RaceTableTest, RowsCountEachRacesPlanetsInTheTurn)
{
    SGame game;
    game.strName = "Game";
    game.AddRace(SRace{"Krell", "ironclad"});
    STurn turn;
    turn.nNumber = 3;
    for (const char* pszOwner : {"Krell", "", "Krell", "Zorg", "Krell"})
        turn.AddPlanet(SPlanet{"P" + std::to_string(turn.planets.size()), pszOwner});
    SRaceState krell;
    krell.strName = "Krell";
    krell.strRelation = "Peace";
    krell.nShips = 7;
    krell.nShipTypes = 2;
    krell.nTech = 3;
    krell.nPopulation = 640;
    krell.nScore = 99;
    turn.AddRace(krell);
    turn.AddRace(SRaceState{"Zorg", "War"});
    turn.AddRace(SRaceState{"Skarn", "Neutral"});
    std::vector<SRaceRow> rows = BuildRaceTable(game, turn);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].cells, (std::vector<std::string>{"Krell", "ironclad", "3", "7", "2", "3", "640", "99", "Peace"}));
    // A race the game does not list has no player; one without a planet counts none.
    EXPECT_EQ(rows[1].cells, (std::vector<std::string>{"Zorg", "", "1", "0", "0", "0", "0", "0", "War"}));
    EXPECT_EQ(rows[2].cells[2], "0");
    EXPECT_EQ(rows[0].cells.size(), RaceTableColumns().size());
}
