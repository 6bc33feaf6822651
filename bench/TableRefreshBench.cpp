// The race table filled again after a command, as the host's engine does it for every front end:
// the rows built from the turn, each asked of the plug-in's filter, the changes since the last fill
// found. Beside it, the plug-in's filter alone on the same rows.
#include "BenchSupport.h"

#ifdef SIGHTLINES_BENCH_HOST
#include "BenchGame.h"
#include "Engine.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// The engine in a home of its own, the game open and filtered.
class CTableFixture
{
public:
    explicit CTableFixture(size_t nRaces)
    {
        char szHome[] = "/tmp/sightlines-bench-XXXXXX";
        m_strHome = ::mkdtemp(szHome) ? szHome : "";
        m_strBefore = std::filesystem::current_path().string();
        std::filesystem::current_path(m_strHome);
        m_pEngine = std::make_unique<CEngine>(BenchGame(nRaces), std::vector<std::string>(), SIGHTLINES_MODULE, false, m_events);
        m_pEngine->Open("Game", 1);
        m_pEngine->RunMenuCommand("Enable");
    }
    ~CTableFixture()
    {
        m_pEngine.reset();
        std::filesystem::current_path(m_strBefore);
        std::error_code error;
        std::filesystem::remove_all(m_strHome, error);
    }
    CEngine& Engine() { return *m_pEngine; }

private:
    CQuietEvents m_events;
    std::string m_strHome, m_strBefore;
    std::unique_ptr<CEngine> m_pEngine;
};

void BM_TableRefresh(benchmark::State& state)
{
    CTableFixture fixture(static_cast<size_t>(state.range(0)));
    size_t nShown = 0;
    for (auto _ : state) {
        STableView view = fixture.Engine().Table();
        nShown = 0;
        for (const SRaceRow& row : view.rows)
            nShown += row.bShown;
        benchmark::DoNotOptimize(nShown);
    }
    state.counters["rows"] = static_cast<double>(state.range(0));
    state.counters["shown"] = static_cast<double>(nShown);
}
BENCHMARK(BM_TableRefresh)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The plug-in's own part: each row asked of its filter, nothing else.
void BM_TableRefreshBaseline(benchmark::State& state)
{
    CTableFixture fixture(static_cast<size_t>(state.range(0)));
    STableView view = fixture.Engine().Table();
    CHostPlugin plugin(SIGHTLINES_MODULE);
    for (auto _ : state) {
        FilterRaceTable(plugin, "Game", view.rows);
        benchmark::DoNotOptimize(view.rows.data());
    }
}
BENCHMARK(BM_TableRefreshBaseline)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
#endif
