/*
 * Holds the register check and the scratch folder that fuzz targets share; both end in abort,
 * which a fuzzer records as a crash.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <filesystem>
#include <random>

void CheckRegister(const CGameList& games)
{
    std::set<std::string> names;
    for (CGameEntry* p = games.m_pHead; p; p = p->m_pNext) {
        // Names are compared byte by byte, so War and war count as two games.
        if (!names.insert(p->m_strName.Str()).second) {
            std::fprintf(stderr, "game listed twice\n");
            std::abort();
        }
        for (int i = 0; i < p->m_races.GetSize(); ++i) {
            // The comparison is strict, so two equal neighbours fail as well as two in the wrong
            // order.
            if (p->m_races.GetAt(i).IsEmpty() || (i > 0 && !(p->m_races.GetAt(i - 1) < p->m_races.GetAt(i)))) {
                std::fprintf(stderr, "race set out of order or with an empty name\n");
                std::abort();
            }
        }
    }
}

void EnterScratchFolder()
{
    static bool s_bDone = false;
    if (s_bDone)
        return;
    std::random_device random;
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("sightlines-fuzz-" + std::to_string(random()));
    std::error_code error;
    // The result is also false when the folder already exists, so a name that is taken aborts
    // instead of sharing old files.
    if (!std::filesystem::create_directory(path, error))
        std::abort();
    std::filesystem::current_path(path, error);
    if (error)
        std::abort();
    s_bDone = true;
}
