// What Tab offers at the prompt: for each command, the words that may follow the words typed, and
// nothing once a command has all its words.
#include "GameData.h"
#include "SampleGame.h"
#include "Session.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

// Looks for an exact match anywhere in the list, so checks through it allow other offers in any
// order; the EXPECT_EQ checks below pin the whole list and its order.
bool Has(const std::vector<std::string>& names, const std::string& strName)
{
    return std::find(names.begin(), names.end(), strName) != names.end();
}

} // namespace

TEST(SessionCompletionsTest, EachWordOffersWhatMayFollowIt)
{
    CTempFolder home;
    SGameData data;
    ParseGameFile("sample game", g_pszSampleGame, data);
    std::ostringstream out, err;
    // The data is moved into the session, so it must not be read after this; out and err are
    // declared earlier and so outlive the session.
    CSession session(std::move(data), {}, SIGHTLINES_MODULE_PATH, false, out, err);
    ASSERT_TRUE(session.Execute("open \"Andromeda Rim\" 2")) << err.str();

    // The argument holds the words already finished, so an empty list asks for the command itself.
    EXPECT_TRUE(Has(session.Completions({}), "open"));
    EXPECT_TRUE(Has(session.Completions({"help"}), "trace"));
    EXPECT_TRUE(Has(session.Completions({"open"}), "Andromeda Rim"));
    // A name with a space is one element here, without the quotes that Execute needs around it.
    EXPECT_EQ(session.Completions({"open", "Andromeda Rim"}), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(session.Completions({"trace"}), (std::vector<std::string>{"on", "off"}));
    EXPECT_TRUE(Has(session.Completions({"why"}), "Krell"));
    // Names in Russian as the terminal writes them.
    EXPECT_TRUE(Has(session.Completions({"why"}), "\xd0\xa2\xd0\xb0\xd1\x80\xd1\x85\xd0\xb0\xd0\xbd\xd1\x8b")); // "Тарханы"
    EXPECT_TRUE(Has(session.Completions({"open"}),
                    "\xd0\xa2\xd1\x83\xd0\xbc\xd0\xb0\xd0\xbd\xd0\xbd\xd0\xbe\xd1\x81\xd1\x82\xd1\x8c "
                    "\xd0\x92\xd1\x83\xd0\xb0\xd0\xbb\xd0\xb8")); // "Туманность Вуали"
    // One race already given does not end the command: a second is still offered.
    EXPECT_TRUE(Has(session.Completions({"select", "Krell"}), "Zorg"));
    EXPECT_TRUE(Has(session.Completions({"command"}), "Enable"));
    // Besides finished commands, an unknown game and an unknown command must offer nothing.
    const std::vector<std::vector<std::string>> complete = {
        {"help", "open"}, {"open", "Andromeda Rim", "2"}, {"open", "No such game"}, {"trace", "on"},
        {"command", "Enable"}, {"no-such-command"},
    };
    for (const auto& words : complete)
        EXPECT_EQ(session.Completions(words), std::vector<std::string>()) << words.back();
    session.Quit();
}
