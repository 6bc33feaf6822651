// Loading and saving the race file, against reading and writing the same lines in a plain loop.
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Race lines in a file, whatever the number of games: the benchmarks' argument is the games, so
// 1000 means 30 races each, 30 means 1000 each and 30000 means one each.
const int LINES = 30000;

std::string Folder()
{
    // The lambda runs at the first call only, so all the benchmarks of a run share one folder.
    // mkdtemp writes the final name over the X's in str itself.
    static std::string s_strFolder = [] {
        std::string str = (std::filesystem::temp_directory_path() / "sightlines-bench-XXXXXX").string();
        if (!::mkdtemp(&str[0]))
            throw std::runtime_error("mkdtemp");
        return str;
    }();
    return s_strFolder;
}

// nGames games sharing the same number of race lines in all.
void Fill(CGameList& games, int nGames)
{
    // Whole division: the argument must not be zero, and one that does not divide LINES gives
    // fewer lines in all.
    int nRaces = LINES / nGames;
    CString strGame, strRace;
    for (int g = 0; g < nGames; ++g) {
        strGame.Format("Game number %d", g);
        for (int r = 0; r < nRaces; ++r) {
            // Padding to five digits keeps the names equally long, so the line length does not
            // vary with r.
            strRace.Format("Race with a name %05d", r);
            games.AddRace(strGame, strRace);
        }
        // Odd games get 1 and even games 0, so the file holds both settings.
        games.SetEnabled(strGame, g % 2);
    }
}

std::string SavedFile(int nGames)
{
    // The count is part of the name, so files for different arguments stay apart, while the load
    // and its baseline read the same content for the same argument.
    std::string strPath = Folder() + "/race-" + std::to_string(nGames) + ".ini";
    CGameList games;
    Fill(games, nGames);
    games.Save(strPath.c_str());
    return strPath;
}

// Returns the lines with their newlines kept, so that writing them one after another gives the
// file's bytes again. getline enlarges one buffer as needed; each line is copied out before the
// next overwrites it.
std::vector<std::string> ReadLines(const std::string& strPath)
{
    std::vector<std::string> lines;
    FILE* pFile = std::fopen(strPath.c_str(), "rb");
    char* pszLine = nullptr;
    size_t nSize = 0;
    ssize_t n;
    while ((n = ::getline(&pszLine, &nSize, pFile)) >= 0)
        lines.emplace_back(pszLine, static_cast<size_t>(n));
    std::free(pszLine);
    std::fclose(pFile);
    return lines;
}

void BM_RaceFileLoad(benchmark::State& state)
{
    std::string strPath = SavedFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A new list for each pass, so that no load finds races from the one before; making and
        // destroying it is timed too.
        CGameList games;
        games.Load(strPath.c_str());
        benchmark::DoNotOptimize(games.m_pHead);
    }
}
BENCHMARK(BM_RaceFileLoad)->Arg(1000)->Arg(30)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_RaceFileLoadBaseline(benchmark::State& state)
{
    std::string strPath = SavedFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        FILE* pFile = std::fopen(strPath.c_str(), "rb");
        char* pszLine = nullptr;
        size_t nSize = 0;
        std::vector<std::string> lines;
        ssize_t n;
        while ((n = ::getline(&pszLine, &nSize, pFile)) >= 0)
            lines.emplace_back(pszLine, static_cast<size_t>(n));
        std::free(pszLine);
        std::fclose(pFile);
        benchmark::DoNotOptimize(lines.data());
    }
}
BENCHMARK(BM_RaceFileLoadBaseline)->Arg(1000)->Arg(30)->Arg(30000)->Unit(benchmark::kMillisecond);

// A session's save: the file it loaded, looked at for changes by others, under the lock of its saves.
void BM_RaceFileSave(benchmark::State& state)
{
    CGameList games;
    Fill(games, static_cast<int>(state.range(0)));
    std::string strPath = Folder() + "/save.ini";
    games.Save(strPath.c_str());
    // The timed saves are made from this second list, which has read the file, not from the one
    // that created it.
    CGameList loaded;
    loaded.Load(strPath.c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(loaded.Save(strPath.c_str()));
}
BENCHMARK(BM_RaceFileSave)->Arg(1000)->Arg(30)->Arg(30000)->Unit(benchmark::kMillisecond);

// The same bytes written line by line, made durable and renamed into place with the old file kept
// as a backup and the folder synced, as a save does.
void BM_RaceFileSaveBaseline(benchmark::State& state)
{
    // Read before the loop, so that only the writing is timed.
    std::vector<std::string> lines = ReadLines(SavedFile(static_cast<int>(state.range(0))));
    std::string strFolder = Folder();
    std::string strPath = strFolder + "/plain.ini";
    std::string strTemp = strPath + ".tmp";
    std::string strSpare = strPath + ".old";
    for (auto _ : state) {
        FILE* pFile = std::fopen(strTemp.c_str(), "wb");
        for (const std::string& strLine : lines)
            std::fwrite(strLine.data(), 1, strLine.size(), pFile);
        // fflush hands stdio's buffer to the system and fsync then sends it to the disk. The other
        // way round, the last bytes could miss the sync.
        std::fflush(pFile);
        ::fsync(fileno(pFile));
        std::fclose(pFile);
        ::link(strPath.c_str(), strSpare.c_str());
        // The link has given the old file a second name, so this rename can replace it without a
        // moment in which strPath is missing. On the first pass in a new folder there is no old
        // file: the link and the rename to .bak fail, and the loop goes on.
        std::rename(strTemp.c_str(), strPath.c_str());
        std::rename(strSpare.c_str(), (strPath + ".bak").c_str());
        // The renames are changes to the folder, so the folder needs an fsync of its own.
        int fd = ::open(strFolder.c_str(), O_RDONLY | O_DIRECTORY);
        ::fsync(fd);
        ::close(fd);
    }
}
BENCHMARK(BM_RaceFileSaveBaseline)->Arg(1000)->Arg(30)->Arg(30000)->Unit(benchmark::kMillisecond);

} // namespace
