/*
 * Runs the plug-in's life inside the host: loads it, hands it the data manager's address, reads
 * back what it declares, passes on events and commands, and at the close unloads it and checks
 * that its race file was saved. Each event goes out in a string map, and the plug-in's requests
 * meanwhile return through the data manager, whose counter gives the number most event methods
 * return. The open game, turn and selection are shared state and must be set before the event that
 * announces them. Configuration runs as OpenConfig, then ApplyConfigPages, then ConfirmConfig or a
 * cancel.
 */
#include "Engine.h"

#include "CodePage.h"
#include "framework/CReplaceFile.h"
#include "framework/Decimal.h"
#include "framework/FileSystem.h"
#include "framework/SaveReport.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char SETTINGS_FILE[] = "settings.json";
#ifdef _WIN32
// A folder's attributes say nothing of the right to make files in it.
const int FOLDER_WRITABLE = W_OK;
#else
// On POSIX systems making a file in a folder takes search permission as well as write permission.
const int FOLDER_WRITABLE = W_OK | X_OK;
#endif

// A file of the home as the framework, and the plug-in, name it: from the current folder, in the
// system's code page.
std::string FrameworkPath(const char* pszPath)
{
    // If the current folder cannot be read or does not fit the buffer, the path stays relative,
    // with its separators still converted.
    char folder[4096];
    DWORD n = FxGetCurrentDirectory(sizeof folder, folder);
    std::string strPath = n == 0 || n >= sizeof folder ? pszPath : std::string(folder, n) + "/" + pszPath;
    for (char& ch : strPath)
        if (ch == '/')
            ch = FX_PATH_SEPARATOR[0];
    return strPath;
}

// The likeliest reason why the race file was not written, from what the file system shows.
std::string WhyNotWritten()
{
    // The tests go from the folder inwards to the file and the first that matches gives the
    // reason, so each may rely on those before it. The file system is looked at after the failed
    // save and may have changed since, hence only a likely reason.
    const char* pszFile = CEngine::RACE_FILE;
    struct stat st;
    if (::stat("PLUGINS", &st) != 0)
        return ::access(".", W_OK) != 0 ? "the home folder is not writable" : "the folder PLUGINS could not be made";
    if (!S_ISDIR(st.st_mode))
        return "PLUGINS is not a folder";
    if (::access("PLUGINS", FOLDER_WRITABLE) != 0)
        return "the folder PLUGINS is not writable";
    // A missing file is no reason in itself, so that case falls through to the general answer.
    if (::stat(pszFile, &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return "it is not a regular file";
        if (::access(pszFile, R_OK) != 0)
            return "it could not be read at start-up, so it was kept as it is";
        if (::access(pszFile, W_OK) != 0)
            return "it is read-only";
        if (FxIsHeldOpen(pszFile))
            return "another program (an editor, a viewer, a virus scanner) holds it open: close that program";
    }
    return "the file system refused the write, or the file could not be read whole at start-up";
}

} // namespace

const char CEngine::RACE_FILE[] = "PLUGINS/Sightlines.ini";

std::string CEngine::RaceFilePath()
{
    std::error_code error;
    // The error_code form reports a failure instead of throwing; the relative name then serves.
    std::filesystem::path path = std::filesystem::absolute(RACE_FILE, error);
    return error ? std::string(RACE_FILE) : Utf8Path(path);
}

// The data manager keeps references to m_data and m_settings, so both must be declared before it.
// Later loads assign into m_data rather than replace the object, and the data manager sees the new
// games without being told.
CEngine::CEngine(SGameData data, std::vector<std::string> gameFiles, const std::string& strPluginPath, bool bTrace,
                 CEngineEvents& events)
    : m_data(std::move(data)), m_gameFiles(std::move(gameFiles)), m_settings(FrameworkPath(SETTINGS_FILE)),
      m_dataManager(m_data, m_settings, events)
{
    // Set before the plug-in loads, so that requests it makes while starting are traced too.
    m_dataManager.SetTrace(bTrace);
    m_pPlugin = std::make_unique<CHostPlugin>(strPluginPath);
    m_pPlugin->OnLoad();
    CMapStringToString map;
    map.SetAt("MainFrame", "0");
    map.SetAt("DataManager", CHostDataManager::Address().c_str());
    map.SetAt("EventMask", "0");
    map.SetAt("MainFramePtr", "0");
    m_pPlugin->OnInitialize(map);
    // The plug-in declares its menu and the tables it filters in the same map.
    CString strKey, strValue;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        map.GetNextAssoc(pos, strKey, strValue);
        std::string strName = strKey.Str();
        // The host's own keys, such as "MainFrame", have no colon and are passed over.
        size_t nColon = strName.find(':');
        if (nColon == std::string::npos)
            continue;
        // Only the part before the colon decides: a key "12:x" stores its value as menu caption
        // 12. If two keys share a head, the one visited last wins.
        std::string strHead = strName.substr(0, nColon);
        if (strHead == "MenuItem")
            m_strPluginName = strValue.Str();
        else if (strHead == "Filtering")
            m_strFilteredTable = strValue.Str();
        else if (!strHead.empty() && strHead.find_first_not_of("0123456789") == std::string::npos)
            m_menu[FxAtoi(strHead.c_str())] = strValue.Str();
    }
}

CEngine::~CEngine()
{
    // An exception must not leave a destructor. After an explicit Close this call does nothing,
    // and the reason for an unwritten file is dropped here.
    try {
        std::string strNotWritten;
        Close(strNotWritten);
    } catch (...) {
    }
}

std::vector<std::string> CEngine::TakeRaceFileReports()
{
    CStringArray reports;
    FxTakeSaveReports(FrameworkPath(RACE_FILE).c_str(), reports);
    std::vector<std::string> texts;
    for (int i = 0; i < reports.GetSize(); ++i)
        texts.push_back(Utf8FromAnsi(reports[i].Str()));
    return texts;
}

bool CEngine::Close(std::string& strNotWritten)
{
    strNotWritten.clear();
    if (!m_pPlugin)
        return false;
    // The pages are the plug-in's: they go before its code does.
    m_pConfig.reset();
    // The plug-in says nothing of its save; the framework it shares with the host counts what this
    // process put in place, whatever other programs write to the same folder meanwhile.
    std::string strRaceFile = FrameworkPath(RACE_FILE);
    // Read before OnClose and compared after the unload, so a save made at either step counts. If
    // the count went from 3 to 4 the file was put in place; if it is still 3, the save is reported
    // as failed.
    unsigned nBefore = CReplaceFile::GetCommitCount(strRaceFile.c_str());
    m_pPlugin->OnClose();
    m_pPlugin.reset();
    if (CReplaceFile::GetCommitCount(strRaceFile.c_str()) == nBefore) {
        m_bSaveFailed = true;
        strNotWritten = WhyNotWritten();
    }
    // True means that this call closed the plug-in, not that the save went well; strNotWritten and
    // SaveFailed tell that.
    return true;
}

const SGame& CEngine::CurrentGame() const
{
    const SGame* pGame = m_data.FindGame(m_strGame);
    if (!pGame)
        throw CCommandError("no game is open (open GAME)");
    return *pGame;
}

CMapStringToString CEngine::EventMap() const
{
    CMapStringToString map;
    map.SetAt("GameName", m_strGame.c_str());
    map.SetAt("Turn", std::to_string(m_nTurn).c_str());
    return map;
}

// The game and turn are set first because EventMap reads them, and the selection is dropped
// because it belonged to the table shown before. The name is not checked here: CurrentGame throws
// later if no such game exists.
size_t CEngine::Open(const std::string& strGame, uint32_t nTurn)
{
    m_strGame = strGame;
    m_nTurn = nTurn;
    m_dataManager.m_selection.clear();
    size_t nBefore = m_dataManager.RequestCount();
    CMapStringToString map = EventMap();
    m_pPlugin->OnTurnChanged(map);
    return RequestsSince(nBefore);
}

bool CEngine::ReadGameFilesAgain()
{
    // Called only for its exception when no game is open.
    CurrentGame();
    if (m_gameFiles.empty())
        return true;
    // Read whole before anything changes: a file that does not read, or a stop meanwhile, leaves
    // the games as they were.
    SGameData data;
    try {
        data = LoadGameFiles(m_gameFiles, m_dataManager.m_isStopping);
    } catch (const CLoadStopped&) {
        return false;
    }
    // Checked on the new data while the old is still in place, so the open game and turn remain
    // valid after the swap.
    const SGame* pGame = data.FindGame(m_strGame);
    if (!pGame || !pGame->FindTurn(m_nTurn))
        throw CCommandError("the game files no longer hold " + QuotedUtf8(m_strGame) + ", turn " +
                            std::to_string(m_nTurn) + ": nothing reloaded");
    // References to games or turns taken before this line no longer hold. The plug-in is not told
    // here; TurnReloaded does that.
    m_data = std::move(data);
    return true;
}

size_t CEngine::OpenGameFiles(const std::vector<std::string>& files)
{
    // Unlike in ReadGameFilesAgain, a stop is not caught: CLoadStopped reaches the caller, with
    // the games and the open turn untouched.
    SGameData data = LoadGameFiles(files, m_dataManager.m_isStopping);
    m_data = std::move(data);
    m_gameFiles = files;
    m_strGame.clear();
    m_nTurn = 0;
    m_dataManager.m_selection.clear();
    return GamesListModified();
}

size_t CEngine::TurnReloaded()
{
    size_t nBefore = m_dataManager.RequestCount();
    CMapStringToString map = EventMap();
    m_pPlugin->OnReportLoaded(map);
    return RequestsSince(nBefore);
}

size_t CEngine::GamesListModified()
{
    CMapStringToString map;
    // The same form as the data manager's answer to a list of the games: Count, then Game.1,
    // Game.2 and so on.
    map.SetAt("Count", std::to_string(m_data.games.size()).c_str());
    for (size_t i = 0; i < m_data.games.size(); ++i)
        map.SetAt(("Game." + std::to_string(i + 1)).c_str(), m_data.games[i].strName.c_str());
    size_t nBefore = m_dataManager.RequestCount();
    m_pPlugin->OnGamesListModified(map);
    return RequestsSince(nBefore);
}

size_t CEngine::RunMenuCommand(const std::string& strCaption)
{
    CurrentGame();
    // What is done by hand, for the explanations to tell later.
    if (strCaption == "Add race(s)" || strCaption == "Remove race(s)") {
        // Keyed by game and race, so the latest action replaces an earlier one: a race added and
        // then removed reads "removed by hand".
        for (const std::string& strRace : m_dataManager.m_selection)
            m_byHand[{m_strGame, strRace}] = strCaption == "Add race(s)" ? "added by hand" : "removed by hand";
    } else if (strCaption == "Rescan") {
        // Only plain additions in the open game change; removals keep their text, and adding the
        // race again restores "added by hand".
        for (auto& entry : m_byHand)
            if (entry.first.first == m_strGame && entry.second == "added by hand")
                entry.second = "added by hand, then dropped by a rescan";
    }
    size_t nBefore = m_dataManager.RequestCount();
    CMapStringToString map = EventMap();
    map.SetAt("Command", strCaption.c_str());
    m_pPlugin->OnUserCommand(map);
    return RequestsSince(nBefore);
}

STableView CEngine::Table()
{
    const SGame& game = CurrentGame();
    STableView view;
    view.rows = BuildRaceTable(game, *game.FindTurn(m_nTurn));
    view.bFiltered = FiltersRaceTable();
    if (view.bFiltered) {
        FilterRaceTable(*m_pPlugin, m_strGame, view.rows);
        view.bFilteringOn = FilteringOn(m_strGame);
    }
    // What changed since this game's table was last filled, so that nothing drops out unsaid.
    std::map<std::string, bool>& last = m_lastShown[m_strGame];
    // The first cell identifies the race. One not seen before goes in neither list; one last shown
    // and now hidden goes in nowHidden. The new state is stored at once, so a second call with
    // nothing changed reports nothing.
    for (const SRaceRow& row : view.rows) {
        auto it = last.find(row.cells[0]);
        if (it != last.end() && it->second != row.bShown)
            (row.bShown ? view.nowShown : view.nowHidden).push_back(row.cells[0]);
        last[row.cells[0]] = row.bShown;
    }
    return view;
}

CConfigWindow& CEngine::OpenConfig(DWORD dwStyle, CWnd* pOwner)
{
    // Destroys the old window before the new one is built; the assignment alone would have both
    // alive for a moment.
    m_pConfig.reset();
    m_pConfig = std::make_unique<CConfigWindow>(dwStyle, pOwner);
    CMapStringToString map;
    map.SetAt("TreeCtrl", m_pConfig->TreeAddress().c_str());
    map.SetAt("Item", m_pConfig->ItemHandle().c_str());
    // The plug-in adds its pages during this call, so Pages is worth reading only after it.
    m_pPlugin->CreateConfig(map);
    return *m_pConfig;
}

// Finds the page by its item text, which must equal the declared plug-in name once that is
// converted to UTF-8.
CDialog* CEngine::OptionsPage() const
{
    if (!m_pConfig)
        return nullptr;
    for (const auto& page : m_pConfig->Pages())
        if (page.first == ToUtf8(m_strPluginName) && page.second)
            return page.second;
    return nullptr;
}

// Needs an open configuration window. SendMessage returns only after the page has handled its OK,
// so the pages' values are taken over before ConfirmConfig destroys them.
void CEngine::ApplyConfigPages()
{
    for (const auto& page : m_pConfig->Pages())
        if (page.second)
            page.second->SendMessage(WM_COMMAND, IDOK);
}

size_t CEngine::ConfirmConfig()
{
    size_t nBefore = m_dataManager.RequestCount();
    CMapStringToString map;
    // Sent while the window still exists, so the plug-in can reach its pages until it returns.
    m_pPlugin->OnOK(map);
    m_pConfig.reset();
    return RequestsSince(nBefore);
}

std::vector<std::pair<std::string, std::string>> CEngine::About()
{
    CMapStringToString map;
    m_pPlugin->OnAbout(map);
    std::vector<std::pair<std::string, std::string>> identity;
    // The order is fixed here, not taken from the map.
    for (const char* pszKey : {"Name", "Author", "Version", "Date", "Description"})
        identity.emplace_back(pszKey, map[pszKey].Str());
    return identity;
}
