#include "GameList.h"

#include <memory>

CGameList::~CGameList()
{
    delete m_pHead;
}

CGameEntry* CGameList::Find(const CString& strGame) const
{
    auto it = m_index.find(strGame);
    return it == m_index.end() ? nullptr : it->second;
}

void CGameList::AddRace(const CString& strGame, const CString& strRace)
{
    CGameEntry* pEntry = Find(strGame);
    if (!pEntry) {
        auto pNew = std::make_unique<CGameEntry>(strGame);
        m_index.emplace(strGame, pNew.get());
        pEntry = pNew.release();
        if (m_pTail)
            m_pTail->m_pNext = pEntry;
        else
            m_pHead = pEntry;
        m_pTail = pEntry;
    }
    pEntry->m_races.Insert(strRace);
}

BOOL CGameList::RemoveRace(const CString& strGame, const CString& strRace)
{
    CGameEntry* pEntry = Find(strGame);
    return pEntry ? pEntry->m_races.Remove(strRace) : FALSE;
}

BOOL CGameList::HasRace(const CString& strGame, const CString& strRace) const
{
    CGameEntry* pEntry = Find(strGame);
    return pEntry ? pEntry->m_races.Contains(strRace) : FALSE;
}

CSortedStringArray* CGameList::FindRaces(const CString& strGame) const
{
    CGameEntry* pEntry = Find(strGame);
    return pEntry ? &pEntry->m_races : nullptr;
}

BOOL CGameList::HasGame(const CString& strGame) const
{
    return Find(strGame) != nullptr;
}

int CGameList::IsEnabled(const CString& strGame) const
{
    CGameEntry* pEntry = Find(strGame);
    return pEntry ? pEntry->m_bEnabled : 1;
}

void CGameList::SetEnabled(const CString& strGame, int bEnabled)
{
    if (CGameEntry* pEntry = Find(strGame))
        pEntry->m_bEnabled = bEnabled;
}

void CGameList::ClearRaces(const CString& strGame)
{
    if (CGameEntry* pEntry = Find(strGame))
        pEntry->m_races.Clear();
}
