// Table "13", the races of a game's turn, each row shown or hidden by the plug-ins that filter it.
#pragma once

#include "GameData.h"
#include "HostPlugin.h"

#include <string>
#include <vector>

struct SRaceRow
{
    std::vector<std::string> cells; // Windows-1251
    bool bShown = true;
};

// The columns' titles; cell 0 is the race, cell 8 its relation to the player.
const std::vector<std::string>& RaceTableColumns();

std::vector<SRaceRow> BuildRaceTable(const SGame& game, const STurn& turn);
// Asks the plug-in about each row, as the host does whenever it fills the table.
void FilterRaceTable(CHostPlugin& plugin, const std::string& strGame, std::vector<SRaceRow>& rows);
