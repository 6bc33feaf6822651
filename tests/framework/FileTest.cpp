#include "TempFolder.h"
#include "framework/Framework.h"
#include "framework/CReplaceFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#ifndef _WIN32
#include <unistd.h>
#endif
#include <vector>

namespace {

// Uses EXPECT because a gtest ASSERT cannot stand in a function that returns a value. After a
// failed open the first ReadString throws, so a missing file does not pass as an empty one.
std::vector<std::string> ReadLines(const std::string& strPath)
{
    CStdioFile file;
    EXPECT_TRUE(file.Open(strPath.c_str(), CStdioFile::modeRead | CStdioFile::typeText));
    std::vector<std::string> lines;
    CString strLine;
    while (file.ReadString(strLine))
        lines.push_back(strLine.Str());
    return lines;
}

} // namespace

TEST(CStdioFileTest, WritesCrLfLineEnds)
{
    CTempFolder folder;
    CStdioFile file;
    ASSERT_TRUE(file.Open("out.txt", CStdioFile::modeCreate | CStdioFile::modeWrite | CStdioFile::typeText));
    file.WriteString("+Game\nRace\n");
    file.WriteString("\n");
    // A line written in pieces ends where its line feed comes, not after each piece.
    file.WriteString("+Oth");
    file.WriteString("er\nlast");
    file.Close();
    EXPECT_EQ(ReadFile("out.txt"), "+Game\r\nRace\r\n\r\n+Other\r\nlast");
}

TEST(CStdioFileTest, ReadsCrLfAndLfAlike)
{
    CTempFolder folder;
    std::string strLong(40000, 'x');
    WriteFile("in.txt", std::string("one\r\ntwo\nthree\r\r\nfo\rur\n") + strLong + "\r\n" +
                            std::string("nul\0byte", 8) + "\nlast");
    // Only the one \r right before \n belongs to the line end: "three\r\r\n" keeps its first \r,
    // and the \r within "fo\rur" stays. A NUL does not cut a line short, and the last line counts
    // without a line end.
    EXPECT_EQ(ReadLines("in.txt"), (std::vector<std::string>{"one", "two", "three\r", "fo\rur", strLong,
                                                             std::string("nul\0byte", 8), "last"}));
}

TEST(CStdioFileTest, OpenFailsOnMissingOrEmptyPath)
{
    CTempFolder folder;
    CStdioFile file;
    EXPECT_FALSE(file.Open("missing.txt", CStdioFile::modeRead));
    EXPECT_FALSE(file.Open("", CStdioFile::modeRead));
    // modeCreate makes a file, not the folders on the way to it.
    EXPECT_FALSE(file.Open("no/such/folder/x", CStdioFile::modeCreate | CStdioFile::modeWrite));
}

// A file not open, or closed, is no stream: reading, writing and flushing it are errors, and closing
// it again does nothing.
TEST(CStdioFileTest, AFileNotOpenIsNoStream)
{
    CTempFolder folder;
    CStdioFile file;
    CString strLine;
    EXPECT_THROW(file.ReadString(strLine), CFileException);
    EXPECT_THROW(file.WriteString("line\n"), CFileException);
    const char bytes[] = "abc";
    EXPECT_THROW(file.Write(bytes, 3), CFileException);
    EXPECT_THROW(file.Flush(), CFileException);
    ASSERT_TRUE(file.Open("out.txt", CStdioFile::modeCreate | CStdioFile::modeWrite));
    file.WriteString("kept\n");
    file.Close();
    file.Close();
    EXPECT_THROW(file.WriteString("lost\n"), CFileException);
    EXPECT_EQ(ReadFile("out.txt"), "kept\r\n");
}

// What an open that fails says of its cause: the race file tells a missing file or folder from a
// file it may not read.
TEST(CStdioFileTest, AFailedOpenSaysItsCause)
{
    CTempFolder folder;
    WriteFile("in.txt", "x");
    const UINT nRead = CStdioFile::modeRead, nWrite = CStdioFile::modeWrite,
               nCreate = CStdioFile::modeCreate | CStdioFile::modeWrite;
    struct Case
    {
        const char* pszPath;
        UINT nMode;
        int nCause;
    };
    std::vector<Case> cases = {
        {"missing.txt", nRead, CFileException::fileNotFound},
        {"no/such/folder/x", nRead, CFileException::fileNotFound},
        {"", nRead, CFileException::badPath},
        {"missing.txt", nWrite, CFileException::fileNotFound},
        {"no/such/folder/x", nCreate, CFileException::fileNotFound},
        {"", nCreate, CFileException::badPath},
    };
#ifndef _WIN32
    cases.push_back({"in.txt/x", nRead, CFileException::badPath});
    cases.push_back({"in.txt/x", nCreate, CFileException::badPath});
#endif
    for (const Case& c : cases) {
        CStdioFile file;
        CFileException error;
        EXPECT_FALSE(file.Open(c.pszPath, c.nMode, &error)) << c.pszPath << " " << c.nMode;
        EXPECT_EQ(error.m_cause, c.nCause) << c.pszPath << " " << c.nMode;
    }
    // The system's errors that only some machines can bring about here.
    const std::pair<int, int> errors[] = {
        {ENOENT, CFileException::fileNotFound}, {ENOTDIR, CFileException::badPath},
        {ENAMETOOLONG, CFileException::badPath}, {EACCES, CFileException::accessDenied},
        {EPERM, CFileException::accessDenied},  {EROFS, CFileException::accessDenied},
        {EIO, CFileException::genericException}, {ENOSPC, CFileException::genericException},
    };
    for (const auto& [nErrno, nCause] : errors)
        EXPECT_EQ(CFileException::OsErrorToCause(nErrno), nCause) << nErrno;
}

TEST(CStdioFileTest, ReadErrorsThrowAndAreNoEndOfFile)
{
#ifdef _WIN32
    GTEST_SKIP() << "no file whose read fails";
#else
    // A regular file to the system, whose first read fails: EIO at address 0.
    CStdioFile file;
    ASSERT_TRUE(file.Open("/proc/self/mem", CStdioFile::modeRead));
    CString strLine;
    EXPECT_THROW(file.ReadString(strLine), CFileException);
    // A copy made where a file system has no links to give: one that could not be read whole is
    // no copy, and leaves nothing under its name.
    CTempFolder folder;
    EXPECT_FALSE(FxCopyFile("/proc/self/mem", "copy", FX_FILE_INFO()));
    EXPECT_FALSE(FileExists("copy"));
#endif
}

TEST(CStdioFileTest, WriteErrorsThrowFileExceptions)
{
#ifdef _WIN32
    GTEST_SKIP() << "no full device to write to";
#else
    if (::access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
#endif
    CStdioFile file;
    ASSERT_TRUE(file.Open("/dev/full", CStdioFile::modeWrite));
    EXPECT_THROW(
        {
            for (int i = 0; i < 10000; ++i)
                file.WriteString("a line that fills the buffer\n");
            file.Flush();
        },
        CFileException);
    // What a close has still to write, and cannot, fails the close.
    CStdioFile closed;
    ASSERT_TRUE(closed.Open("/dev/full", CStdioFile::modeWrite));
    closed.WriteString("a line\n");
    EXPECT_THROW(closed.Close(), CFileException);
}

TEST(FileSystemTest, CurrentDirectoryAnswersAsThePlatformDoes)
{
    CTempFolder folder;
    DWORD nNeeded = FxGetCurrentDirectory(0, nullptr);
    ASSERT_EQ(nNeeded, folder.Path().size() + 1);
    std::vector<char> small(nNeeded - 1);
    EXPECT_EQ(FxGetCurrentDirectory(nNeeded - 1, small.data()), nNeeded);
    std::vector<char> exact(nNeeded);
    EXPECT_EQ(FxGetCurrentDirectory(nNeeded, exact.data()), nNeeded - 1);
    EXPECT_EQ(std::string(exact.data()), folder.Path());
    // A larger buffer: written up to the path's end, nothing past it.
    std::vector<char> large(nNeeded + 64, 'x');
    EXPECT_EQ(FxGetCurrentDirectory(nNeeded + 32, large.data()), nNeeded - 1);
    EXPECT_EQ(std::string(large.data()), folder.Path());
    EXPECT_EQ(std::string(large.begin() + nNeeded, large.end()), std::string(64, 'x'));
}

// A file's identity tells its size: a change in place within the tick of the clock that stamps the
// times still makes it another.
TEST(FileSystemTest, FileIdTellsTheSizeAndTheTimes)
{
    CTempFolder folder;
    WriteFile("id.txt", "abc");
    FX_FILE_ID before, after;
    ASSERT_TRUE(FxGetFileId("id.txt", before));
    {
        std::ofstream file("id.txt", std::ios::binary | std::ios::in);
        file.seekp(0, std::ios::end);
        file << "d";
    }
    ASSERT_TRUE(FxGetFileId("id.txt", after));
    EXPECT_TRUE(before.bExists);
    EXPECT_EQ(before.nSize, 3u);
    EXPECT_EQ(after.nSize, 4u);
    EXPECT_EQ(after.nIndex, before.nIndex);
    EXPECT_NE(before.nModified, 0);
    EXPECT_NE(before.nChanged, 0);
    EXPECT_FALSE(after == before);
    // And which file it is: another put in its place by a rename, as a save does, is another,
    // whatever its size and times.
    WriteFile("other.txt", "abcd");
    FX_FILE_ID other, replaced;
    ASSERT_TRUE(FxGetFileId("other.txt", other));
    std::filesystem::rename("other.txt", "id.txt");
    ASSERT_TRUE(FxGetFileId("id.txt", replaced));
    EXPECT_EQ(replaced.nIndex, other.nIndex);
    EXPECT_NE(replaced.nIndex, after.nIndex);
}

#ifdef _WIN32
// The name the system gives a file, once its links are followed, is written as paths are: a share's
// with its two backslashes, a drive's from its letter.
TEST(FileSystemTest, LongPathPrefixGoesAsTheSystemWritesIt)
{
    const std::pair<const char*, const char*> cases[] = {
        {"\\\\?\\C:\\Games\\PLUGINS\\Sightlines.ini", "C:\\Games\\PLUGINS\\Sightlines.ini"},
        {"\\\\?\\UNC\\nas\\games\\PLUGINS\\Sightlines.ini", "\\\\nas\\games\\PLUGINS\\Sightlines.ini"},
        {"C:\\Games\\PLUGINS\\Sightlines.ini", "C:\\Games\\PLUGINS\\Sightlines.ini"},
        {"\\\\nas\\games\\PLUGINS\\Sightlines.ini", "\\\\nas\\games\\PLUGINS\\Sightlines.ini"},
    };
    for (const auto& [pszFinal, pszWritten] : cases)
        EXPECT_EQ(std::string(FxWithoutLongPathPrefix(pszFinal).Str()), pszWritten) << pszFinal;
}
#endif

// A save's open of a path that names no file fails, and makes nothing beside it: an empty path as a
// bad one, a folder's as the system tells of it.
TEST(CReplaceFileTest, OpenOfAPathThatNamesNoFileFails)
{
    CTempFolder folder;
    std::filesystem::create_directory("sub");
    for (const std::string& strPath : {std::string(), std::string("sub") + FX_PATH_SEPARATOR}) {
        CReplaceFile file;
        CFileException error;
        EXPECT_FALSE(file.Open(strPath.c_str(), &error, TRUE)) << strPath;
        EXPECT_NE(error.m_cause, CFileException::none) << strPath;
        if (strPath.empty()) {
            EXPECT_EQ(error.m_cause, CFileException::badPath);
        }
        EXPECT_TRUE(std::filesystem::is_empty("sub")) << strPath;
    }
}
