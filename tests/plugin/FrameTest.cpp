#include "PluginTest.h"

#include <dlfcn.h>
#include <filesystem>
#include <iconv.h>
#include <stdexcept>

namespace {

std::string ToCp1251(const std::string& strUtf8)
{
    iconv_t cd = iconv_open("CP1251", "UTF-8");
    std::string strIn = strUtf8;
    std::string strOut(strIn.size(), '\0');
    char* pIn = &strIn[0];
    char* pOut = &strOut[0];
    size_t nIn = strIn.size(), nOut = strOut.size();
    size_t n = iconv(cd, &pIn, &nIn, &pOut, &nOut);
    iconv_close(cd);
    if (n == static_cast<size_t>(-1))
        throw std::runtime_error("iconv");
    strOut.resize(strOut.size() - nOut);
    return strOut;
}

} // namespace

using FrameTest = PluginTest;

TEST_F(FrameTest, DecoratedNamesLeadToThePlainEntries)
{
    const std::pair<const char*, const char*> names[] = {
        {"OnLoad", "_Z6OnLoadv"},
        {"OnInitialize", "_Z12OnInitializeR18CMapStringToString"},
        {"OnClose", "_Z7OnClosev"},
        {"OnGamesListModified", "_Z19OnGamesListModifiedR18CMapStringToString"},
        {"OnTurnChanged", "_Z13OnTurnChangedR18CMapStringToString"},
        {"OnReportLoaded", "_Z14OnReportLoadedR18CMapStringToString"},
        {"OnUserCommand", "_Z13OnUserCommandR18CMapStringToString"},
        {"OnAbout", "_Z7OnAboutR18CMapStringToString"},
        {"OnTableFilter", "_Z13OnTableFilterR18CMapStringToStringR12CStringArray"},
        {"CreateConfig", "_Z12CreateConfigR18CMapStringToString"},
        {"OnOK", "_Z4OnOKR18CMapStringToString"},
    };
    for (const auto& name : names)
        EXPECT_EQ(m_module->Symbol(name.first), m_module->Symbol(name.second)) << name.first;
    EXPECT_EQ(m_module->Symbol("OnReportLoaded"), m_module->Symbol("OnTurnChanged"));
    EXPECT_THROW(m_module->Symbol("theApp"), std::runtime_error);
}

TEST_F(FrameTest, AboutSetsItsFiveKeysAndLeavesTheRest)
{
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
    EXPECT_EQ(m_dm.Requests().back(),
              (KeyList{{"Function", "WriteRegistry"}, {"Name", "Sightlines\\flags"}, {"Sightlines\\flags", "1111"}}));
}

TEST_F(FrameTest, CloseWithoutInitializeWritesNothing)
{
    m_module->OnClose();
    EXPECT_TRUE(m_dm.Calls().empty());
    EXPECT_TRUE(std::filesystem::is_empty(m_folder.Path()));
}

TEST_F(FrameTest, LongCurrentDirectoryIsUsedWhole)
{
    std::string strDeep = m_folder.Path();
    for (int i = 0; strDeep.size() <= 300; ++i)
        strDeep += "/a-rather-long-folder-name-" + std::to_string(i);
    std::filesystem::create_directories(strDeep);
    std::filesystem::current_path(strDeep);
    Initialize();
    Command("G", "1", "Disable");
    CMapStringToString select = MakeMap({{"GameName", "G"}, {"Turn", "1"}, {"Command", "Add race(s)"}});
    m_dm.Answer("Selection(51467,Name)", {{"Count", "1"}, {"1", "Met"}});
    m_module->OnUserCommand(select);
    m_module->OnClose();
    EXPECT_EQ(ReadFile(strDeep + "/PLUGINS/Sightlines.ini"), "-G\r\nMet\r\n\r\n");
}

TEST_F(FrameTest, NothingTheDataManagerThrowsReachesTheHost)
{
    Initialize();
    m_dm.Answer("List(Turns)", {{"Count", "3"}});
    m_dm.m_onRequest = [](CMapStringToString&) { throw std::runtime_error("host failure"); };
    CMapStringToString map = MakeMap({{"GameName", "G"}, {"Turn", "2"}, {"Command", "Rescan"}, {"Count", "1"},
                                      {"Game.1", "G"}});
    EXPECT_NO_THROW(m_module->OnTurnChanged(map));
    EXPECT_NO_THROW(m_module->OnUserCommand(map));
    EXPECT_NO_THROW(m_module->OnGamesListModified(map));
    EXPECT_NO_THROW(m_module->OnOK(map));
    EXPECT_NO_THROW(m_module->OnClose());
    m_dm.m_onRequest = [](CMapStringToString&) { throw 42; };
    EXPECT_NO_THROW(m_module->OnInitialize(map));
    EXPECT_EQ(AfxGetWaitCursorCount(), 0);
}

TEST_F(FrameTest, ReloadingTheModuleStartsAfresh)
{
    Initialize();
    m_dm.Answer("Selection(51467,Name)", {{"Count", "1"}, {"1", "Met"}});
    Command("G", "1", "Add race(s)");
    EXPECT_EQ(Filter("G", "Other"), 1) << "a new entry starts disabled";
    m_module.reset();
    m_module = std::make_unique<CPluginModule>();
    EXPECT_EQ(Filter("G", "Other"), 0) << "no entry: filtered";
}
