/*
 * Turns command lines into calls on the plug-in engine and prints the results, and the engine's
 * events, as text. Execute splits a line into words, Dispatch finds the command in the table and
 * checks its word count, and the command's function does the work through m_engine and writes to
 * m_out. Failures travel as exceptions up to Execute, which prints them on m_err and returns
 * false. In the other direction the engine calls the On... methods, whose lines can land among a
 * running command's own. Once Quit has closed the plug-in, Execute refuses further commands.
 */
#include "Session.h"

#include "CodePage.h"
#include "CommandLine.h"
#include "NameMatch.h"
#include "EscapingOutput.h"
#include "RaceTableText.h"
#include "Terminal.h"
#include "TextLayout.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

// Keys and values as a person reads them.
std::string Show(const CMapStringToString& map, int nFrom)
{
    std::string str;
    CString strKey, strValue;
    // Counts the skipped entries too, so nFrom is a position in the map's own iteration order.
    // With nFrom 2 and three entries, just the third is shown; with nFrom 3 the result is
    // "(nothing)".
    int i = 0;
    for (POSITION pos = map.GetStartPosition(); pos; ++i) {
        map.GetNextAssoc(pos, strKey, strValue);
        if (i >= nFrom)
            str += (str.empty() ? "" : " ") + ToUtf8(strKey.Str()) + "=\"" + ToUtf8(strValue.Str()) + "\"";
    }
    return str.empty() ? "(nothing)" : str;
}

// Returns quietly when the count lies within nMin to nMax, both included; otherwise throws the
// usage line, which Execute prints as the error.
void ExpectArgs(const std::string& strCommand, const std::vector<std::string>& args, size_t nMin, size_t nMax,
                const char* pszUsage)
{
    if (args.size() >= nMin && args.size() <= nMax)
        return;
    std::string strHint;
    // Words too many for a command of one name: a name with blanks, unquoted.
    if (nMax == 1 && args.size() > 1) {
        // Joins the words with single blanks, so the hint shows the command as it could be typed:
        // the words Big and War become one quoted name. Runs of blanks between the words are
        // already lost here.
        std::string strName;
        for (const std::string& strWord : args)
            strName += (strName.empty() ? "" : " ") + strWord;
        strHint = " (quote a name with blanks: " + strCommand + " " + QuoteWord(strName) + ")";
    }
    throw CCommandError(std::string("usage: ") + pszUsage + strHint);
}

} // namespace

// m_engine is the last member declared, so it is built last: the streams and flags are ready
// should the engine call back into this object while it loads the plug-in. Moving it up in the
// class would break that. data and gameFiles are moved into the engine and must not be read
// afterwards in the body; strPluginPath still can be.
CSession::CSession(SGameData data, std::vector<std::string> gameFiles, const std::string& strPluginPath, bool bTrace,
                   std::ostream& out, std::ostream& err)
    : m_out(out), m_err(err), m_bProgress(IsTerminal(2)),
      m_engine(std::move(data), std::move(gameFiles), strPluginPath, bTrace, *this)
{
    const std::string& strName = m_engine.PluginName();
    m_out << Fitted("loaded " + (strName.empty() ? strPluginPath : ToUtf8(strName)) + ", " +
                        std::to_string(m_engine.Menu().size()) + " menu commands" +
                        (m_engine.FiltersRaceTable() ? ", filters the race table" : ""),
                    0);
    // What the plug-in met reading the race file is said now, while the player can still act on it.
    TellRaceFileReports();
}

void CSession::TellRaceFileReports()
{
    for (const std::string& strReport : m_engine.TakeRaceFileReports())
        m_err << "warning: the race file " << CEngine::RaceFilePath() << ": " << strReport << "\n";
}

CSession::~CSession()
{
    // An exception leaving a destructor ends the process through std::terminate, so whatever Quit
    // throws is dropped here. A caller that wants to see such a failure has to call Quit itself
    // first.
    try {
        Quit();
    } catch (...) {
    }
}

void CSession::Quit()
{
    std::string strNotWritten;
    // A false result means there is nothing to announce, which keeps a second Quit, such as the
    // destructor's after an explicit one, silent. On true, strNotWritten holds the reason the race
    // file was not saved, or stays empty.
    if (!m_engine.Close(strNotWritten))
        return;
    m_out << "closed the plug-in\n";
    // What the save met and got past: it is said, though the file was written.
    TellRaceFileReports();
    if (!strNotWritten.empty())
        m_err << "warning: the race file was not written: " << CEngine::RaceFilePath() << ": " << strNotWritten
              << "; this session's changes to it are lost\n";
}

void CSession::OnTrace(const CMapStringToString& request, int nFrom)
{
    // nFrom 0 prints the whole map as the request going out. Any other value marks the answer and
    // skips that many entries, so this relies on the map yielding the request's own entries first.
    m_out << (nFrom == 0 ? "  -> " : "  <- ") << Show(request, nFrom) << "\n";
}

void CSession::OnBusy(const SBusyState& state)
{
    // Progress goes to descriptor 2 and is repeated in place: the carriage return and the
    // erase-to-end-of-line sequence clear the previous text, and no newline is written. Without a
    // terminal there those sequences would only litter the output.
    if (!m_bProgress)
        return;
    // Names from a file reach the terminal here without the output's filter: escaped all the same.
    WriteTerminal(2, "\r\x1b[Kbusy: " + EscapeControls(ToUtf8(state.strRequestGame)) + ", turn " +
                         EscapeControls(state.strTurn) + ", " + std::to_string(state.nRequests) +
                         " requests answered" + (state.bStopping ? "; stopping" : ""));
}

void CSession::OnBusyEnd(const SBusyState& state)
{
    // Wipes the progress line before the result is printed, or the result would start on top of
    // its remains when both streams share a terminal.
    if (m_bProgress)
        WriteTerminal(2, "\r\x1b[K");
    // After a stop, only what was answered in full counts as scanned.
    std::string strGame = state.strGame.empty() ? "nothing" : "\"" + ToUtf8(state.strGame) + "\"";
    // Stopped before the first answer: there are no turns or requests worth listing. A stop after
    // at least one answer falls through and is told as "scanned in part".
    if (state.bStopped && state.nRequests == 0) {
        m_out << "  not scanned " << strGame << ": stopped\n";
        return;
    }
    m_out << (state.bStopped ? "  scanned in part " : "  scanned ") << strGame;
    if (state.nTurns > 0) {
        m_out << (state.nTurns == 1 ? ", turn" : ", turns");
        for (const std::string& strTurn : state.turns)
            m_out << " " << strTurn;
        // turns may hold fewer entries than nTurns counts. With turns 1, 2 and 3 listed, nTurns 10
        // and last turn 10, the line reads ", turns 1 2 3 ... 10, 10 in all".
        if (state.nTurns > state.turns.size())
            m_out << " ... " << state.strLastTurn << ", " << state.nTurns << " in all";
    }
    m_out << " (" << state.nRequests << (state.nRequests == 1 ? " request" : " requests")
          << (state.bStopped ? " before the stop" : "") << ")\n";
}

void CSession::OnSettingsFailed(const std::string& strWhy)
{
    m_err << "error: the settings were not written: " << m_engine.SettingsPath() << ": " << strWhy
          << "; the options of this session are lost\n";
}

void CSession::OnSettingsWarning(const std::string& strWhat)
{
    m_err << "warning: the settings " << m_engine.SettingsPath() << ": " << strWhat << "\n";
}

void CSession::ReportStopped()
{
    m_err << "stopped: the command was cut short by Ctrl-C\n";
    // A game that got an entry is not scanned again when the games list changes: rescan finishes it.
    // One never scanned has none, and the next change of the games list scans it.
    for (const CHostDataManager::SStoppedGame& game : m_engine.TakeStoppedGames()) {
        m_err << "  " << QuotedUtf8(game.strName)
              << (game.bPartly ? " was scanned only in part: open it and rescan to finish it\n"
                               : " was not scanned: gameslist scans it\n");
    }
}

bool CSession::Execute(const std::string& strLine, const std::string& strWhere)
{
    // Discards games left over from an earlier command, so that a later ReportStopped names just
    // those this line stopped.
    m_engine.TakeStoppedGames();
    try {
        // psql's way out, whose backslash a command line would take as an escape.
        size_t nFirst = strLine.find_first_not_of(" \t");
        // The text after leading blanks must be exactly \q, with nothing but blanks behind it;
        // anything longer goes through the normal splitting. This comes before the IsOpen test, so
        // it succeeds even when the plug-in is closed already.
        if (nFirst != std::string::npos && strLine.compare(nFirst, 2, "\\q") == 0 &&
            strLine.find_first_not_of(" \t", nFirst + 2) == std::string::npos) {
            Quit();
            return true;
        }
        std::vector<std::string> words = SplitCommandLine(strLine);
        // Tested before IsOpen, so blank and comment lines still succeed after the plug-in was
        // closed, as at the end of a script.
        if (words.empty())
            return true;
        if (!m_engine.IsOpen())
            throw CCommandError("the plug-in is closed");
        std::string strCommand = words[0];
        words.erase(words.begin());
        Dispatch(strCommand, words);
        return true;
    } catch (const std::exception& error) {
        // Each problem on a line of its own, each with where it was met.
        std::istringstream lines(error.what());
        // The message is split at its newlines and strWhere is put before each piece. An empty
        // message prints nothing, yet the result is still false.
        for (std::string strProblem; std::getline(lines, strProblem);)
            m_err << (strWhere.empty() ? "" : strWhere + ": ") << "error: " << strProblem << "\n";
    }
    return false;
}

void CSession::Dispatch(const std::string& strCommand, const Args& args)
{
    // A copy of the names, extended by "exit", which is not looked up in the table itself but
    // mapped to "quit" once matched. MatchName hands back the full name in strName, so the loop
    // below can compare exactly.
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
        // Handlers such as Open, Command and Tick read args[0] without a check of their own. This
        // count is what protects them, so their table entries need nMinArgs of at least 1.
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
        // Indent 2, usage 22, gap 2 and at least 24 columns of text: 50 in all. At 49 columns the
        // text goes under the usage instead.
        bool bBeside = nWidth >= 2 + 22 + 2 + 24;
        for (const SCommand& command : Commands()) {
            std::string strUsage = command.pszUsage;
            if (bBeside) {
                // Pads short usages to 22 characters; max keeps a longer one whole, and its text
                // then starts further right.
                strUsage.resize(std::max<size_t>(strUsage.size(), 22), ' ');
                // The text is wrapped with the indent of its column, 26 for a usage of up to 22
                // characters. The usage itself fills that space on the first line, so substr below
                // cuts the first line's indent off and leaves the other lines indented.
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

// Lists each game with its turns and, for a plug-in that filters, its filtering state. FilteringOn
// is asked for one game after another, and the closing call asks for the open game last, its
// answer unused, so that the plug-in is left on that game.
void CSession::Games()
{
    bool bAnyOn = false;
    for (const SGame& game : m_engine.Data().games) {
        // Runs of turns as ranges: a long game has hundreds.
        std::string strLine = QuotedUtf8(game.strName) + (game.turns.empty() ? ": no turns" : ": turns ");
        // Each pass prints one run, i to j, of consecutive numbers that are all in memory or all
        // on disk. Turns 1, 2, 3 in memory, 4, 5 on disk and 7 in memory give "1-3, 4-5 (on disk),
        // 7". This needs the turns in ascending order; i = j + 1 starts the next run.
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
        if (m_engine.FiltersRaceTable()) {
            bool bOn = m_engine.FilteringOn(game.strName);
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
    if (m_engine.FiltersRaceTable() && !m_engine.Game().empty())
        m_engine.FilteringOn(m_engine.Game());
}

void CSession::Report(const char* pszEvent, size_t nRequests)
{
    m_out << pszEvent << ": " << nRequests << (nRequests == 1 ? " request" : " requests") << " answered\n";
}

void CSession::Open(const Args& args)
{
    std::string strGame = MatchGame(args[0]);
    // Used below without a null check, so MatchGame must return the name of a game that is in the
    // data or throw.
    const SGame* pGame = m_engine.Data().FindGame(strGame);
    uint32_t nTurn = pGame->NewestTurn();
    // The digit test and the limit of 10 characters come before std::stoull, so it cannot throw:
    // ten digits fit easily in 64 bits. The comparison then refuses 4294967296, which the cast to
    // 32 bits would turn into turn 0.
    if (args.size() == 2) {
        // Out of range is refused, never wrapped into another turn.
        if (args[1].empty() || args[1].find_first_not_of("0123456789") != std::string::npos || args[1].size() > 10 ||
            std::stoull(args[1]) > UINT32_MAX || !pGame->FindTurn(static_cast<uint32_t>(std::stoull(args[1]))))
            throw CCommandError("game \"" + args[0] + "\" has no turn " + args[1]);
        nTurn = static_cast<uint32_t>(std::stoull(args[1]));
    }
    // A turn typed by the player was found above already; this catches a game without turns, where
    // NewestTurn has none to give.
    if (!pGame->FindTurn(nTurn))
        throw CCommandError("game \"" + args[0] + "\" has no turns");
    m_out << "opened " << QuotedUtf8(strGame) << ", turn " << nTurn << "\n";
    // The engine call is an argument, so it runs in full before Report prints. Trace and refresh
    // lines from it therefore stand between "opened" and the count of requests.
    Report("OnTurnChanged", m_engine.Open(strGame, nTurn));
    ShowTable();
}

void CSession::Reload()
{
    // False leaves the games as they were, so neither the plug-in is told nor the table shown
    // again.
    if (!m_engine.ReadGameFilesAgain()) {
        m_out << "reload abandoned: the games stay as they were\n";
        return;
    }
    // Zero for a built-in game, which has no files to read; the line is left out, but the plug-in
    // is still told of a reload.
    size_t nFiles = m_engine.GameFileCount();
    if (nFiles > 0)
        m_out << "read " << nFiles << (nFiles == 1 ? " game file" : " game files") << " again\n";
    Report("OnReportLoaded", m_engine.TurnReloaded());
    ShowTable();
}

void CSession::GamesListModified()
{
    Report("OnGamesListModified", m_engine.GamesListModified());
}

void CSession::ShowTable()
{
    STableView view = m_engine.Table();
    std::string strHeading = "race table of " + QuotedUtf8(m_engine.Game()) + ", turn " + std::to_string(m_engine.Turn());
    if (view.bFiltered)
        strHeading += std::string(", filtering ") + (view.bFilteringOn ? "on" : "off");
    // TerminalColumns gives 0 when standard output is not a terminal, which RenderRaceTable takes
    // as no limit, so a table sent to a file keeps its full columns.
    m_out << Fitted(strHeading + ":", 0) << RenderRaceTable(view.rows, TerminalColumns());
    // What changed since this game's table was last shown, so that nothing drops out unsaid.
    auto tell = [&](const char* pszWhat, const std::vector<std::string>& races) {
        // Race names joined by commas; an empty list prints no line at all.
        std::string strRaces;
        for (const std::string& strRace : races)
            strRaces += (strRaces.empty() ? "" : ", ") + ToUtf8(strRace);
        if (!strRaces.empty())
            m_out << Fitted(pszWhat + strRaces, 2);
    };
    tell("now shown: ", view.nowShown);
    tell("now hidden: ", view.nowHidden);
}

void CSession::OnRefresh(const std::string& strGame)
{
    // Called by the engine, possibly in the middle of a command. The table is drawn only if the
    // refreshed game is the open one and still exists in the data; otherwise the refresh is merely
    // mentioned.
    if (strGame == m_engine.Game() && m_engine.Data().FindGame(strGame)) {
        m_out << "refresh of " << QuotedUtf8(strGame) << "\n";
        ShowTable();
    } else {
        m_out << "refresh of " << QuotedUtf8(strGame) << " (not open)\n";
    }
}

void CSession::Select(const Args& args)
{
    m_engine.CurrentGame();
    std::vector<std::string> selection;
    // All names are matched before the engine is given the selection, so if one makes MatchRace
    // throw, the earlier selection stays. No words at all pass an empty list, which clears it.
    for (const std::string& strRace : args)
        selection.push_back(MatchRace(strRace));
    // Counted now because the vector is moved into the engine on the next line.
    size_t nRows = selection.size();
    m_engine.Select(std::move(selection));
    m_out << (nRows == 0 ? "selection cleared"
                         : "selected " + std::to_string(nRows) + (nRows == 1 ? " row" : " rows"))
          << "\n";
}

void CSession::Menu()
{
    m_out << "  " << ToUtf8(m_engine.PluginName()) << ":\n";
    for (const auto& item : m_engine.Menu())
        m_out << "    " << item.first << "  " << ToUtf8(item.second) << "\n";
}

void CSession::Command(const Args& args)
{
    const std::map<int, std::string>& menu = m_engine.Menu();
    std::vector<std::string> captions;
    for (const auto& item : menu)
        captions.push_back(item.second);
    std::string strCaption, strHint;
    // Captions are kept in Windows-1251, so the typed word is converted before matching. The
    // number is compared below as typed, since it is plain digits.
    bool bNamed = MatchName(ToCp1251(args[0]), captions, true, strCaption, strHint);
    auto it = menu.begin();
    // Takes the first item, in ascending order of number, whose caption matched or whose number is
    // typed exactly: "7" finds item 7, "07" does not.
    for (; it != menu.end(); ++it)
        if ((bNamed && it->second == strCaption) || std::to_string(it->first) == args[0])
            break;
    if (it == menu.end())
        throw CCommandError("the plug-in's menu has no \"" + args[0] + "\"" + (strHint.empty() ? " (menu lists it)" : strHint));
    m_engine.CurrentGame();
    m_out << "command " << QuotedUtf8(it->second) << "\n";
    Report("OnUserCommand", m_engine.RunMenuCommand(it->second));
}

void CSession::Config()
{
    auto pages = m_engine.OpenConfig().Pages();
    m_out << "configuration window: " << pages.size() << " plug-in page" << (pages.size() == 1 ? "" : "s");
    for (const auto& page : pages)
        m_out << " \"" << page.first << "\"";
    m_out << "\n";
}

CDialog& CSession::OptionsPage()
{
    // Gives Options and Tick one place for both refusals, no window open and no page in it, so
    // they can use the reference without testing it.
    if (!m_engine.Config())
        throw CCommandError("the configuration window is not open (config)");
    if (CDialog* pPage = m_engine.OptionsPage())
        return *pPage;
    throw CCommandError("the plug-in added no options page");
}

void CSession::Options()
{
    CDialog& page = OptionsPage();
    page.ShowWindow(SW_SHOW);
    m_out << "options page \"" << ToUtf8(m_engine.PluginName()) << "\":\n" << CConfigWindow::Describe(page);
}

void CSession::Tick(const Args& args, bool bTick)
{
    CDialog& page = OptionsPage();
    std::string strBox, strHint;
    // A match yields the box's full text, by which the control is then found. Without one the
    // typed word itself is tried, and FindControl may return null.
    CWnd* pBox = MatchName(ToCp1251(args[0]), CConfigWindow::CheckBoxTexts(page), true, strBox, strHint)
                     ? CConfigWindow::FindControl(page, ToUtf8(strBox))
                     : CConfigWindow::FindControl(page, args[0]);
    // The low four bits of a button's style hold its type, so push buttons and radio buttons found
    // by name are refused as well as a null result. The null test has to stand first.
    if (!pBox || (pBox->GetStyle() & 0xF) != BS_AUTOCHECKBOX)
        throw CCommandError("the options page has no box \"" + args[0] + "\"" + strHint);
    page.CheckDlgButton(pBox->GetDlgCtrlID(), bTick ? BST_CHECKED : BST_UNCHECKED);
    CString strText;
    // Echoes the control's own text rather than the typed word, so an abbreviated name shows which
    // box was changed.
    pBox->GetWindowText(strText);
    m_out << (bTick ? "[x] " : "[ ] ") << ToUtf8(strText.Str()) << "\n";
}

void CSession::Cancel()
{
    if (!m_engine.Config())
        throw CCommandError("the configuration window is not open (config)");
    m_engine.CancelConfig();
    m_out << "configuration window closed; nothing applied\n";
}

void CSession::Confirm()
{
    if (!m_engine.Config())
        throw CCommandError("the configuration window is not open (config)");
    // The pages' values are applied first and ConfirmConfig runs after, so what it sets off comes
    // after the pages have been applied. Cancel closes the window without either step.
    m_engine.ApplyConfigPages();
    m_out << "configuration confirmed\n";
    Report("OnOK", m_engine.ConfirmConfig());
}

void CSession::About()
{
    for (const auto& item : m_engine.About()) {
        std::string strValue = ToUtf8(item.second);
        std::string strIndented;
        // Drops carriage returns and indents continuation lines by 15 blanks, which is the column
        // the value starts at: 2 for the margin and 13 for the key.
        for (char ch : strValue) {
            if (ch == '\r')
                continue;
            strIndented += ch;
            if (ch == '\n')
                strIndented += "               ";
        }
        std::string strKey = item.first + ":";
        // Fixes the key column at 13 characters, colon included, to agree with the 15 blanks
        // above; change both together. Keys of up to 12 characters fit whole.
        strKey.resize(13, ' ');
        m_out << "  " << strKey << strIndented << "\n";
    }
}

void CSession::SetTrace(const Args& args)
{
    if (args[0] != "on" && args[0] != "off")
        throw CCommandError("usage: trace on|off");
    m_engine.SetTrace(args[0] == "on");
    m_out << "trace " << args[0] << "\n";
}

void CSession::RaceFile()
{
    std::string strPath = CEngine::RaceFilePath();
    // Opened in binary so that bytes arrive unchanged on each platform; the carriage return of a
    // CRLF line end is therefore removed by hand below.
    std::ifstream file(CEngine::RACE_FILE, std::ios::binary);
    if (!file) {
        m_out << "no race file yet (" << strPath << ")\n";
        return;
    }
    std::ostringstream text;
    text << file.rdbuf();
    m_out << strPath << ":\n";
    std::istringstream lines(text.str());
    std::string strLine;
    while (std::getline(lines, strLine)) {
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        // A line an editor saved in UTF-8 shows as the editor shows it.
        bool bUtf8 = IsUtf8(strLine) && std::any_of(strLine.begin(), strLine.end(), [](char ch) { return ch & 0x80; });
        // The encoding is decided line by line, so a file with lines in both encodings still reads
        // properly. Only a line that is valid UTF-8 and has a byte above 127 is printed as it is;
        // the rest are converted from Windows-1251, which leaves ASCII unchanged.
        m_out << "  | " << (bUtf8 ? strLine : ToUtf8(strLine)) << "\n";
    }
}
