// One game of the register: its filter switch, its name, the next game and the races met.
#pragma once

#include "SortedStringArray.h"

class CGameEntry
{
public:
    explicit CGameEntry(const CString& strName) : m_strName(strName) {}
    CGameEntry(const CGameEntry&) = delete;
    CGameEntry& operator=(const CGameEntry&) = delete;
    // Deletes the rest of the chain with it.
    virtual ~CGameEntry();

    int m_bEnabled = 0;
    CString m_strName;
    CGameEntry* m_pNext = nullptr;
    CSortedStringArray m_races;
    // The races of m_races that the user added by hand in this session: no other save removes them.
    CSortedStringArray m_byHand;
};
