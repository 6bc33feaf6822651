// The home when none is given: where the platform keeps a user's data, never a relative path,
// which would put it wherever the host happens to start; a home or a temporary home that cannot be
// made says why.
#include "CodePage.h"
#include "HostPaths.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#ifdef _WIN32
#include <windows.h>
#endif

namespace {

#ifdef _WIN32
typedef std::wstring EnvText;
#define ENV(text) L##text
#else
typedef std::string EnvText;
#define ENV(text) text
#endif

// Sets a variable for the object's lifetime, or unsets it; puts it back afterwards.
class CEnvironment
{
public:
    CEnvironment(const EnvText& strName, const std::optional<EnvText>& value) : m_strName(strName)
    {
        if (const auto* pszOld = Get())
            m_old = EnvText(pszOld);
        Set(value);
    }
    ~CEnvironment() { Set(m_old); }

private:
#ifdef _WIN32
    const wchar_t* Get() const { return ::_wgetenv(m_strName.c_str()); }
    void Set(const std::optional<EnvText>& value) const { ::_wputenv_s(m_strName.c_str(), value ? value->c_str() : L""); }
#else
    const char* Get() const { return std::getenv(m_strName.c_str()); }
    void Set(const std::optional<EnvText>& value) const
    {
        if (value)
            ::setenv(m_strName.c_str(), value->c_str(), 1);
        else
            ::unsetenv(m_strName.c_str());
    }
#endif
    EnvText m_strName;
    std::optional<EnvText> m_old;
};

} // namespace

TEST(HostPathsTest, TheDefaultHomeIsWhereTheUsersDataIs)
{
    struct Case
    {
        std::optional<EnvText> data, home;  // home: POSIX only
        const char* pszHome;  // nullptr: no home, said
    };
#ifdef _WIN32
    const Case cases[] = {
        {ENV("C:\\Users\\Ivan\\AppData\\Local"), {}, "C:\\Users\\Ivan\\AppData\\Local\\sightlines-host"},
        {ENV("AppData\\Local"), {}, nullptr},
        {{}, {}, nullptr},
    };
    const EnvText strData = ENV("LOCALAPPDATA");
#else
    const Case cases[] = {
        {ENV("/data"), ENV("/home/ivan"), "/data/sightlines-host"},
        {ENV("data"), ENV("/home/ivan"), "/home/ivan/.local/share/sightlines-host"},
        {{}, ENV("/home/ivan"), "/home/ivan/.local/share/sightlines-host"},
        {{}, ENV("home/ivan"), nullptr},
        {{}, {}, nullptr},
    };
    const EnvText strData = ENV("XDG_DATA_HOME");
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszHome ? c.pszHome : "none");
        CEnvironment data(strData, c.data);
#ifndef _WIN32
        CEnvironment home("HOME", c.home);
#endif
        try {
            std::string strGot = DefaultHome();
            EXPECT_EQ(strGot, c.pszHome ? c.pszHome : "(none)");
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(c.pszHome, nullptr) << error.what();
            EXPECT_STREQ(error.what(), "no home folder: give --home DIR");
        }
    }
}

// A home that cannot be made or entered is refused with the system's reason, and the host stays
// where it was.
TEST(HostPathsTest, AHomeThatCannotBeMadeSaysWhy)
{
    CTempFolder folder;
    WriteFile("plain", "a file, not a folder");
    const std::string strPrefix = "plain/home: cannot be used as the home: ";
    try {
        EnterHome("plain/home");
        ADD_FAILURE() << "a home made inside a file";
    } catch (const std::runtime_error& error) {
        std::string strWhat = error.what();
        EXPECT_EQ(strWhat.rfind(strPrefix, 0), 0u) << strWhat;
        EXPECT_GT(strWhat.size(), strPrefix.size() + 3) << strWhat;
    }
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), folder.Path()));
}

// Two temporary homes at once, as two demos make them: each a folder of its own, named by the prefix.
TEST(HostPathsTest, TemporaryHomesAreEachTheirOwn)
{
    namespace fs = std::filesystem;
    const std::string strFirst = MakeTemporaryFolder("sightlines-test-");
    const std::string strSecond = MakeTemporaryFolder("sightlines-test-");
    EXPECT_NE(strFirst, strSecond);
    for (const std::string& strHome : {strFirst, strSecond}) {
        EXPECT_TRUE(fs::is_directory(PathFromUtf8(strHome))) << strHome;
        std::string strName = Utf8Path(PathFromUtf8(strHome).filename());
        EXPECT_EQ(strName.rfind("sightlines-test-", 0), 0u) << strName;
        EXPECT_GT(strName.size(), std::string("sightlines-test-").size()) << strName;
        fs::remove(PathFromUtf8(strHome));
    }
}

// A temporary folder in which no home can be made, even by root: the one tried is named, with the
// system's reason.
TEST(HostPathsTest, ATemporaryHomeThatCannotBeMadeSaysWhy)
{
#ifdef _WIN32
    CEnvironment tmp(L"TMP", EnvText(L"Z:\\proc")), temp(L"TEMP", EnvText(L"Z:\\proc"));
    const std::string strFolder = "Z:\\proc\\sightlines-test-";
    // Wine's, for a folder its drive of the root cannot make there.
    const std::string strReason = SystemMessage(ERROR_FILE_NOT_FOUND);
#else
    CEnvironment tmp("TMPDIR", EnvText("/proc"));
    const std::string strFolder = "/proc/sightlines-test-";
    const std::string strReason = std::strerror(ENOENT);
#endif
    try {
        MakeTemporaryFolder("sightlines-test-");
        ADD_FAILURE() << "a home made in " << strFolder;
    } catch (const std::runtime_error& error) {
        std::string strWhat = error.what();
        EXPECT_EQ(strWhat.rfind(strFolder, 0), 0u) << strWhat;
        const std::string strSaid = ": cannot make a temporary home: " + strReason;
        ASSERT_GT(strWhat.size(), strSaid.size());
        EXPECT_EQ(strWhat.substr(strWhat.size() - strSaid.size()), strSaid) << strWhat;
    }
}
