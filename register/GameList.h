// The register: per game, in order of creation, the races met and whether filtering is on.
#pragma once

#include "GameEntry.h"
#include "framework/FileSystem.h"

#include <unordered_map>
#include <utility>
#include <vector>

class CGameList
{
public:
    // Games by name, each with its flag, in the order named.
    typedef std::vector<std::pair<CString, int>> CFlaggedGames;

    CGameList() = default;
    CGameList(const CGameList&) = delete;
    CGameList& operator=(const CGameList&) = delete;
    virtual ~CGameList();

    // Creates the game's entry, disabled, when it has none; an empty race is not stored.
    void AddRace(const CString& strGame, const CString& strRace);
    // As AddRace, and the race stays whatever another program's save did with it meanwhile.
    void AddRaceByHand(const CString& strGame, const CString& strRace);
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
    // file kept, when that fails or the file may not be replaced. When the file loaded has been
    // changed since by another program, the register takes in its changes first (Merge). A file
    // on disk that is not whole, or older than the one loaded, removes nothing: what was loaded is
    // then kept beside it too (LOADED_SUFFIX).
    BOOL Save(const CString& strPath);

    // Takes in what changed in the race file from base to theirs, keeping this register's own
    // changes from base. Where theirs is a whole and newer save (bTheirsRemoves), per game that it
    // names: the races theirs has and this register added, less those this register removed, and
    // always those added by hand; this register's flag where it changed it; theirs' games first.
    // Otherwise, and for games theirs does not name: this register's races, and those theirs added.
    void Merge(const CGameList& base, const CGameList& theirs, BOOL bTheirsRemoves = TRUE);

    // Whether a race file's text, as lines each ended by an LF (bEnded FALSE when the last one was
    // not), is whole in the file's own format: every block ended, nothing that a load drops or
    // reads otherwise than it was written.
    static BOOL IsWhole(const CString& strText, BOOL bEnded);

    // Where a save that found the file on disk damaged or older keeps what was loaded.
    static const char LOADED_SUFFIX[];

    CGameEntry* m_pHead = nullptr;

private:
    CGameEntry* Find(const CString& strGame) const;
    // Reads a race file's text into the register; bEveryGame as for the reader. Gives the games
    // it names without races, and in pnConverted how many of its lines were read from UTF-8.
    CFlaggedGames Parse(const CString& strText, bool bEveryGame = false, int* pnConverted = nullptr);
    // Merges in the race file on disk, changed since it was read; pNow is what it is now, when
    // that and what was read could both be told.
    void TakeInTheirs(const CString& strPath, const FX_FILE_ID* pNow);
    // Takes in the races of the backup of a file found with NUL bytes, as a write over it that did
    // not finish leaves it.
    void TakeInBackup(const CString& strPath);
    // Games a whole race file names without races, which a load makes no entry for, with their
    // flags: the next save names them again, unless they have an entry by then.
    void NoteRaceless(const CFlaggedGames& games);

    CGameEntry* m_pTail = nullptr;
    // The race file last loaded or saved: its path, whether it holds more than was read from it
    // (an empty path then stands for any file), its text as read, and what it was on disk.
    CString m_strReadPath;
    BOOL m_bUnread = FALSE;
    CString m_strReadText;
    BOOL m_bReadIdKnown = FALSE;
    FX_FILE_ID m_readId;
    // The games the race file named without races, with their flags, in the order named: a save
    // names them again, so that another save can tell a game whose races were all removed from
    // one it never knew.
    CFlaggedGames m_raceless;
    // The entry found last: the table filter and the race file ask about one game many times running.
    mutable CGameEntry* m_pLast = nullptr;
    // Finds an entry without walking the chain.
    std::unordered_map<CString, CGameEntry*> m_index;
};
