// Names typed at the terminal, and what it tells of the plug-in's choices.
#include "Session.h"

#include "CodePage.h"
#include "NameMatch.h"
#include "TextLayout.h"

// Turns names typed in UTF-8 into the exact names held in the game data, and answers questions
// about the plug-in's filtering and its menu. MatchGame and MatchRace compare in Windows-1251 and
// return the stored name, or throw CCommandError with a hint; Why and the completion of turn
// numbers build on them. Names go back to UTF-8 on their way out. Race names come from the
// engine's current game and turn, so the same typed name can match in one turn and fail in
// another.
std::string CSession::MatchGame(const std::string& strTyped) const
{
    std::vector<std::string> names;
    for (const SGame& game : m_engine.Data().games)
        names.push_back(game.strName);
    std::string strMatch, strHint;
    if (!MatchName(ToCp1251(strTyped), names, true, strMatch, strHint))
        throw CCommandError("no game \"" + strTyped + "\"" + (strHint.empty() ? " (games lists them)" : strHint));
    return strMatch;
}

std::string CSession::MatchRace(const std::string& strTyped) const
{
    const STurn& turn = *m_engine.CurrentGame().FindTurn(m_engine.Turn());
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
    m_engine.CurrentGame();
    bool bDeclared = false;
    for (const auto& item : m_engine.Menu())
        bDeclared = bDeclared || item.second == pszCaption;
    // Checked before Select, so a caption the menu lacks throws with the selection unchanged.
    if (!bDeclared)
        throw CCommandError(std::string("the plug-in's menu has no \"") + pszCaption + "\"");
    // With no races given, the command runs on the selection as it stands.
    if (!races.empty())
        Select(races);
    Command({pszCaption});
}

void CSession::Why(const Args& args)
{
    std::string strRace = MatchRace(args[0]);
    SExplanation why = m_engine.Explain(strRace);
    // Without a filter there is no evidence to list; returning here also leaves the one-time hint
    // below for a later call.
    if (!why.bFiltered) {
        m_out << QuotedUtf8(strRace) << " is shown: the plug-in does not filter the race table\n";
        return;
    }
    m_out << QuotedUtf8(strRace) << " in " << QuotedUtf8(m_engine.Game()) << ", turn " << m_engine.Turn() << ": "
          << (why.bShown ? "shown" : "hidden") << "\n";
    // Wrapped indents each line by 7, the width of "  why: ". Cutting the first 7 blanks lets the
    // text follow the label, while further lines align under it.
    m_out << "  why: " << Wrapped(why.strWhy, 7).substr(7);
    // The evidence, turn by turn.
    m_out << "  planets it owns:" << (why.planets.empty() ? " none" : SExplanation::ByTurn(why.planets)) << "\n";
    if (!why.passedOver.empty())
        m_out << "  planets passed over, their ids beginning with \"#\":" << SExplanation::ByTurn(why.passedOver)
              << "\n";
    std::string strShips = why.ShipTurns();
    m_out << "  its ship types known in:" << (strShips.empty() ? " no turn" : strShips) << "\n";
    m_out << "  by hand in this session: " << (why.strByHand.empty() ? "nothing" : why.strByHand) << "\n";
    // The hint is printed once per session object, after the first filtered answer.
    if (!m_bWhyHintGiven) {
        m_bWhyHintGiven = true;
        m_out << Wrapped("(Owners count while \"Add race when found a planet\" is on, ship types while \"Add race when "
                         "encounter a ship\" is on; a rescan leaves the newest turn to its own arrival.)",
                         2);
    }
}

// The list is not narrowed to a prefix. The words passed are those before the one being completed,
// so their number picks the argument: none offers the commands, "open" the games, "open" and a
// game that game's turns.
std::vector<std::string> CSession::Completions(const std::vector<std::string>& words)
{
    std::vector<std::string> names;
    if (words.empty())
        return CommandNames();
    std::string strCommand, strHint;
    // The branches below compare the matched command name, not the typed word; an unmatched word
    // offers nothing.
    if (!MatchName(words[0], CommandNames(), false, strCommand, strHint))
        return names;
    if (strCommand == "help" && words.size() == 1) {
        names = CommandNames();
    } else if (strCommand == "open" && words.size() == 1) {
        for (const SGame& game : m_engine.Data().games)
            names.push_back(ToUtf8(game.strName));
    } else if (strCommand == "open" && words.size() == 2) {
        // MatchGame throws on an unmatched name; while completing, that means an empty list rather
        // than an error.
        try {
            const SGame* pGame = m_engine.Data().FindGame(MatchGame(words[1]));
            for (const STurn& turn : pGame->turns)
                names.push_back(std::to_string(turn.nNumber));
        } catch (const std::exception&) {
        }
    } else if (strCommand == "select" || strCommand == "why" || strCommand == "add" || strCommand == "remove") {
        // The number of words is not tested, so race names are offered for each further argument
        // too. With no such game or turn the list stays empty.
        if (const SGame* pGame = m_engine.Data().FindGame(m_engine.Game()))
            if (const STurn* pTurn = pGame->FindTurn(m_engine.Turn()))
                for (const SRaceState& race : pTurn->races)
                    names.push_back(ToUtf8(race.strName));
    } else if (strCommand == "command" && words.size() == 1) {
        for (const auto& item : m_engine.Menu())
            names.push_back(ToUtf8(item.second));
    } else if ((strCommand == "tick" || strCommand == "untick") && words.size() == 1 && m_engine.Config()) {
        for (const auto& page : m_engine.Config()->Pages()) {
            // A page entry may hold a null window, which has no check boxes to read.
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
