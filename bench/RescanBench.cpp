// A rescan of a long game against an in-memory data manager, against the same data manager
// answering the same requests alone.
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

const int TURNS = 200;
const int PLANETS = 500;
const int RACES = 15;

struct SGameData
{
    std::vector<std::string> planets;
    std::unordered_map<std::string, std::string> owners;
    std::vector<std::string> races;
};

const SGameData& Data()
{
    // Built once, at the first call; every later request reads the same data.
    static SGameData s_data = [] {
        SGameData data;
        for (int r = 0; r < RACES; ++r)
            data.races.push_back("Race " + std::to_string(r));
        for (int p = 0; p < PLANETS; ++p) {
            // Ids run from 1000 to 4493, all of four digits, so their byte order is also their
            // numeric order.
            std::string strId = std::to_string(1000 + p * 7);
            data.planets.push_back(strId);
            // Every fourth planet has an empty owner: planet 5 belongs to Race 5, but planet 16 to
            // nobody, although 16 % 15 is 1.
            data.owners[strId] = p % 4 == 0 ? std::string() : data.races[static_cast<size_t>(p % RACES)];
        }
        return data;
    }();
    return s_data;
}

// Writes a list as a count and keys numbered from 1: two items a and b become Count = 2, 1 = a, 2
// = b.
void SetList(CMapStringToString& map, const std::vector<std::string>& items)
{
    CString strKey;
    strKey.Format("%zu", items.size());
    map.SetAt("Count", strKey);
    for (size_t i = 0; i < items.size(); ++i) {
        strKey.Format("%zu", i + 1);
        map.SetAt(strKey, items[i].c_str());
    }
}

// Answers from memory, as a host holding the game would.
void InMemoryDataManager(CMapStringToString& map)
{
    const SGameData& data = Data();
    const CString* pFunction = map.PLookup("Function");
    const CString* pWhat = map.PLookup("Parameter.1");
    // A request without a function or a first parameter gets its map back unchanged.
    if (!pFunction || !pWhat)
        return;
    if (*pFunction == "Get") {
        const CString* pId = map.PLookup("Parameter.2");
        // A missing or unknown id gets no Owner key at all, whereas a planet without an owner gets
        // an empty one.
        auto it = pId ? data.owners.find(pId->Str()) : data.owners.end();
        if (it != data.owners.end())
            map.SetAt("Owner", it->second.c_str());
    } else if (*pWhat == "Turns") {
        // One turn more than TURNS: the count is 201, with keys 1 to 201.
        map.SetAt("Count", std::to_string(TURNS + 1).c_str());
        for (int t = 1; t <= TURNS + 1; ++t)
            map.SetAt(std::to_string(t).c_str(), "InMemory");
    } else if (*pWhat == "Planets") {
        SetList(map, data.planets);
    } else if (*pWhat == "Races") {
        SetList(map, data.races);
    } else if (*pWhat == "ShipTypes") {
        // Ship types are answered with a count alone, without names.
        map.SetAt("Count", "1");
    }
}

// The requests of one rescan in the order they came, each as its keys and values before the
// answer.
std::vector<std::vector<std::pair<CString, CString>>> g_recorded;
bool g_bRecording = false;

void RecordingDataManager(CMapStringToString& map)
{
    if (g_bRecording) {
        // Copied before the answer is made, since the answer goes into the same map; otherwise the
        // replay would start with the replies already in place.
        std::vector<std::pair<CString, CString>> keys;
        CString strKey, strValue;
        for (POSITION pos = map.GetStartPosition(); pos;) {
            map.GetNextAssoc(pos, strKey, strValue);
            keys.emplace_back(strKey, strValue);
        }
        g_recorded.push_back(std::move(keys));
    }
    InMemoryDataManager(map);
}

// Gives every rescan the same start: no races listed for the game, and the name and turn set
// again, so that later passes do not build on earlier ones.
void Rescan(CBenchApp& app)
{
    app.m_games.ClearRaces("Long game");
    app.m_strGameName = "Long game";
    app.m_strTurn = "0";
    app.RescanGame();
}

void BM_Rescan(benchmark::State& state)
{
    CBenchApp app;
    app.Connect(&InMemoryDataManager);
    for (auto _ : state)
        Rescan(app);
    state.counters["turns"] = TURNS;
}
BENCHMARK(BM_Rescan)->Unit(benchmark::kMillisecond);

void BM_RescanBaseline(benchmark::State& state)
{
    CBenchApp app;
    app.Connect(&RecordingDataManager);
    // The library may call this function more than once, and without the clearing the requests
    // would pile up and be replayed several times.
    g_recorded.clear();
    g_bRecording = true;
    // One rescan outside the timing collects the requests; the loop then replays them without the
    // plug-in.
    Rescan(app);
    g_bRecording = false;
    CMapStringToString map;
    for (auto _ : state) {
        for (const auto& request : g_recorded) {
            // Removes the last request's answers along with its keys, so that an Owner, say,
            // cannot carry over to the next.
            map.RemoveAll();
            for (const auto& key : request)
                map.SetAt(key.first, key.second);
            InMemoryDataManager(map);
        }
        benchmark::DoNotOptimize(map.GetCount());
    }
    state.counters["requests"] = static_cast<double>(g_recorded.size());
}
BENCHMARK(BM_RescanBaseline)->Unit(benchmark::kMillisecond);

} // namespace
