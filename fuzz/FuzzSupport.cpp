#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <unistd.h>

void CheckRegister(const CGameList& games)
{
    std::set<std::string> names;
    for (CGameEntry* p = games.m_pHead; p; p = p->m_pNext) {
        if (!names.insert(p->m_strName.Str()).second) {
            std::fprintf(stderr, "game listed twice\n");
            std::abort();
        }
        for (int i = 0; i < p->m_races.GetSize(); ++i) {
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
    char szTemplate[] = "/tmp/sightlines-fuzz-XXXXXX";
    if (!::mkdtemp(szTemplate) || ::chdir(szTemplate) != 0)
        std::abort();
    s_bDone = true;
}
