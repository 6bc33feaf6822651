/*
 * Drives the module with a fixed mix of a million events and compares resident memory after a
 * tenth of them with that at the end. QuietDataManager stands in for the host and works out its
 * answers from the request, keeping nothing, so that growth is not the test's own. Games, turns
 * and races come from small repeating ranges; once the module has met them all, it has nothing new
 * to store.
 */
#include "PluginTest.h"
#include "TestConfigWindow.h"

#include <cstdio>
#include <unistd.h>

namespace {

// A small host game, answered without recording anything.
void QuietDataManager(CMapStringToString& map)
{
    // A request lacking one of these keys gets its map back unchanged.
    const CString* pFunction = map.PLookup("Function");
    const CString* pWhat = map.PLookup("Parameter.1");
    const CString* pTurn = map.PLookup("Turn");
    if (!pFunction || !pWhat || !pTurn)
        return;
    int nTurn = FxAtoi(*pTurn);
    if (*pFunction == "Get") {
        const CString* pId = map.PLookup("Parameter.2");
        // Planet 14 on turn 3 belongs to Race 17. The modulo makes the owners repeat, so the
        // register cannot grow without end.
        map.SetAt("Owner", "Race " + FxUltoa(static_cast<unsigned long long>((FxAtoi(*pId) + nTurn) % 40)));
    } else if (*pWhat == "Turns") {
        map.SetAt("Count", "4");
    } else if (*pWhat == "Planets") {
        map.SetAt("Count", "5");
        // The ids shift with the turn: item 2 is planet 14 on turn 3 and planet 15 on turn 4.
        for (int i = 1; i <= 5; ++i)
            map.SetAt(FxUltoa(static_cast<unsigned long long>(i)), FxUltoa(static_cast<unsigned long long>(i * 7 + nTurn % 3)));
    } else if (*pWhat == "Races" || *pFunction == "Selection") {
        map.SetAt("Count", "3");
        for (int i = 1; i <= 3; ++i)
            map.SetAt(FxUltoa(static_cast<unsigned long long>(i)), "Race " + FxUltoa(static_cast<unsigned long long>((i * 11 + nTurn) % 45)));
    } else if (*pWhat == "ShipTypes") {
        map.SetAt("Count", nTurn % 2 ? "0" : "1");
    } else if (*pWhat == "Games") {
        map.SetAt("Count", "2");
        map.SetAt("Game.1", "Game 1");
        map.SetAt("Game.2", "Game 2");
    }
}

size_t ResidentKilobytes()
{
    // The second field of statm is the resident size in pages: 256 pages of 4096 bytes give 1024
    // kB. If the file can't be read, the result is 0.
    long nPages = 0, nResident = 0;
    FILE* pFile = std::fopen("/proc/self/statm", "r");
    if (pFile) {
        if (std::fscanf(pFile, "%ld %ld", &nPages, &nResident) != 2)
            nResident = 0;
        std::fclose(pFile);
    }
    return static_cast<size_t>(nResident) * static_cast<size_t>(::sysconf(_SC_PAGESIZE)) / 1024;
}

} // namespace

// A million events of every kind through the module: the memory it holds stops growing once the
// games' races are all met.
TEST_F(PluginTest, SoakOfAMillionEventsKeepsMemoryFlat)
{
#ifdef SIGHTLINES_SANITIZED
    GTEST_SKIP() << "a sanitizer's own bookkeeping holds memory: resident size says nothing here";
#endif
    // The module takes the function's address as decimal text.
    CMapStringToString init = MakeMap({{"DataManager", std::to_string(reinterpret_cast<uintptr_t>(&QuietDataManager))}});
    m_module->OnInitialize(init);
    CTestConfigWindow window;
    CMapStringToString config = window.CreateConfigMap();
    const char* const commands[] = {"Enable", "Disable", "Add race(s)", "Remove race(s)", "Rescan"};
    CStringArray row;
    row.SetSize(9);
    size_t nWarm = 0;
    const int EVENTS = 1000000;
    for (int i = 0; i < EVENTS; ++i) {
        CString strGame = "Game " + FxUltoa(static_cast<unsigned long long>(i % 7));
        CString strTurn = FxUltoa(static_cast<unsigned long long>(i % 5));
        // Of every 100 events, 80 filter a row, 10 load or change a turn, 6 are commands, 2 are
        // OK, 1 is a new games list and 1 builds the configuration page.
        int nKind = i % 100;
        if (nKind < 80) {
            CMapStringToString map;
            map.SetAt("ID", "13");
            map.SetAt("GameName", strGame);
            row[0] = "Race " + FxUltoa(static_cast<unsigned long long>(i % 50));
            row[8] = i % 3 ? "Peace" : "War";
            m_module->OnTableFilter(map, row);
        } else if (nKind < 90) {
            CMapStringToString map;
            map.SetAt("GameName", strGame);
            map.SetAt("Turn", strTurn);
            (i % 2 ? m_module->OnTurnChanged : m_module->OnReportLoaded)(map);
        } else if (nKind < 96) {
            CMapStringToString map;
            map.SetAt("GameName", strGame);
            map.SetAt("Turn", strTurn);
            // Kinds 90 to 95 give i % 5 = 0, 1, 2, 3, 4, 0, so each hundred events runs every
            // command, and Enable twice.
            map.SetAt("Command", commands[i % 5]);
            m_module->OnUserCommand(map);
        } else if (nKind < 98) {
            CMapStringToString map;
            m_module->OnOK(map);
        } else if (nKind < 99) {
            CMapStringToString map = MakeMap({{"Count", "1"}, {"Game.1", ("Passing " + std::to_string(i % 3)).c_str()}});
            m_module->OnGamesListModified(map);
        } else {
            m_module->CreateConfig(config);
            // The test plays the window's owner: it deletes the page whose pointer the tree item
            // holds, then the item. Otherwise the 10,000 pages made here would pile up and look
            // like a leak.
            HTREEITEM hPage = window.m_tree.GetChildItem(window.m_hPlugins);
            delete reinterpret_cast<CWnd*>(window.m_tree.GetItemData(hPage));
            window.m_tree.DeleteItem(hPage);
        }
        if (i == EVENTS / 10)
            nWarm = ResidentKilobytes();
    }
    size_t nEnd = ResidentKilobytes();
    RecordProperty("resident_kb_warm", static_cast<int>(nWarm));
    RecordProperty("resident_kb_end", static_cast<int>(nEnd));
    // 1024 kB over the remaining 900,000 events is little more than one byte per event, so even a
    // small leak in a common event shows.
    EXPECT_LT(nEnd, nWarm + 1024) << "resident memory grew from " << nWarm << " kB to " << nEnd << " kB";
}
