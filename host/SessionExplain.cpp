// What the host can tell a player about the plug-in's choices: asked of the plug-in's own filter,
// with the evidence from the game files beside it.
#include "Session.h"

#include "CodePage.h"
#include "NameMatch.h"
#include "TextLayout.h"
#include "framework/CStringArray.h"

namespace {

// Whether the plug-in shows a row of table 13 with these cells.
bool AskFilter(CHostPlugin& plugin, const std::string& strGame, const std::string& strRace,
               const std::string& strRelation)
{
    // Poses the question as a table row of nine cells, filling only the race name (0) and the
    // relation (8). Names go in as Windows-1251, unconverted. Any nonzero answer counts as shown.
    CMapStringToString map;
    map.SetAt("ID", "13");
    map.SetAt("GameName", strGame.c_str());
    CStringArray row;
    row.SetSize(9);
    row[0] = strRace.c_str();
    row[8] = strRelation.c_str();
    return plugin.OnTableFilter(map, row) != 0;
}

} // namespace

// The relation must not be "War" here: a race at war can be kept in view by an option of the
// plug-in, and the row would then show although the game is filtered.
bool CSession::FilteringOn(const std::string& strGame)
{
    // An empty name is never recorded: the plug-in hides such a row exactly when it filters the game.
    return !AskFilter(*m_pPlugin, strGame, "", "Peace");
}

// Names are compared in Windows-1251, so the typed UTF-8 is converted first; a character that code
// page lacks throws CCodePageError rather than CCommandError. Without a hint from MatchName, the
// message points to the games command instead.
std::string CSession::MatchGame(const std::string& strTyped) const
{
    std::vector<std::string> names;
    for (const SGame& game : m_data.games)
        names.push_back(game.strName);
    std::string strMatch, strHint;
    if (!MatchName(ToCp1251(strTyped), names, true, strMatch, strHint))
        throw CCommandError("no game \"" + strTyped + "\"" + (strHint.empty() ? " (games lists them)" : strHint));
    return strMatch;
}

// Only the races of the open turn are candidates, not those of other turns. m_nTurn must be a turn
// of the current game, since the result of FindTurn is dereferenced directly.
std::string CSession::MatchRace(const std::string& strTyped) const
{
    const STurn& turn = *CurrentGame().FindTurn(m_nTurn);
    std::vector<std::string> names;
    for (const SRaceState& race : turn.races)
        names.push_back(race.strName);
    std::string strMatch, strHint;
    if (!MatchName(ToCp1251(strTyped), names, true, strMatch, strHint))
        throw CCommandError("no row \"" + strTyped + "\" in the race table" + strHint);
    return strMatch;
}

void CSession::Shortcut(const char* pszCaption, const Args& races)
{
    CurrentGame();
    // The caption is looked up before anything is selected, so a menu without it leaves the
    // selection as it was. Captions must match exactly, in Windows-1251.
    bool bDeclared = false;
    for (const auto& item : m_menu)
        bDeclared = bDeclared || item.second == pszCaption;
    if (!bDeclared)
        throw CCommandError(std::string("the plug-in's menu has no \"") + pszCaption + "\"");
    // With no races named, the selection made earlier stands; passing the empty list on to Select
    // would clear it.
    if (!races.empty())
        Select(races);
    Command({pszCaption});
}

// Works out the reason by putting the same race to the plug-in's filter under different relations,
// then prints what the game files hold on that race in every turn. The plug-in's own records are
// not read here; they are inferred from its answers.
void CSession::Why(const Args& args)
{
    const SGame& game = CurrentGame();
    std::string strRace = MatchRace(args[0]);
    const SRaceState& state = *game.FindTurn(m_nTurn)->FindRace(strRace);
    // AskFilter asks about table 13 only, so for a plug-in that filters another table its answers
    // would mean nothing.
    if (m_strFilteredTable != "13") {
        m_out << QuotedUtf8(strRace) << " is shown: the plug-in does not filter the race table\n";
        return;
    }
    bool bShown = AskFilter(*m_pPlugin, m_strGame, strRace, state.strRelation);
    bool bFiltering = FilteringOn(m_strGame);
    // Asked as if at peace, so that war cannot be why the row shows. The answer counts only while
    // filtering is on, because with it off every row shows, recorded or not.
    bool bRecorded = AskFilter(*m_pPlugin, m_strGame, strRace, "Peace") && bFiltering;
    bool bAtWar = state.strRelation == "War";
    m_out << QuotedUtf8(strRace) << " in " << QuotedUtf8(m_strGame) << ", turn " << m_nTurn << ": "
          << (bShown ? "shown" : "hidden") << "\n";
    // The order of the cases matters: filtering off explains everything by itself, and a recorded
    // race shows whether or not it is at war. For example, a race at war that shows with its real
    // relation but not with "Peace", while filtering is on, reaches the third case.
    std::string strWhy;
    if (!bFiltering)
        strWhy = "filtering is off for this game, so every race shows. A game's entry starts with filtering off "
                 "when its first race is recorded; enable switches it on.";
    else if (bRecorded)
        strWhy = "filtering is on, and the plug-in has recorded this race as met in this game.";
    else if (bAtWar && bShown)
        strWhy = "not recorded as met, but at war, and \"Show races when war\" keeps races at war in view.";
    else
        strWhy = std::string("filtering is on, and the plug-in has not recorded this race as met in this game") +
                 (bAtWar ? "; it is at war, but \"Show races when war\" is off." : ".");
    // A game with a race recorded has an entry; one with none may have none yet, which looks the same.
    bool bAnyRecorded = false;
    // Stops asking the plug-in once one recorded race is found, and asks nothing when filtering is
    // off.
    for (const SRaceState& other : game.FindTurn(m_nTurn)->races)
        bAnyRecorded = bAnyRecorded || (bFiltering && AskFilter(*m_pPlugin, m_strGame, other.strName, "Peace"));
    if (bFiltering && !bAnyRecorded)
        strWhy += " No race of this table is recorded in this game: it may have no entry yet, and a game without "
                  "one counts as filtered too.";
    // Wrapped indents every line by 7, but the first follows "  why: ", itself 7 columns wide, so
    // its indent is cut off. The text is never empty here, so those 7 characters are there.
    m_out << "  why: " << Wrapped(strWhy, 7).substr(7);
    // The evidence, turn by turn, as the plug-in would find it.
    std::string strPlanets, strPassedOver, strShips;
    for (const STurn& turn : game.turns) {
        std::string strOwned, strHash;
        for (const SPlanet& planet : turn.planets) {
            if (planet.strOwner != strRace)
                continue;
            // Sorts the ids into two lists for the turn: planets 12, #5 and 30 give "12 30" and
            // "#5". An empty id reads as a null character at index 0 and goes to the ordinary
            // list.
            std::string& str = planet.strId[0] == '#' ? strHash : strOwned;
            str += (str.empty() ? "" : " ") + ToUtf8(planet.strId);
        }
        if (!strOwned.empty())
            strPlanets += "\n    turn " + std::to_string(turn.nNumber) + ": " + strOwned;
        if (!strHash.empty())
            strPassedOver += "\n    turn " + std::to_string(turn.nNumber) + ": " + strHash;
        // The race is known to be in the open turn but may be absent from others, hence the null
        // check. Turns 3 and 7 come out as " turn 3, 7".
        const SRaceState* pState = turn.FindRace(strRace);
        if (pState && pState->nShipTypes != 0)
            strShips += (strShips.empty() ? " turn " : ", ") + std::to_string(turn.nNumber);
    }
    m_out << "  planets it owns:" << (strPlanets.empty() ? " none" : strPlanets) << "\n";
    if (!strPassedOver.empty())
        m_out << "  planets passed over, their ids beginning with \"#\":" << strPassedOver << "\n";
    m_out << "  its ship types known in:" << (strShips.empty() ? " no turn" : strShips) << "\n";
    // Looked up with find, so that asking about a race does not create an entry for it.
    auto it = m_byHand.find({m_strGame, strRace});
    m_out << "  by hand in this session: " << (it == m_byHand.end() ? "nothing" : it->second) << "\n";
    if (!m_bWhyHintGiven) {
        m_bWhyHintGiven = true;
        m_out << Wrapped("(Owners count while \"Add race when found a planet\" is on, ship types while \"Add race when "
                         "encounter a ship\" is on; a rescan leaves the newest turn to its own arrival.)",
                         2);
    }
}

// words holds the words before the one being typed, so its size tells which argument is wanted:
// "open" alone offers games, "open" and a game offer its turns. An unknown command offers nothing.
// Candidates are given in UTF-8, as they are typed.
std::vector<std::string> CSession::Completions(const std::vector<std::string>& words)
{
    std::vector<std::string> names;
    if (words.empty())
        return CommandNames();
    std::string strCommand, strHint;
    if (!MatchName(words[0], CommandNames(), false, strCommand, strHint))
        return names;
    if (strCommand == "help" && words.size() == 1) {
        names = CommandNames();
    } else if (strCommand == "open" && words.size() == 1) {
        for (const SGame& game : m_data.games)
            names.push_back(ToUtf8(game.strName));
    } else if (strCommand == "open" && words.size() == 2) {
        // A game name that matches nothing, or that Windows-1251 cannot write, must not disturb
        // the prompt: the exception is dropped and no turns are offered.
        try {
            const SGame* pGame = m_data.FindGame(MatchGame(words[1]));
            for (const STurn& turn : pGame->turns)
                names.push_back(std::to_string(turn.nNumber));
        } catch (const std::exception&) {
        }
    } else if (strCommand == "select" || strCommand == "why" || strCommand == "add" || strCommand == "remove") {
        // Races are offered at every position, since several may be named. Unlike MatchRace, this
        // checks both pointers, because completion can be asked for before a game is open.
        if (const SGame* pGame = m_data.FindGame(m_strGame))
            if (const STurn* pTurn = pGame->FindTurn(m_nTurn))
                for (const SRaceState& race : pTurn->races)
                    names.push_back(ToUtf8(race.strName));
    } else if (strCommand == "command" && words.size() == 1) {
        for (const auto& item : m_menu)
            names.push_back(ToUtf8(item.second));
    } else if ((strCommand == "tick" || strCommand == "untick") && words.size() == 1 && m_pConfig) {
        // Boxes are known only while the configuration window exists; an entry without a page is
        // skipped.
        for (const auto& page : m_pConfig->Pages()) {
            if (!page.second)
                continue;
            for (const std::string& strBox : CConfigWindow::CheckBoxTexts(*page.second))
                names.push_back(ToUtf8(strBox));
        }
    } else if (strCommand == "trace" && words.size() == 1) {
        names = {"on", "off"};
    }
    return names;
}
