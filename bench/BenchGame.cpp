/*
 * Builds the benchmark game in memory from the race count alone, so equal counts give equal data.
 */
#include "BenchGame.h"

#include <string>
#include <utility>

SGameData BenchGame(size_t nRaces)
{
    SGame game;
    game.strName = "Game";
    STurn turn;
    turn.nNumber = 1;
    for (size_t r = 0; r < nRaces; ++r) {
        SRaceState race;
        race.strName = "Race " + std::to_string(r);
        race.strRelation = r % 7 == 0 ? "War" : "Peace";
        // The planet takes its owner's name from race, so this must come before race is moved
        // from.
        if (r % 3 == 0)
            turn.AddPlanet(SPlanet{"P" + std::to_string(r), race.strName});
        turn.AddRace(std::move(race));
    }
    game.turns.push_back(std::move(turn));
    SGameData data;
    data.AddGame(std::move(game));
    return data;
}
