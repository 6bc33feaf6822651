// The host's settings shared by two homes: what another host saved meanwhile is kept, per setting.
#include "SettingsStore.h"
#include "TempFolder.h"
#ifndef _WIN32
#include "OrdinaryUser.h"

#include <sys/stat.h>
#endif
#include "framework/FileFaults.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#ifdef _WIN32
#include <windows.h>
#endif

namespace {

std::string Json(const nlohmann::json& document)
{
    return document.dump(2) + "\n";
}

} // namespace

TEST(SettingsStoreTest, AWriteKeepsWhatAnotherHostSavedMeanwhile)
{
    namespace fs = std::filesystem;
    const nlohmann::json loaded = {{"flags", "1111"}, {"other", "x"}};
    struct Case
    {
        const char* pszName;
        // What another program does to the file while the session runs.
        std::function<void()> change;
        std::string strWritten;
        nlohmann::json result;
        // A word of the warning the write gives, if any; the file as it was is then kept as the backup.
        const char* pszWarning;
    };
    auto put = [](nlohmann::json document) { return [document] { WriteFile("settings.json", Json(document)); }; };
    auto putOlder = [](nlohmann::json document) {
        return [document] {
            auto time = fs::last_write_time("settings.json");
            WriteFile("settings.json", Json(document));
            fs::last_write_time("settings.json", time - std::chrono::hours(1));
        };
    };
#ifndef _WIN32
    // As a file system that keeps times to the second or two shows a write made soon after the read.
    auto putSameTime = [](nlohmann::json document) {
        return [document] {
            auto time = fs::last_write_time("settings.json");
            WriteFile("settings.json", Json(document));
            fs::last_write_time("settings.json", time);
        };
    };
#endif
    const Case cases[] = {
#ifndef _WIN32
        // (Wine sets a file's time a little short of the one given: it reads as older.)
        {"another setting changed there, its time the same", putSameTime({{"flags", "1111"}, {"other", "y"}}), "0111",
         {{"flags", "0111"}, {"other", "y"}}, nullptr},
#endif
        {"an option changed there, left alone here", put({{"flags", "0111"}, {"other", "x"}}), "1111",
         {{"flags", "0111"}, {"other", "x"}}, nullptr},
        {"another setting changed there", put({{"flags", "1111"}, {"other", "y"}}), "0111",
         {{"flags", "0111"}, {"other", "y"}}, nullptr},
        {"changed on both sides: this write's", put({{"flags", "1011"}, {"other", "x"}}), "0111",
         {{"flags", "0111"}, {"other", "x"}}, nullptr},
        {"removed there", [] { fs::remove("settings.json"); }, "0111", {{"flags", "0111"}, {"other", "x"}}, nullptr},
        {"cut short there", [] { WriteFile("settings.json", "{\n  \"flags\": \"0"); }, "1111",
         {{"flags", "1111"}, {"other", "x"}}, "not whole"},
        {"emptied there", [] { WriteFile("settings.json", ""); }, "1111", {{"flags", "1111"}, {"other", "x"}},
         nullptr},
        {"an older copy put back", putOlder({{"flags", "0000"}, {"other", "old"}, {"new", "n"}}), "1111",
         {{"flags", "1111"}, {"other", "x"}, {"new", "n"}}, "older"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CTempFolder folder;
        WriteFile("settings.json", Json(loaded));
        CSettingsStore store(folder.Path() + "/settings.json");
        c.change();
        std::string strBefore = FileExists("settings.json") ? ReadFile("settings.json") : std::string();
        ASSERT_TRUE(store.Write("flags", c.strWritten)) << store.LastError();
        EXPECT_EQ(nlohmann::json::parse(ReadFile("settings.json")), c.result);
        std::string strValue;
        EXPECT_TRUE(store.Read("other", strValue));
        EXPECT_EQ(strValue, c.result["other"].get<std::string>());
        std::vector<std::string> warnings = store.TakeWarnings();
        ASSERT_EQ(warnings.size(), c.pszWarning ? 1u : 0u) << (warnings.empty() ? std::string() : warnings[0]);
        if (c.pszWarning) {
            EXPECT_NE(warnings[0].find(c.pszWarning), std::string::npos) << warnings[0];
            EXPECT_EQ(ReadFile("settings.json.bak"), strBefore);
        } else {
            EXPECT_FALSE(FileExists("settings.json.bak"));
        }
        // The next write compares with what this one wrote: nothing more is taken or said.
        ASSERT_TRUE(store.Write("other", "z"));
        nlohmann::json next = c.result;
        next["other"] = "z";
        EXPECT_EQ(nlohmann::json::parse(ReadFile("settings.json")), next);
        EXPECT_TRUE(store.TakeWarnings().empty());
    }
    // A setting this session is the first to give, while another host changed another one.
    CTempFolder folder;
    WriteFile("settings.json", Json({{"other", "x"}}));
    CSettingsStore store(folder.Path() + "/settings.json");
    put({{"other", "y"}})();
    ASSERT_TRUE(store.Write("flags", "0111")) << store.LastError();
    EXPECT_EQ(nlohmann::json::parse(ReadFile("settings.json")), nlohmann::json({{"flags", "0111"}, {"other", "y"}}));

    // Two hosts started on a home with no settings yet: the file the other made is newer than none.
    CTempFolder fresh;
    CSettingsStore first(fresh.Path() + "/settings.json");
    put({{"flags", "0011"}, {"other", "y"}})();
    ASSERT_TRUE(first.Write("other", "z")) << first.LastError();
    EXPECT_EQ(nlohmann::json::parse(ReadFile("settings.json")), nlohmann::json({{"flags", "0011"}, {"other", "z"}}));
    EXPECT_TRUE(first.TakeWarnings().empty());
    EXPECT_FALSE(FileExists("settings.json.bak"));

    // A file emptied meanwhile holds nothing to keep: the backup a cut file left stays.
    CTempFolder emptied;
    WriteFile("settings.json", Json(loaded));
    WriteFile("settings.json.bak", "{\n  \"flags\": \"0");
    CSettingsStore emptiedStore(emptied.Path() + "/settings.json");
    WriteFile("settings.json", "");
    ASSERT_TRUE(emptiedStore.Write("flags", "0111")) << emptiedStore.LastError();
    EXPECT_EQ(nlohmann::json::parse(ReadFile("settings.json")), nlohmann::json({{"flags", "0111"}, {"other", "x"}}));
    EXPECT_EQ(ReadFile("settings.json.bak"), "{\n  \"flags\": \"0");
}

// As an editor may save the file: with UTF-8's mark, or in UTF-16 with its mark ("Unicode" in Notepad).
TEST(SettingsStoreTest, AFileAnEditorSavedIsRead)
{
    CTempFolder folder;
    const std::string strJson = "{\r\n  \"Sightlines\\\\flags\": \"0111\",\r\n  \"\xd0\x98\": \"\xd0\xaf\"\r\n}\r\n";
    const std::u16string strWide = u"{\r\n  \"Sightlines\\\\flags\": \"0111\",\r\n  \"\u0418\": \"\u042F\"\r\n}\r\n";
    for (const std::string& strText : {"\xEF\xBB\xBF" + strJson, Utf16Text(strWide), Utf16Text(strWide, false)}) {
        WriteFile("settings.json", strText);
        CSettingsStore store(folder.Path() + "/settings.json");
        std::string strFlags, strOther;
        EXPECT_TRUE(store.Read("Sightlines\\flags", strFlags));
        EXPECT_EQ(strFlags, "0111");
        EXPECT_TRUE(store.Read("\xd0\x98", strOther));
        EXPECT_EQ(strOther, "\xd0\xaf");
    }
}

// A file cut short, or holding what is not named texts, stops the host at the start, says why, and
// stays as it is.
TEST(SettingsStoreTest, ADamagedFileIsRefusedAndKept)
{
    CTempFolder folder;
    // UTF-16 cut inside its last character: the byte left of it is no character.
    std::string strCutWide = Utf16Text(u"{\"Sightlines\\\\flags\": \"0111\"}");
    strCutWide.pop_back();
    const std::pair<std::string, const char*> cases[] = {
        {"{\"Sightlines\\\\flags\": \"01", "parse error"},
        {"[\"0111\"]", "not an object of named texts"},
        {"{\"Sightlines\\\\flags\": 111}", "type must be string"},
        {"", "it is empty"},
        {strCutWide, "parse error"},
    };
    for (const auto& [strText, pszWhy] : cases) {
        WriteFile("settings.json", strText);
        try {
            CSettingsStore store(folder.Path() + "/settings.json");
            ADD_FAILURE() << "a damaged file read: " << strText;
        } catch (const std::runtime_error& error) {
            std::string strWhat = error.what();
            EXPECT_EQ(strWhat.rfind(folder.Path() + "/settings.json: not a settings file: ", 0), 0u) << strWhat;
            EXPECT_NE(strWhat.find(pszWhy), std::string::npos) << strWhat;
        }
        EXPECT_EQ(ReadFile("settings.json"), strText);
    }
}

TEST(SettingsStoreTest, AFailedSyncIsAWarningAndAFailedWriteChangesNothing)
{
    CTempFolder folder;
    WriteFile("settings.json", Json({{"flags", "1111"}}));
    CSettingsStore store(folder.Path() + "/settings.json");
    FxSetFileFaultHook([](FX_FILE_STEP n) { return n == FX_FILE_SYNC_FOLDER ? 1 : 0; });
    bool bWritten = store.Write("flags", "0111");
    FxSetFileFaultHook(nullptr);
    EXPECT_TRUE(bWritten) << store.LastError();
    EXPECT_EQ(ReadFile("settings.json"), Json({{"flags", "0111"}}));
    std::vector<std::string> warnings = store.TakeWarnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("may not survive a power cut"), std::string::npos) << warnings[0];

    FxSetFileFaultHook([](FX_FILE_STEP n) { return n == FX_FILE_RENAME ? 1 : 0; });
    bWritten = store.Write("flags", "0011");
    FxSetFileFaultHook(nullptr);
    EXPECT_FALSE(bWritten);
    EXPECT_FALSE(store.LastError().empty());
    EXPECT_EQ(ReadFile("settings.json"), Json({{"flags", "0111"}}));
    std::string strValue;
    EXPECT_TRUE(store.Read("flags", strValue));
    EXPECT_EQ(strValue, "0111");
}

// What this session wrote is what its next write compares with: another host's later change of the
// same setting stands.
TEST(SettingsStoreTest, ASecondWriteKeepsAChangeMadeElsewhereAfterTheFirst)
{
    CTempFolder folder;
    WriteFile("settings.json", Json({{"flags", "1111"}, {"other", "x"}}));
    CSettingsStore store(folder.Path() + "/settings.json");
    ASSERT_TRUE(store.Write("flags", "0111")) << store.LastError();
    WriteFile("settings.json", Json({{"flags", "0011"}, {"other", "x"}}));
    ASSERT_TRUE(store.Write("other", "z")) << store.LastError();
    EXPECT_EQ(nlohmann::json::parse(ReadFile("settings.json")), nlohmann::json({{"flags", "0011"}, {"other", "z"}}));
    EXPECT_TRUE(store.TakeWarnings().empty());
}

// A file read when what it was on disk could not be told is never taken for a newer save: this
// session's values stand, and the file as it was is kept.
TEST(SettingsStoreTest, AFileReadWithoutItsIdentityIsNoNewerSave)
{
    CTempFolder folder;
    WriteFile("settings.json", Json({{"flags", "1111"}, {"other", "x"}}));
    FxSetFileFaultHook([](FX_FILE_STEP n) { return n == FX_FILE_IDENTITY ? 1 : 0; });
    CSettingsStore store(folder.Path() + "/settings.json");
    FxSetFileFaultHook(nullptr);
    WriteFile("settings.json", Json({{"flags", "1111"}, {"other", "y"}, {"theirs", "t"}}));
    ASSERT_TRUE(store.Write("flags", "0111")) << store.LastError();
    EXPECT_EQ(nlohmann::json::parse(ReadFile("settings.json")),
              nlohmann::json({{"flags", "0111"}, {"other", "x"}, {"theirs", "t"}}));
    EXPECT_EQ(nlohmann::json::parse(ReadFile("settings.json.bak"))["other"], "y");
    EXPECT_EQ(store.TakeWarnings().size(), 1u);
}

#ifndef _WIN32
// A file that another program made unreadable since it was read is not written over: what it holds
// cannot be taken in.
TEST(SettingsStoreTest, AFileMadeUnreadableIsNotWrittenOver)
{
    CTempFolder folder;
    WriteFile("settings.json", Json({{"flags", "1111"}, {"theirs", "t"}}));
    EXPECT_EQ(RunAsOrdinaryUser(folder.Path(),
                                [&] {
                                    CSettingsStore store(folder.Path() + "/settings.json");
                                    ::chmod("settings.json", 0200);
                                    bool bWritten = store.Write("flags", "0111");
                                    ::chmod("settings.json", 0600);
                                    if (bWritten)
                                        return std::string("written over a file it could not read");
                                    return ReadFile("settings.json") == Json({{"flags", "1111"}, {"theirs", "t"}})
                                               ? std::string()
                                               : "the file changed: " + ReadFile("settings.json");
                                }),
              "");
}

// A file that is there but cannot be looked at is no missing one: the host stops rather than start
// without it and write over it. (Windows has no link loops of its own.)
TEST(SettingsStoreTest, AFileThatCannotBeLookedAtIsNoMissingOne)
{
    CTempFolder folder;
    std::filesystem::create_symlink("settings.json", "settings.json");
    try {
        CSettingsStore store(folder.Path() + "/settings.json");
        ADD_FAILURE() << "a link to itself read as no settings";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("cannot be read"), std::string::npos) << error.what();
    }
    EXPECT_TRUE(std::filesystem::is_symlink("settings.json"));
}
#endif

#ifdef _WIN32
// A home whose path has a letter beyond ASCII, named in the system's code page as the framework
// names it: what another host saved meanwhile is read there, and kept.
TEST(SettingsStoreTest, AHomeNamedInTheCodePageKeepsWhatAnotherHostSaved)
{
    if (::GetACP() == CP_UTF8)
        GTEST_SKIP() << "a code page of UTF-8 names every path alike";
    CTempFolder folder;
    const std::string strHome = "caf\xe9"; // é in Windows-1252, й in Windows-1251
    ASSERT_TRUE(::CreateDirectoryA(strHome.c_str(), nullptr));
    ASSERT_TRUE(::SetCurrentDirectoryA(strHome.c_str()));
    WriteFile("settings.json", Json({{"flags", "1111"}, {"other", "x"}}));
    {
        CSettingsStore store(folder.Path() + "\\" + strHome + "\\settings.json");
        WriteFile("settings.json", Json({{"flags", "1111"}, {"other", "y"}}));
        EXPECT_TRUE(store.Write("flags", "0111")) << store.LastError();
    }
    EXPECT_EQ(nlohmann::json::parse(ReadFile("settings.json")), nlohmann::json({{"flags", "0111"}, {"other", "y"}}));
}

// Held open by another program (an editor, a sync client) that does not let it be replaced: once the
// replace has been tried a while, the write is refused as access is, and the file stays as it was.
TEST(SettingsStoreTest, AFileHeldOpenElsewhereIsRefusedAsAccessIs)
{
    CTempFolder folder;
    WriteFile("settings.json", Json({{"flags", "1111"}}));
    CSettingsStore store(folder.Path() + "/settings.json");
    // Held letting others write it but not replace it, and held for reading only.
    for (DWORD nShare : {DWORD(FILE_SHARE_READ | FILE_SHARE_WRITE), DWORD(FILE_SHARE_READ)}) {
        HANDLE hHeld = ::CreateFileA("settings.json", GENERIC_READ, nShare, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(hHeld, INVALID_HANDLE_VALUE);
        bool bWritten = store.Write("flags", "0111");
        ::CloseHandle(hHeld);
        EXPECT_FALSE(bWritten) << nShare;
        EXPECT_EQ(store.LastError(), std::strerror(EACCES)) << nShare;
        EXPECT_EQ(ReadFile("settings.json"), Json({{"flags", "1111"}})) << nShare;
    }
}
#endif
