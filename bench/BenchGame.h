// The game the table's benchmarks play: one game, "Game", of one turn.
#pragma once

#include "GameData.h"

#include <cstddef>

// nRaces races; every third owns a planet, so that the plug-in meets it when the turn opens; every
// seventh is at war.
SGameData BenchGame(size_t nRaces);
