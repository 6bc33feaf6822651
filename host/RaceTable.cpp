/*
 * Turns one turn of a game into a text table of its races in three steps: BuildRaceTable makes a
 * row of cells per race, FilterRaceTable lets the plug-in mark each row shown or hidden, and
 * RenderRaceTable lays out the result for a terminal. Cells stay in the game's code page until
 * rendering converts them to UTF-8. The cells of a row must keep the order and number of
 * RaceTableColumns, since titles and cells are paired by position.
 */
#include "RaceTable.h"

#include "CodePage.h"
#include "EscapingOutput.h"
#include "TextLayout.h"
#include "framework/CMapStringToString.h"
#include "framework/CStringArray.h"

#include <algorithm>

namespace {

// Characters on screen, for UTF-8 text as the output shows it: a control character escaped.
size_t Width(const std::string& str)
{
    // UTF-8 continuation bytes (10xxxxxx) are left out, so the two bytes C3 A9 count as 1.
    std::string strShown = EscapeControls(str);
    return static_cast<size_t>(
        std::count_if(strShown.begin(), strShown.end(), [](char ch) { return (ch & 0xC0) != 0x80; }));
}

bool IsNumber(const std::string& str)
{
    // Digits only: an empty cell or one with a sign is text, and so aligned left.
    return !str.empty() && str.find_first_not_of("0123456789") == std::string::npos;
}

} // namespace

const std::vector<std::string>& RaceTableColumns()
{
    static const std::vector<std::string> s_columns = {"Race", "Player", "Planets", "Ships", "Ship types",
                                                       "Tech", "Population", "Score", "Relation"};
    return s_columns;
}

std::vector<SRaceRow> BuildRaceTable(const SGame& game, const STurn& turn)
{
    std::vector<SRaceRow> rows;
    for (const SRaceState& race : turn.races) {
        size_t nPlanets = static_cast<size_t>(std::count_if(turn.planets.begin(), turn.planets.end(),
                                                            [&](const SPlanet& p) { return p.strOwner == race.strName; }));
        // A race of the turn that the game does not list gives null, and its Player cell stays
        // empty.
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
        // Refilled for each row, so that nothing the plug-in writes into the map for one race
        // reaches the question about the next.
        map.RemoveAll();
        map.SetAt("ID", "13");
        map.SetAt("GameName", strGame.c_str());
        cells.RemoveAll();
        for (const std::string& strCell : row.cells)
            cells.Add(CString(strCell));
        row.bShown = plugin.OnTableFilter(map, cells) != 0;
    }
}

std::string RenderRaceTable(const std::vector<SRaceRow>& rows, size_t nColumns)
{
    const auto& columns = RaceTableColumns();
    std::vector<std::vector<std::string>> lines{columns};
    std::string strHidden;
    for (const SRaceRow& row : rows) {
        std::vector<std::string> cells;
        for (const std::string& strCell : row.cells)
            cells.push_back(ToUtf8(strCell));
        if (row.bShown)
            lines.push_back(cells);
        else
            strHidden += (strHidden.empty() ? ": " : ", ") + cells[0];
    }
    // lines holds the titles too: with 5 rows of which 3 are shown it has 4 entries, so nRows is 3
    // and nHidden 2.
    size_t nRows = lines.size() - 1, nHidden = rows.size() - nRows;
    std::vector<size_t> widths(columns.size(), 0);
    for (const auto& line : lines)
        for (size_t i = 0; i < line.size(); ++i)
            widths[i] = std::max(widths[i], Width(line[i]));
    size_t nCells = 0;
    for (size_t nWidth : widths)
        nCells += nWidth;
    // Two blanks between columns; one where two would not fit; the line's last column left free.
    size_t nGap = 2;
    // With 9 columns there are 8 gaps. For nCells 65 and 80 columns, 2 + 65 + 16 = 83 is too wide
    // and 2 + 65 + 8 = 75 fits, so the gap is 1. An nColumns of 0 means no limit.
    while (nGap > 0 && nColumns > 0 && 2 + nCells + nGap * (columns.size() - 1) >= nColumns)
        --nGap;
    std::string strOut;
    if (nGap == 0) {
        // Too narrow for columns: each row's race, then its other cells by name.
        for (size_t n = 1; n < lines.size(); ++n) {
            strOut += "  " + lines[n][0] + "\n";
            // A cell stays on the line of its column's title; a line that goes on ends with a comma.
            std::string strLine;
            for (size_t i = 1; i < columns.size(); ++i) {
                if (lines[n][i].empty())
                    continue;
                std::string strCell = columns[i] + " " + lines[n][i];
                // Counts the indent, the joining comma and blank, and a closing comma. A cell too
                // wide by itself still goes out, alone on its line.
                if (!strLine.empty() && 4 + Width(strLine) + 2 + Width(strCell) + 1 >= nColumns) {
                    strOut += "    " + strLine + ",\n";
                    strLine.clear();
                }
                strLine += (strLine.empty() ? "" : ", ") + strCell;
            }
            strOut += "    " + strLine + "\n";
        }
    } else {
        for (size_t n = 0; n < lines.size(); ++n) {
            std::string strLine = "  ";
            for (size_t i = 0; i < lines[n].size(); ++i) {
                const std::string& strCell = lines[n][i];
                std::string strPad(widths[i] - Width(strCell), ' ');
                bool bRight = n > 0 && IsNumber(strCell);
                strLine += (i ? std::string(nGap, ' ') : "") +
                           (bRight ? strPad + strCell : strCell + (i + 1 < lines[n].size() ? strPad : ""));
            }
            strOut += strLine + "\n";
        }
    }
    std::string strCount = std::to_string(nRows) + " shown, " + std::to_string(nHidden) + " hidden" + strHidden;
    // Tested first because nColumns - 1 would wrap round to a huge width at 0.
    return strOut + (nColumns > 0 ? Wrapped(strCount, 2, nColumns - 1) : "  " + strCount + "\n");
}
