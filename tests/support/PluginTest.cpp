/*
 * Drives the module's entry points by packing arguments into string maps and calling through the
 * loaded library. SetUp loads the module with an emptied recorder and no race file, and Initialize
 * then gives the module the recorder's address. Requests gather in the shared recorder, from which
 * TakeCalls returns the new ones.
 */
#include "PluginTest.h"

#include <cstdio>

CMapStringToString MakeMap(std::initializer_list<std::pair<const char*, std::string>> keys)
{
    CMapStringToString map;
    for (const auto& key : keys)
        map.SetAt(key.first, key.second.c_str());
    return map;
}

void PluginTest::SetUp()
{
    m_dm.Reset();
    // This indexes the recorder's list, so it must return to zero with Reset; otherwise TakeCalls
    // would start past the end of the emptied list.
    m_nCallsTaken = 0;
    std::remove(m_folder.RaceFile().c_str());
    m_module = std::make_unique<CPluginModule>();
}

void PluginTest::TearDown()
{
    m_module.reset();
    m_dm.Reset();
}

CMapStringToString PluginTest::Initialize()
{
    CMapStringToString map = MakeMap({{"DataManager", CRecordingDataManager::Address()}});
    m_module->OnInitialize(map);
    TakeCalls();
    return map;
}

Calls PluginTest::TakeCalls()
{
    const auto& calls = m_dm.Calls();
    // With 2 calls taken and 5 recorded, this copies entries 2 to 4; a second call at once returns
    // nothing.
    Calls taken(calls.begin() + static_cast<std::ptrdiff_t>(m_nCallsTaken), calls.end());
    m_nCallsTaken = calls.size();
    return taken;
}

int PluginTest::Filter(const std::string& strGame, const std::string& strRace, const std::string& strRelation)
{
    CMapStringToString map = MakeMap({{"ID", "13"}, {"GameName", strGame}});
    CStringArray row;
    // Nine cells give indexes 0 to 8, just enough for the relation in the last.
    row.SetSize(9);
    row[0] = strRace.c_str();
    row[8] = strRelation.c_str();
    return m_module->OnTableFilter(map, row);
}

void PluginTest::TurnChanged(const std::string& strGame, const std::string& strTurn)
{
    CMapStringToString map = MakeMap({{"GameName", strGame}, {"Turn", strTurn}});
    m_module->OnTurnChanged(map);
}

void PluginTest::Command(const std::string& strGame, const std::string& strTurn, const std::string& strCommand)
{
    CMapStringToString map = MakeMap({{"GameName", strGame}, {"Turn", strTurn}, {"Command", strCommand}});
    m_module->OnUserCommand(map);
}

std::string PluginTest::CloseAndReadRaceFile()
{
    m_module->OnClose();
    return ReadFile(m_folder.RaceFile());
}
