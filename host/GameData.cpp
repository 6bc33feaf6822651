/*
 * Finds and adds planets, races, turns and games. Each Add function stores the item at the end of
 * a vector and its position in an index by name, which the matching Find function reads. Turns
 * have no index and must be sorted by number before FindTurn is used.
 */
#include "GameData.h"

#include <algorithm>

const SPlanet* STurn::FindPlanet(const std::string& strId) const
{
    auto it = m_planetIndex.find(strId);
    return it == m_planetIndex.end() ? nullptr : &planets[it->second];
}

const SRaceState* STurn::FindRace(const std::string& strRace) const
{
    auto it = m_raceIndex.find(strRace);
    return it == m_raceIndex.end() ? nullptr : &races[it->second];
}

bool STurn::AddPlanet(SPlanet planet)
{
    // The size before the push is the new planet's position. A duplicate identifier is refused
    // here, before the vector changes.
    if (!m_planetIndex.emplace(planet.strId, planets.size()).second)
        return false;
    planets.push_back(std::move(planet));
    return true;
}

bool STurn::AddRace(SRaceState race)
{
    if (!m_raceIndex.emplace(race.strName, races.size()).second)
        return false;
    races.push_back(std::move(race));
    return true;
}

const STurn* SGame::FindTurn(uint32_t nNumber) const
{
    // With turns 1, 3 and 5, a search for 4 stops at 5, whose number differs, so the result is
    // null.
    auto it = std::lower_bound(turns.begin(), turns.end(), nNumber,
                               [](const STurn& turn, uint32_t n) { return turn.nNumber < n; });
    return it != turns.end() && it->nNumber == nNumber ? &*it : nullptr;
}

const SRace* SGame::FindRace(const std::string& strRace) const
{
    auto it = m_raceIndex.find(strRace);
    return it == m_raceIndex.end() ? nullptr : &races[it->second];
}

bool SGame::AddRace(SRace race)
{
    if (!m_raceIndex.emplace(race.strName, races.size()).second)
        return false;
    races.push_back(std::move(race));
    return true;
}

const SGame* SGameData::FindGame(const std::string& strGame) const
{
    auto it = m_gameIndex.find(strGame);
    return it == m_gameIndex.end() ? nullptr : &games[it->second];
}

bool SGameData::AddGame(SGame game)
{
    if (!m_gameIndex.emplace(game.strName, games.size()).second)
        return false;
    games.push_back(std::move(game));
    return true;
}
