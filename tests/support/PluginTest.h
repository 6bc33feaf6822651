// A test of the module through its entry points: a fresh folder as the current directory, the
// module freshly loaded, and the recording data manager emptied.
#pragma once

#include "PluginModule.h"
#include "RecordingDataManager.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

typedef std::vector<std::string> Calls;

CMapStringToString MakeMap(std::initializer_list<std::pair<const char*, std::string>> keys);

class PluginTest : public ::testing::Test
{
protected:
    // Also called again by table tests, for a fresh module per case in the same folder.
    void SetUp() override;
    void TearDown() override;

    // OnInitialize with the recording data manager; the requests it made are then forgotten.
    CMapStringToString Initialize();
    // The requests made since the last call.
    Calls TakeCalls();

    int Filter(const std::string& strGame, const std::string& strRace, const std::string& strRelation = "Peace");
    void TurnChanged(const std::string& strGame, const std::string& strTurn);
    void Command(const std::string& strGame, const std::string& strTurn, const std::string& strCommand);
    // OnClose, then the race file as it was written.
    std::string CloseAndReadRaceFile();

    CTempFolder m_folder;
    CRecordingDataManager& m_dm = CRecordingDataManager::Get();
    std::unique_ptr<CPluginModule> m_module;

private:
    size_t m_nCallsTaken = 0;
};
