/*
 * Keeps the games in a linked chain in order of creation, with a hash index from name to entry
 * beside it. The chain owns the entries; the index and m_pLast only point into it, which relies on
 * no entry being deleted before the register is. AddRace is where entries are created, and the
 * other methods look games up through Find.
 */
#include "GameList.h"

CGameList::~CGameList()
{
    delete m_pHead;
}

CGameEntry* CGameList::Find(const CString& strGame) const
{
    if (m_pLast && m_pLast->m_strName == strGame)
        return m_pLast;
    auto it = m_index.find(strGame);
    if (it == m_index.end())
        return nullptr;
    m_pLast = it->second;
    return m_pLast;
}

void CGameList::AddRace(const CString& strGame, const CString& strRace)
{
    CGameEntry* pEntry = m_pLast && m_pLast->m_strName == strGame ? m_pLast : nullptr;
    if (!pEntry) {
        auto slot = m_index.try_emplace(strGame, nullptr);
        if (slot.second) {
            try {
                slot.first->second = new CGameEntry(strGame);
            } catch (...) {
                // A null entry left in the index would be taken for an existing game by the next
                // AddRace, which would then dereference it.
                m_index.erase(slot.first);
                throw;
            }
            if (m_pTail)
                m_pTail->m_pNext = slot.first->second;
            else
                m_pHead = slot.first->second;
            m_pTail = slot.first->second;
        }
        pEntry = m_pLast = slot.first->second;
    }
    pEntry->m_races.Insert(strRace);
}

void CGameList::AddRaceByHand(const CString& strGame, const CString& strRace)
{
    AddRace(strGame, strRace);
    // An empty race is not stored, so this check keeps m_byHand within m_races.
    if (CGameEntry* pEntry = Find(strGame))
        if (pEntry->m_races.Contains(strRace))
            pEntry->m_byHand.Insert(strRace);
}

BOOL CGameList::RemoveRace(const CString& strGame, const CString& strRace)
{
    CGameEntry* pEntry = Find(strGame);
    if (!pEntry)
        return FALSE;
    pEntry->m_byHand.Remove(strRace);
    return pEntry->m_races.Remove(strRace);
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
    // A new entry starts at 0, so the first AddRace for an unknown game turns this answer from 1
    // to 0.
    return pEntry ? pEntry->m_bEnabled : 1;
}

void CGameList::SetEnabled(const CString& strGame, int bEnabled)
{
    if (CGameEntry* pEntry = Find(strGame))
        pEntry->m_bEnabled = bEnabled;
}

void CGameList::ClearRaces(const CString& strGame)
{
    if (CGameEntry* pEntry = Find(strGame)) {
        // The entry and its flag stay, so pointers from FindRaces remain valid.
        pEntry->m_races.Clear();
        pEntry->m_byHand.Clear();
    }
}
