// The host's peak memory for a large game file, against the file's size.
#ifdef SIGHTLINES_BENCH_HOST
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// About 50 MB: 27 games of 100 turns of 500 planets and 20 races.
std::string WriteLargeGameFile()
{
    std::string strPath = (std::filesystem::temp_directory_path() / "sightlines-bench-large.json").string();
    std::ofstream file(strPath, std::ios::binary);
    file << R"({"games": [)";
    for (int g = 0; g < 27; ++g) {
        // Each raw string ends inside a JSON string, so that the number completes the name: g = 3
        // gives {"name": "Game 3", "races": [.
        file << (g ? "," : "") << R"({"name": "Game )" << g << R"(", "races": [)";
        for (int r = 0; r < 20; ++r)
            file << (r ? "," : "") << R"({"name": "Race )" << r << R"(", "player": "player )" << r << "\"}";
        file << R"(], "turns": [)";
        for (int t = 1; t <= 100; ++t) {
            file << (t > 1 ? "," : "") << R"({"number": )" << t << R"(, "inMemory": true, "planets": [)";
            // Planets are dealt to the races in turn: planet 47 belongs to Race 7, and each race
            // owns 25 of the 500.
            for (int p = 0; p < 500; ++p)
                file << (p ? "," : "") << R"({"id": ")" << p << R"(", "owner": "Race )" << p % 20 << "\"}";
            file << R"(], "races": [)";
            for (int r = 0; r < 20; ++r)
                file << (r ? "," : "") << R"({"name": "Race )" << r
                     << R"(", "relation": "Peace", "shipTypes": 1, "ships": 3, "tech": 2, "population": 100, "score": 10})";
            file << "]}";
        }
        file << "]}";
    }
    file << "]}";
    // The stream is closed on leaving the function, so the caller's file_size counts the last
    // buffered bytes too.
    return strPath;
}

void BM_HostPeakMemory(benchmark::State& state)
{
    std::string strPath = WriteLargeGameFile();
    double nFileBytes = static_cast<double>(std::filesystem::file_size(strPath));
    double nPeakBytes = 0;
    std::string strHome = (std::filesystem::temp_directory_path() / "sightlines-bench-home").string();
    for (auto _ : state) {
        // The host itself, started afresh, so that its peak is the session's alone.
        pid_t pid = ::fork();
        // The child leaves by _exit, so it neither flushes the stdio buffers copied from the
        // parent nor runs the parent's exit handlers. Code 3 means that the redirection failed,
        // 127 that the host could not be started.
        if (pid == 0) {
            if (!std::freopen("/dev/null", "r", stdin) || !std::freopen("/dev/null", "w", stdout))
                ::_exit(3);
            ::execl(SIGHTLINES_HOST, SIGHTLINES_HOST, "--home", strHome.c_str(), "play", strPath.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int nStatus = 0;
        ::waitpid(pid, &nStatus, 0);
        // RUSAGE_CHILDREN counts only children already waited for, so waitpid has to come first.
        rusage usage{};
        ::getrusage(RUSAGE_CHILDREN, &usage);
        // Linux gives ru_maxrss in kilobytes; the product is in bytes, like the file's size.
        nPeakBytes = static_cast<double>(usage.ru_maxrss) * 1024;
        if (!WIFEXITED(nStatus) || WEXITSTATUS(nStatus) != 0)
            state.SkipWithError("the host failed");
    }
    std::filesystem::remove_all(strHome);
    state.counters["file_MB"] = nFileBytes / 1e6;
    state.counters["peak_MB"] = nPeakBytes / 1e6;
    state.counters["peak_per_file"] = nPeakBytes / nFileBytes;
    std::filesystem::remove(strPath);
}
// One iteration, because ru_maxrss for children is the largest peak of any child so far: a later,
// smaller run would not show.
BENCHMARK(BM_HostPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
#endif
