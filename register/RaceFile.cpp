// The race file: per game a header line, "+" or "-" and the name, a line per race, an empty line.
#include "GameList.h"

#include "framework/CReplaceFile.h"
#include "framework/CStdioFile.h"
#include "framework/FileSystem.h"

#include <cstring>

namespace {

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
// byte-order mark that an editor put at the start is no part of the first header.
class CRaceFileReader
{
public:
    explicit CRaceFileReader(CGameList& games) : m_games(games) {}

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
        if (!m_strGame.IsEmpty())
            m_games.SetEnabled(m_strGame, m_bFlag);
    }

private:
    void Apply(CString& strLine)
    {
        strLine.TrimRight();
        if (strLine.IsEmpty())
            return;
        char chFirst = strLine.GetAt(0);
        if (chFirst == '+' || chFirst == '-') {
            End();
            m_bFlag = chFirst == '+' ? 1 : 0;
            m_strGame = strLine.Mid(1);
        } else if (!m_strGame.IsEmpty()) {
            m_games.AddRace(m_strGame, strLine);
        }
    }

    CGameList& m_games;
    CString m_strGame;
    int m_bFlag = 0;
    bool m_bFirst = true;
};

// The whole text of the race file, as lines each ended by an LF. Throws when it cannot be read to
// its end; FALSE when it cannot be opened, with the cause in error.
BOOL ReadRaceText(const CString& strPath, CString& strText, CFileException& error)
{
    CStdioFile file;
    if (!file.Open(strPath, CStdioFile::modeRead | CStdioFile::typeText, &error))
        return FALSE;
    CString strLine;
    while (file.ReadString(strLine)) {
        strText += strLine;
        strText += '\n';
    }
    return TRUE;
}

} // namespace

void CGameList::Parse(const CString& strText)
{
    CRaceFileReader reader(*this);
    const std::string& str = strText.Str();
    for (size_t nStart = 0; nStart < str.size();) {
        size_t nLf = str.find('\n', nStart);
        size_t nEnd = nLf == std::string::npos ? str.size() : nLf;
        CString strLine(str.substr(nStart, nEnd - nStart));
        reader.Line(strLine);
        nStart = nEnd + 1;
    }
    reader.End();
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
        }
        return FALSE;
    }
    m_bReadIdKnown = file.GetFileId(m_readId);
    CRaceFileReader reader(*this);
    try {
        CString strLine;
        while (file.ReadString(strLine)) {
            m_strReadText += strLine;
            m_strReadText += '\n';
            reader.Line(strLine);
        }
    } catch (...) {
        // What was read up to the error stays for the session; the file stays as it is.
        reader.End();
        return TRUE;
    }
    reader.End();
    m_bUnread = FALSE;
    return TRUE;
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
        FX_FILE_ID now;
        if (bLoaded && (!FxGetFileId(strPath, now) || !m_bReadIdKnown || (now != m_readId && now.bExists))) {
            CString strTheirs;
            CFileException readError;
            if (!ReadRaceText(strPath, strTheirs, readError)) {
                if (readError.m_cause != CFileException::fileNotFound)
                    throw readError;
            } else if (strTheirs != m_strReadText) {
                CGameList base, theirs;
                base.Parse(m_strReadText);
                theirs.Parse(strTheirs);
                Merge(base, theirs);
            }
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
        // The file it replaces stays as the backup: a file this format could not read back as it was
        // can still be had by hand.
        BOOL bDurable = file.Commit(".bak");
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
