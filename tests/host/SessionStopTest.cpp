// A command stopped part way: the session tells what the requests answered in full scanned.
#include "GameData.h"
#include "SampleGame.h"
#include "Session.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(SessionStopTest, ARescanStoppedSaysWhatWasAnsweredInFull)
{
    struct Case
    {
        // The stop is asked for twice a list request, before its answer and after; it holds from
        // this asking on.
        int nStopFrom;
        const char* pszTold;
    };
    const Case cases[] = {
        {1, "  not scanned \"Andromeda Rim\": stopped\n"},
        // The turns told, none of them scanned: the game's entry is made, its scan in part.
        {3, "  scanned in part \"Andromeda Rim\" (1 request before the stop)\n"},
    };
    for (const Case& c : cases) {
        CTempFolder home;
        SGameData data;
        ParseGameFile("sample game", g_pszSampleGame, data);
        std::ostringstream out, err;
        CSession session(std::move(data), {}, SIGHTLINES_MODULE_PATH, false, out, err);
        ASSERT_TRUE(session.Execute("open \"Andromeda Rim\"")) << err.str();
        int nAsked = 0;
        bool bArmed = true;
        session.SetStopCheck([&] { return bArmed && ++nAsked >= c.nStopFrom; });
        out.str("");
        session.Execute("command Rescan");
        bArmed = false;
        EXPECT_NE(out.str().find(c.pszTold), std::string::npos) << c.nStopFrom << ": " << out.str();
        session.Quit();
    }
}
