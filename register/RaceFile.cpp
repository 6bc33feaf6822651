// The race file: per game a header line, "+" or "-" and the name, a line per race, an empty line.
#include "GameList.h"
#include "Utf16Text.h"
#include "Utf8Line.h"

#include "framework/CReplaceFile.h"
#include "framework/CStdioFile.h"
#include "framework/FileSystem.h"
#include "framework/SaveReport.h"

#include <algorithm>
#include <cstring>

namespace {

const char BACKUP_SUFFIX[] = ".bak";

bool HoldsLineEnd(const CString& str)
{
    return str.Find('\r') >= 0 || str.Find('\n') >= 0;
}

// Such a name would read back as another header, or as other lines.
bool CanWriteGame(const CString& strName)
{
    return !strName.IsEmpty() && !HoldsLineEnd(strName);
}

bool CanWriteRace(const CString& strRace)
{
    return strRace.GetAt(0) != '+' && strRace.GetAt(0) != '-' && !HoldsLineEnd(strRace);
}

// The folder the file goes in, or empty when the path names none.
CString FolderOf(const CString& strPath)
{
    const char* psz = strPath;
    const char* pLast = std::strrchr(psz, FX_PATH_SEPARATOR[0]);
    return pLast && pLast != psz ? strPath.Left(static_cast<int>(pLast - psz)) : CString();
}

// Makes the folder the file goes in, when only that one level is missing.
BOOL CreateFolderOf(const CString& strPath)
{
    CString strFolder = FolderOf(strPath);
    if (strFolder.IsEmpty() || !FxCreateDirectory(strFolder))
        return FALSE;
    CString strParent = FolderOf(strFolder);
    FxSyncFolder(strParent.IsEmpty() ? CString(strFolder.GetAt(0) == FX_PATH_SEPARATOR[0] ? FX_PATH_SEPARATOR : ".")
                                     : strParent);
    return TRUE;
}

// Reads a race file line by line into a register. Lines end in LF, CR LF or a lone CR; a UTF-8
// byte-order mark that an editor put at the start is no part of the first header, and lines the
// editor saved in UTF-8 are read in the host's code page.
class CRaceFileReader
{
public:
    // bEveryGame: a game whose block has no race gets an entry too, where a load makes none.
    explicit CRaceFileReader(CGameList& games, bool bEveryGame = false) : m_games(games), m_bEveryGame(bEveryGame) {}

    // A line as the file class reads it: up to an LF, without it. It may be changed.
    void Line(CString& strRead)
    {
        const std::string& str = strRead.Str();
        size_t nStart = 0;
        if (m_bFirst && str.compare(0, 3, "\xEF\xBB\xBF") == 0)
            nStart = 3;
        m_bFirst = false;
        size_t nCr = str.find('\r', nStart);
        if (nStart == 0 && nCr == std::string::npos) {
            Apply(strRead);
            return;
        }
        for (;;) {
            CString strPiece(str.substr(nStart, nCr == std::string::npos ? std::string::npos : nCr - nStart));
            Apply(strPiece);
            if (nCr == std::string::npos)
                break;
            nStart = nCr + 1;
            nCr = str.find('\r', nStart);
        }
    }

    // A game's flag waits for its next header: its races have made its entry by then.
    void End()
    {
        if (m_strGame.IsEmpty())
            return;
        m_games.SetEnabled(m_strGame, m_bFlag);
        if (!m_bRaces)
            m_raceless.emplace_back(m_strGame, m_bFlag);
    }

    // The games read without races, with their flags, in the order read.
    const CGameList::CFlaggedGames& Raceless() const { return m_raceless; }
    // How many lines were read from UTF-8.
    int Converted() const { return m_nConverted; }

private:
    void Apply(CString& strLine)
    {
        strLine.TrimRight();
        if (strLine.IsEmpty())
            return;
        char chFirst = strLine.GetAt(0);
        // No name the host gives holds a NUL: such a line is what a file in another encoding, or a
        // write over the file that did not finish, reads as. A header of that kind ends its block.
        if (strLine.Str().find('\0') != std::string::npos) {
            if (chFirst == '+' || chFirst == '-') {
                End();
                m_strGame.Empty();
            }
            return;
        }
        if (Cp1251FromUtf8Line(strLine))
            ++m_nConverted;
        if (chFirst == '+' || chFirst == '-') {
            End();
            m_bFlag = chFirst == '+' ? 1 : 0;
            m_bRaces = false;
            m_strGame = strLine.Mid(1);
            if (m_bEveryGame && !m_strGame.IsEmpty())
                m_games.AddRace(m_strGame, CString());
        } else if (!m_strGame.IsEmpty()) {
            m_games.AddRace(m_strGame, strLine);
            m_bRaces = true;
        }
    }

    CGameList& m_games;
    CString m_strGame;
    int m_bFlag = 0;
    bool m_bRaces = false;
    bool m_bFirst = true;
    bool m_bEveryGame;
    int m_nConverted = 0;
    CGameList::CFlaggedGames m_raceless;
};

// The whole text of the race file, as lines each ended by an LF; a last line without its line end
// was cut short, is no name and is left out (bEnded FALSE). Throws when it cannot be read to its
// end; FALSE when it cannot be opened, with the cause in error.
BOOL ReadRaceText(const CString& strPath, CString& strText, BOOL& bEnded, CFileException& error)
{
    CStdioFile file;
    if (!file.Open(strPath, CStdioFile::modeRead | CStdioFile::typeText, &error))
        return FALSE;
    CString strLine;
    bEnded = TRUE;
    while (file.ReadString(strLine)) {
        bEnded = file.LineEnded();
        if (bEnded) {
            strText += strLine;
            strText += '\n';
        }
    }
    return TRUE;
}

bool EndsInBlank(const std::string& str)
{
    return !str.empty() && std::strchr(" \t\r\n\v\f", str.back()) != nullptr;
}

// Keeps what the session loaded beside the race file, where a save that could not trust the file
// on disk leaves it; FALSE when it could not be written.
BOOL KeepLoaded(const CString& strPath, const CString& strText)
{
    CReplaceFile file;
    if (!file.Open(strPath + CGameList::LOADED_SUFFIX))
        return FALSE;
    try {
        file.WriteString(strText);
        file.Commit();
        return TRUE;
    } catch (...) {
        file.Abort();
        return FALSE;
    }
}

} // namespace

const char CGameList::LOADED_SUFFIX[] = ".loaded";

BOOL CGameList::IsWhole(const CString& strText, BOOL bEnded)
{
    // An emptied file is no save: entries are never removed, so a save writes a header per game.
    if (!bEnded || strText.IsEmpty())
        return FALSE;
    const std::string& str = strText.Str();
    // Between blocks a header must come; within one, races up to the empty line that ends it.
    bool bBetween = true;
    for (size_t nStart = 0; nStart < str.size();) {
        size_t nEnd = str.find('\n', nStart);
        std::string strLine = str.substr(nStart, nEnd - nStart);
        nStart = nEnd + 1;
        if (strLine.find_first_of(std::string("\r\0", 2)) != std::string::npos || EndsInBlank(strLine))
            return FALSE;
        bool bHeader = !strLine.empty() && (strLine[0] == '+' || strLine[0] == '-');
        if (bBetween) {
            if (!bHeader || strLine.size() < 2)
                return FALSE;
            bBetween = false;
        } else if (strLine.empty()) {
            bBetween = true;
        } else if (bHeader) {
            return FALSE;
        }
    }
    return bBetween;
}

CGameList::CFlaggedGames CGameList::Parse(const CString& strText, bool bEveryGame, int* pnConverted)
{
    CRaceFileReader reader(*this, bEveryGame);
    const std::string& str = strText.Str();
    for (size_t nStart = 0; nStart < str.size();) {
        size_t nLf = str.find('\n', nStart);
        size_t nEnd = nLf == std::string::npos ? str.size() : nLf;
        CString strLine(str.substr(nStart, nEnd - nStart));
        reader.Line(strLine);
        nStart = nEnd + 1;
    }
    reader.End();
    if (pnConverted)
        *pnConverted = reader.Converted();
    return reader.Raceless();
}

BOOL CGameList::Load(const CString& strPath)
{
    // Until the whole file has been read, no save may replace it.
    m_strReadPath.Empty();
    m_strReadText.Empty();
    m_bReadIdKnown = FALSE;
    m_readId = FX_FILE_ID();
    m_bUnread = TRUE;
    try {
        m_strReadPath = strPath;
    } catch (...) {
        // With no path known, no save replaces any file.
    }
    CStdioFile file;
    CFileException error;
    if (!file.Open(strPath, CStdioFile::modeRead | CStdioFile::typeText, &error)) {
        // Nothing there to lose: the first save makes the file, or takes in one that appeared.
        if (error.m_cause == CFileException::fileNotFound || error.m_cause == CFileException::badPath) {
            m_bUnread = FALSE;
            m_bReadIdKnown = TRUE;
        } else {
            bool bOther = error.m_cause == CFileException::invalidFile || !error.m_lOsError;
            FxReportSave(strPath, CString("it cannot be read (") +
                                      (bOther ? "not a regular file" : std::strerror(error.m_lOsError)) +
                                      "): the plug-in starts without its races and will not replace it, so this "
                                      "session's changes to it will be lost");
        }
        return FALSE;
    }
    m_bReadIdKnown = file.GetFileId(m_readId);
    CRaceFileReader reader(*this);
    BOOL bEnded = TRUE;
    bool bUtf16 = false;
    int nConverted = 0;
    // UTF-16 is read once it is all there: its line ends fall within its characters.
    auto readUtf16 = [&] {
        CString strUtf8;
        Utf8FromUtf16Text(bEnded ? m_strReadText : m_strReadText.Left(m_strReadText.GetLength() - 1), strUtf8);
        Parse(strUtf8, false, &nConverted);
    };
    try {
        CString strLine;
        while (file.ReadString(strLine)) {
            if (m_strReadText.IsEmpty())
                bUtf16 = HasUtf16Mark(strLine);
            bEnded = file.LineEnded();
            m_strReadText += strLine;
            m_strReadText += '\n';
            if (!bUtf16)
                reader.Line(strLine);
        }
    } catch (...) {
        // What was read up to the error stays for the session; the file stays as it is.
        reader.End();
        try {
            if (bUtf16)
                readUtf16();
        } catch (...) {
            // The session goes on without it.
        }
        FxReportSave(strPath, "it could not be read to its end: the session has what was read before the error, and "
                              "will not replace it");
        return TRUE;
    }
    reader.End();
    m_bUnread = FALSE;
    nConverted = reader.Converted();
    if (bUtf16)
        readUtf16();
    if (bUtf16 || nConverted)
        FxReportSave(strPath, CString("it was saved in ") + (bUtf16 ? "UTF-16" : "UTF-8") +
                                  ", as an editor may save it: its names were read in Windows-1251, the host's code "
                                  "page, and the next save writes them so");
    // A header that a cut, damaged or re-encoded file shows without its races tells nothing of a
    // removal.
    if (IsWhole(m_strReadText, bEnded) && !nConverted)
        NoteRaceless(reader.Raceless());
    // NUL bytes that no encoding accounts for are what a write over the file that did not finish leaves.
    if (!bUtf16 && m_strReadText.Str().find('\0') != std::string::npos)
        TakeInBackup(strPath);
    return TRUE;
}

void CGameList::TakeInBackup(const CString& strPath)
{
    CString strText;
    BOOL bEnded;
    CFileException error;
    CGameList backup;
    try {
        if (!ReadRaceText(strPath + BACKUP_SUFFIX, strText, bEnded, error) || !IsWhole(strText, bEnded))
            return;
        backup.Parse(strText);
    } catch (...) {
        return;
    }
    for (CGameEntry* pEntry = backup.m_pHead; pEntry; pEntry = pEntry->m_pNext) {
        BOOL bNew = !HasGame(pEntry->m_strName);
        AddRace(pEntry->m_strName, CString());
        CSortedStringArray& races = pEntry->m_races;
        for (CString strRace = races.First(); !strRace.IsEmpty(); strRace = races.Next())
            AddRace(pEntry->m_strName, strRace);
        if (bNew)
            SetEnabled(pEntry->m_strName, pEntry->m_bEnabled);
    }
    FxReportSave(strPath, "it was found with NUL bytes (a save that did not finish, or another program): the races "
                          "of " + strPath + BACKUP_SUFFIX + ", the file before its last save, were taken in");
}

void CGameList::NoteRaceless(const CFlaggedGames& games)
{
    for (const auto& named : games) {
        auto it = std::find_if(m_raceless.begin(), m_raceless.end(),
                               [&](const CFlaggedGames::value_type& game) { return game.first == named.first; });
        if (it == m_raceless.end())
            m_raceless.push_back(named);
        else
            it->second = named.second;
    }
}

void CGameList::TakeInTheirs(const CString& strPath, const FX_FILE_ID* pNow)
{
    CString strTheirs;
    BOOL bEnded;
    CFileException readError;
    if (!ReadRaceText(strPath, strTheirs, bEnded, readError)) {
        if (readError.m_cause != CFileException::fileNotFound)
            throw readError;
        return;
    }
    if (bEnded && strTheirs == m_strReadText)
        return;
    CGameList base, theirs;
    CString strBaseUtf8, strTheirsUtf8;
    base.Parse(Utf8FromUtf16Text(m_strReadText, strBaseUtf8) ? strBaseUtf8 : m_strReadText);
    int nConverted = 0;
    BOOL bUtf16 = Utf8FromUtf16Text(strTheirs, strTheirsUtf8);
    // A game whose last race theirs removed is still named there: its races here go too.
    auto theirsRaceless = theirs.Parse(bUtf16 ? strTheirsUtf8 : strTheirs, true, &nConverted);
    // An editor that saved the file in UTF-8 rewrote every name: that is no save of the host's.
    bool bWhole = IsWhole(strTheirs, bEnded) && !nConverted;
    // Another save writes its file after the load; a copy put back carries its older time. Any
    // file is newer than none.
    bool bNewer = pNow && (!m_readId.bExists || pNow->nModified >= m_readId.nModified);
    if (bWhole && bNewer) {
        NoteRaceless(theirsRaceless);
        Merge(base, theirs, TRUE);
        return;
    }
    Merge(base, theirs, FALSE);
    CString strWhat = bWhole   ? CString("older than the one this session loaded (a copy put back?)")
                      : bUtf16 || nConverted
                          ? CString("in ") + (bUtf16 ? "UTF-16" : "UTF-8") +
                                ", as an editor may save it (its names were read in Windows-1251)"
                          : CString("not whole (cut short, in another encoding, or edited by hand)");
    CString strKept = KeepLoaded(strPath, m_strReadText)
                          ? "what this session loaded is kept as " + strPath + LOADED_SUFFIX + ", "
                          : CString();
    FxReportSave(strPath, "the file on disk was changed by another program and is " + strWhat +
                              ": no race was removed because of it; " + strKept + "the file as it was as " +
                              strPath + BACKUP_SUFFIX);
}

BOOL CGameList::Save(const CString& strPath)
{
    bool bLoaded = strPath == m_strReadPath;
    if (strPath.IsEmpty() || (m_bUnread && (m_strReadPath.IsEmpty() || bLoaded)))
        return FALSE;
    // Open waits for other processes' saves of the file, and holds them off until this one has ended.
    CReplaceFile file;
    CFileException error;
    if (!file.Open(strPath, &error, TRUE)) {
        bool bNoFolder = error.m_cause == CFileException::fileNotFound || error.m_cause == CFileException::badPath;
        if (!bNoFolder || !CreateFolderOf(strPath) || !file.Open(strPath, nullptr, TRUE))
            return FALSE;
    }
    try {
        // Another program (another host, a sync, a late drive) may have written the file since it
        // was read: its changes are taken in, not replaced. A file gone since stays as read.
        // Only a file this register was read from can have been changed since.
        if (bLoaded) {
            FX_FILE_ID now;
            BOOL bNowKnown = FxGetFileId(strPath, now);
            if (!bNowKnown || !m_bReadIdKnown || (now != m_readId && now.bExists))
                TakeInTheirs(strPath, bNowKnown && m_bReadIdKnown ? &now : nullptr);
        }
        // Written a game at a time, and kept as the text the file now holds.
        CString strText, strBlock;
        for (CGameEntry* pEntry = m_pHead; pEntry; pEntry = pEntry->m_pNext) {
            if (!CanWriteGame(pEntry->m_strName))
                continue;
            strBlock.Empty();
            strBlock += pEntry->m_bEnabled ? '+' : '-';
            strBlock += pEntry->m_strName;
            strBlock += '\n';
            CSortedStringArray& races = pEntry->m_races;
            for (CString strRace = races.First(); !strRace.IsEmpty(); strRace = races.Next()) {
                if (CanWriteRace(strRace)) {
                    strBlock += strRace;
                    strBlock += '\n';
                }
            }
            strBlock += '\n';
            file.WriteString(strBlock);
            strText += strBlock;
        }
        for (const auto& game : m_raceless) {
            if (HasGame(game.first) || !CanWriteGame(game.first))
                continue;
            strBlock = (game.second ? "+" : "-") + game.first + "\n\n";
            file.WriteString(strBlock);
            strText += strBlock;
        }
        // The file it replaces stays as the backup: a file this format could not read back as it was
        // can still be had by hand.
        BOOL bDurable = file.Commit(BACKUP_SUFFIX);
        if (bLoaded) {
            // What the next save compares the file with.
            m_strReadText = std::move(strText);
            m_bReadIdKnown = file.GetCommittedId(m_readId);
        }
        return bDurable;
    } catch (...) {
        file.Abort();
        return FALSE;
    }
}
