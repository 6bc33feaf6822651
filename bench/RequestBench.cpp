// One request round trip with two parameters, against filling and clearing one map with its keys.
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

namespace {

// Leaves the map as it came, so the time measured is the plug-in's side of the round trip.
void AnswerNothing(CMapStringToString&)
{
}

void BM_Request(benchmark::State& state)
{
    CBenchApp app;
    app.Connect(&AnswerNothing);
    CStringList parameters;
    parameters.AddTail("Planet");
    parameters.AddTail("1234");
    // One reply map serves all the passes, as the baseline's one map does.
    CMapStringToString reply;
    CString strGame("Andromeda Rim");
    for (auto _ : state) {
        app.CallDataManager(strGame, 17, "Get", parameters, reply);
        benchmark::DoNotOptimize(reply.GetCount());
    }
}
BENCHMARK(BM_Request);

void BM_RequestBaseline(benchmark::State& state)
{
    CMapStringToString map;
    CString strGame("Andromeda Rim");
    for (auto _ : state) {
        // Emptied first, so that each pass inserts all six keys anew instead of overwriting them.
        map.RemoveAll();
        map.SetAt("GameName", strGame);
        map.SetAt("Turn", "17");
        map.SetAt("Function", "Get");
        map.SetAt("Parameters.Count", "2");
        map.SetAt("Parameter.1", "Planet");
        map.SetAt("Parameter.2", "1234");
        benchmark::DoNotOptimize(map.GetCount());
    }
}
BENCHMARK(BM_RequestBaseline);

} // namespace
