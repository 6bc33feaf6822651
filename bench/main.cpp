// Runs the benchmarks, then prints each figure's ratio to its baseline from the same run.
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// Prints the usual console lines and keeps the times behind them, from which the two summaries are
// made once all the runs are over.
class CRatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions, the single runs and their median share one run_name. The library
        // reports the aggregates after the runs, so the median is stored last and replaces them;
        // other aggregates, such as the mean, are passed over.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median") {
                // The multiplier is the number of units in a second, 1000 for milliseconds, so the
                // scale is 1e6 and 2.5 ms is stored as 2,500,000 ns.
                double nScale = 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
                m_times[run.run_name.str()] = run.GetAdjustedRealTime() * nScale;
                // A series is fitted on processor time: other work on a shared machine bends it less.
                m_cpuTimes[run.run_name.str()] = run.GetAdjustedCPUTime() * nScale;
            }
    }

    // For each series ("BM_XSeries/n"), the exponent k of time ~ n^k, fitted by least squares on
    // the logarithms: 1.0 is linear.
    void PrintExponents() const
    {
        std::map<std::string, std::vector<std::pair<double, double>>> series;
        for (const auto& entry : m_cpuTimes) {
            // nSlash is where "Series/" begins: 6 further on ends the series' name, 7 further on
            // starts n. "BM_TurnScanSeries/2048" gives the key "BM_TurnScanSeries" and n = 2048.
            // Only positive values have a logarithm, so others are left out.
            size_t nSlash = entry.first.find("Series/");
            if (nSlash == std::string::npos)
                continue;
            double n = std::atof(entry.first.c_str() + nSlash + 7);
            if (n > 0 && entry.second > 0)
                series[entry.first.substr(0, nSlash + 6)].emplace_back(std::log(n), std::log(entry.second));
        }
        if (series.empty())
            return;
        std::printf("\n%-32s %10s %10s %10s\n", "series", "from", "to", "exponent");
        for (const auto& entry : series) {
            const auto& points = entry.second;
            double sx = 0, sy = 0, sxx = 0, sxy = 0, nPoints = static_cast<double>(points.size());
            for (const auto& point : points) {
                sx += point.first;
                sy += point.second;
                sxx += point.first * point.first;
                sxy += point.first * point.second;
            }
            // Zero when all the points have the same n, as with a single point; no slope exists
            // then, and 0 is printed. With two points, doubling n gives 1 if the time doubles and
            // 2 if it grows fourfold.
            double denominator = nPoints * sxx - sx * sx;
            double slope = denominator != 0 ? (nPoints * sxy - sx * sy) / denominator : 0;
            // Pairs compare by their first member, the logarithm of n, so these are the smallest
            // and largest sizes; exp turns them back into n.
            auto range = std::minmax_element(points.begin(), points.end());
            std::printf("%-32s %10.0f %10.0f %10.2f\n", entry.first.c_str(), std::exp(range.first->first),
                        std::exp(range.second->first), slope);
        }
    }

    void PrintRatios() const
    {
        std::printf("\n%-32s %14s %14s %8s\n", "benchmark", "time (ns)", "baseline (ns)", "ratio");
        for (const auto& entry : m_times) {
            // Benchmarks without a counterpart, the series among them, find no baseline and are
            // left out; the baselines themselves get no line of their own.
            auto baseline = m_times.find(BaselineOf(entry.first));
            if (entry.first.find("Baseline") != std::string::npos || baseline == m_times.end())
                continue;
            std::printf("%-32s %14.1f %14.1f %8.2f\n", entry.first.c_str(), entry.second, baseline->second,
                        entry.second / baseline->second);
        }
    }

private:
    // Real time of one iteration in nanoseconds, by run name, for the ratios.
    std::map<std::string, double> m_times;
    // Processor time in the same unit and under the same names, for the exponents.
    std::map<std::string, double> m_cpuTimes;
};

} // namespace

std::string BaselineOf(const std::string& strName)
{
    size_t nSlash = strName.find('/');
    if (nSlash == std::string::npos)
        return strName + "Baseline";
    // The word goes in before the first slash, so everything after it stays as it was, further
    // arguments included.
    return strName.substr(0, nSlash) + "Baseline" + strName.substr(nSlash);
}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Both summaries read what ReportRuns has stored, so they must follow the run.
    reporter.PrintRatios();
    reporter.PrintExponents();
    benchmark::Shutdown();
    return 0;
}
