/*
 * Builds the race table of a turn as rows of text and lets a plug-in decide which of them are
 * shown. BuildRaceTable makes one row for each race of the turn; FilterRaceTable then offers each
 * row to OnTableFilter and keeps the answer in the row. Titles and cells are matched by position
 * alone, so a column moved in one list must move in the other, and plug-ins see the same order.
 */
#include "RaceTable.h"

#include "framework/CMapStringToString.h"
#include "framework/CStringArray.h"

#include <unordered_map>

const std::vector<std::string>& RaceTableColumns()
{
    static const std::vector<std::string> s_columns = {"Race", "Player", "Planets", "Ships", "Ship types",
                                                       "Tech", "Population", "Score", "Relation"};
    return s_columns;
}

std::vector<SRaceRow> BuildRaceTable(const SGame& game, const STurn& turn)
{
    // Counted in one pass: a turn may hold thousands of races and planets.
    std::unordered_map<std::string, size_t> owned;
    for (const SPlanet& planet : turn.planets)
        ++owned[planet.strOwner];
    std::vector<SRaceRow> rows;
    for (const SRaceState& race : turn.races) {
        // Looked up with find, so a race without planets counts 0 and adds no entry.
        auto it = owned.find(race.strName);
        size_t nPlanets = it == owned.end() ? 0 : it->second;
        // A race the game does not list still gets its row, with an empty player cell.
        const SRace* pRace = game.FindRace(race.strName);
        SRaceRow row;
        row.cells = {race.strName,
                     pRace ? pRace->strPlayer : std::string(),
                     std::to_string(nPlanets),
                     std::to_string(race.nShips),
                     std::to_string(race.nShipTypes),
                     std::to_string(race.nTech),
                     std::to_string(race.nPopulation),
                     std::to_string(race.nScore),
                     race.strRelation};
        rows.push_back(row);
    }
    return rows;
}

void FilterRaceTable(CHostPlugin& plugin, const std::string& strGame, std::vector<SRaceRow>& rows)
{
    CMapStringToString map;
    CStringArray cells;
    for (SRaceRow& row : rows) {
        // The plug-in takes both by a reference it can write through, so they are filled afresh
        // for each row and nothing it changed reaches the next one.
        map.RemoveAll();
        map.SetAt("ID", "13");
        map.SetAt("GameName", strGame.c_str());
        cells.RemoveAll();
        for (const std::string& strCell : row.cells)
            cells.Add(CString(strCell));
        // Any nonzero answer shows the row; changes the plug-in made to the cells are not copied
        // back.
        row.bShown = plugin.OnTableFilter(map, cells) != 0;
    }
}
