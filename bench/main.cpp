// Runs the benchmarks, then prints each figure's ratio to its baseline from the same run.
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

class CRatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                m_times[run.run_name.str()] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
    }

    void PrintRatios() const
    {
        std::printf("\n%-32s %14s %14s %8s\n", "benchmark", "time (ns)", "baseline (ns)", "ratio");
        for (const auto& entry : m_times) {
            auto baseline = m_times.find(BaselineOf(entry.first));
            if (entry.first.find("Baseline") != std::string::npos || baseline == m_times.end())
                continue;
            std::printf("%-32s %14.1f %14.1f %8.2f\n", entry.first.c_str(), entry.second, baseline->second,
                        entry.second / baseline->second);
        }
    }

private:
    std::map<std::string, double> m_times;
};

} // namespace

std::string BaselineOf(const std::string& strName)
{
    size_t nSlash = strName.find('/');
    if (nSlash == std::string::npos)
        return strName + "Baseline";
    return strName.substr(0, nSlash) + "Baseline" + strName.substr(nSlash);
}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
