/*
 * Calls the loaded module's entries the way a host would, and compares the maps it fills, the
 * requests the recording data manager receives and the race file left in the current directory.
 * The fixture supplies the module, the data manager and a temporary folder; most tests call
 * Initialize first, because without start-up the module has read no race file and writes nothing
 * at close. Filter gives 1 for a row that stays visible and 0 for one that is hidden. Several
 * tests change process-wide state, the current directory or the file fault hook, so the order of
 * their steps matters.
 */
#include "PluginTest.h"
#include "framework/FileFaults.h"

#include <filesystem>
#include <stdexcept>

namespace {

// UTF-8 text of ASCII and the basic Cyrillic letters, in Windows-1251.
std::string ToCp1251(const std::string& strUtf8)
{
    std::string strOut;
    for (size_t i = 0; i < strUtf8.size(); ++i) {
        unsigned char ch = static_cast<unsigned char>(strUtf8[i]);
        if (ch < 0x80) {
            strOut += static_cast<char>(ch);
            continue;
        }
        // Joins the five low bits of the lead byte with the six of the byte after it: D0 9E gives
        // (0x10 << 6) | 0x1E = 0x41E, written below as 0xC0 + 0x0E = 0xCE. Text that ends after a
        // lead byte makes at() throw.
        unsigned nCode = ((ch & 0x1Fu) << 6) | (static_cast<unsigned char>(strUtf8.at(++i)) & 0x3Fu);
        // The 64 letters from 0x410 to 0x44F stand in the same order in both encodings, so one
        // offset serves them all. Ё (0x401) and ё (0x451) lie outside that run and are refused.
        if (nCode < 0x410 || nCode > 0x44F)
            throw std::runtime_error("not a basic Cyrillic letter");
        strOut += static_cast<char>(0xC0 + (nCode - 0x410));
    }
    return strOut;
}

// The decorated names of the platform's C++ convention.
#ifdef _WIN32
#define DECORATED(itanium, msvc32, msvc64) (sizeof(void*) == 8 ? msvc64 : msvc32)
#else
// The two Microsoft spellings are dropped here. On Windows the pointer size picks one, as
// references are marked AA in 32-bit names and AEA in 64-bit ones.
#define DECORATED(itanium, msvc32, msvc64) itanium
#endif

} // namespace

using FrameTest = PluginTest;

TEST_F(FrameTest, DecoratedNamesLeadToThePlainEntries)
{
// The length must be the number of characters in the name, 12 for OnInitialize, because the
// Itanium form writes it before the name; a wrong count asks for a symbol that does not exist.
#define MAP_EVENT(name, length)                                                                              \
    {                                                                                                          \
        #name, DECORATED("_Z" #length #name "R18CMapStringToString", "?" #name "@@YAXAAVCMapStringToString@@@Z", \
                         "?" #name "@@YAXAEAVCMapStringToString@@@Z")                                          \
    }
    const std::pair<const char*, const char*> names[] = {
        {"OnLoad", DECORATED("_Z6OnLoadv", "?OnLoad@@YAXXZ", "?OnLoad@@YAXXZ")},
        MAP_EVENT(OnInitialize, 12),
        {"OnClose", DECORATED("_Z7OnClosev", "?OnClose@@YAXXZ", "?OnClose@@YAXXZ")},
        MAP_EVENT(OnGamesListModified, 19),
        MAP_EVENT(OnTurnChanged, 13),
        MAP_EVENT(OnReportLoaded, 14),
        MAP_EVENT(OnUserCommand, 13),
        MAP_EVENT(OnAbout, 7),
        {"OnTableFilter", DECORATED("_Z13OnTableFilterR18CMapStringToStringR12CStringArray",
                                    "?OnTableFilter@@YAHAAVCMapStringToString@@AAVCStringArray@@@Z",
                                    "?OnTableFilter@@YAHAEAVCMapStringToString@@AEAVCStringArray@@@Z")},
        MAP_EVENT(CreateConfig, 12),
        MAP_EVENT(OnOK, 4),
    };
#undef MAP_EVENT
    // Both spellings have to give the same address, so a host may look an entry up by either.
    for (const auto& name : names)
        EXPECT_EQ(m_module->Symbol(name.first), m_module->Symbol(name.second)) << name.first;
    // These two events share one entry: a change to the one is a change to the other.
    EXPECT_EQ(m_module->Symbol("OnReportLoaded"), m_module->Symbol("OnTurnChanged"));
    // The application object is not exported, and a failed lookup throws, so the comparisons above
    // cannot pass on two missing symbols.
    EXPECT_THROW(m_module->Symbol("theApp"), std::runtime_error);
}

TEST_F(FrameTest, AboutSetsItsFiveKeysAndLeavesTheRest)
{
    // Name is there beforehand to show that its value is overwritten in place, while a key the
    // module does not know stays untouched.
    CMapStringToString map = MakeMap({{"Name", "old"}, {"Other", "kept"}});
    m_module->OnLoad();
    m_module->OnAbout(map);
    EXPECT_EQ(KeysOf(map), (KeyList{
                               {"Name", "Sightlines"},
                               {"Other", "kept"},
                               {"Author", "Emberquill"},
                               {"Version", "v.1.3.1"},
                               {"Date", "03/10/1999"},
                               {"Description", ToCp1251("Ограничение видимости рас\r\n"
                                                        "Только те, кого уже встречал\r\n"
                                                        "Игрокам match77 посвящается...")},
                           }));
    EXPECT_TRUE(m_dm.Calls().empty());
}

TEST_F(FrameTest, InitializeWithoutDataManagerLoadsAndDeclaresButAsksNothing)
{
    // The + header makes G an enabled game with Known as its one race; the blank line ends its
    // block.
    WriteFile(m_folder.RaceFile(), "+G\r\nKnown\r\n\r\n");
    CMapStringToString map = MakeMap({{"MainFrame", "17"}});
    m_module->OnInitialize(map);
    EXPECT_EQ(KeysOf(map), (KeyList{
                               {"MainFrame", "17"},
                               {"MenuItem:51467", "Sightlines"},
                               {"1:51467", "Enable"},
                               {"2:51467", "Disable"},
                               {"3:51467", "Add race(s)"},
                               {"4:51467", "Remove race(s)"},
                               {"5:51467", "Rescan"},
                               {"Filtering:51467", "13"},
                           }));
    EXPECT_TRUE(m_dm.Calls().empty());
    // The race file was read, and the flags kept their defaults: rows at war stay visible.
    EXPECT_EQ(Filter("G", "Known"), 1);
    // G is enabled, so a race outside its list is hidden. Under a - header the same row would stay
    // visible.
    EXPECT_EQ(Filter("G", "Stranger"), 0);
    EXPECT_EQ(Filter("G", "Stranger", "War"), 1);
}

TEST_F(FrameTest, StartUpAndShutDownTalkToTheHostInOrder)
{
    m_dm.SetSetting("Sightlines\\flags", "1111");
    Initialize();
    EXPECT_EQ(m_dm.Calls(), (Calls{"ReadRegistry(Sightlines\\flags)"}));
    m_module->OnClose();
    EXPECT_EQ(TakeCalls(), (Calls{"WriteRegistry(Sightlines\\flags=1111)"}));
    // The value travels under a key that is the setting's own name, not under a fixed one.
    EXPECT_EQ(m_dm.Requests().back(),
              (KeyList{{"Function", "WriteRegistry"}, {"Name", "Sightlines\\flags"}, {"Sightlines\\flags", "1111"}}));
}

TEST_F(FrameTest, CloseWithoutInitializeWritesNothing)
{
    m_module->OnClose();
    EXPECT_TRUE(m_dm.Calls().empty());
    // Not even the PLUGINS folder may appear.
    EXPECT_TRUE(std::filesystem::is_empty(m_folder.Path()));
}

TEST_F(FrameTest, LongCurrentDirectoryIsUsedWhole)
{
#ifdef _WIN32
    GTEST_SKIP() << "a current directory is at most 258 characters on this platform";
#endif
    std::string strDeep = m_folder.Path();
    // Grows the path by 28 characters or more a round until it passes 300, beyond a 260-character
    // buffer, while each single folder name stays short enough for the file system.
    for (int i = 0; strDeep.size() <= 300; ++i)
        strDeep += "/a-rather-long-folder-name-" + std::to_string(i);
    std::filesystem::create_directories(strDeep);
    // The directory is changed before start-up, since the race file is expected in PLUGINS below
    // it.
    std::filesystem::current_path(strDeep);
    Initialize();
    Command("G", "1", "Disable");
    CMapStringToString select = MakeMap({{"GameName", "G"}, {"Turn", "1"}, {"Command", "Add race(s)"}});
    m_dm.Answer("Selection(51467,Name)", {{"Count", "1"}, {"1", "Met"}});
    m_module->OnUserCommand(select);
    m_module->OnClose();
    EXPECT_EQ(ReadFile(strDeep + FX_PATH_SEPARATOR "PLUGINS" FX_PATH_SEPARATOR "Sightlines.ini"), "-G\r\nMet\r\n\r\n");
}

// A current directory removed under the host leaves no place for the race file: no file is named,
// least of all one under the root.
TEST_F(FrameTest, CurrentDirectoryGoneNamesNoFile)
{
#ifdef _WIN32
    GTEST_SKIP() << "a current directory in use cannot be removed on this platform";
#else
    std::string strGone = m_folder.Path() + "/gone";
    std::filesystem::create_directories(strGone);
    std::filesystem::current_path(strGone);
    std::filesystem::remove(strGone);
    // Every file step is counted, and refused: nothing is made anywhere.
    static int s_nSteps;
    // The hook captures nothing, so its counter has to be static, and is set to zero here for a
    // repeated run of the test.
    s_nSteps = 0;
    FxSetFileFaultHook([](FX_FILE_STEP) {
        ++s_nSteps;
        return 1;
    });
    Initialize();
    Command("G", "1", "Disable");
    m_module->OnClose();
    FxSetFileFaultHook(nullptr);
    // The process still stands in the removed folder; it goes back to one that exists before
    // anything else uses a relative path.
    std::filesystem::current_path(m_folder.Path());
    // Refused steps are counted too, so even a failed attempt at a file would show.
    EXPECT_EQ(s_nSteps, 0);
#endif
}

TEST_F(FrameTest, NothingTheDataManagerThrowsReachesTheHost)
{
    Initialize();
    m_dm.Answer("List(Turns)", {{"Count", "3"}});
    m_dm.m_onRequest = [](CMapStringToString&) { throw std::runtime_error("host failure"); };
    // One map serves all the events: Turn and Command for the first two, Count and Game.1 for the
    // list of games.
    CMapStringToString map = MakeMap({{"GameName", "G"}, {"Turn", "2"}, {"Command", "Rescan"}, {"Count", "1"},
                                      {"Game.1", "G"}});
    EXPECT_NO_THROW(m_module->OnTurnChanged(map));
    EXPECT_NO_THROW(m_module->OnUserCommand(map));
    EXPECT_NO_THROW(m_module->OnGamesListModified(map));
    EXPECT_NO_THROW(m_module->OnOK(map));
    EXPECT_NO_THROW(m_module->OnClose());
    // An int is no std::exception, so a handler for that class alone would let it through to the
    // host.
    m_dm.m_onRequest = [](CMapStringToString&) { throw 42; };
    EXPECT_NO_THROW(m_module->OnInitialize(map));
    // A wait cursor begun before a throw must be ended as the exception unwinds, or the count
    // stays above zero.
    EXPECT_EQ(AfxGetWaitCursorCount(), 0);
}

TEST_F(FrameTest, ReloadingTheModuleStartsAfresh)
{
    Initialize();
    m_dm.Answer("Selection(51467,Name)", {{"Count", "1"}, {"1", "Met"}});
    Command("G", "1", "Add race(s)");
    EXPECT_EQ(Filter("G", "Other"), 1) << "a new entry starts disabled";
    // The old module is released first: a plain assignment would construct the new one while the
    // old was still loaded, and its state could survive.
    m_module.reset();
    m_module = std::make_unique<CPluginModule>();
    EXPECT_EQ(Filter("G", "Other"), 0) << "no entry: filtered";
}
