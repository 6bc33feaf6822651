#include "GameEntry.h"

CGameEntry::~CGameEntry()
{
    m_races.Clear();
    // Unlinked one by one, so that a long chain does not nest one destructor per game.
    while (CGameEntry* pNext = m_pNext) {
        m_pNext = pNext->m_pNext;
        pNext->m_pNext = nullptr;
        delete pNext;
    }
}
