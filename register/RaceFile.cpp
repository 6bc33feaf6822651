// The race file: per game a header line, "+" or "-" and the name, a line per race, an empty line.
#include "GameList.h"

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

} // namespace

BOOL CGameList::Load(const CString& strPath)
{
    CStdioFile file;
    if (!file.Open(strPath, CStdioFile::modeRead | CStdioFile::typeText))
        return FALSE;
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
        // What was read up to the error stays.
    }
    if (!strGame.IsEmpty())
        SetEnabled(strGame, bFlag);
    return TRUE;
}

BOOL CGameList::Save(const CString& strPath) const
{
    if (strPath.IsEmpty())
        return FALSE;
    // Written beside the file and renamed over it, so that a failed save leaves the old file whole.
    CString strTemp = strPath + ".tmp";
    CStdioFile file;
    if (!file.Open(strTemp, CStdioFile::modeCreate | CStdioFile::modeWrite | CStdioFile::typeText)) {
        CString strFolder = FolderOf(strPath);
        if (strFolder.IsEmpty() || !FxCreateDirectory(strFolder) ||
            !file.Open(strTemp, CStdioFile::modeCreate | CStdioFile::modeWrite | CStdioFile::typeText))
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
        file.Flush();
        file.Close();
        FxRenameFile(strTemp, strPath);
    } catch (...) {
        file.Abort();
        FxRemoveFile(strTemp);
        return FALSE;
    }
    return TRUE;
}
