/*
 * Carries out a session's command lines against the plug-in, from loading it to closing it.
 * Execute splits a line and hands it to Dispatch, which finds the command, checks its word count
 * and runs its work; several methods send the plug-in one event and say how many requests the data
 * manager answered meanwhile. Methods signal failure by throwing, and Execute turns that into
 * messages and false. The open game and its turn are shared state, set by Open and used by the
 * later commands. Once Quit has dropped m_pPlugin, the session is over.
 */
#include "Session.h"

#include "CodePage.h"
#include "CommandLine.h"
#include "NameMatch.h"
#include "RaceTable.h"
#include "Terminal.h"
#include "TextLayout.h"
#include "framework/CReplaceFile.h"
#include "framework/Decimal.h"
#include "framework/FileSystem.h"
#include "framework/SaveReport.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char SETTINGS_FILE[] = "settings.json";
const char RACE_FILE[] = "PLUGINS/Sightlines.ini";
#ifdef _WIN32
// A folder's attributes say nothing of the right to make files in it.
const int FOLDER_WRITABLE = W_OK;
#else
// Making a file in a folder takes the right to search it as well as to write to it.
const int FOLDER_WRITABLE = W_OK | X_OK;
#endif

std::string AbsolutePath(const char* pszPath)
{
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(pszPath, error);
    return error ? std::string(pszPath) : Utf8Path(path);
}

// A file of the home as the framework, and the plug-in, name it: from the current folder, in the
// system's code page.
std::string FrameworkPath(const char* pszPath)
{
    char folder[4096];
    DWORD n = FxGetCurrentDirectory(sizeof folder, folder);
    // A length of 0, or one that does not fit the buffer, leaves the relative path, which still
    // names the same file from the current folder.
    std::string strPath = n == 0 || n >= sizeof folder ? pszPath : std::string(folder, n) + "/" + pszPath;
    // The separator is made uniform because this text is also the key under which Quit and
    // TellRaceFileReports ask the framework about the race file.
    for (char& ch : strPath)
        if (ch == '/')
            ch = FX_PATH_SEPARATOR[0];
    return strPath;
}

// The likeliest reason why the race file was not written, from what the file system shows.
std::string WhyNotWritten()
{
    // The tests go from the outside in: the folder must exist, be a folder and be writable before
    // a look at the file can explain anything.
    struct stat st;
    if (::stat("PLUGINS", &st) != 0)
        return ::access(".", W_OK) != 0 ? "the home folder is not writable" : "the folder PLUGINS could not be made";
    if (!S_ISDIR(st.st_mode))
        return "PLUGINS is not a folder";
    if (::access("PLUGINS", FOLDER_WRITABLE) != 0)
        return "the folder PLUGINS is not writable";
    if (::stat(RACE_FILE, &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return "it is not a regular file";
        if (::access(RACE_FILE, R_OK) != 0)
            return "it could not be read at start-up, so it was kept as it is";
        if (::access(RACE_FILE, W_OK) != 0)
            return "it is read-only";
        if (FxIsHeldOpen(RACE_FILE))
            return "another program (an editor, a viewer, a virus scanner) holds it open: close that program";
    }
    return "the file system refused the write, or the file could not be read whole at start-up";
}

void ExpectArgs(const std::string& strCommand, const std::vector<std::string>& args, size_t nMin, size_t nMax,
                const char* pszUsage)
{
    if (args.size() >= nMin && args.size() <= nMax)
        return;
    std::string strHint;
    // Words too many for a command of one name: a name with blanks, unquoted.
    if (nMax == 1 && args.size() > 1) {
        std::string strName;
        for (const std::string& strWord : args)
            strName += (strName.empty() ? "" : " ") + strWord;
        strHint = " (quote a name with blanks: " + strCommand + " " + QuoteWord(strName) + ")";
    }
    throw CCommandError(std::string("usage: ") + pszUsage + strHint);
}

} // namespace

// m_data and m_settings are declared before m_dataManager, which is built from them; the header's
// order of members decides this, not the order written here. When loading the plug-in throws,
// ~CSession does not run, and so neither does Quit.
CSession::CSession(SGameData data, std::vector<std::string> gameFiles, const std::string& strPluginPath, bool bTrace,
                   std::ostream& out, std::ostream& err)
    : m_data(std::move(data)), m_gameFiles(std::move(gameFiles)), m_out(out), m_err(err),
      m_settings(FrameworkPath(SETTINGS_FILE)), m_dataManager(m_data, m_settings, out)
{
    // Trace and callbacks are set before the plug-in is loaded, since its calls during OnLoad and
    // OnInitialize could already reach the data manager.
    m_dataManager.SetTrace(bTrace);
    m_dataManager.m_onRefresh = [this](const std::string& strGame) { OnRefresh(strGame); };
    m_dataManager.m_onSettingsFailed = [this](const std::string& strWhy) {
        // The same flag as for an unwritten race file, so SaveFailed is true after either failure;
        // a mere warning, below, leaves it alone.
        m_bSaveFailed = true;
        m_err << "error: the settings were not written: " << m_settings.Path() << ": " << strWhy
              << "; the options of this session are lost\n";
    };
    m_dataManager.m_onSettingsWarning = [this](const std::string& strWhat) {
        m_err << "warning: the settings " << m_settings.Path() << ": " << strWhat << "\n";
    };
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
        size_t nColon = strName.find(':');
        if (nColon == std::string::npos)
            continue;
        // What stands before the colon tells the kind: MenuItem gives the plug-in's name,
        // Filtering the ID of a table, and digits a menu number, so that a key starting with 3:
        // puts its value in m_menu[3].
        std::string strHead = strName.substr(0, nColon);
        if (strHead == "MenuItem")
            m_strPluginName = strValue.Str();
        else if (strHead == "Filtering")
            m_strFilteredTable = strValue.Str();
        else if (!strHead.empty() && strHead.find_first_not_of("0123456789") == std::string::npos)
            m_menu[FxAtoi(strHead.c_str())] = strValue.Str();
    }
    m_out << Fitted("loaded " + (m_strPluginName.empty() ? strPluginPath : ToUtf8(m_strPluginName)) + ", " +
                        std::to_string(m_menu.size()) + " menu commands" +
                        (m_strFilteredTable == "13" ? ", filters the race table" : ""),
                    0);
    // What the plug-in met reading the race file is said now, while the player can still act on it.
    TellRaceFileReports();
}

void CSession::TellRaceFileReports()
{
    CStringArray reports;
    // Asked for by the framework's spelling of the path, while the message shows the absolute one
    // in UTF-8. These are warnings only and do not make SaveFailed true.
    FxTakeSaveReports(FrameworkPath(RACE_FILE).c_str(), reports);
    for (int i = 0; i < reports.GetSize(); ++i)
        m_err << "warning: the race file " << AbsolutePath(RACE_FILE) << ": " << Utf8FromAnsi(reports[i].Str()) << "\n";
}

CSession::~CSession()
{
    // An exception leaving a destructor would end the program. After an earlier Quit this call
    // returns at once.
    try {
        Quit();
    } catch (...) {
    }
}

void CSession::Quit()
{
    if (!m_pPlugin)
        return;
    // The window goes first: its pages come from the plug-in, whose code must still be loaded when
    // they are destroyed.
    m_pConfig.reset();
    // The plug-in says nothing of its save; the framework it shares with the host counts what this
    // process put in place, whatever other programs write to the same folder meanwhile.
    std::string strRaceFile = FrameworkPath(RACE_FILE);
    // Read before OnClose, because the save is recognised only by the count having changed after
    // it.
    unsigned nBefore = CReplaceFile::GetCommitCount(strRaceFile.c_str());
    m_pPlugin->OnClose();
    m_pPlugin.reset();
    m_out << "closed the plug-in\n";
    // What the save met and got past: it is said, though the file was written.
    TellRaceFileReports();
    if (CReplaceFile::GetCommitCount(strRaceFile.c_str()) == nBefore) {
        m_bSaveFailed = true;
        m_err << "warning: the race file was not written: " << AbsolutePath(RACE_FILE) << ": " << WhyNotWritten()
              << "; this session's changes to it are lost\n";
    }
}

void CSession::ReportStopped()
{
    m_err << "stopped: the command was cut short by Ctrl-C\n";
    // A game that got an entry is not scanned again when the games list changes: rescan finishes it.
    // One never scanned has none, and the next change of the games list scans it.
    for (const CHostDataManager::SStoppedGame& game : m_dataManager.TakeStoppedGames()) {
        m_err << "  " << QuotedUtf8(game.strName)
              << (game.bPartly ? " was scanned only in part: open it and rescan to finish it\n"
                               : " was not scanned: gameslist scans it\n");
    }
}

bool CSession::Execute(const std::string& strLine, const std::string& strWhere)
{
    // Dropped unread, so that ReportStopped names only games that this command left unfinished.
    m_dataManager.TakeStoppedGames();
    try {
        // psql's way out, whose backslash a command line would take as an escape.
        size_t nFirst = strLine.find_first_not_of(" \t");
        // Blanks round it are allowed, nothing else: \q with a blank on each side quits, while
        // \quit goes on to SplitCommandLine.
        if (nFirst != std::string::npos && strLine.compare(nFirst, 2, "\\q") == 0 &&
            strLine.find_first_not_of(" \t", nFirst + 2) == std::string::npos) {
            Quit();
            return true;
        }
        std::vector<std::string> words = SplitCommandLine(strLine);
        if (words.empty())
            return true;
        // After Quit, blank lines and \q still succeed; any other command fails here, before a
        // method can use the null m_pPlugin.
        if (!m_pPlugin)
            throw CCommandError("the plug-in is closed");
        std::string strCommand = words[0];
        words.erase(words.begin());
        Dispatch(strCommand, words);
        return true;
    } catch (const std::exception& error) {
        // Each problem on a line of its own, each with where it was met.
        std::istringstream lines(error.what());
        // An exception with empty text writes no line at all, yet the command still counts as
        // failed.
        for (std::string strProblem; std::getline(lines, strProblem);)
            m_err << (strWhere.empty() ? "" : strWhere + ": ") << "error: " << strProblem << "\n";
    }
    return false;
}

void CSession::Dispatch(const std::string& strCommand, const Args& args)
{
    std::vector<std::string> names = CommandNames();
    names.push_back("exit");
    std::string strName, strHint;
    if (!MatchName(strCommand, names, false, strName, strHint))
        throw CCommandError("unknown command \"" + strCommand + "\"" +
                            (strHint.empty() ? " (help lists the commands)" : strHint));
    if (strName == "exit")
        strName = "quit";
    for (const SCommand& command : Commands()) {
        if (strName != command.pszName)
            continue;
        // Checked before the run, which is why Open, Tick and others read args[0] without a test;
        // a command's nMinArgs must match what its method reads.
        ExpectArgs(strName, args, command.nMinArgs, command.nMaxArgs, command.pszUsage);
        command.pfnRun(*this, args);
        return;
    }
}

void CSession::Help(const Args& args)
{
    if (args.empty()) {
        // Each command's text beside its usage, wrapped under itself; on a terminal too narrow for
        // both, under the usage.
        size_t nWidth = TextWidth();
        // Indent, usage, gap and the least room for the text: 50 columns in all.
        bool bBeside = nWidth >= 2 + 22 + 2 + 24;
        for (const SCommand& command : Commands()) {
            std::string strUsage = command.pszUsage;
            if (bBeside) {
                strUsage.resize(std::max<size_t>(strUsage.size(), 22), ' ');
                // Wrapped indents the first line too; that part is cut off again because the usage
                // takes its place. A 10-letter usage is padded to 22, so 26 columns are indented
                // and 26 dropped.
                std::string strText = Wrapped(command.pszText, 2 + strUsage.size() + 2, nWidth);
                m_out << "  " << strUsage << "  " << strText.substr(2 + strUsage.size() + 2);
            } else {
                m_out << "  " << strUsage << "\n" << Wrapped(command.pszText, 4, nWidth);
            }
        }
        m_out << Wrapped("Quote names with blanks; names may be typed in any case. help COMMAND tells more.", 0, nWidth);
        return;
    }
    std::string strName, strHint;
    if (!MatchName(args[0], CommandNames(), false, strName, strHint))
        throw CCommandError("no command \"" + args[0] + "\"" + strHint);
    for (const SCommand& command : Commands()) {
        if (strName == command.pszName)
            m_out << "  " << command.pszUsage << "\n" << Wrapped(std::string(command.pszText) + ". " + command.pszMore, 4);
    }
}

void CSession::Games()
{
    bool bAnyOn = false;
    for (const SGame& game : m_data.games) {
        // Runs of turns as ranges: a long game has hundreds.
        std::string strLine = QuotedUtf8(game.strName) + ": turns ";
        // Turns 1, 2, 3 and 5 in memory and 6 on disk come out as 1-3, 5, 6 (on disk): a run ends
        // at a gap in the numbers or a change of place.
        for (size_t i = 0; i < game.turns.size();) {
            size_t j = i;
            while (j + 1 < game.turns.size() && game.turns[j + 1].nNumber == game.turns[j].nNumber + 1 &&
                   game.turns[j + 1].bInMemory == game.turns[i].bInMemory)
                ++j;
            strLine += (i ? ", " : "") + std::to_string(game.turns[i].nNumber);
            if (j > i)
                strLine += "-" + std::to_string(game.turns[j].nNumber);
            strLine += game.turns[i].bInMemory ? "" : " (on disk)";
            i = j + 1;
        }
        if (m_strFilteredTable == "13") {
            bool bOn = FilteringOn(game.strName);
            bAnyOn = bAnyOn || bOn;
            strLine += std::string("; filtering ") + (bOn ? "on" : "off");
        }
        m_out << Fitted(strLine, 2);
    }
    if (bAnyOn && !m_bGamesHintGiven) {
        m_bGamesHintGiven = true;
        m_out << Wrapped("(A game the plug-in has recorded no race of counts as filtered; its first race recorded, "
                         "when it is opened say, gives it an entry with filtering off until enable.)",
                         2);
    }
    // The plug-in's current game is the one the host shows.
    if (m_strFilteredTable == "13" && !m_strGame.empty())
        FilteringOn(m_strGame);
}

const SGame& CSession::CurrentGame() const
{
    // m_strGame is empty until Open sets it. Methods also call this just to refuse work without a
    // game. The reference points into m_data and is dead once Reload replaces that.
    const SGame* pGame = m_data.FindGame(m_strGame);
    if (!pGame)
        throw CCommandError("no game is open (open GAME)");
    return *pGame;
}

CMapStringToString CSession::EventMap() const
{
    CMapStringToString map;
    map.SetAt("GameName", m_strGame.c_str());
    map.SetAt("Turn", std::to_string(m_nTurn).c_str());
    return map;
}

void CSession::Report(const char* pszEvent, size_t nRequestsBefore)
{
    // Callers take the count just before the event: 40 then and 43 now gives 3 requests.
    size_t nRequests = m_dataManager.RequestCount() - nRequestsBefore;
    m_out << pszEvent << ": " << nRequests << (nRequests == 1 ? " request" : " requests") << " answered\n";
}

void CSession::Open(const Args& args)
{
    std::string strGame = MatchGame(args[0]);
    const SGame* pGame = m_data.FindGame(strGame);
    uint32_t nTurn = pGame->NewestTurn();
    // The order of the tests matters: digits only and at most 10 of them keep stoull from
    // throwing, and the comparison with UINT32_MAX comes before the cast, which would turn
    // 4294967297 into 1.
    if (args.size() == 2) {
        // Out of range is refused, never wrapped into another turn.
        if (args[1].empty() || args[1].find_first_not_of("0123456789") != std::string::npos || args[1].size() > 10 ||
            std::stoull(args[1]) > UINT32_MAX || !pGame->FindTurn(static_cast<uint32_t>(std::stoull(args[1]))))
            throw CCommandError("game \"" + args[0] + "\" has no turn " + args[1]);
        nTurn = static_cast<uint32_t>(std::stoull(args[1]));
    }
    // Catches a game without turns, whose NewestTurn finds nothing.
    if (!pGame->FindTurn(nTurn))
        throw CCommandError("game \"" + args[0] + "\" has no turns");
    // Changed only after every check has passed, so a refused open leaves the earlier game open.
    // It must precede OnTurnChanged: EventMap reads it, and OnRefresh compares with it.
    m_strGame = strGame;
    m_nTurn = nTurn;
    m_dataManager.m_selection.clear();
    m_out << "opened " << QuotedUtf8(m_strGame) << ", turn " << m_nTurn << "\n";
    size_t nBefore = m_dataManager.RequestCount();
    CMapStringToString map = EventMap();
    m_pPlugin->OnTurnChanged(map);
    Report("OnTurnChanged", nBefore);
    ShowTable();
}

void CSession::Reload()
{
    CurrentGame();
    // Without files, as for a built-in game, the data stays and the plug-in is only sent the event
    // again.
    if (!m_gameFiles.empty()) {
        // Read whole before anything changes: a file that does not read, or a Ctrl-C meanwhile,
        // leaves the games as they were.
        SGameData data;
        try {
            data = LoadGameFiles(m_gameFiles, m_dataManager.m_isStopping);
        } catch (const CLoadStopped&) {
            m_out << "reload abandoned: the games stay as they were\n";
            return;
        }
        // Looked up in the new data before it replaces the old, because ShowTable uses the open
        // turn without testing it for null.
        const SGame* pGame = data.FindGame(m_strGame);
        if (!pGame || !pGame->FindTurn(m_nTurn))
            throw CCommandError("the game files no longer hold " + QuotedUtf8(m_strGame) + ", turn " +
                                std::to_string(m_nTurn) + ": nothing reloaded");
        m_data = std::move(data);
        m_out << "read " << m_gameFiles.size() << (m_gameFiles.size() == 1 ? " game file" : " game files")
              << " again\n";
    }
    size_t nBefore = m_dataManager.RequestCount();
    CMapStringToString map = EventMap();
    m_pPlugin->OnReportLoaded(map);
    Report("OnReportLoaded", nBefore);
    ShowTable();
}

void CSession::GamesListModified()
{
    CMapStringToString map;
    map.SetAt("Count", std::to_string(m_data.games.size()).c_str());
    // Keys count from 1: two games give Count 2, Game.1 and Game.2.
    for (size_t i = 0; i < m_data.games.size(); ++i)
        map.SetAt(("Game." + std::to_string(i + 1)).c_str(), m_data.games[i].strName.c_str());
    size_t nBefore = m_dataManager.RequestCount();
    m_pPlugin->OnGamesListModified(map);
    Report("OnGamesListModified", nBefore);
}

void CSession::ShowTable()
{
    const SGame& game = CurrentGame();
    // Open and Reload have checked that the game has this turn, so the result of FindTurn is used
    // directly.
    std::vector<SRaceRow> rows = BuildRaceTable(game, *game.FindTurn(m_nTurn));
    bool bFiltered = m_strFilteredTable == "13";
    if (bFiltered)
        FilterRaceTable(*m_pPlugin, m_strGame, rows);
    std::string strHeading = "race table of " + QuotedUtf8(m_strGame) + ", turn " + std::to_string(m_nTurn);
    if (bFiltered)
        strHeading += std::string(", filtering ") + (FilteringOn(m_strGame) ? "on" : "off");
    m_out << Fitted(strHeading + ":", 0) << RenderRaceTable(rows, TerminalColumns());
    // What changed since this game's table was last shown, so that nothing drops out unsaid.
    std::map<std::string, bool>& last = m_lastShown[m_strGame];
    std::string strNowShown, strNowHidden;
    for (const SRaceRow& row : rows) {
        // A race seen for the first time is recorded but not announced. The state is kept per
        // game, not per turn, so opening another turn of it also tells what changed.
        auto it = last.find(row.cells[0]);
        if (it != last.end() && it->second != row.bShown) {
            std::string& strChanged = row.bShown ? strNowShown : strNowHidden;
            strChanged += (strChanged.empty() ? "" : ", ") + ToUtf8(row.cells[0]);
        }
        last[row.cells[0]] = row.bShown;
    }
    if (!strNowShown.empty())
        m_out << Fitted("now shown: " + strNowShown, 2);
    if (!strNowHidden.empty())
        m_out << Fitted("now hidden: " + strNowHidden, 2);
}

void CSession::OnRefresh(const std::string& strGame)
{
    // When this runs during a plug-in event, its table comes out before that event's Report line.
    // With no game open both names could be empty; FindGame then sends it to the other branch.
    if (strGame == m_strGame && m_data.FindGame(m_strGame)) {
        m_out << "refresh of " << QuotedUtf8(strGame) << "\n";
        ShowTable();
    } else {
        m_out << "refresh of " << QuotedUtf8(strGame) << " (not open)\n";
    }
}

void CSession::Select(const Args& args)
{
    CurrentGame();
    // Filled aside first: if MatchRace throws at a later name, the old selection is still whole.
    // No names at all clear it.
    std::vector<std::string> selection;
    for (const std::string& strRace : args)
        selection.push_back(MatchRace(strRace));
    m_dataManager.m_selection = selection;
    m_out << (selection.empty() ? "selection cleared"
                                : "selected " + std::to_string(selection.size()) + (selection.size() == 1 ? " row" : " rows"))
          << "\n";
}

void CSession::Menu()
{
    m_out << "  " << ToUtf8(m_strPluginName) << ":\n";
    for (const auto& item : m_menu)
        m_out << "    " << item.first << "  " << ToUtf8(item.second) << "\n";
}

void CSession::Command(const Args& args)
{
    std::vector<std::string> captions;
    for (const auto& item : m_menu)
        captions.push_back(item.second);
    std::string strCaption, strHint;
    // Captions are kept in Windows-1251, so the typed text is converted before the comparison. The
    // loop also takes a number: 3 finds the item m_menu has under 3.
    bool bNamed = MatchName(ToCp1251(args[0]), captions, true, strCaption, strHint);
    auto it = m_menu.begin();
    for (; it != m_menu.end(); ++it)
        if ((bNamed && it->second == strCaption) || std::to_string(it->first) == args[0])
            break;
    if (it == m_menu.end())
        throw CCommandError("the plug-in's menu has no \"" + args[0] + "\"" + (strHint.empty() ? " (menu lists it)" : strHint));
    CurrentGame();
    m_out << "command " << QuotedUtf8(it->second) << "\n";
    // What is done by hand, for why to tell later.
    if (it->second == "Add race(s)" || it->second == "Remove race(s)") {
        for (const std::string& strRace : m_dataManager.m_selection)
            m_byHand[{m_strGame, strRace}] = it->second == "Add race(s)" ? "added by hand" : "removed by hand";
    } else if (it->second == "Rescan") {
        // Only races added by hand in the open game are marked; notes of removals stay, and an
        // entry already marked no longer matches at a second rescan.
        for (auto& entry : m_byHand)
            if (entry.first.first == m_strGame && entry.second == "added by hand")
                entry.second = "added by hand, then dropped by a rescan";
    }
    size_t nBefore = m_dataManager.RequestCount();
    CMapStringToString map = EventMap();
    map.SetAt("Command", it->second.c_str());
    m_pPlugin->OnUserCommand(map);
    Report("OnUserCommand", nBefore);
}

void CSession::Config()
{
    m_pConfig.reset();
    m_pConfig = std::make_unique<CConfigWindow>();
    CMapStringToString map;
    map.SetAt("TreeCtrl", m_pConfig->TreeAddress().c_str());
    map.SetAt("Item", m_pConfig->ItemHandle().c_str());
    m_pPlugin->CreateConfig(map);
    auto pages = m_pConfig->Pages();
    m_out << "configuration window: " << pages.size() << " plug-in page" << (pages.size() == 1 ? "" : "s");
    for (const auto& page : pages)
        m_out << " \"" << page.first << "\"";
    m_out << "\n";
}

CDialog& CSession::OptionsPage()
{
    if (!m_pConfig)
        throw CCommandError("the configuration window is not open (config)");
    // The plug-in's page is the one titled with its menu name; an entry without a dialog is passed
    // over. The reference returned lives only as long as m_pConfig.
    for (const auto& page : m_pConfig->Pages())
        if (page.first == ToUtf8(m_strPluginName) && page.second)
            return *page.second;
    throw CCommandError("the plug-in added no options page");
}

void CSession::Options()
{
    CDialog& page = OptionsPage();
    page.ShowWindow(SW_SHOW);
    m_out << "options page \"" << ToUtf8(m_strPluginName) << "\":\n" << CConfigWindow::Describe(page);
}

void CSession::Tick(const Args& args, bool bTick)
{
    CDialog& page = OptionsPage();
    std::string strBox, strHint;
    CWnd* pBox = MatchName(ToCp1251(args[0]), CConfigWindow::CheckBoxTexts(page), true, strBox, strHint)
                     ? CConfigWindow::FindControl(page, ToUtf8(strBox))
                     : CConfigWindow::FindControl(page, args[0]);
    // The low four bits of a button's style hold its type, so a push button or a group box found
    // by name is refused.
    if (!pBox || (pBox->GetStyle() & 0xF) != BS_AUTOCHECKBOX)
        throw CCommandError("the options page has no box \"" + args[0] + "\"" + strHint);
    // Sets the box only; OnOK is sent by Confirm, and Cancel drops the page with the tick.
    page.CheckDlgButton(pBox->GetDlgCtrlID(), bTick ? BST_CHECKED : BST_UNCHECKED);
    CString strText;
    pBox->GetWindowText(strText);
    m_out << (bTick ? "[x] " : "[ ] ") << ToUtf8(strText.Str()) << "\n";
}

void CSession::Cancel()
{
    if (!m_pConfig)
        throw CCommandError("the configuration window is not open (config)");
    m_pConfig.reset();
    m_out << "configuration window closed; nothing applied\n";
}

void CSession::Confirm()
{
    if (!m_pConfig)
        throw CCommandError("the configuration window is not open (config)");
    // The pages get their IDOK before OnOK, and the window is destroyed last, so its controls
    // still exist while the plug-in handles both.
    for (const auto& page : m_pConfig->Pages())
        if (page.second)
            page.second->SendMessage(WM_COMMAND, IDOK);
    m_out << "configuration confirmed\n";
    size_t nBefore = m_dataManager.RequestCount();
    CMapStringToString map;
    m_pPlugin->OnOK(map);
    Report("OnOK", nBefore);
    m_pConfig.reset();
}

void CSession::About()
{
    CMapStringToString map;
    m_pPlugin->OnAbout(map);
    for (const char* pszKey : {"Name", "Author", "Version", "Date", "Description"}) {
        std::string strValue = ToUtf8(map[pszKey].Str());
        std::string strIndented;
        for (char ch : strValue) {
            // Dropped so that CR LF ends as one line break; the blanks after it equal the indent
            // of 2 plus the 13 of the padded key.
            if (ch == '\r')
                continue;
            strIndented += ch;
            if (ch == '\n')
                strIndented += "               ";
        }
        std::string strKey = std::string(pszKey) + ":";
        // The longest key, Description with its colon, has 12 characters, so 13 leaves a blank
        // before the value.
        strKey.resize(13, ' ');
        m_out << "  " << strKey << strIndented << "\n";
    }
}

void CSession::SetTrace(const Args& args)
{
    if (args[0] != "on" && args[0] != "off")
        throw CCommandError("usage: trace on|off");
    m_dataManager.SetTrace(args[0] == "on");
    m_out << "trace " << args[0] << "\n";
}

void CSession::RaceFile()
{
    std::string strPath = AbsolutePath(RACE_FILE);
    // Binary, so the bytes come as they are on each system; the CR of a CR LF is taken off below.
    std::ifstream file(RACE_FILE, std::ios::binary);
    if (!file) {
        m_out << "no race file yet (" << strPath << ")\n";
        return;
    }
    std::ostringstream text;
    // An empty file sets the fail bit of text, which does no harm: text.str() is then empty and
    // only the path is shown.
    text << file.rdbuf();
    m_out << strPath << ":\n";
    std::istringstream lines(text.str());
    std::string strLine;
    while (std::getline(lines, strLine)) {
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        m_out << "  | " << ToUtf8(strLine) << "\n";
    }
}
