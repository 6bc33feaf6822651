// Text and the race table laid out for a terminal of a given width, and controls escaped.
#include "EscapingOutput.h"
#include "RaceTableText.h"
#include "TextLayout.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& strText)
{
    std::vector<std::string> lines;
    std::istringstream text(strText);
    for (std::string strLine; std::getline(text, strLine);)
        lines.push_back(strLine);
    return lines;
}

size_t Columns(const std::string& str)
{
    size_t n = 0;
    for (char ch : str)
        n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    return n;
}

SRaceRow Row(std::vector<std::string> cells, bool bShown = true)
{
    SRaceRow row;
    row.cells = std::move(cells);
    row.bShown = bShown;
    return row;
}

} // namespace

TEST(TextLayoutTest, WrappedBreaksAtBlanksAndKeepsTheText)
{
    struct SCase
    {
        const char* pszText;
        size_t nIndent, nWidth;
        const char* pszWrapped;
    } cases[] = {
        {"fits as it is", 2, 20, "  fits as it is\n"},
        {"one two three four", 0, 9, "one two\nthree\nfour\n"},
        // Blanks inside a line are the text's own: a name may hold two.
        {"\"Rim  Alpha\": turns 1-2", 0, 16, "\"Rim  Alpha\":\nturns 1-2\n"},
        // A break at two blanks leaves the second to the next line, never an empty line.
        {"Rim  Alpha", 0, 3, "Rim\n Alpha\n"},
        {"a-word-longer-than-the-line and more", 1, 10, " a-word-longer-than-the-line\n and more\n"},
        // Cyrillic letters count as one column each, not by their bytes.
        {"\xd0\xa2\xd0\xb0\xd1\x80\xd1\x85\xd0\xb0\xd0\xbd\xd1\x8b \xd0\xa2\xd0\xb0\xd1\x80", 0, 11,
         "\xd0\xa2\xd0\xb0\xd1\x80\xd1\x85\xd0\xb0\xd0\xbd\xd1\x8b \xd0\xa2\xd0\xb0\xd1\x80\n"},
        {"first\nsecond line", 0, 40, "first\nsecond line\n"},
        {"", 2, 10, ""},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Wrapped(c.pszText, c.nIndent, c.nWidth), c.pszWrapped) << c.pszText;
}

// Columns as wide as they need, closer where that makes them fit, and row by row on a terminal too
// narrow for columns: every line within the width, every cell still there.
TEST(TextLayoutTest, RaceTableFitsTheTerminal)
{
    std::vector<SRaceRow> rows = {
        Row({"Velari", "you", "1", "11", "4", "3", "870", "131", "Self"}),
        Row({"\xd2\xe0\xf0\xf5\xe0\xed\xfb", "steppe_lord", "1", "8", "0", "2", "530", "80", "Neutral"}),
        Row({"Krell", "", "0", "2", "1", "", "", "", "War"}),
        Row({"Skarn", "quietone", "0", "2", "0", "1", "310", "43", "Peace"}, false),
    };
    std::string strWide = RenderRaceTable(rows);
    EXPECT_EQ(strWide, RenderRaceTable(rows, 200));
    EXPECT_EQ(Lines(strWide)[0], "  Race     Player       Planets  Ships  Ship types  Tech  Population  Score  Relation");
    EXPECT_EQ(Lines(strWide)[1], "  Velari   you                1     11           4     3         870    131  Self");

    // A line as wide as the terminal would wrap there: the table keeps a column free.
    size_t nWidest = 0;
    for (const std::string& strLine : Lines(strWide))
        nWidest = std::max(nWidest, Columns(strLine));
    EXPECT_EQ(RenderRaceTable(rows, nWidest + 1), strWide);
    EXPECT_NE(RenderRaceTable(rows, nWidest), strWide);
    std::string strCloser = RenderRaceTable(rows, 80);
    EXPECT_EQ(Lines(strCloser)[1], "  Velari  you               1    11          4    3        870   131 Self");

    // 26: the count line's own width.
    for (size_t nColumns : {80u, 40u, 26u, 24u}) {
        std::string strTable = RenderRaceTable(rows, nColumns);
        for (const std::string& strLine : Lines(strTable))
            EXPECT_LT(Columns(strLine), nColumns) << nColumns << ": " << strLine;
        EXPECT_EQ(strTable.substr(strTable.size() - 7), " Skarn\n") << nColumns;
    }
    // Every row hidden: the count line, naming them all, fits as well.
    std::vector<SRaceRow> hidden = rows;
    for (SRaceRow& row : hidden)
        row.bShown = false;
    for (const std::string& strLine : Lines(RenderRaceTable(hidden, 24)))
        EXPECT_LT(Columns(strLine), 24u) << strLine;
    std::string strRows = RenderRaceTable(rows, 40);
    EXPECT_EQ(strRows.rfind("  Velari\n    Player you, Planets 1, Ships 11,\n"
                            "    Ship types 4, Tech 3,\n    Population 870, Score 131,\n    Relation Self\n",
                            0),
              0u)
        << strRows;
    EXPECT_NE(strRows.find("  \xd0\xa2\xd0\xb0\xd1\x80\xd1\x85\xd0\xb0\xd0\xbd\xd1\x8b\n    Player steppe_lord,"),
              std::string::npos)
        << strRows;
    // Cells the row lacks are left out, not shown as their titles alone.
    EXPECT_NE(strRows.find("  Krell\n    Planets 0, Ships 2, Ship types 1,\n    Relation War\n"), std::string::npos)
        << strRows;
}

TEST(EscapingTest, ControlsAreShownAsTheirBytes)
{
    // C0 and C1 controls (C1 as UTF-8's two bytes) would drive the terminal; letters and line ends stay.
    const std::pair<std::string, std::string> cases[] = {
        {"Evil\x1b[2J", "Evil\\x1b[2J"},
        {"Rub\x7fout", "Rub\\x7fout"},
        {"a\xc2\x80z", "a\\xc2\\x80z"},
        {"a\xc2\x9b" "2J\xc2\x9fz", "a\\xc2\\x9b2J\\xc2\\x9fz"},
        {"no\xc2\xa0" "break", "no\xc2\xa0" "break"},
        {"\xd0\x96\xd1\x83\xd0\xba\tx\n", "\xd0\x96\xd1\x83\xd0\xba\tx\n"},
        {"ends\xc2", "ends\xc2"},
    };
    for (const auto& [strText, strShown] : cases)
        EXPECT_EQ(EscapeControls(strText), strShown) << strText;
}
