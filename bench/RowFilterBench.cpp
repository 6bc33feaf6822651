// OnTableFilter on the race table, against a hash-set lookup of the same game and race.
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// Races listed for each game. MakeRows asks about ten more, which the list does not hold.
const int RACES_PER_GAME = 30;

std::string GameName(int i)
{
    return "Game " + std::to_string(i);
}

std::string RaceName(int i)
{
    return "Race " + std::to_string(i);
}

// Rows as the host asks about them: a game's table at a time, met and unmet races mixed.
struct SRowCase
{
    CMapStringToString map;
    CStringArray row;
};

std::vector<SRowCase> MakeRows(int nGames)
{
    std::vector<SRowCase> rows;
    for (int g = 0; g < nGames; ++g) {
        // 40 rows a game: races 0 to 29 are in the list, 30 to 39 are not.
        for (int r = 0; r < RACES_PER_GAME + 10; ++r) {
            SRowCase c;
            c.map.SetAt("ID", "13");
            c.map.SetAt("GameName", GameName(g).c_str());
            // Sets the length first, so that places 0 to 8 exist when 0 and 8 are assigned.
            c.row.SetSize(9);
            c.row[0] = RaceName(r).c_str();
            // Races 0, 7, 14, 21, 28 and 35 are at war; 35 is the one among them that the list
            // does not hold.
            c.row[8] = r % 7 == 0 ? "War" : "Peace";
            rows.push_back(std::move(c));
        }
    }
    return rows;
}

void BM_RowFilter(benchmark::State& state)
{
    int nGames = static_cast<int>(state.range(0));
    CBenchApp app;
    for (int g = 0; g < nGames; ++g) {
        for (int r = 0; r < RACES_PER_GAME; ++r)
            app.m_games.AddRace(GameName(g).c_str(), RaceName(r).c_str());
        // Every game is enabled, so no row belongs to a game that is switched off.
        app.m_games.SetEnabled(GameName(g).c_str(), 1);
    }
    // Made before the loop, so that building maps and strings is not timed with the filter.
    std::vector<SRowCase> rows = MakeRows(nGames);
    size_t i = 0;
    for (auto _ : state) {
        // A reference: the filter is handed the stored map and row, and no copy is timed.
        SRowCase& c = rows[i];
        benchmark::DoNotOptimize(app.OnTableFilter(c.map, c.row));
        // Goes through the rows in order and starts over: with 10 games there are 400 rows, and
        // 399 is followed by 0.
        i = i + 1 == rows.size() ? 0 : i + 1;
    }
}
BENCHMARK(BM_RowFilter)->Arg(10)->Arg(100)->Arg(1000);

void BM_RowFilterBaseline(benchmark::State& state)
{
    int nGames = static_cast<int>(state.range(0));
    // Two steps, as a row names both: the game finds its set, then the race is looked up in it. A
    // game not found ends the test at the first step.
    std::unordered_map<std::string, std::unordered_set<std::string>> games;
    for (int g = 0; g < nGames; ++g)
        for (int r = 0; r < RACES_PER_GAME; ++r)
            games[GameName(g)].insert(RaceName(r));
    std::vector<std::pair<std::string, std::string>> rows;
    // The same games and races in the same order as MakeRows gives, so both loops meet equal
    // shares of listed and unlisted races.
    for (int g = 0; g < nGames; ++g)
        for (int r = 0; r < RACES_PER_GAME + 10; ++r)
            rows.emplace_back(GameName(g), RaceName(r));
    size_t i = 0;
    for (auto _ : state) {
        const auto& row = rows[i];
        auto it = games.find(row.first);
        benchmark::DoNotOptimize(it != games.end() && it->second.count(row.second));
        i = i + 1 == rows.size() ? 0 : i + 1;
    }
}
BENCHMARK(BM_RowFilterBaseline)->Arg(10)->Arg(100)->Arg(1000);

} // namespace
