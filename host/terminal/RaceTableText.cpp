#include "RaceTableText.h"

#include "CodePage.h"
#include "EscapingOutput.h"
#include "TextLayout.h"

#include <algorithm>

namespace {

// Characters on screen, for UTF-8 text as the output shows it: a control character escaped.
size_t Width(const std::string& str)
{
    std::string strShown = EscapeControls(str);
    return static_cast<size_t>(
        std::count_if(strShown.begin(), strShown.end(), [](char ch) { return (ch & 0xC0) != 0x80; }));
}

bool IsNumber(const std::string& str)
{
    return !str.empty() && str.find_first_not_of("0123456789") == std::string::npos;
}

} // namespace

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
    return strOut + (nColumns > 0 ? Wrapped(strCount, 2, nColumns - 1) : "  " + strCount + "\n");
}
