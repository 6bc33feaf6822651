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

} // namespace

BOOL CGameList::Load(const CString& strPath)
{
    // Until the whole file has been read, no save may replace it.
    m_strUnreadPath.Empty();
    m_bUnread = TRUE;
    try {
        m_strUnreadPath = strPath;
    } catch (...) {
        // With no path known, no save replaces any file.
    }
    CStdioFile file;
    CFileException error;
    if (!file.Open(strPath, CStdioFile::modeRead | CStdioFile::typeText, &error)) {
        // Nothing there to lose: the first save makes the file.
        if (error.m_cause == CFileException::fileNotFound || error.m_cause == CFileException::badPath)
            m_bUnread = FALSE;
        return FALSE;
    }
    CString strGame;
    int bFlag = 0;
    try {
        CString strLine;
        while (file.ReadString(strLine)) {
            strLine.TrimRight();
            if (strLine.IsEmpty())
                continue;
            char chFirst = strLine.GetAt(0);
            if (chFirst == '+' || chFirst == '-') {
                // A game's flag waits for its next header: its races have made its entry by then.
                if (!strGame.IsEmpty())
                    SetEnabled(strGame, bFlag);
                bFlag = chFirst == '+' ? 1 : 0;
                strGame = strLine.Mid(1);
            } else if (!strGame.IsEmpty()) {
                AddRace(strGame, strLine);
            }
        }
    } catch (...) {
        // What was read up to the error stays for the session; the file stays as it is.
        if (!strGame.IsEmpty())
            SetEnabled(strGame, bFlag);
        return TRUE;
    }
    if (!strGame.IsEmpty())
        SetEnabled(strGame, bFlag);
    m_bUnread = FALSE;
    return TRUE;
}

BOOL CGameList::Save(const CString& strPath) const
{
    if (strPath.IsEmpty() || (m_bUnread && (m_strUnreadPath.IsEmpty() || m_strUnreadPath == strPath)))
        return FALSE;
    CReplaceFile file;
    CFileException error;
    if (!file.Open(strPath, &error)) {
        bool bNoFolder = error.m_cause == CFileException::fileNotFound || error.m_cause == CFileException::badPath;
        if (!bNoFolder || !CreateFolderOf(strPath) || !file.Open(strPath))
            return FALSE;
    }
    try {
        for (CGameEntry* pEntry = m_pHead; pEntry; pEntry = pEntry->m_pNext) {
            if (!CanWriteGame(pEntry->m_strName))
                continue;
            file.WriteString(pEntry->m_bEnabled ? "+" : "-");
            file.WriteString(pEntry->m_strName);
            file.WriteString("\n");
            CSortedStringArray& races = pEntry->m_races;
            for (CString strRace = races.First(); !strRace.IsEmpty(); strRace = races.Next()) {
                if (CanWriteRace(strRace)) {
                    file.WriteString(strRace);
                    file.WriteString("\n");
                }
            }
            file.WriteString("\n");
        }
        // The file it replaces stays as the backup: a file this format could not read back as it was
        // can still be had by hand.
        return file.Commit(".bak");
    } catch (...) {
        file.Abort();
        return FALSE;
    }
}
