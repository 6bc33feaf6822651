// What the host can tell a player about the plug-in's choices: asked of the plug-in's own filter,
// with the evidence from the game files beside it.
#include "Engine.h"

#include "CodePage.h"
#include "framework/CStringArray.h"

namespace {

// Whether the plug-in shows a row of table 13 with these cells.
bool AskFilter(CHostPlugin& plugin, const std::string& strGame, const std::string& strRace,
               const std::string& strRelation)
{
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

std::string SExplanation::ByTurn(const std::vector<std::pair<uint32_t, std::vector<std::string>>>& turns)
{
    std::string str;
    for (const auto& turn : turns) {
        str += "\n    turn " + std::to_string(turn.first) + ":";
        for (const std::string& strId : turn.second)
            str += " " + ToUtf8(strId);
    }
    return str;
}

std::string SExplanation::ShipTurns() const
{
    std::string str;
    for (uint32_t nTurn : shipTurns)
        str += (str.empty() ? " turn " : ", ") + std::to_string(nTurn);
    return str;
}

bool CEngine::FilteringOn(const std::string& strGame)
{
    // An empty name is never recorded: the plug-in hides such a row exactly when it filters the game.
    return !AskFilter(*m_pPlugin, strGame, "", "Peace");
}

SExplanation CEngine::Explain(const std::string& strRace)
{
    const SGame& game = CurrentGame();
    const STurn& open = *game.FindTurn(m_nTurn);
    const SRaceState* pState = open.FindRace(strRace);
    if (!pState)
        throw CCommandError("no row " + QuotedUtf8(strRace) + " in the race table");
    SExplanation why;
    why.bFiltered = FiltersRaceTable();
    if (!why.bFiltered)
        return why;
    why.bShown = AskFilter(*m_pPlugin, m_strGame, strRace, pState->strRelation);
    bool bFiltering = FilteringOn(m_strGame);
    bool bRecorded = AskFilter(*m_pPlugin, m_strGame, strRace, "Peace") && bFiltering;
    bool bAtWar = pState->strRelation == "War";
    if (!bFiltering)
        why.strWhy = "filtering is off for this game, so every race shows. A game's entry starts with filtering off "
                     "when its first race is recorded; enable switches it on.";
    else if (bRecorded)
        why.strWhy = "filtering is on, and the plug-in has recorded this race as met in this game.";
    else if (bAtWar && why.bShown)
        why.strWhy = "not recorded as met, but at war, and \"Show races when war\" keeps races at war in view.";
    else
        why.strWhy = std::string("filtering is on, and the plug-in has not recorded this race as met in this game") +
                     (bAtWar ? "; it is at war, but \"Show races when war\" is off." : ".");
    // A game with a race recorded has an entry; one with none may have none yet, which looks the same.
    bool bAnyRecorded = false;
    for (const SRaceState& other : open.races)
        bAnyRecorded = bAnyRecorded || (bFiltering && AskFilter(*m_pPlugin, m_strGame, other.strName, "Peace"));
    if (bFiltering && !bAnyRecorded)
        why.strWhy += " No race of this table is recorded in this game: it may have no entry yet, and a game without "
                      "one counts as filtered too.";
    // The evidence, turn by turn, as the plug-in would find it.
    for (const STurn& turn : game.turns) {
        std::vector<std::string> owned, hashed;
        for (const SPlanet& planet : turn.planets) {
            if (planet.strOwner == strRace)
                (planet.strId[0] == '#' ? hashed : owned).push_back(planet.strId);
        }
        if (!owned.empty())
            why.planets.emplace_back(turn.nNumber, std::move(owned));
        if (!hashed.empty())
            why.passedOver.emplace_back(turn.nNumber, std::move(hashed));
        const SRaceState* pThen = turn.FindRace(strRace);
        if (pThen && pThen->nShipTypes != 0)
            why.shipTurns.push_back(turn.nNumber);
    }
    auto it = m_byHand.find({m_strGame, strRace});
    if (it != m_byHand.end())
        why.strByHand = it->second;
    return why;
}
