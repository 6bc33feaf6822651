// The race file: any bytes load without fault, and what was loaded saves and loads back the same,
// but for the names the format cannot carry, which a save leaves out.
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool HoldsLineEnd(const CString& str)
{
    return str.Find('\r') >= 0 || str.Find('\n') >= 0;
}

// "+game" then its races, per entry that a save writes with at least one race.
std::vector<std::string> Carried(const CGameList& games)
{
    std::vector<std::string> dump;
    for (CGameEntry* p = games.m_pHead; p; p = p->m_pNext) {
        if (p->m_strName.IsEmpty() || HoldsLineEnd(p->m_strName))
            continue;
        std::vector<std::string> races;
        for (int i = 0; i < p->m_races.GetSize(); ++i) {
            const CString& strRace = p->m_races.GetAt(i);
            if (strRace.GetAt(0) != '+' && strRace.GetAt(0) != '-' && !HoldsLineEnd(strRace))
                races.push_back(strRace.Str());
        }
        if (races.empty())
            continue;
        dump.push_back((p->m_bEnabled ? "+" : "-") + p->m_strName.Str());
        dump.insert(dump.end(), races.begin(), races.end());
    }
    return dump;
}

std::vector<std::string> All(const CGameList& games)
{
    std::vector<std::string> dump;
    for (CGameEntry* p = games.m_pHead; p; p = p->m_pNext) {
        dump.push_back((p->m_bEnabled ? "+" : "-") + p->m_strName.Str());
        for (int i = 0; i < p->m_races.GetSize(); ++i)
            dump.push_back(p->m_races.GetAt(i).Str());
    }
    return dump;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    EnterScratchFolder();
    FILE* pFile = std::fopen("input.ini", "wb");
    if (!pFile || std::fwrite(pData, 1, nSize, pFile) != nSize || std::fclose(pFile) != 0)
        std::abort();

    CGameList loaded;
    if (!loaded.Load("input.ini"))
        std::abort();
    CheckRegister(loaded);
    if (!loaded.Save("saved.ini"))
        std::abort();
    CGameList reloaded;
    if (!reloaded.Load("saved.ini"))
        std::abort();
    CheckRegister(reloaded);
    if (All(reloaded) != Carried(loaded))
        std::abort();
    return 0;
}
