// What people type: words and quotes, names in any case, text that must be UTF-8.
#include "CodePage.h"
#include "CommandLine.h"
#include "NameMatch.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <thread>
#include <utility>
#include <vector>

TEST(TypedTextTest, WordsAreSplitAsTypedAndQuotedToComeBack)
{
    const std::pair<std::string, std::vector<std::string>> lines[] = {
        {"open\t\"Andromeda Rim\"\t 2", {"open", "Andromeda Rim", "2"}},
        {"why Race#1 # a comment", {"why", "Race#1"}},
        {"select 'a \"b\"' \"c\\\\d\" e\\ f", {"select", "a \"b\"", "c\\d", "e f"}},
        // Empty quotes are a word, wherever they stand.
        {"select \"\" '' x ''", {"select", "", "", "x", ""}},
        // A backslash at the end has nothing to take as itself: it is kept.
        {"why Zorg\\", {"why", "Zorg\\"}},
    };
    for (const auto& [strLine, words] : lines)
        EXPECT_EQ(SplitCommandLine(strLine), words) << strLine;
    // A quote of either kind left open is no line to run.
    for (const char* pszLine : {"open \"Andromeda Rim", "open 'Andromeda Rim"})
        EXPECT_THROW(SplitCommandLine(pszLine), CCommandLineError) << pszLine;
    // Whatever a name holds, its quoted form is read back as the name.
    for (const char* pszName : {"Zorg", "#1", "Tab\there", "Rim \"Alpha\"", "Back\\slash", "", "It's"}) {
        const std::string strName = pszName;
        std::vector<std::string> words = SplitCommandLine("why " + QuoteWord(strName));
        EXPECT_EQ(words, (std::vector<std::string>{"why", strName})) << QuoteWord(strName);
    }
}

TEST(TypedTextTest, NamesMatchInAnyCaseOfEitherAlphabet)
{
    // Windows-1251: "ЯРОСТЬ" and "яростЬ"; "ЁЖ" and "ёж".
    const std::vector<std::string> races = {"\xdf\xd0\xce\xd1\xd2\xdc", "\xa8\xc6", "Krell"};
    const std::pair<std::string, std::string> typed[] = {
        {"\xff\xf0\xee\xf1\xf2\xdc", races[0]},
        {"\xb8\xe6", races[1]},
        {"kRELL", races[2]},
    };
    for (const auto& [strTyped, strExpected] : typed) {
        std::string strMatch, strHint;
        EXPECT_TRUE(MatchName(strTyped, races, true, strMatch, strHint)) << strTyped;
        EXPECT_EQ(strMatch, strExpected);
    }
}

// Every capital of the code page folds to its small letter: a Ukrainian, Belarusian or Serbian
// name too is typed in any case. Unicode's Cyrillic block keeps each capital at a fixed distance
// from its small letter.
TEST(TypedTextTest, EveryCapitalOfTheCodePageFoldsToItsSmallLetter)
{
    for (int n = 0x80; n <= 0xFF; ++n) {
        const std::string strByte(1, static_cast<char>(n));
        const std::string strUtf8 = ToUtf8(strByte);
        unsigned ch = strUtf8.size() == 2 ? (strUtf8[0] & 0x1Fu) << 6 | (strUtf8[1] & 0x3Fu) : 0;
        unsigned chSmall = ch >= 0x400 && ch <= 0x40F   ? ch + 0x50
                           : ch >= 0x410 && ch <= 0x42F ? ch + 0x20
                           : ch == 0x490                ? ch + 1
                                                        : ch;
        std::string strSmall = strByte;
        if (chSmall != ch)
            strSmall = ToCp1251({static_cast<char>(0xC0 | chSmall >> 6), static_cast<char>(0x80 | (chSmall & 0x3F))});
        EXPECT_EQ(FoldCase(strByte), strSmall) << std::hex << n;
        EXPECT_EQ(FoldCase(strSmall), strSmall) << std::hex << n;
    }
}

TEST(TypedTextTest, ANearMissIsHintedOnlyWhenClose)
{
    // A slip of a key or two, a quarter of the name's letters at most; two letters swapped count as one.
    const std::vector<std::string> games = {"Andromeda Rim", "Veil"};
    const std::pair<std::string, std::string> typed[] = {
        {"Andromdea Rim", " (did you mean \"Andromeda Rim\"?)"},
        {"anXXXmeda rim", " (did you mean \"Andromeda Rim\"?)"},
        {"anXXXXeda rim", ""},
        {"Vail", " (did you mean \"Veil\"?)"},
        {"Viel", " (did you mean \"Veil\"?)"},
        {"Vxxl", ""},
        // Two letters changed, not swapped.
        {"Vxel", ""},
    };
    for (const auto& [strTyped, strHint] : typed) {
        std::string strMatch, strGiven;
        EXPECT_FALSE(MatchName(strTyped, games, false, strMatch, strGiven)) << strTyped;
        EXPECT_EQ(strGiven, strHint) << strTyped;
    }
}

TEST(TypedTextTest, TextThatIsNotUtf8IsSaidToBe)
{
    struct Case
    {
        const char* pszText;
        bool bUtf8;
    };
    const Case cases[] = {
        {"plain", true},
        {"\xd0\x96\xd1\x83\xd0\xba", true},
        {"\xc2\x80", true},
        {"\xe2\x98\x83", true},
        {"\xf0\x9f\x98\x80", true},
        // Two bytes for what one holds, a lead byte with nothing after it, a stray continuation.
        {"\xc0\x80", false},
        {"\xc1\xbf", false},
        {"ab\xd0", false},
        {"\x80", false},
        {"\xc8\xe2\xe0\xed", false},
    };
    for (const Case& c : cases) {
        bool bUtf8 = true;
        try {
            CheckUtf8(c.pszText);
        } catch (const CCodePageError&) {
            bUtf8 = false;
        }
        EXPECT_EQ(bUtf8, c.bUtf8) << c.pszText;
    }
}

// A letter Windows-1251 lacks is refused, never written as the nearest one it has: "cafe" is another
// name than "café".
TEST(TypedTextTest, LettersWindows1251LacksAreRefused)
{
    EXPECT_EQ(ToCp1251("\xd0\x81\xd0\xb6 \xe2\x84\x96" "5"), "\xa8\xe6 \xb9" "5");
    for (const char* pszName : {"caf\xc3\xa9", "\xc3\x85ngstr\xc3\xb6m", "na\xc3\xafve", "A \xe2\x98\x83"})
        EXPECT_THROW(ToCp1251(pszName), CCodePageError) << pszName;
}

// Names from the race file and the plug-in, shown: the one byte Windows-1251 has no letter for is
// the replacement character, so that the rest of the name still reads.
TEST(TypedTextTest, Windows1251TextIsShownInUtf8)
{
    const std::pair<std::string, std::string> cases[] = {
        {"\xc8\xe2\xe0\xed \xb8\xb3", "\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd \xd1\x91\xd1\x96"},
        {"a\x98" "b", "a\xef\xbf\xbd" "b"},
        {"\x88\x98\xb9", "\xe2\x82\xac\xef\xbf\xbd\xe2\x84\x96"},
    };
    for (const auto& [strCp1251, strUtf8] : cases)
        EXPECT_EQ(ToUtf8(strCp1251), strUtf8) << strUtf8;
    // A name longer than any buffer of the conversion comes through whole, either way.
    const std::string strLong(3000, '\xe6');
    std::string strLongUtf8;
    for (int i = 0; i < 3000; ++i)
        strLongUtf8 += "\xd0\xb6";
    EXPECT_EQ(ToUtf8(strLong), strLongUtf8);
    EXPECT_EQ(ToCp1251(strLongUtf8), strLong);
}

// A thread's first conversion is not failed by what an earlier call left in errno.
TEST(TypedTextTest, AConversionIsNotFailedByAnEarlierError)
{
    std::string strCp1251, strUtf8, strError;
    std::thread first([&] {
        try {
            errno = ENOMEM;
            strCp1251 = ToCp1251("\xd0\x96");
            errno = ENOMEM;
            strUtf8 = ToUtf8("\xc6");
        } catch (const std::exception& error) {
            strError = error.what();
        }
    });
    first.join();
    EXPECT_EQ(strError, "");
    EXPECT_EQ(strCp1251, "\xc6");
    EXPECT_EQ(strUtf8, "\xd0\x96");
}
