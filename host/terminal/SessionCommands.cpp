// The session's command table: one line per command for dispatch, usage and help.
#include "Session.h"

// Holds the command table that dispatch, help and the usage errors share, so a command is added or
// changed in one place. A row gives the name, the usage, a short text, a longer text, the least
// and the greatest number of words, and a function that calls the session's handler. Dispatch
// matches a typed word against CommandNames, then finds the row, checks the count and runs the
// function. Names must stay unique, because Dispatch runs the first row that fits. The order of
// the rows is the order in which help lists them.
const std::vector<CSession::SCommand>& CSession::Commands()
{
    // Converting -1 gives the largest size_t, so the upper test in ExpectArgs cannot fail and the
    // command takes as many words as are typed. The lower bound still holds: "add" without a race
    // has 0 words where 1 is needed and gets the usage error, while "select" without one is
    // accepted and clears the selection.
    const size_t ANY = static_cast<size_t>(-1);
    // Built on the first call and kept for the rest of the program. The functions capture nothing,
    // which lets them convert to the plain function pointer in SCommand, so the session has to
    // come in as a parameter. Rows that call Shortcut pass the caption of a plug-in menu command,
    // and that text has to agree with what the plug-in declares.
    static const std::vector<SCommand> s_commands = {
        {"help", "help [COMMAND]", "list the commands, or tell more of one",
         "With a command's name, what it does and what the plug-in hears of it.", 0, 1,
         [](CSession& s, const Args& args) { s.Help(args); }},
        {"games", "games", "list the games, their turns and their filtering",
         "Filtering is on for a game until its first race is recorded, and then off until you enable it.", 0, 0,
         [](CSession& s, const Args&) { s.Games(); }},
        {"open", "open GAME [TURN]", "open a game at a turn (default: its newest)",
         "The plug-in hears of the new turn (OnTurnChanged) and looks in it for races met.", 1, 2,
         [](CSession& s, const Args& args) { s.Open(args); }},
        {"reload", "reload", "read the game files again and reload the turn",
         "The plug-in hears of the reloaded turn (OnReportLoaded) and looks in it again.", 0, 0,
         [](CSession& s, const Args&) { s.Reload(); }},
        {"gameslist", "gameslist", "tell the plug-in that the list of games changed",
         "The plug-in (OnGamesListModified) scans every game it has recorded nothing for, from its newest "
         "turn but one down.",
         0, 0, [](CSession& s, const Args&) { s.GamesListModified(); }},
        {"table", "table", "show the race table of the open turn",
         "Each row is shown or hidden as the plug-in's filter answers (OnTableFilter).", 0, 0,
         [](CSession& s, const Args&) { s.ShowTable(); }},
        {"why", "why RACE", "tell why a race is shown or hidden, and where met",
         "The plug-in's answer comes from its own filter; the evidence from the game files.", 1, 1,
         [](CSession& s, const Args& args) { s.Why(args); }},
        {"select", "select [RACE...]", "select rows of the race table; none: clear",
         "The plug-in's commands Add race(s) and Remove race(s) work on the rows selected.", 0, ANY,
         [](CSession& s, const Args& args) { s.Select(args); }},
        {"enable", "enable", "switch filtering on for the open game", "The plug-in's menu command Enable.", 0, 0,
         [](CSession& s, const Args&) { s.Shortcut("Enable", {}); }},
        {"disable", "disable", "switch filtering off for the open game", "The plug-in's menu command Disable.", 0, 0,
         [](CSession& s, const Args&) { s.Shortcut("Disable", {}); }},
        {"add", "add RACE...", "add races to those met in the open game",
         "Selects the rows, then the plug-in's menu command Add race(s).", 1, ANY,
         [](CSession& s, const Args& args) { s.Shortcut("Add race(s)", args); }},
        {"remove", "remove RACE...", "take races out of those met in the open game",
         "Selects the rows, then the plug-in's menu command Remove race(s). A race at war stays visible "
         "while \"Show races when war\" is on.",
         1, ANY, [](CSession& s, const Args& args) { s.Shortcut("Remove race(s)", args); }},
        {"rescan", "rescan", "find the open game's races again from its turns",
         "The plug-in's menu command Rescan: it forgets the game's races, then scans its turns but the "
         "newest, so races met only in the newest turn or added by hand drop out until seen again.",
         0, 0, [](CSession& s, const Args&) { s.Shortcut("Rescan", {}); }},
        {"menu", "menu", "list the plug-in's menu", "The captions the plug-in declared when it started.", 0, 0,
         [](CSession& s, const Args&) { s.Menu(); }},
        {"command", "command CAPTION|NUMBER", "pick a command of the plug-in's menu",
         "The caption as the plug-in declared it, or its number (OnUserCommand).", 1, 1,
         [](CSession& s, const Args& args) { s.Command(args); }},
        {"config", "config", "open the configuration window",
         "The plug-in adds its options page to the window's tree (CreateConfig).", 0, 0,
         [](CSession& s, const Args&) { s.Config(); }},
        {"options", "options", "show the plug-in's options page", "Its four boxes, ticked or not, with their ids.",
         0, 0, [](CSession& s, const Args&) { s.Options(); }},
        {"tick", "tick BOX", "tick a box of the options page", "The box by its text or its id.", 1, 1,
         [](CSession& s, const Args& args) { s.Tick(args, true); }},
        {"untick", "untick BOX", "untick a box of the options page", "The box by its text or its id.", 1, 1,
         [](CSession& s, const Args& args) { s.Tick(args, false); }},
        {"ok", "ok", "confirm the configuration window",
         "The options take effect and the plug-in has every game filtered again (OnOK).", 0, 0,
         [](CSession& s, const Args&) { s.Confirm(); }},
        {"cancel", "cancel", "close the configuration window without applying it",
         "The boxes ticked or unticked since config are forgotten; the plug-in hears nothing.", 0, 0,
         [](CSession& s, const Args&) { s.Cancel(); }},
        {"about", "about", "show what the plug-in says of itself", "Its name, author, version and description.", 0,
         0, [](CSession& s, const Args&) { s.About(); }},
        {"trace", "trace on|off", "show every question the plug-in asks the host",
         "Each request and the host's answer, as the plug-in and the host exchange them.", 1, 1,
         [](CSession& s, const Args& args) { s.SetTrace(args); }},
        {"racefile", "racefile", "show the race file as it is on disk",
         "It is written when the plug-in closes: the session's changes are not in it before.", 0, 0,
         [](CSession& s, const Args&) { s.RaceFile(); }},
        {"quit", "quit", "save, close the plug-in and leave",
         "The plug-in writes its race file and its options (OnClose). Also: exit, \\q, the end of the input.", 0, 0,
         [](CSession& s, const Args&) { s.Quit(); }},
    };
    // The table is returned by reference, and callers loop over it without copying. It outlives
    // any session, so pointers to its rows and texts stay valid.
    return s_commands;
}

std::vector<std::pair<std::string, std::string>> CSession::CommandHelp()
{
    std::vector<std::pair<std::string, std::string>> help;
    // Joins the two texts the same way Help does for a single command. The short text therefore
    // has no full stop of its own, and the longer one is written as whole sentences: "list the
    // plug-in's menu" becomes "list the plug-in's menu. The captions the plug-in declared when it
    // started."
    for (const SCommand& command : Commands())
        help.emplace_back(command.pszUsage, std::string(command.pszText) + ". " + command.pszMore);
    return help;
}

std::vector<std::string> CSession::CommandNames()
{
    // A new list is built on each call, so Dispatch can append "exit" to its copy without changing
    // what Help matches against. The alias is thus accepted as a command but has no help entry of
    // its own.
    std::vector<std::string> names;
    for (const SCommand& command : Commands())
        names.push_back(command.pszName);
    return names;
}
