#include "TempFolder.h"
#ifndef _WIN32
#include "OrdinaryUser.h"
#endif
#include "framework/FileFaults.h"
#include "framework/FileLock.h"
#include "framework/FileSystem.h"
#include "framework/SaveReport.h"
#include "register/GameList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif
#ifndef _WIN32
#include <climits>
#include <fcntl.h>
#include <grp.h>
#include <iconv.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

namespace {

// The register as "+game:race|race", one string per entry in chain order.
std::vector<std::string> Dump(const CGameList& games)
{
    std::vector<std::string> dump;
    for (CGameEntry* p = games.m_pHead; p; p = p->m_pNext) {
        std::string str = (p->m_bEnabled ? "+" : "-") + p->m_strName.Str() + ":";
        for (int i = 0; i < p->m_races.GetSize(); ++i)
            str += (i ? "|" : "") + p->m_races.GetAt(i).Str();
        dump.push_back(str);
    }
    return dump;
}

// Windows-1251 text in UTF-8, as the system converts it.
std::string Utf8FromCp1251(const std::string& str)
{
#ifdef _WIN32
    std::wstring wide(str.size(), L'\0');
    int n = ::MultiByteToWideChar(1251, 0, str.data(), static_cast<int>(str.size()), &wide[0], static_cast<int>(wide.size()));
    wide.resize(static_cast<size_t>(n > 0 ? n : 0));
    std::string strOut(wide.size() * 4, '\0');
    n = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &strOut[0],
                              static_cast<int>(strOut.size()), nullptr, nullptr);
    strOut.resize(static_cast<size_t>(n > 0 ? n : 0));
    return strOut;
#else
    iconv_t cd = ::iconv_open("UTF-8", "CP1251");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string();
    std::string strOut(str.size() * 4, '\0');
    char* pIn = const_cast<char*>(str.data());
    char* pOut = &strOut[0];
    size_t nIn = str.size(), nOut = strOut.size();
    size_t n = ::iconv(cd, &pIn, &nIn, &pOut, &nOut);
    ::iconv_close(cd);
    strOut.resize(n == static_cast<size_t>(-1) ? 0 : strOut.size() - nOut);
    return strOut;
#endif
}

// n in base 36, nDigits long.
std::string Base36(unsigned long n, int nDigits)
{
    std::string str;
    for (int i = 0; i < nDigits; ++i, n /= 36)
        str.insert(str.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[n % 36]);
    return str;
}

// A file loaded, a race added, and the file saved with it.
void ExpectLoadAddAndSave(const std::string& strPath)
{
    WriteFile(strPath, "+Old\r\nR\r\n\r\n");
    CGameList games;
    ASSERT_TRUE(games.Load(strPath.c_str()));
    games.AddRace("Old", "New");
    EXPECT_TRUE(games.Save(strPath.c_str()));
    EXPECT_EQ(ReadFile(strPath), "+Old\r\nNew\r\nR\r\n\r\n");
}

std::vector<std::string> LoadText(const std::string& strContent)
{
    WriteFile("race.ini", strContent);
    CGameList games;
    EXPECT_TRUE(games.Load("race.ini"));
    return Dump(games);
}

class RaceFileTest : public ::testing::Test
{
protected:
    void TearDown() override { FxSetFileFaultHook(nullptr); }

    std::vector<std::string> Leftovers() const { return TemporaryFiles(m_folder.Path()); }

    // The texts of the files kept under "r=" and nine letters or digits, which no clean-up removes.
    static std::vector<std::string> Kept()
    {
        std::vector<std::string> texts;
        for (const auto& entry : std::filesystem::directory_iterator("."))
            if (entry.path().filename().string().rfind("r=", 0) == 0)
                texts.push_back(ReadFile(entry.path().string()));
        std::sort(texts.begin(), texts.end());
        return texts;
    }

    CTempFolder m_folder;
};

} // namespace

TEST_F(RaceFileTest, LoadReadsHeadersAndRaces)
{
    struct Case
    {
        const char* pszName;
        std::string strFile;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"empty file", "", {}},
        {"only empty lines", "\r\n\n  \r\n\t\n", {}},
        {"two blocks", "+First game\r\nRace A\r\nRace B\r\n\r\n-Second game\r\nRace C\r\n\r\n",
         {"+First game:Race A|Race B", "-Second game:Race C"}},
        {"LF alone, no final line end", "+G\nR2\nR1", {"+G:R1|R2"}},
        {"races before any header", "Lost\r\n+G\r\nR\r\n", {"+G:R"}},
        {"sign alone drops the races after it", "+G\r\nR\r\n-\r\nLost\r\n+H\r\nS\r\n", {"+G:R", "+H:S"}},
        {"sign alone still applies the flag before it", "-G\r\nR\r\n+\r\nLost\r\n", {"-G:R"}},
        {"blank before a sign is a race line", "+G\r\n +Plus\r\n -Minus\r\n", {"+G: +Plus| -Minus"}},
        {"trailing blanks trimmed, leading kept", "+G \t\r\n  Race \t \r\n", {"+G:  Race"}},
        {"race-less block creates nothing", "+Empty\r\n\r\n+G\r\nR\r\n", {"+G:R"}},
        {"race-less later block sets the flag", "-G\r\nR\r\n\r\n+G\r\n\r\n", {"+G:R"}},
        {"game in two blocks: races of both, later flag wins", "+G\r\nA\r\n-G\r\nB\r\n", {"-G:A|B"}},
        {"race named with a sign reads as a header", "+G\r\nA\r\n-Bad\r\nC\r\n", {"+G:A", "-Bad:C"}},
        {"header keeps leading blanks of the name", "+ G\r\nR\r\n", {"+ G:R"}},
        {"UTF-8 byte-order mark before the first header", "\xEF\xBB\xBF+G\r\nR\r\n", {"+G:R"}},
        {"byte-order mark only at the very start", "+G\r\n\xEF\xBB\xBFR\r\n", {"+G:\xEF\xBB\xBFR"}},
        // "яюр": the bytes of UTF-16's mark, but not at the file's start.
        {"UTF-16's mark only at the very start", "+G\r\n\xFF\xFE\xF0\r\n", {"+G:\xFF\xFE\xF0"}},
        {"lone CR ends lines", "+G\rB\rA\r\r-H\rC\r", {"+G:A|B", "-H:C"}},
        {"line ends mixed", "+G\r\nA\rB\nC\r\n", {"+G:A|B|C"}},
        {"Cyrillic names kept as bytes", "+\xc8\xe3\xf0\xe0\r\n\xd0\xe0\xf1\xe0\r\n", {"+\xc8\xe3\xf0\xe0:\xd0\xe0\xf1\xe0"}},
        // "Игра", "Раса" and "№ 5" as an editor saves them in UTF-8.
        {"names saved in UTF-8 read in Windows-1251",
         "+\xd0\x98\xd0\xb3\xd1\x80\xd0\xb0\r\n\xd0\xa0\xd0\xb0\xd1\x81\xd0\xb0\r\n\xe2\x84\x96 5\r\n",
         {"+\xc8\xe3\xf0\xe0:\xb9 5|\xd0\xe0\xf1\xe0"}},
        {"UTF-8 with its byte-order mark", "\xEF\xBB\xBF+\xd0\x98\xd0\xb3\xd1\x80\xd0\xb0\r\nR\r\n", {"+\xc8\xe3\xf0\xe0:R"}},
        {"a name in either code page is one race", "+G\r\n\xd0\xe0\xf1\xe0\r\n\xd0\xa0\xd0\xb0\xd1\x81\xd0\xb0\r\n",
         {"+G:\xd0\xe0\xf1\xe0"}},
        {"UTF-8 with a character Windows-1251 lacks stays as it is", "+G\r\n\xd0\xa0\xe4\xb8\xad\r\n",
         {"+G:\xd0\xa0\xe4\xb8\xad"}},
        // The fourth: "Ђ" in Windows-1251, then "Р" in UTF-8; the last, "№" in four bytes, as no
        // UTF-8 writer makes it.
        {"bytes that are no UTF-8 stay as they are",
         "+G\r\n\xd0\xa0\xd0\r\n\xc0\x80\r\n\xed\xa0\x80\r\n\x80\xd0\xa0\r\n\xf0\x82\x84\x96\r\n",
         {"+G:\x80\xd0\xa0|\xc0\x80|\xd0\xa0\xd0|\xed\xa0\x80|\xf0\x82\x84\x96"}},
        {"UTF-16", Utf16Text(u"+\u0418\u0433\u0440\u0430\r\n\u0420\u0430\u0441\u0430\r\nR\r\n"),
         {"+\xc8\xe3\xf0\xe0:R|\xd0\xe0\xf1\xe0"}},
        {"UTF-16, big-endian", Utf16Text(u"+\u0418\u0433\u0440\u0430\r\n\u0420\u0430\u0441\u0430\r\n", false),
         {"+\xc8\xe3\xf0\xe0:\xd0\xe0\xf1\xe0"}},
        // A pair for U+1F600, half a pair, two second halves (each alone), U+0080, U+0800 and
        // U+10000 (no characters of Windows-1251, so left in UTF-8, the least of two, three and four
        // bytes) and U+10FFFF (the last of all), and a last byte alone.
        {"UTF-16 beyond Windows-1251, and characters not whole",
         Utf16Text(u"+G\r\n\U0001F600\r\n\xD800\r\n\xDC00\xDC00\r\n\u0080\r\n\u0800\r\n\U00010000\r\n"
                   u"\U0010FFFF\r\nR\r\n")
             .append("\x41"),
         {"+G:R|\xc2\x80|\xe0\xa0\x80|\xef\xbf\xbd|\xef\xbf\xbd\xef\xbf\xbd|\xf0\x90\x80\x80|\xf0\x9f\x98\x80|"
          "\xf4\x8f\xbf\xbf"}},
        // Cut in the second half of a pair, whose one byte left would make one if read with the next.
        {"UTF-16, big-endian, cut inside a pair", Utf16Text(u"+G\r\nR\r\n\xD83D", false).append("\xDE"),
         {"+G:R|\xef\xbf\xbd"}},
        // "РІ": in Windows-1251 it would read as UTF-8 again, so it is left.
        {"a name whose Windows-1251 form reads as UTF-8 stays", "+G\r\n\xd0\xa0\xd0\x86\r\n", {"+G:\xd0\xa0\xd0\x86"}},
        // "ВЂ" is U+0080 in two bytes, the least two may hold: UTF-8, so it stays as well. "н", a no-break
        // space and "Ђ" are half a UTF-16 pair in three bytes, which no UTF-8 holds: read in Windows-1251.
        {"a name whose Windows-1251 form is the least of two bytes stays", "+G\r\n\xd0\x92\xd0\x82\r\n",
         {"+G:\xd0\x92\xd0\x82"}},
        {"a name whose Windows-1251 form is half a pair is read", "+G\r\n\xd0\xbd\xc2\xa0\xd0\x82\r\n", {"+G:\xed\xa0\x80"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadText(c.strFile), c.expected) << c.pszName;
}

// Every character of Windows-1251, as the system puts it into UTF-8, reads back as its byte: each
// race named with its byte's number too, so that two characters read as each other's show.
TEST_F(RaceFileTest, EveryCharacterOfTheCodePageReadsBackFromUtf8)
{
    std::string strFile = "+G\r\n";
    std::vector<std::string> races;
    for (int n = 0x80; n <= 0xFF; ++n) {
        if (n == 0x98)
            continue; // no character
        std::string strRace = "x" + std::string(1, static_cast<char>(n)) + std::to_string(n);
        races.push_back(strRace);
        strFile += Utf8FromCp1251(strRace) + "\r\n";
    }
    std::sort(races.begin(), races.end());
    std::string strExpected = "+G:";
    for (const std::string& strRace : races)
        strExpected += (strRace == races.front() ? "" : "|") + strRace;
    EXPECT_EQ(LoadText(strFile), std::vector<std::string>{strExpected});
}

// What an editor did is told, and the next save writes the names as the host gives them. A game it
// names without races tells nothing of a removal: the editor rewrote every line.
TEST_F(RaceFileTest, FileAnEditorSavedIsToldAndSavedInTheHostsCodePage)
{
    struct File
    {
        std::string strText;
        const char* pszSaidAs;
        // The race as the host's code page writes it.
        std::string strRace = "\xd0\xe0\xf1\xe0";
    };
    const File files[] = {
        {"+G\r\n\xd0\xa0\xd0\xb0\xd1\x81\xd0\xb0\r\n\r\n-Emptied\r\n\r\n", "saved in UTF-8"},
        {Utf16Text(u"+G\r\n\u0420\u0430\u0441\u0430\r\n\r\n-Emptied\r\n\r\n"), "saved in UTF-16"},
        {Utf16Text(u"+G\r\n\u0420\u0430\u0441\u0430\r\n\r\n-Emptied\r\n\r\n", false), "saved in UTF-16"},
        // Its names all Latin, UTF-16 is still no text of the host's.
        {Utf16Text(u"+G\r\nRace\r\n\r\n-Emptied\r\n\r\n"), "saved in UTF-16", "Race"},
    };
    for (const File& file : files) {
        WriteFile("race.ini", file.strText);
        // The file before the last save: what that save removed stays removed.
        WriteFile("race.ini.bak", "+G\r\nOld\r\n\r\n");
        CGameList games;
        ASSERT_TRUE(games.Load("race.ini"));
        CStringArray reports;
        FxTakeSaveReports("race.ini", reports);
        ASSERT_EQ(reports.GetSize(), 1) << file.pszSaidAs;
        EXPECT_NE(reports[0].Str().find(file.pszSaidAs), std::string::npos) << reports[0].Str();
        EXPECT_TRUE(games.Save("race.ini"));
        EXPECT_EQ(ReadFile("race.ini"), "+G\r\n" + file.strRace + "\r\n\r\n") << file.pszSaidAs;
        EXPECT_EQ(ReadFile("race.ini.bak"), file.strText);
        EXPECT_FALSE(FileExists("race.ini.loaded"));
        // A file in the host's code page is read as it is, and nothing is said.
        CGameList again;
        ASSERT_TRUE(again.Load("race.ini"));
        FxTakeSaveReports("race.ini", reports);
        EXPECT_EQ(reports.GetSize(), 1);
        EXPECT_EQ(Dump(again), std::vector<std::string>{"+G:" + file.strRace});
    }
}

TEST_F(RaceFileTest, LoadAddsToTheRegisterAndFailsOnlyWhenUnopened)
{
    CGameList games;
    games.AddRace("G", "Old");
    games.AddRace("H", "Old");
    EXPECT_FALSE(games.Load("missing.ini"));
    EXPECT_FALSE(games.Load(""));
    EXPECT_EQ(Dump(games), (std::vector<std::string>{"-G:Old", "-H:Old"}));
    WriteFile("race.ini", "+H\r\n\r\n+G\r\nNew\r\n");
    EXPECT_TRUE(games.Load("race.ini"));
    EXPECT_EQ(Dump(games), (std::vector<std::string>{"+G:New|Old", "+H:Old"}));
}

TEST_F(RaceFileTest, SaveWritesTheBlocksInChainOrder)
{
    CGameList games;
    games.AddRace("Second", "C");
    games.AddRace("First", "B");
    games.AddRace("First", "A");
    games.SetEnabled("First", 1);
    games.AddRace("Cleared", "X");
    games.ClearRaces("Cleared");
    games.AddRace("Blank end ", " lead and trail ");
    ASSERT_TRUE(games.Save("race.ini"));
    EXPECT_EQ(ReadFile("race.ini"),
              "-Second\r\nC\r\n\r\n+First\r\nA\r\nB\r\n\r\n-Cleared\r\n\r\n-Blank end \r\n lead and trail \r\n\r\n");

    ASSERT_TRUE(CGameList().Save("race.ini"));
    EXPECT_EQ(ReadFile("race.ini"), "");
}

TEST_F(RaceFileTest, SaveLeavesOutNamesTheFormatCannotCarry)
{
    CGameList games;
    games.AddRace("", "Orphan");
    games.AddRace("Split\r\nGame", "R");
    games.AddRace("Lone\rCR", "R");
    games.AddRace("G", "+Plus");
    games.AddRace("G", "-Minus");
    games.AddRace("G", "Two\nLines");
    // A line end first would write a line that reads back as another race.
    games.AddRace("G", "\nLeading LF");
    games.AddRace("G", "\rLeading CR");
    games.AddRace("G", "Fine");
    games.AddRace("G", "In+side");
    ASSERT_TRUE(games.Save("race.ini"));
    EXPECT_EQ(ReadFile("race.ini"), "-G\r\nFine\r\nIn+side\r\n\r\n");
}

TEST_F(RaceFileTest, SaveCreatesAMissingPluginsFolderOnly)
{
    CGameList games;
    games.AddRace("G", "R");
    const std::string SEP = FX_PATH_SEPARATOR;
    std::string strPath = m_folder.Path() + SEP + "PLUGINS" + SEP + "Sightlines.ini";
    ASSERT_TRUE(games.Save(strPath.c_str()));
    EXPECT_EQ(ReadFile(strPath), "-G\r\nR\r\n\r\n");

    std::string strDeeper = m_folder.Path() + SEP + "missing" + SEP + "PLUGINS" + SEP + "Sightlines.ini";
    EXPECT_FALSE(games.Save(strDeeper.c_str()));
    EXPECT_FALSE(FileExists(m_folder.Path() + SEP + "missing"));
    EXPECT_FALSE(games.Save(""));
#ifndef _WIN32
    // Made as any folder of the user's: whoever may read the home may read the races, and a group
    // the user shares files with (a umask of 002) may write them too.
    std::string strShared = m_folder.Path() + "/shared/PLUGINS";
    ::mkdir((m_folder.Path() + "/shared").c_str(), 0755);
    mode_t nMask = ::umask(002);
    EXPECT_TRUE(games.Save((strShared + "/Sightlines.ini").c_str()));
    ::umask(nMask);
    struct stat st;
    ASSERT_EQ(::stat(strShared.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0775u);
    // And the lock of its saves as any file of the user's.
    ASSERT_EQ(::stat((strShared + "/Sightlines.ini.lock").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
#endif
}

TEST_F(RaceFileTest, LoadCutShortKeepsWhatItReadAndTheFile)
{
    const std::string strFile = "+G\r\nFirst\r\n" + std::string(20000, 'x') + "\r\n+H\r\nLast\r\n";
    for (const std::string& strText : {strFile, Utf16Text(std::u16string(strFile.begin(), strFile.end()))}) {
        WriteFile("race.ini", strText);
        static int s_nReads;
        s_nReads = 0;
        FxSetFileFaultHook([](FX_FILE_STEP nStep) { return nStep == FX_FILE_READ && ++s_nReads == 2 ? 1 : 0; });
        CGameList games;
        EXPECT_TRUE(games.Load("race.ini"));
        FxSetFileFaultHook(nullptr);
        EXPECT_EQ(Dump(games), (std::vector<std::string>{"+G:First"})) << strText.size();
        games.AddRace("New", "R");
        EXPECT_FALSE(games.Save("race.ini"));
        EXPECT_EQ(ReadFile("race.ini"), strText);
        // Another file may still take the register.
        EXPECT_TRUE(games.Save("other.ini"));
    }
}

// A write over the file that did not finish leaves NUL bytes in it, over the file as it was; the
// backup holds that file, and its races come back. No name is made of NUL bytes.
TEST_F(RaceFileTest, LoadOfAFileWithNulBytesTakesInItsBackup)
{
    const std::string strBackup = "-G\r\nA\r\n\r\n+H\r\nC\r\n\r\n";
    struct Case
    {
        const char* pszName;
        std::string strFile;
        std::string strBackup;
        std::vector<std::string> expected;
        bool bSaid;
    };
    const std::string strNul(1, '\0');
    const Case cases[] = {
        {"zeros over the old content", std::string(24, '\0'), strBackup, {"-G:A", "+H:C"}, true},
        {"the new content in part", "-G\r\nB\r\n" + std::string(9, '\0') + "\r\n", strBackup, {"-G:A|B", "+H:C"}, true},
        {"a header cut by zeros ends its block", "+G\r\nB\r\n+H" + strNul + "\r\nX\r\n", strBackup,
         {"+G:A|B", "+H:C"}, true},
        {"a disabled game's header cut so ends its block too", "-G\r\nB\r\n-H" + strNul + "\r\nX\r\n", strBackup,
         {"-G:A|B", "+H:C"}, true},
        {"UTF-16, no backup", std::string("+\0G\0\r\0\n\0R\0\r\0\n\0", 14), "", {}, false},
        {"a backup that is not whole is not taken", strNul + "\r\n", "-G\r\nA", {}, false},
        {"a file without NUL bytes keeps its own", "+G\r\nB\r\n\r\n", strBackup, {"+G:B"}, false},
    };
    for (const Case& c : cases) {
        WriteFile("race.ini", c.strFile);
        std::remove("race.ini.bak");
        if (!c.strBackup.empty())
            WriteFile("race.ini.bak", c.strBackup);
        CGameList games;
        EXPECT_TRUE(games.Load("race.ini"));
        std::vector<std::string> dump = Dump(games);
        std::sort(dump.begin(), dump.end());
        std::vector<std::string> expected = c.expected;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(dump, expected) << c.pszName;
        CStringArray reports;
        FxTakeSaveReports("race.ini", reports);
        EXPECT_EQ(reports.GetSize(), c.bSaid ? 1 : 0) << c.pszName;
    }
}

TEST_F(RaceFileTest, EachSaveKeepsTheFileItReplaces)
{
    CGameList games;
    games.AddRace("G", "One");
    ASSERT_TRUE(games.Save("race.ini"));
    EXPECT_FALSE(FileExists("race.ini.bak"));
    games.AddRace("G", "Two");
    ASSERT_TRUE(games.Save("race.ini"));
    EXPECT_EQ(ReadFile("race.ini.bak"), "-G\r\nOne\r\n\r\n");
    games.AddRace("G", "Three");
    ASSERT_TRUE(games.Save("race.ini"));
    EXPECT_EQ(ReadFile("race.ini.bak"), "-G\r\nOne\r\nTwo\r\n\r\n");
    EXPECT_EQ(ReadFile("race.ini"), "-G\r\nOne\r\nThree\r\nTwo\r\n\r\n");
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

TEST_F(RaceFileTest, FailedSaveKeepsTheOldFileWhole)
{
    const std::string strOld = "+Old\r\nRace\r\n\r\n";
    const std::string strOlder = "+Older\r\nRace\r\n\r\n";
    CGameList games;
    for (int i = 0; i < 2000; ++i)
        games.AddRace(("Game " + std::to_string(i)).c_str(), "A race with a longish name");
    ASSERT_TRUE(games.Save("new.ini"));
    const std::string strNew = ReadFile("new.ini");
    struct Case
    {
        FX_FILE_STEP nStep;
        bool bResult;
        bool bReplaced;
        bool bBackup;
        // What the user is told of a save that went on, if anything.
        const char* pszReport;
    };
    // A backup that cannot be linked is copied; on Windows the replace itself keeps it, and when that
    // fails the save goes on without one. A rename not made durable is not reported as saved.
#ifdef _WIN32
    const bool bLinkFailureKeepsBackup = false;
#else
    const bool bLinkFailureKeepsBackup = true;
#endif
    const Case cases[] = {
        {FX_FILE_OPEN, false, false, false, nullptr},
        {FX_FILE_WRITE, false, false, false, nullptr},
        {FX_FILE_FLUSH, false, false, false, nullptr},
        {FX_FILE_CLOSE, false, false, false, nullptr},
        {FX_FILE_RENAME, false, false, false, nullptr},
        {FX_FILE_LINK, true, true, bLinkFailureKeepsBackup, nullptr},
        {FX_FILE_SYNC_FOLDER, false, true, true, "the change may not survive a power cut"},
        {FX_FILE_LOCK, true, true, true, "saved without waiting for other saves of it"},
        {FX_FILE_IDENTITY, true, true, true, nullptr},
        {FX_FILE_ATTRIBUTES, false, false, false, nullptr},
    };
    static FX_FILE_STEP s_nFailing;
    for (const Case& c : cases) {
        WriteFile("race.ini", strOld);
        WriteFile("race.ini.bak", strOlder);
        s_nFailing = c.nStep;
        FxSetFileFaultHook([](FX_FILE_STEP n) { return n == s_nFailing ? 1 : 0; });
        EXPECT_EQ(games.Save("race.ini") != FALSE, c.bResult) << c.nStep;
        FxSetFileFaultHook(nullptr);
        EXPECT_EQ(ReadFile("race.ini"), c.bReplaced ? strNew : strOld) << c.nStep;
        EXPECT_EQ(ReadFile("race.ini.bak"), c.bBackup ? strOld : strOlder) << c.nStep;
        EXPECT_EQ(Leftovers(), std::vector<std::string>{}) << c.nStep;
        CStringArray reports;
        FxTakeSaveReports("race.ini", reports);
        EXPECT_EQ(reports.GetSize(), c.pszReport ? 1 : 0) << c.nStep;
        if (c.pszReport && reports.GetSize() == 1) {
            EXPECT_NE(std::string(reports[0].GetString()).find(c.pszReport), std::string::npos) << reports[0].GetString();
        }
    }
#ifdef _WIN32
    // The platform's replace stops half way, the old file under the backup's name: the new file is
    // moved after it, or where that fails too, the old file and the backup before come back.
    static int s_nRenames, s_nHalfWay;
    for (int nHalfWay : {1, 2}) {
        WriteFile("race.ini", strOld);
        WriteFile("race.ini.bak", strOlder);
        s_nRenames = 0;
        s_nHalfWay = nHalfWay;
        // The first rename asked is the whole replace's; the second, the platform's; the third, the move after it.
        FxSetFileFaultHook([](FX_FILE_STEP n) {
            return n == FX_FILE_RENAME && ++s_nRenames >= 2 && s_nRenames <= 1 + s_nHalfWay ? 1 : 0;
        });
        EXPECT_EQ(games.Save("race.ini") != FALSE, nHalfWay == 1);
        FxSetFileFaultHook(nullptr);
        EXPECT_TRUE(ReadFile("race.ini") == (nHalfWay == 1 ? strNew : strOld)) << nHalfWay;
        EXPECT_EQ(ReadFile("race.ini.bak"), nHalfWay == 1 ? strOld : strOlder) << nHalfWay;
        EXPECT_EQ(Leftovers(), std::vector<std::string>{}) << nHalfWay;
        // What the save said is another case's: it is not left for the next.
        CStringArray reports;
        FxTakeSaveReports("race.ini", reports);
    }
#else
    // The replace fails once the backup has taken the file (on Windows the replace itself takes it):
    // the backup before this save comes back.
    WriteFile("race.ini", strOld);
    WriteFile("race.ini.bak", strOlder);
    static int s_nRenames;
    s_nRenames = 0;
    FxSetFileFaultHook([](FX_FILE_STEP n) { return n == FX_FILE_RENAME && ++s_nRenames == 2 ? 1 : 0; });
    EXPECT_FALSE(games.Save("race.ini"));
    FxSetFileFaultHook(nullptr);
    EXPECT_GE(s_nRenames, 2);
    EXPECT_EQ(ReadFile("race.ini"), strOld);
    EXPECT_EQ(ReadFile("race.ini.bak"), strOlder);
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
    // And where the backup before cannot go back either, the name it is kept under is said.
    s_nRenames = 0;
    FxSetFileFaultHook([](FX_FILE_STEP n) { return n == FX_FILE_RENAME && ++s_nRenames >= 2 ? 1 : 0; });
    EXPECT_FALSE(games.Save("race.ini"));
    FxSetFileFaultHook(nullptr);
    EXPECT_EQ(ReadFile("race.ini"), strOld);
    // The name that the failed save's one report gives the backup before it; empty if none.
    auto keptName = [] {
        const std::string strKeptAs = "the backup before this save is kept as ";
        CStringArray reports;
        FxTakeSaveReports("race.ini", reports);
        std::string strReport = reports.GetSize() == 1 ? reports[0].GetString() : "";
        EXPECT_EQ(strReport.rfind(strKeptAs, 0), 0u) << reports.GetSize() << " reports: " << strReport;
        return strReport.rfind(strKeptAs, 0) == 0 ? strReport.substr(strKeptAs.size()) : std::string();
    };
    std::string strKeptName = keptName();
    ASSERT_NE(strKeptName, "");
    EXPECT_EQ(ReadFile(strKeptName), strOlder);
    // Under a name the next save's clean-up leaves alone.
    EXPECT_TRUE(games.Save("race.ini"));
    EXPECT_EQ(ReadFile(strKeptName), strOlder);
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
    std::filesystem::remove(strKeptName);
    // Where no kept name can be linked either, the name it stays under is said all the same.
    WriteFile("race.ini", strOld);
    WriteFile("race.ini.bak", strOlder);
    s_nRenames = 0;
    FxSetFileFaultHook([](FX_FILE_STEP n) { return n == FX_FILE_LINK || (n == FX_FILE_RENAME && ++s_nRenames >= 2) ? 1 : 0; });
    EXPECT_FALSE(games.Save("race.ini"));
    FxSetFileFaultHook(nullptr);
    EXPECT_EQ(ReadFile("race.ini"), strOld);
    strKeptName = keptName();
    ASSERT_NE(strKeptName, "");
    EXPECT_EQ(ReadFile(strKeptName), strOlder);
    std::filesystem::remove(strKeptName);
#endif
    // A write that fails part way through the file.
    WriteFile("race.ini", strOld);
    static int s_nWrites;
    s_nWrites = 0;
    FxSetFileFaultHook([](FX_FILE_STEP n) { return n == FX_FILE_WRITE && ++s_nWrites == 1000 ? 1 : 0; });
    EXPECT_FALSE(games.Save("race.ini"));
    FxSetFileFaultHook(nullptr);
    EXPECT_EQ(ReadFile("race.ini"), strOld);
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

TEST_F(RaceFileTest, SavesOfOneCommandSayTheSameThingOnce)
{
    // Adding several races saves once for each; a lock that cannot be taken is told once all the same.
    CGameList games;
    FxSetFileFaultHook([](FX_FILE_STEP n) { return n == FX_FILE_LOCK ? 1 : 0; });
    for (const char* pszRace : {"One", "Two", "Three"}) {
        games.AddRace("G", pszRace);
        EXPECT_TRUE(games.Save("race.ini"));
    }
    FxSetFileFaultHook(nullptr);
    CStringArray reports;
    FxTakeSaveReports("race.ini", reports);
    ASSERT_EQ(reports.GetSize(), 1);
    EXPECT_NE(std::string(reports[0].GetString()).find("saved without waiting for other saves of it"), std::string::npos);
}

TEST_F(RaceFileTest, SaveThenLoadGivesTheRegisterBack)
{
    std::mt19937 random(20261215);
    // Bytes a name may hold: no line ends; a race may not begin with a sign; no name ends in white space.
    auto randomName = [&](bool bRace) {
        std::uniform_int_distribution<int> length(1, 12), byte(1, 255);
        std::string str;
        int n = length(random);
        while (static_cast<int>(str.size()) < n) {
            char ch = static_cast<char>(byte(random));
            if (ch == '\r' || ch == '\n')
                continue;
            if (str.empty() && bRace && (ch == '+' || ch == '-'))
                continue;
            str += ch;
        }
        while (!str.empty() && std::string(" \t\r\n\v\f").find(str.back()) != std::string::npos)
            str.pop_back();
        return str.empty() ? std::string("x") : str;
    };
    for (int round = 0; round < 200; ++round) {
        CGameList games;
        std::uniform_int_distribution<int> gameCount(0, 8), raceCount(0, 6), coin(0, 1);
        int nGames = gameCount(random);
        std::string strExpected;
        for (int g = 0; g < nGames; ++g) {
            CString strGame = randomName(false).c_str();
            int nRaces = raceCount(random);
            for (int r = 0; r < nRaces; ++r)
                games.AddRace(strGame, randomName(true).c_str());
            if (nRaces == 0)
                games.AddRace(strGame, "");
            games.SetEnabled(strGame, coin(random));
        }
        for (CGameEntry* p = games.m_pHead; p; p = p->m_pNext) {
            strExpected += (p->m_bEnabled ? "+" : "-") + p->m_strName.Str() + "\r\n";
            for (int i = 0; i < p->m_races.GetSize(); ++i)
                strExpected += p->m_races.GetAt(i).Str() + "\r\n";
            strExpected += "\r\n";
        }
        ASSERT_TRUE(games.Save("race.ini"));
        ASSERT_EQ(ReadFile("race.ini"), strExpected);
        CGameList loaded;
        ASSERT_TRUE(loaded.Load("race.ini"));
        CGameList withRaces;
        for (CGameEntry* p = games.m_pHead; p; p = p->m_pNext) {
            for (int i = 0; i < p->m_races.GetSize(); ++i)
                withRaces.AddRace(p->m_strName, p->m_races.GetAt(i));
            withRaces.SetEnabled(p->m_strName, p->m_bEnabled);
        }
        ASSERT_EQ(Dump(loaded), Dump(withRaces)) << "round " << round;
    }
}

// A path named with slashes, as a Windows program may name one too, is saved in its own folder, and
// cleaned up there.
TEST_F(RaceFileTest, CleanUpLooksInTheFolderOfAPathNamedWithSlashes)
{
    std::filesystem::create_directory("sub");
    // "race.ini" is short: its saves' names are "r~" and nine letters or digits.
    WriteFile("sub/r~0000abc1z", "half a file");
    CGameList games;
    games.AddRace("G", "R");
    ASSERT_TRUE(games.Save("sub/race.ini"));
    EXPECT_FALSE(FileExists("sub/r~0000abc1z"));
    EXPECT_EQ(ReadFile("sub/race.ini"), "-G\r\nR\r\n\r\n");
}

#ifndef _WIN32
// Two links that name each other lead to no file: a save of one fails, and ends, and both stay.
TEST_F(RaceFileTest, RaceFileThatIsALinkInALoopIsNotSaved)
{
    std::filesystem::create_symlink("other.ini", "race.ini");
    std::filesystem::create_symlink("race.ini", "other.ini");
    CGameList games;
    games.AddRace("G", "R");
    EXPECT_FALSE(games.Save("race.ini"));
    EXPECT_EQ(std::filesystem::read_symlink("race.ini"), "other.ini");
    EXPECT_EQ(std::filesystem::read_symlink("other.ini"), "race.ini");
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

TEST_F(RaceFileTest, RaceFileThatIsALinkStaysOne)
{
    // A link made relative to its folder, and one made with the whole path.
    std::string strAbsolute = (std::filesystem::current_path() / "real" / "races.ini").string();
    for (const std::string& strTarget : {std::string("../real/races.ini"), strAbsolute}) {
        std::filesystem::remove_all("real");
        std::filesystem::remove_all("PLUGINS");
        std::filesystem::create_directories("real");
        WriteFile("real/races.ini", "+Old\r\nR\r\n\r\n");
        std::filesystem::permissions("real/races.ini", std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::owner_write |
                                                           std::filesystem::perms::group_read);
        std::filesystem::create_directories("PLUGINS");
        std::filesystem::create_symlink(strTarget, "PLUGINS/Sightlines.ini");
        CGameList games;
        games.AddRace("G", "New");
        ASSERT_TRUE(games.Save("PLUGINS/Sightlines.ini")) << strTarget;
        EXPECT_TRUE(std::filesystem::is_symlink("PLUGINS/Sightlines.ini")) << strTarget;
        EXPECT_EQ(std::filesystem::read_symlink("PLUGINS/Sightlines.ini"), strTarget);
        EXPECT_EQ(ReadFile("real/races.ini"), "-G\r\nNew\r\n\r\n") << strTarget;
        EXPECT_EQ(std::filesystem::status("real/races.ini").permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                      std::filesystem::perms::group_read);
        EXPECT_EQ(ReadFile("real/races.ini.bak"), "+Old\r\nR\r\n\r\n") << strTarget;
        EXPECT_FALSE(FileExists("PLUGINS/Sightlines.ini.bak")) << strTarget;
    }
}

TEST_F(RaceFileTest, LinksPlantedAtTheSavesNamesAreNotFollowed)
{
    WriteFile("race.ini", "+Old\r\nR\r\n\r\n");
    WriteFile("victim", "not to be touched");
    // Every temporary name this process could take but two (the new file's and the old one's on its
    // way to the backup), and the backup's name.
    std::string strPrefix = "r~" + Base36(static_cast<unsigned long>(::getpid()), 7);
    for (int n = 0; n < 36 * 36 - 2; ++n)
        std::filesystem::create_symlink("victim", strPrefix + Base36(static_cast<unsigned long>(n), 2));
    std::filesystem::create_symlink("victim", "race.ini.bak");
    CGameList games;
    games.AddRace("G", "New");
    ASSERT_TRUE(games.Save("race.ini"));
    EXPECT_EQ(ReadFile("race.ini"), "-G\r\nNew\r\n\r\n");
    EXPECT_EQ(ReadFile("victim"), "not to be touched");
    EXPECT_FALSE(std::filesystem::is_symlink("race.ini.bak"));
    EXPECT_EQ(ReadFile("race.ini.bak"), "+Old\r\nR\r\n\r\n");
    EXPECT_EQ(Leftovers().size(), 36u * 36 - 2);
}

TEST_F(RaceFileTest, CleanUpRemovesOnlyWhatASaveLeftBehind)
{
    // "race.ini" is short: its saves' names are "r~" and nine letters or digits.
    const char* pszLeftover = "r~0000abc1z";
    WriteFile(pszLeftover, "half a file");
    WriteFile("victim", "not to be touched");
    std::vector<std::string> kept = {"r~draft",     "r~2024",      "r~backup1",   "r~notes",    "r~0000abc1",
                                     "r~0000abc1zz", "r~0000-bc1z", "r~0000ABC1Z", "r=0000abc1z", "ra~0000abc1z"};
    for (const std::string& strName : kept)
        WriteFile(strName, "the user's");
    ::mkfifo("r~00000fifo", 0644);
    std::filesystem::create_symlink("victim", "r~00000link");
    std::filesystem::create_hard_link("victim", "r~00000hard");
    kept.insert(kept.end(), {"r~00000fifo", "r~00000link", "r~00000hard"});
    // A live save holds its file: here, another open description of it.
    WriteFile("r~00000live", "being written");
    int fdLive = ::open("r~00000live", O_RDONLY);
    ASSERT_EQ(::flock(fdLive, LOCK_EX), 0);
    kept.push_back("r~00000live");
    if (::geteuid() == 0) {
        WriteFile("r~0000other", "another user's");
        ASSERT_EQ(::chown("r~0000other", 65534, 65534), 0);
        kept.push_back("r~0000other");
    }
    CGameList games;
    games.AddRace("G", "R");
    // A leftover that cannot be removed stops no save.
    FxSetFileFaultHook([](FX_FILE_STEP n) { return n == FX_FILE_REMOVE ? 1 : 0; });
    ASSERT_TRUE(games.Save("race.ini"));
    FxSetFileFaultHook(nullptr);
    EXPECT_TRUE(FileExists(pszLeftover));
    ASSERT_TRUE(games.Save("race.ini"));
    EXPECT_FALSE(FileExists(pszLeftover));
    for (const std::string& strName : kept)
        EXPECT_TRUE(std::filesystem::symlink_status(strName).type() != std::filesystem::file_type::not_found) << strName;
    EXPECT_EQ(ReadFile("victim"), "not to be touched");
    EXPECT_EQ(ReadFile("r~00000live"), "being written");
    ::close(fdLive);
}

TEST_F(RaceFileTest, TwoWritersAndAReaderNeverSeeAMix)
{
    auto fill = [](CGameList& games, const char* pszRace) {
        for (int g = 0; g < 2000; ++g)
            games.AddRace(("Game " + std::to_string(g)).c_str(), pszRace);
    };
    CGameList first, second;
    fill(first, "Written by the first");
    fill(second, "Written by the second host");
    ASSERT_TRUE(first.Save("first.ini"));
    ASSERT_TRUE(second.Save("second.ini"));
    const std::string strFirst = ReadFile("first.ini"), strSecond = ReadFile("second.ini");
    ASSERT_TRUE(first.Save("race.ini"));
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = ::fork();
        if (writers[w] == 0) {
            bool bAll = true;
            for (int i = 0; i < 40; ++i)
                bAll = (w ? second : first).Save("race.ini") && bAll;
            ::_exit(bAll ? 0 : 1);
        }
    }
    int nReads = 0, nTorn = 0, nRunning = 2;
    while (nRunning > 0) {
        std::string strRead = ReadFile("race.ini");
        ++nReads;
        if (strRead != strFirst && strRead != strSecond)
            ++nTorn;
        for (pid_t& pid : writers) {
            int nStatus;
            if (pid > 0 && ::waitpid(pid, &nStatus, WNOHANG) == pid) {
                EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0) << "a writer's save failed";
                pid = 0;
                --nRunning;
            }
        }
    }
    EXPECT_EQ(nTorn, 0) << "of " << nReads << " reads";
    EXPECT_GT(nReads, 10);
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

TEST_F(RaceFileTest, FileAtThePathLimitIsSaved)
{
    // Folders down to a path of PATH_MAX - 1 bytes for the file: the longest the system takes.
    std::string strPath = m_folder.Path();
    const std::string strName = "/Sightlines.ini";
    while (strPath.size() + 1 + 200 + strName.size() < PATH_MAX - 1)
        strPath += "/" + std::string(200, 'd');
    strPath += "/" + std::string(PATH_MAX - 1 - strName.size() - strPath.size() - 1, 'e');
    ASSERT_TRUE(std::filesystem::create_directories(strPath));
    strPath += strName;
    ASSERT_EQ(strPath.size(), static_cast<size_t>(PATH_MAX - 1));
    ExpectLoadAddAndSave(strPath);
}
TEST_F(RaceFileTest, FileMarkedReadOnlyIsKeptWhoeverSaves)
{
    const std::string strOld = "+Old\r\nR\r\n\r\n";
    WriteFile("race.ini", strOld);
    ::chmod("race.ini", 0444);
    CGameList games;
    games.AddRace("G", "New");
    EXPECT_FALSE(games.Save("race.ini"));
    EXPECT_EQ(ReadFile("race.ini"), strOld);
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
#ifndef _WIN32
    // Writable by its group alone is not marked read-only: one whom no permission stops saves it.
    if (::geteuid() == 0) {
        ::chmod("race.ini", 0464);
        EXPECT_TRUE(games.Save("race.ini"));
        EXPECT_EQ(ReadFile("race.ini"), "-G\r\nNew\r\n\r\n");
        struct stat st;
        ASSERT_EQ(::stat("race.ini", &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0464u);
    }
#endif
}

TEST_F(RaceFileTest, AccessListAndExtendedAttributesAreKept)
{
    WriteFile("race.ini", "+Old\r\nR\r\n\r\n");
    // Shared with the user nobody: user::rw- user:nobody:rw- group::r-- mask::rw- other::r--.
    const uint32_t acl[] = {2, 0x00060001, 0xFFFFFFFF, 0x00060002, 65534, 0x00040004, 0xFFFFFFFF,
                            0x00060010, 0xFFFFFFFF, 0x00040020, 0xFFFFFFFF};
    if (::setxattr("race.ini", "system.posix_acl_access", acl, sizeof acl, 0) != 0 ||
        ::setxattr("race.ini", "user.sightlines.note", "kept", 4, 0) != 0 ||
        ::setxattr("race.ini", "user.sightlines.empty", "", 0, 0) != 0)
        GTEST_SKIP() << "no access lists or extended attributes on this file system";
    struct stat before, after;
    ASSERT_EQ(::stat("race.ini", &before), 0);
    CGameList games;
    games.AddRace("G", "New");
    ASSERT_TRUE(games.Save("race.ini"));
    EXPECT_EQ(ReadFile("race.ini"), "-G\r\nNew\r\n\r\n");
    ASSERT_EQ(::stat("race.ini", &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    uint32_t read[16] = {};
    EXPECT_EQ(::getxattr("race.ini", "system.posix_acl_access", read, sizeof read), static_cast<ssize_t>(sizeof acl));
    EXPECT_EQ(std::memcmp(read, acl, sizeof acl), 0);
    char note[8] = {};
    EXPECT_EQ(::getxattr("race.ini", "user.sightlines.note", note, sizeof note), 4);
    EXPECT_STREQ(note, "kept");
    // An attribute with no value is one all the same.
    EXPECT_EQ(::getxattr("race.ini", "user.sightlines.empty", note, sizeof note), 0);
}

// A save keeps the mode of the file it replaces, whoever saves; a new file takes the default.
TEST_F(RaceFileTest, SaveKeepsTheFilesMode)
{
    auto check = [] {
        std::string strWrong;
        for (mode_t nMode : {0600, 0640, 0664, 0604, 02660}) {
            WriteFile("race.ini", "+Old\r\nR\r\n\r\n");
            ::chmod("race.ini", nMode);
            CGameList games;
            games.AddRace("G", "New");
            struct stat st;
            if (!games.Save("race.ini") || ::stat("race.ini", &st) != 0 || (st.st_mode & 07777) != nMode)
                strWrong += " " + std::to_string(nMode);
        }
        std::remove("race.ini");
        mode_t nMask = ::umask(027);
        CGameList games;
        games.AddRace("G", "New");
        struct stat st;
        if (!games.Save("race.ini") || ::stat("race.ini", &st) != 0 || (st.st_mode & 07777) != 0640)
            strWrong += " new";
        ::umask(nMask);
        return strWrong.empty() ? std::string() : "modes not kept:" + strWrong;
    };
    EXPECT_EQ(check(), "");
    EXPECT_EQ(RunAsOrdinaryUser(m_folder.Path(), check), "");
}

// The user's own file of another of the user's groups (a shared folder's, say) keeps that group, and is
// still replaced whole: the new file is given the group, not written over the old one in its place.
// So does root's save of another user's file, whatever its group.
TEST_F(RaceFileTest, SaveKeepsTheOwnerAndGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a group other than one's own first takes root";
    const std::pair<uid_t, gid_t> owners[] = {{0, 4242}, {4242, 0}, {4242, 4242}, {4242, 4243}};
    for (auto [nOwner, nGroup] : owners) {
        WriteFile("race.ini", "+Old\r\nR\r\n\r\n");
        ASSERT_EQ(::chown("race.ini", nOwner, nGroup), 0);
        struct stat before, after;
        ASSERT_EQ(::stat("race.ini", &before), 0);
        CGameList games;
        games.AddRace("G", "New");
        ASSERT_TRUE(games.Save("race.ini"));
        ASSERT_EQ(::stat("race.ini", &after), 0);
        EXPECT_EQ(after.st_uid, nOwner) << nOwner << ":" << nGroup;
        EXPECT_EQ(after.st_gid, nGroup) << nOwner << ":" << nGroup;
        EXPECT_NE(after.st_ino, before.st_ino) << nOwner << ":" << nGroup;
        EXPECT_EQ(ReadFile("race.ini.bak"), "+Old\r\nR\r\n\r\n");
    }
}

// Another user's file that this user may write, by its mode or by an access list: a save keeps its
// owner, group, mode and access list (a replace would give it away), writing it in place after a
// durable copy as the backup. A write that fails puts the file back as it was.
TEST_F(RaceFileTest, AnotherUsersFileKeepsItsOwner)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "two users take root";
    const passwd* pNobody = ::getpwnam("nobody");
    ASSERT_NE(pNobody, nullptr);
    const uid_t nUser = pNobody->pw_uid;
    const gid_t nGroup = pNobody->pw_gid;
    const uid_t nOwner = 4242;
    // user::rw- user:nobody:rw- group::r-- mask::rw- other::---
    const uint32_t acl[] = {2, 0x00060001, 0xFFFFFFFF, 0x00060002, nUser, 0x00040004, 0xFFFFFFFF,
                            0x00060010, 0xFFFFFFFF, 0x00000020, 0xFFFFFFFF};
    ASSERT_EQ(::chmod(m_folder.Path().c_str(), 0777), 0);
    struct Case
    {
        const char* pszName;
        bool bAcl;
        // The step that fails once the copy of the file is made; FX_FILE_OPEN for none.
        FX_FILE_STEP nFails;
        // The user's own file, of a group the user is not in.
        bool bOwnFileOfAnotherGroup;
        // How many times the step fails: twice, the copy's write back over the file fails as well.
        int nFailures = 1;
        // An attribute of the system's own that only root may give: the copy goes without it.
        bool bSystemAttribute = false;
        // No copy can be kept: neither the backup's name nor a kept name takes it.
        bool bNoCopy = false;
        // A backup of an earlier save stands: one that fails puts it back.
        bool bOlderBackup = false;
    };
    const Case cases[] = {{"shared by its mode", false, FX_FILE_OPEN, false},
                          {"shared by an access list", true, FX_FILE_OPEN, false},
                          {"a write that fails", false, FX_FILE_WRITE, false},
                          {"a read of the new file that fails", false, FX_FILE_READ, false},
                          {"a copy that cannot be made durable", false, FX_FILE_SYNC_FOLDER, false},
                          {"the user's own, of another group", false, FX_FILE_OPEN, true},
                          {"a write that fails, and the write back too", false, FX_FILE_WRITE, false, 2},
                          {"with a system attribute", false, FX_FILE_OPEN, false, 1, true},
                          {"with no copy kept", false, FX_FILE_OPEN, false, 1, false, true},
                          {"over an older backup", false, FX_FILE_OPEN, false, 1, false, false, true},
                          {"a write that fails, over an older backup", false, FX_FILE_WRITE, false, 1, false, false,
                           true},
                          {"a copy not durable, over an older backup", false, FX_FILE_SYNC_FOLDER, false, 1, false,
                           false, true}};
    // Static, for the fault hook to read.
    static const std::string strOld = "+Old\r\nR\r\n\r\n";
    const std::string strOlder = "+Older\r\n\r\n";
    for (const Case& c : cases) {
        std::remove("race.ini.bak");
        // The user's own, from that user's earlier save.
        if (c.bOlderBackup) {
            WriteFile("race.ini.bak", strOlder);
            ASSERT_EQ(::chown("race.ini.bak", nUser, nGroup), 0);
        }
        WriteFile("race.ini", strOld);
        const uid_t nFileOwner = c.bOwnFileOfAnotherGroup ? nUser : nOwner;
        ASSERT_EQ(::chown("race.ini", nFileOwner, nOwner), 0);
        ASSERT_EQ(::chmod("race.ini", 0666), 0);
        if (c.bAcl && ::setxattr("race.ini", "system.posix_acl_access", acl, sizeof acl, 0) != 0)
            GTEST_SKIP() << "no access lists on this file system";
        if (c.bSystemAttribute && ::setxattr("race.ini", "security.sightlines", "x", 1, 0) != 0)
            GTEST_SKIP() << "no attributes of the system's own on this file system";
        struct stat before, after;
        ASSERT_EQ(::stat("race.ini", &before), 0);
        pid_t pid = ::fork();
        if (pid == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(nGroup) != 0 || ::setuid(nUser) != 0)
                ::_exit(2);
            CGameList games;
            games.Load("race.ini");
            games.AddRace("Old", "New");
            // A step after the copy is made (the backup holds it): a write over the file fails, and the
            // copy goes back over it; a copy not durable is never written over the file.
            static FX_FILE_STEP s_nStep;
            static int s_nFailed = 0, s_nFailures = 0;
            s_nStep = c.nFails;
            s_nFailures = c.nFailures;
            if (c.bNoCopy)
                FxSetFileFaultHook([](FX_FILE_STEP n) { return n == FX_FILE_RENAME || n == FX_FILE_LINK ? 1 : 0; });
            else if (c.nFails != FX_FILE_OPEN)
                FxSetFileFaultHook([](FX_FILE_STEP n) {
                    return n == s_nStep && ReadFile("race.ini.bak") == strOld && s_nFailed++ < s_nFailures ? 1 : 0;
                });
            BOOL bSaved = games.Save("race.ini");
            // Where no write back could be made, the name said is that of the file as it was.
            CStringArray reports;
            FxTakeSaveReports("race.ini", reports);
            const std::string strKeptAs = "a write over it failed part way: the file as it was is kept as ";
            for (int i = 0; i < reports.GetSize(); ++i) {
                std::string strReport = reports[i].GetString();
                if (strReport.rfind(strKeptAs, 0) == 0 && ReadFile(strReport.substr(strKeptAs.size())) != strOld)
                    ::_exit(3);
            }
            ::_exit(bSaved ? 0 : reports.GetSize() == (c.nFailures > 1 ? 1 : 0) ? 1 : 4);
        }
        int nStatus = -1;
        ASSERT_EQ(::waitpid(pid, &nStatus, 0), pid);
        bool bFails = c.nFails != FX_FILE_OPEN || c.bNoCopy;
        EXPECT_EQ(nStatus, bFails ? 1 << 8 : 0) << c.pszName;
        ASSERT_EQ(::stat("race.ini", &after), 0);
        EXPECT_EQ(after.st_uid, nFileOwner) << c.pszName;
        EXPECT_EQ(after.st_gid, nOwner) << c.pszName;
        EXPECT_EQ(after.st_mode, before.st_mode) << c.pszName;
        EXPECT_EQ(after.st_ino, before.st_ino) << c.pszName;
        if (c.bAcl) {
            uint32_t read[16] = {};
            EXPECT_EQ(::getxattr("race.ini", "system.posix_acl_access", read, sizeof read),
                      static_cast<ssize_t>(sizeof acl));
            EXPECT_EQ(std::memcmp(read, acl, sizeof acl), 0) << c.pszName;
        }
        if (c.bSystemAttribute) {
            char attribute[4] = {};
            EXPECT_EQ(::getxattr("race.ini", "security.sightlines", attribute, sizeof attribute), 1);
        }
        // A file written over with nothing put back holds NUL bytes, which the next load knows.
        if (c.nFailures > 1)
            EXPECT_EQ(ReadFile("race.ini").find_first_not_of('\0'), std::string::npos) << c.pszName;
        else
            EXPECT_EQ(ReadFile("race.ini"), bFails ? strOld : "+Old\r\nNew\r\nR\r\n\r\n") << c.pszName;
        EXPECT_EQ(ReadFile("race.ini.bak"), c.bNoCopy ? "" : c.bOlderBackup && bFails ? strOlder : strOld) << c.pszName;
        EXPECT_EQ(Leftovers(), std::vector<std::string>{}) << c.pszName;
    }
}

// Written in place, another user's file is written where it stands: a link that took its place
// since the save began (its folder is shared) is not written through to what it points to.
TEST_F(RaceFileTest, FileWrittenInPlaceIsNotWrittenThroughALinkPutInItsPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "two users take root";
    const passwd* pNobody = ::getpwnam("nobody");
    ASSERT_NE(pNobody, nullptr);
    ASSERT_EQ(::chmod(m_folder.Path().c_str(), 0777), 0);
    WriteFile("race.ini", "+Old\r\nR\r\n\r\n");
    ASSERT_EQ(::chown("race.ini", 4242, 4242), 0);
    ASSERT_EQ(::chmod("race.ini", 0666), 0);
    WriteFile("mine", "the user's own\n");
    ASSERT_EQ(::chown("mine", pNobody->pw_uid, pNobody->pw_gid), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(pNobody->pw_gid) != 0 || ::setuid(pNobody->pw_uid) != 0)
            ::_exit(2);
        CGameList games;
        games.Load("race.ini");
        games.AddRace("Old", "New");
        // Once the copy of the file is durable, the file's name is taken by a link to the user's own file.
        FxSetFileFaultHook([](FX_FILE_STEP n) {
            if (n == FX_FILE_SYNC_FOLDER && ::access("race.ini.bak", F_OK) == 0 && ::unlink("race.ini") == 0 &&
                ::symlink("mine", "race.ini") != 0)
                ::_exit(5);
            return 0;
        });
        ::_exit(games.Save("race.ini") ? 1 : 0);
    }
    int nStatus = -1;
    ASSERT_EQ(::waitpid(pid, &nStatus, 0), pid);
    EXPECT_EQ(nStatus, 0);
    EXPECT_EQ(ReadFile("mine"), "the user's own\n");
    EXPECT_EQ(ReadFile("race.ini.bak"), "+Old\r\nR\r\n\r\n");
    std::remove("race.ini");
    std::remove("race.ini.bak");
    std::remove("mine");
}

// In a folder shared with the sticky bit, the backup another user left cannot be replaced: the file
// written in place is copied under a name of its own instead, and that copy is what a write that
// fails puts back, not that backup.
TEST_F(RaceFileTest, WriteInPlaceKeepsItsOwnCopyWhereAnotherUsersBackupStands)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "two users take root";
    const passwd* pNobody = ::getpwnam("nobody");
    ASSERT_NE(pNobody, nullptr);
    ASSERT_EQ(::chmod(m_folder.Path().c_str(), 01777), 0);
    const std::string strOld = "+Old\r\nR\r\n\r\n", strOlder = "+Older\r\nQ\r\n\r\n";
    for (bool bFails : {true, false}) {
        SCOPED_TRACE(bFails ? "the write fails" : "the write succeeds");
        for (const auto& entry : std::filesystem::directory_iterator("."))
            std::filesystem::remove(entry.path());
        WriteFile("race.ini", strOld);
        WriteFile("race.ini.bak", strOlder);
        for (const char* pszFile : {"race.ini", "race.ini.bak"})
            ASSERT_EQ(::chown(pszFile, 4242, 4242), 0);
        ASSERT_EQ(::chmod("race.ini", 0666), 0);
        pid_t pid = ::fork();
        if (pid == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(pNobody->pw_gid) != 0 || ::setuid(pNobody->pw_uid) != 0)
                ::_exit(2);
            CGameList games;
            games.Load("race.ini");
            games.AddRace("Old", "New");
            // Once the copy is durable, the write over the file fails; the write back does not.
            static int s_nState;
            s_nState = bFails ? 0 : 2;
            FxSetFileFaultHook([](FX_FILE_STEP n) {
                if (n == FX_FILE_SYNC_FOLDER && s_nState == 0)
                    s_nState = 1;
                else if (n == FX_FILE_WRITE && s_nState == 1)
                    return s_nState = 2, 1;
                return 0;
            });
            ::_exit(games.Save("race.ini") ? 1 : 0);
        }
        int nStatus = -1;
        ASSERT_EQ(::waitpid(pid, &nStatus, 0), pid);
        EXPECT_EQ(nStatus, bFails ? 0 : 1 << 8);
        EXPECT_EQ(ReadFile("race.ini"), bFails ? strOld : "+Old\r\nNew\r\nR\r\n\r\n");
        EXPECT_EQ(ReadFile("race.ini.bak"), strOlder);
        // The copy stays, as the backup would, once the write has succeeded.
        EXPECT_EQ(Kept(), bFails ? std::vector<std::string>{} : std::vector<std::string>{strOld});
        EXPECT_EQ(Leftovers(), std::vector<std::string>{});
    }
    ASSERT_EQ(::chmod(m_folder.Path().c_str(), 0700), 0);
}

// A device put at the file's name during the session (a null device, say) is no file to replace.
TEST_F(RaceFileTest, DevicePutInTheFilesPlaceIsNotReplaced)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "making a device takes root";
    WriteFile("race.ini", "+Old\r\nR\r\n\r\n");
    CGameList games;
    ASSERT_TRUE(games.Load("race.ini"));
    games.AddRace("Old", "New");
    ASSERT_EQ(std::remove("race.ini"), 0);
    if (::mknod("race.ini", S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "no devices on this file system";
    EXPECT_FALSE(games.Save("race.ini"));
    struct stat st;
    ASSERT_EQ(::lstat("race.ini", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
    std::remove("race.ini");
}

// In a folder anyone may write (sticky, as /tmp), another user's link is not followed, root or not,
// as the system itself would not: the file it points to and the link stay as they were.
TEST_F(RaceFileTest, LinkInAStickyFolderIsFollowedOnlyAsTheSystemWould)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a link of another user takes root";
    const passwd* pNobody = ::getpwnam("nobody");
    ASSERT_NE(pNobody, nullptr);
    ASSERT_EQ(::mkdir("shared", 01777), 0);
    const std::string strOld = "+Old\r\nR\r\n\r\n";
    struct Case
    {
        mode_t nFolderMode;
        bool bOthers;
        bool bOthersFolder;
        bool bFollowed;
    };
    // Only a sticky folder that anyone may write keeps another user's links from being followed, but
    // for those of the folder's owner.
    const Case cases[] = {{01777, true, false, false},
                          {01777, false, false, true},
                          {01777, true, true, true},
                          {01770, true, false, true},
                          {0777, true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nFolderMode) + (c.bOthers ? " another user's link" : " this user's link") +
                     (c.bOthersFolder ? " in that user's folder" : ""));
        ASSERT_EQ(::chown("shared", c.bOthersFolder ? pNobody->pw_uid : 0, c.bOthersFolder ? pNobody->pw_gid : 0), 0);
        ASSERT_EQ(::chmod("shared", c.nFolderMode), 0);
        WriteFile("target.ini", strOld);
        std::remove("shared/race.ini");
        ASSERT_EQ(::symlink("../target.ini", "shared/race.ini"), 0);
        if (c.bOthers) {
            ASSERT_EQ(::lchown("shared/race.ini", pNobody->pw_uid, pNobody->pw_gid), 0);
        }
        CGameList games;
        games.AddRace("G", "New");
        EXPECT_EQ(games.Save("shared/race.ini") != FALSE, c.bFollowed);
        EXPECT_EQ(ReadFile("target.ini"), c.bFollowed ? "-G\r\nNew\r\n\r\n" : strOld);
        struct stat st;
        ASSERT_EQ(::lstat("shared/race.ini", &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
    }
}

#endif

TEST_F(RaceFileTest, ReplacedFileIsKeptWhenTheBackupsNameCannotTakeIt)
{
    WriteFile("race.ini", "+Old\r\nR\r\n\r\n");
    std::filesystem::create_directory("race.ini.bak");
    CGameList games;
    games.AddRace("G", "One");
    ASSERT_TRUE(games.Save("race.ini"));
    games.AddRace("G", "Two");
    ASSERT_TRUE(games.Save("race.ini"));
    EXPECT_EQ(ReadFile("race.ini"), "-G\r\nOne\r\nTwo\r\n\r\n");
    EXPECT_TRUE(std::filesystem::is_directory("race.ini.bak"));
    const std::vector<std::string> keptBefore{"+Old\r\nR\r\n\r\n", "-G\r\nOne\r\n\r\n"};
    EXPECT_EQ(Kept(), keptBefore);
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
    // A replace that fails keeps no name for the file it left in place.
    FxSetFileFaultHook([](FX_FILE_STEP nStep) { return nStep == FX_FILE_RENAME ? 1 : 0; });
    games.AddRace("G", "Three");
    EXPECT_FALSE(games.Save("race.ini"));
    FxSetFileFaultHook(nullptr);
    EXPECT_EQ(ReadFile("race.ini"), "-G\r\nOne\r\nTwo\r\n\r\n");
    EXPECT_EQ(Kept(), keptBefore);
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

// Every name a replaced file could be kept under is taken, by files kept before: none is written
// over, and the save goes on without keeping the file it replaces.
TEST_F(RaceFileTest, FilesKeptBeforeAreNotWrittenOver)
{
    WriteFile("race.ini", "+Old\r\nR\r\n\r\n");
    std::filesystem::create_directory("race.ini.bak");
    std::string strPrefix = "r=" + Base36(FxGetProcessId(), 7);
    for (unsigned long n = 0; n < 36 * 36; ++n)
        WriteFile(strPrefix + Base36(n, 2), "+Kept\r\n" + std::to_string(n) + "\r\n\r\n");
    CGameList games;
    games.AddRace("G", "New");
    EXPECT_TRUE(games.Save("race.ini"));
    EXPECT_EQ(ReadFile("race.ini"), "-G\r\nNew\r\n\r\n");
    for (unsigned long n = 0; n < 36 * 36; ++n)
        ASSERT_EQ(ReadFile(strPrefix + Base36(n, 2)), "+Kept\r\n" + std::to_string(n) + "\r\n\r\n") << n;
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

#ifdef _WIN32
// The clean-up takes only what a save left behind: a closed file of one name. Another name of a
// file is a live save's spare name for the file it replaces; an open one is a live save's own.
TEST_F(RaceFileTest, CleanUpTakesOnlyClosedFilesOfOneName)
{
    // "race.ini" is short: its saves' names are "r~" and nine letters or digits.
    const char* pszLeftover = "r~0000abc1z";
    WriteFile(pszLeftover, "half a file");
    WriteFile("victim", "not to be touched");
    ASSERT_TRUE(::CreateHardLinkA("r~00000hard", "victim", nullptr));
    WriteFile("r~00000live", "being written");
    HANDLE hLive = ::CreateFileA("r~00000live", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(hLive, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(::CreateDirectoryA("r~000000dir", nullptr));
    CGameList games;
    games.AddRace("G", "R");
    ASSERT_TRUE(games.Save("race.ini"));
    EXPECT_FALSE(FileExists(pszLeftover));
    for (const char* pszKept : {"r~00000hard", "r~00000live", "r~000000dir"})
        EXPECT_TRUE(std::filesystem::exists(pszKept)) << pszKept;
    EXPECT_EQ(ReadFile("victim"), "not to be touched");
    ::CloseHandle(hLive);
    EXPECT_EQ(ReadFile("r~00000live"), "being written");
}

// A game folder on another machine, named by its share: the race file is saved where it stands.
TEST_F(RaceFileTest, RaceFileOnANetworkShareIsSavedThere)
{
    // Wine serves \\server\share from the unc folder of its prefix.
    const char* pszPrefix = std::getenv("WINEPREFIX");
    if (!pszPrefix || pszPrefix[0] != '/')
        GTEST_SKIP() << "no share to write to";
    std::string strShareName = "sightlines-" + std::to_string(::GetCurrentProcessId());
    std::string strFolder = std::string("Z:") + pszPrefix + "/dosdevices/unc/localhost/" + strShareName;
    std::replace(strFolder.begin(), strFolder.end(), '/', '\\');
    std::error_code error;
    std::filesystem::create_directories(strFolder, error);
    ASSERT_FALSE(error) << strFolder;
    const std::string strPath = "\\\\localhost\\" + strShareName + "\\race.ini";
    ExpectLoadAddAndSave(strPath);
    EXPECT_EQ(ReadFile(strPath + ".bak"), "+Old\r\nR\r\n\r\n");
    EXPECT_EQ(ReadFile(strFolder + "\\race.ini"), "+Old\r\nNew\r\nR\r\n\r\n");
    std::filesystem::remove_all(strFolder, error);
}

// Another program holds the race file, or the new file a save made, open without letting it be
// removed (a virus scanner, an editor): the save tries again a while, then fails with the file and
// the backup before it as they were.
TEST_F(RaceFileTest, FileHeldOpenIsTriedAgainThenKeptWithItsBackup)
{
    const std::string strOld = "+Old\r\nR\r\n\r\n", strOlder = "+Older\r\nR\r\n\r\n";
    static HANDLE s_hHeld;
    static bool s_bHoldNew;
    auto hold = [](const std::string& strName) {
        return ::CreateFileA(strName.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    // Held at a first save too, with no backup yet.
    for (auto [bHoldNew, bBackup] : {std::pair{false, true}, std::pair{true, true}, std::pair{false, false}}) {
        SCOPED_TRACE(std::string(bHoldNew ? "the new file held" : "the race file held") +
                     (bBackup ? ", a backup there" : ", no backup yet"));
        WriteFile("race.ini", strOld);
        if (bBackup)
            WriteFile("race.ini.bak", strOlder);
        else
            std::filesystem::remove("race.ini.bak");
        CGameList games;
        games.AddRace("G", "New");
        s_hHeld = bHoldNew ? INVALID_HANDLE_VALUE : hold("race.ini");
        EXPECT_EQ(FxIsHeldOpen("race.ini"), !bHoldNew);
        s_bHoldNew = bHoldNew;
        // The new file is held as the replace begins.
        FxSetFileFaultHook([](FX_FILE_STEP n) {
            if (n == FX_FILE_RENAME && s_bHoldNew && s_hHeld == INVALID_HANDLE_VALUE)
                for (const std::string& strName : TemporaryFiles("."))
                    s_hHeld = ::CreateFileA(strName.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            return 0;
        });
        auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(games.Save("race.ini")) << bHoldNew;
        auto waited = std::chrono::steady_clock::now() - start;
        FxSetFileFaultHook(nullptr);
        EXPECT_NE(s_hHeld, INVALID_HANDLE_VALUE);
        ::CloseHandle(s_hHeld);
        EXPECT_FALSE(FxIsHeldOpen("race.ini"));
        EXPECT_GE(waited, std::chrono::seconds(1)) << bHoldNew;
        EXPECT_EQ(ReadFile("race.ini"), strOld) << bHoldNew;
        if (bBackup) {
            EXPECT_EQ(ReadFile("race.ini.bak"), strOlder) << bHoldNew;
        } else {
            EXPECT_FALSE(std::filesystem::exists("race.ini.bak"));
        }
        // A new file held open stays until the next save, which removes it.
        if (bHoldNew) {
            EXPECT_TRUE(games.Save("race.ini"));
            EXPECT_EQ(ReadFile("race.ini"), "-G\r\nNew\r\n\r\n");
        }
        EXPECT_EQ(Leftovers(), std::vector<std::string>{}) << bHoldNew;
    }
}

// A signal ends the wait for a file held open at once: the save fails with the file and its backup
// as they were.
TEST_F(RaceFileTest, ASignalEndsTheWaitForAFileHeldOpen)
{
    WriteFile("race.ini", "+Old\r\nR\r\n\r\n");
    WriteFile("race.ini.bak", "+Older\r\nR\r\n\r\n");
    CGameList games;
    games.AddRace("G", "New");
    HANDLE hHeld = ::CreateFileA("race.ini", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(hHeld, INVALID_HANDLE_VALUE);
    FX_WAIT_CANCEL_HOOK pfnOld = FxSetWaitCancelHook([] { return 1; });
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(games.Save("race.ini"));
    auto waited = std::chrono::steady_clock::now() - start;
    FxSetWaitCancelHook(pfnOld);
    ::CloseHandle(hHeld);
    EXPECT_LT(waited, std::chrono::seconds(1));
    EXPECT_EQ(ReadFile("race.ini"), "+Old\r\nR\r\n\r\n");
    EXPECT_EQ(ReadFile("race.ini.bak"), "+Older\r\nR\r\n\r\n");
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

TEST_F(RaceFileTest, FileAtThePathLimitIsSaved)
{
    // The longest path the platform's narrow functions take: the backup's name is too long for it.
    const std::string strFolder = m_folder.Path() + "\\" + std::string(MAX_PATH - 1 - m_folder.Path().size() - 1 - 15, 'd');
    ASSERT_TRUE(std::filesystem::create_directory(strFolder));
    std::string strPath = strFolder + "\\Sightlines.ini";
    ASSERT_EQ(strPath.size(), static_cast<size_t>(MAX_PATH - 1));
    ExpectLoadAddAndSave(strPath);
    // Under its lock all the same, by a shorter name where the file's own and ".lock" do not fit.
    CStringArray reports;
    FxTakeSaveReports(strPath.c_str(), reports);
    for (int i = 0; i < reports.GetSize(); ++i)
        EXPECT_EQ(std::string(reports[i].GetString()).find("without waiting"), std::string::npos) << reports[i].GetString();
    EXPECT_EQ(TemporaryFiles(strFolder), std::vector<std::string>{});
    // The replaced file is kept: as the backup, or where that name is too long, under a kept name.
    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(strFolder)) {
        std::string strName = entry.path().filename().string();
        if (strName == "Sightlines.ini.bak" || strName.rfind("Sigh=", 0) == 0)
            kept.push_back(ReadFile(entry.path().string()));
    }
    EXPECT_EQ(kept, std::vector<std::string>{"+Old\r\nR\r\n\r\n"});
}
#endif
