// The register: per game, in order of creation, the races met and whether filtering is on.
#pragma once

#include "GameEntry.h"

#include <unordered_map>

class CGameList
{
public:
    CGameList() = default;
    CGameList(const CGameList&) = delete;
    CGameList& operator=(const CGameList&) = delete;
    virtual ~CGameList();

    // Creates the game's entry, disabled, when it has none; an empty race is not stored.
    void AddRace(const CString& strGame, const CString& strRace);
    BOOL RemoveRace(const CString& strGame, const CString& strRace);
    BOOL HasRace(const CString& strGame, const CString& strRace) const;
    // Stays valid as long as the register: entries are never removed.
    CSortedStringArray* FindRaces(const CString& strGame) const;
    BOOL HasGame(const CString& strGame) const;
    // A game without an entry counts as enabled.
    int IsEnabled(const CString& strGame) const;
    // Never creates an entry.
    void SetEnabled(const CString& strGame, int bEnabled);
    void ClearRaces(const CString& strGame);

    // Adds the games of the race file to the register; FALSE when it cannot be opened. A file that
    // exists but could not be read to its end is not replaced by a later Save.
    BOOL Load(const CString& strPath);
    // Replaces the race file as a whole, keeping the file it replaces as a backup; FALSE, with the old
    // file kept, when that fails or the file may not be replaced.
    BOOL Save(const CString& strPath) const;

    CGameEntry* m_pHead = nullptr;

private:
    CGameEntry* Find(const CString& strGame) const;

    CGameEntry* m_pTail = nullptr;
    // Set while a race file holds more than was read from it; an empty path stands for any file.
    BOOL m_bUnread = FALSE;
    CString m_strUnreadPath;
    // The entry found last: the table filter and the race file ask about one game many times running.
    mutable CGameEntry* m_pLast = nullptr;
    // Finds an entry without walking the chain.
    std::unordered_map<CString, CGameEntry*> m_index;
};
