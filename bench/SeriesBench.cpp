// Series that show how the cost grows with the work: a turn scan from 1,000 to 64,000 planets listed
// in byte order, in numeric order and in no order, and the host's load of a game file from 1,000 to
// 64,000 items. The report fits the exponent.
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#ifdef SIGHTLINES_BENCH_HOST
#include "GameData.h"
#endif

namespace {

std::vector<std::string> g_planets;
std::unordered_map<std::string, std::string> g_owners;

// The orders a host may list a turn's planets in: ids in byte order, ids in numeric order (P1, P2,
// ... P10, which is not byte order), and no order at all.
enum EOrder { ASCENDING, NUMERIC, RANDOM };

void MakePlanets(size_t nPlanets, EOrder nOrder)
{
    g_planets.clear();
    g_owners.clear();
    for (size_t p = 0; p < nPlanets; ++p) {
        std::string strId = nOrder == NUMERIC ? "P" + std::to_string(p + 1) : std::to_string(100000 + p * 7);
        g_planets.push_back(strId);
        g_owners[strId] = "Race " + std::to_string(p % 50);
    }
    if (nOrder == RANDOM)
        std::shuffle(g_planets.begin(), g_planets.end(), std::mt19937(20261215));
}

// A data manager that answers at once, so that the figures are the plug-in's own.
void InstantDataManager(CMapStringToString& map)
{
    const CString* pFunction = map.PLookup("Function");
    if (!pFunction)
        return;
    if (*pFunction == "Get") {
        const CString* pId = map.PLookup("Parameter.2");
        auto it = pId ? g_owners.find(pId->Str()) : g_owners.end();
        if (it != g_owners.end())
            map.SetAt("Owner", it->second.c_str());
        return;
    }
    const CString* pWhat = map.PLookup("Parameter.1");
    if (!pWhat || *pWhat != "Planets")
        return;
    map.SetAt("Count", std::to_string(g_planets.size()).c_str());
    for (size_t i = 0; i < g_planets.size(); ++i)
        map.SetAt(std::to_string(i + 1).c_str(), g_planets[i].c_str());
}

void TurnScan(benchmark::State& state, EOrder nOrder)
{
    MakePlanets(static_cast<size_t>(state.range(0)), nOrder);
    CBenchApp app;
    app.Connect(&InstantDataManager);
    app.m_strGameName = "G";
    app.m_strTurn = "1";
    for (auto _ : state) {
        app.m_games.ClearRaces("G");
        app.ScanTurn();
    }
    state.counters["planets"] = static_cast<double>(state.range(0));
}

// With every option on: no race is listed, so the ship sightings cost one request.
void BM_TurnScanSeries(benchmark::State& state)
{
    TurnScan(state, ASCENDING);
}
void BM_TurnScanNumericOrderSeries(benchmark::State& state)
{
    TurnScan(state, NUMERIC);
}
void BM_TurnScanRandomOrderSeries(benchmark::State& state)
{
    TurnScan(state, RANDOM);
}
BENCHMARK(BM_TurnScanSeries)->RangeMultiplier(2)->Range(1000, 64000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnScanNumericOrderSeries)->RangeMultiplier(2)->Range(1000, 64000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnScanRandomOrderSeries)->RangeMultiplier(2)->Range(1000, 64000)->Unit(benchmark::kMillisecond);

#ifdef SIGHTLINES_BENCH_HOST
// A game of n races and a turn of n planets: every name is checked against the others.
std::string GameFile(size_t nItems)
{
    std::string str = R"({"games": [{"name": "G", "races": [)";
    for (size_t r = 0; r < nItems; ++r)
        str += (r ? "," : "") + std::string(R"({"name": "Race )") + std::to_string(r) + "\"}";
    str += R"(], "turns": [{"number": 1, "planets": [)";
    for (size_t p = 0; p < nItems; ++p)
        str += (p ? "," : "") + std::string(R"({"id": ")") + std::to_string(p) + R"(", "owner": "Race )" +
               std::to_string(p) + "\"}";
    str += R"(], "races": []}]}]})";
    return str;
}

void BM_HostLoadSeries(benchmark::State& state)
{
    std::string strText = GameFile(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        SGameData data;
        ParseGameFile("series", strText, data);
        benchmark::DoNotOptimize(data.games.data());
    }
    state.counters["items"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_HostLoadSeries)->RangeMultiplier(2)->Range(1000, 64000)->Unit(benchmark::kMillisecond);
#endif

} // namespace
