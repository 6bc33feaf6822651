// The session's command table: one line per command for dispatch, usage and help.
#include "Session.h"

// The table is built on the first call and kept for the life of the program, so the reference
// handed out stays valid. It belongs to no one session: each entry's function is given the session
// to work on. Those functions capture nothing, which is what lets them be stored as plain function
// pointers, and being written inside a member they may call the private ones.
const std::vector<CSession::SCommand>& CSession::Commands()
{
    // The largest size_t, so as an upper limit it is one that no number of words can exceed.
    const size_t ANY = static_cast<size_t>(-1);
    // The two numbers count the words after the command's name: "open GAME [TURN]" takes 1 to 2,
    // "tick BOX" exactly 1. The order here is the order in which CommandHelp lists the commands.
    // tick and untick share one method and differ only in the flag they pass.
    static const std::vector<SCommand> s_commands = {
        {"help", "help", "list the commands", 0, ANY, [](CSession& s, const Args&) { s.Help(); }},
        {"games", "games", "list the games and their turns", 0, 0, [](CSession& s, const Args&) { s.Games(); }},
        {"open", "open GAME [TURN]", "open GAME at TURN (default: its newest turn) and tell the plug-in: OnTurnChanged",
         1, 2, [](CSession& s, const Args& args) { s.Open(args); }},
        {"reload", "reload", "reload the current turn: OnReportLoaded", 0, 0,
         [](CSession& s, const Args&) { s.Reload(); }},
        {"gameslist", "gameslist", "tell the plug-in that the list of games changed: OnGamesListModified", 0, 0,
         [](CSession& s, const Args&) { s.GamesListModified(); }},
        {"table", "table", "show the race table of the current game and turn, as the plug-in filters it", 0, 0,
         [](CSession& s, const Args&) { s.ShowTable(); }},
        {"select", "select [RACE...]", "select rows of the race table by race name; with no race, clear the selection",
         0, ANY, [](CSession& s, const Args& args) { s.Select(args); }},
        {"menu", "menu", "list the plug-in's menu", 0, 0, [](CSession& s, const Args&) { s.Menu(); }},
        {"command", "command CAPTION|NUMBER", "pick a command of the plug-in's menu: OnUserCommand", 1, 1,
         [](CSession& s, const Args& args) { s.Command(args); }},
        {"config", "config", "open the configuration window: CreateConfig", 0, 0,
         [](CSession& s, const Args&) { s.Config(); }},
        {"options", "options", "show the plug-in's options page", 0, 0, [](CSession& s, const Args&) { s.Options(); }},
        {"tick", "tick BOX", "tick a box of the options page, by its text or id", 1, 1,
         [](CSession& s, const Args& args) { s.Tick(args, true); }},
        {"untick", "untick BOX", "untick a box of the options page, by its text or id", 1, 1,
         [](CSession& s, const Args& args) { s.Tick(args, false); }},
        {"ok", "ok", "confirm the configuration window: the page's OK, then OnOK", 0, 0,
         [](CSession& s, const Args&) { s.Confirm(); }},
        {"about", "about", "show the plug-in's identity: OnAbout", 0, 0, [](CSession& s, const Args&) { s.About(); }},
        {"trace", "trace on|off", "show every request the plug-in makes and the host's answer", 1, 1,
         [](CSession& s, const Args& args) { s.SetTrace(args); }},
        {"racefile", "racefile", "show the race file as it is on disk", 0, 0,
         [](CSession& s, const Args&) { s.RaceFile(); }},
        {"quit", "quit", "close the plug-in (OnClose), unload it and leave", 0, 0,
         [](CSession& s, const Args&) { s.Quit(); }},
    };
    return s_commands;
}

// Pairs each usage with its description, in table order, as copies that the caller owns. It needs
// no session, so the commands can be listed before a plug-in is loaded.
std::vector<std::pair<std::string, std::string>> CSession::CommandHelp()
{
    std::vector<std::pair<std::string, std::string>> help;
    for (const SCommand& command : Commands())
        help.emplace_back(command.pszUsage, command.pszText);
    return help;
}
