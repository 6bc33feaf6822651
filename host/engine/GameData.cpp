/*
 * Finds planets, races and games through a map from key to position in their vector, and turns by
 * binary search. Positions, unlike pointers, stay right when a vector grows. Items must go in
 * through the Add methods and keep their order, or the maps go wrong.
 */
#include "GameData.h"

#include <algorithm>

namespace {

// Adds the item under its key unless the key is taken.
template <typename T>
bool AddIndexed(std::vector<T>& items, std::unordered_map<std::string, size_t>& index, const std::string& strKey, T item)
{
    // The size before the push is the new item's position: 0 for the first.
    if (!index.emplace(strKey, items.size()).second)
        return false;
    items.push_back(std::move(item));
    return true;
}

} // namespace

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
    // Copied first: the move below may empty the planet's own id.
    std::string strKey = planet.strId;
    return AddIndexed(planets, m_planetIndex, strKey, std::move(planet));
}

bool STurn::AddRace(SRaceState race)
{
    std::string strKey = race.strName;
    return AddIndexed(races, m_raceIndex, strKey, std::move(race));
}

const STurn* SGame::FindTurn(uint32_t nNumber) const
{
    // Needs ascending turns: with 1, 3 and 7, asking for 4 stops at 7, which differs, so the
    // result is null.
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
    std::string strKey = race.strName;
    return AddIndexed(races, m_raceIndex, strKey, std::move(race));
}

const SGame* SGameData::FindGame(const std::string& strGame) const
{
    auto it = m_gameIndex.find(strGame);
    // Points into the vector, so a later AddGame may leave it dangling.
    return it == m_gameIndex.end() ? nullptr : &games[it->second];
}

bool SGameData::AddGame(SGame game)
{
    std::string strKey = game.strName;
    return AddIndexed(games, m_gameIndex, strKey, std::move(game));
}
