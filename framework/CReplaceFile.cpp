#include "CReplaceFile.h"

#include "FileFaults.h"
#include "FileSystem.h"
#include "SaveReport.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <utility>

namespace {

const char DIGITS[] = "0123456789abcdefghijklmnopqrstuvwxyz";
// Names a save tries before it gives up: each one taken, by a live save or planted, costs a try.
const unsigned NAMES = 36 * 36;
// The backup of a file written in place, when the caller names none: it must have one.
const char IN_PLACE_BACKUP[] = ".bak";
// After the stem: a mark, the process id in seven base-36 digits (all 32 bits), two of serial.
const int PROCESS_DIGITS = 7;
const int SUFFIX = 1 + PROCESS_DIGITS + 2;
// Temporary files, and replaced files kept when the backup's name cannot take them.
const char TEMP_MARK = '~';
const char KEPT_MARK = '=';
// A save keeps the backup it replaces under a second name until its own replace is done.
const char BACKUP_SUFFIX[] = ".bak";
#ifdef _WIN32
// After the stem, as long as a save's suffix, and without its marks: no clean-up takes it for one.
const char LOCK_SUFFIX[] = ".lock-file";
#endif

// Gives a file a second name: a link, or where the file system has none, a durable copy.
BOOL SecondName(const char* pszExisting, const char* pszNew, const FX_FILE_INFO& info, bool bCopy = false)
{
    if (!bCopy && FxLinkFile(pszExisting, pszNew))
        return TRUE;
    return (bCopy || (errno != EEXIST && errno != ENOSYS)) && FxCopyFile(pszExisting, pszNew, info);
}

int LastSeparator(const CString& strPath)
{
    for (int i = strPath.GetLength() - 1; i >= 0; --i) {
        char ch = strPath.GetAt(i);
        if (ch == FX_PATH_SEPARATOR[0] || ch == '/')
            return i;
    }
    return -1;
}

CString Base36(unsigned long long n, int nDigits)
{
    char digits[16];
    for (int i = nDigits - 1; i >= 0; --i, n /= 36)
        digits[i] = DIGITS[n % 36];
    return CString(digits, nDigits);
}

std::map<CString, unsigned>& CommitCounts()
{
    static std::map<CString, unsigned> s_counts;
    return s_counts;
}

} // namespace

CReplaceFile::~CReplaceFile()
{
    Abort();
}

BOOL CReplaceFile::Open(const char* pszPath, CFileException* pError, BOOL bShared)
{
    Abort();
    m_bInPlace = FALSE;
    int nCause = CFileException::none;
    FX_FILE_INFO info;
    if (!pszPath || !*pszPath) {
        nCause = CFileException::badPath;
    } else {
        m_strTarget = FxResolveLinks(pszPath);
        int nSlash = LastSeparator(m_strTarget);
        m_strFolder = nSlash < 0 ? CString(".") : nSlash == 0 ? m_strTarget.Left(1) : m_strTarget.Left(nSlash);
        CString strName = m_strTarget.Mid(nSlash + 1);
        // No longer than the file's own name, so that whatever path fits the file fits them too.
        m_strStem = strName.Left(strName.GetLength() > SUFFIX ? strName.GetLength() - SUFFIX : 1);
        m_strProcess = Base36(FxGetProcessId(), PROCESS_DIGITS);
        if (strName.IsEmpty()) {
            nCause = CFileException::badPath;
        } else {
            if (bShared)
                Lock();
            if (FxCheckReplaceable(m_strTarget, info, nCause))
                RemoveLeftovers();
        }
        m_bTargetExists = info.bExists;
        m_info = info;
    }
    if (nCause == CFileException::none) {
        auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
        m_nSerial = static_cast<unsigned>(ticks) % NAMES;
        for (unsigned nTry = 0; nTry < NAMES && !m_pStream; ++nTry) {
            if (nTry > 0)
                ++m_nSerial;
            if (FxFileFault(FX_FILE_OPEN)) {
                nCause = CFileException::genericException;
                break;
            }
            m_strTemp = TempName(m_nSerial);
            m_pStream = FxCreateHeldFile(m_strTemp, info, m_hHold);
            if (!m_pStream && errno != EEXIST) {
                nCause = CFileException::OsErrorToCause(errno);
                break;
            }
        }
        if (m_pStream)
            m_bInPlace = !FxKeepsOwner(m_pStream, info);
        if (!m_pStream) {
            m_strTemp.Empty();
            if (nCause == CFileException::none)
                nCause = CFileException::genericException;
        } else if (info.bExists && !FxCopyAttributes(m_strTarget, m_pStream)) {
            // The new file would open the replaced one to others, or close it to its users.
            int nErrno = errno;
            Abort();
            errno = nErrno;
            nCause = CFileException::genericException;
        }
    }
    if (m_pStream) {
        if (!m_strUnlocked.IsEmpty())
            FxReportSave(m_strTarget, m_strUnlocked);
        m_strUnlocked.Empty();
        return TRUE;
    }
    m_strUnlocked.Empty();
    int nErrno = errno;
    Release();
    if (pError)
        *pError = CFileException("open failed", nErrno, nCause);
    return FALSE;
}

BOOL CReplaceFile::Commit(const char* pszBackupSuffix)
{
    if (m_strTemp.IsEmpty())
        throw CFileException("commit of a file not open", 0);
    // Counted in a place made now: once the file is in place, nothing may fail for want of memory.
    unsigned& nCommits = CommitCounts()[m_strTarget];
    Flush();
    m_bCommittedIdKnown = GetFileId(m_committedId);
    Close();
    if (m_bInPlace) {
        WriteInPlace(m_strTarget + (pszBackupSuffix ? pszBackupSuffix : IN_PLACE_BACKUP));
        m_bCommittedIdKnown = FxGetFileId(m_strTarget, m_committedId);
        Committed(nCommits);
        Release();
        return TRUE;
    }
    CString strBackup = pszBackupSuffix ? m_strTarget + pszBackupSuffix : CString();
    CString strFallback;
    bool bKept = !pszBackupSuffix || !m_bTargetExists || KeepReplaced(strBackup);
    for (unsigned n = 1; !bKept && n < NAMES && strFallback.IsEmpty(); ++n) {
        FX_FILE_ID id;
        if (FxGetFileId(KeptName(m_nSerial + n), id) && !id.bExists)
            strFallback = KeptName(m_nSerial + n);
    }
    try {
        FxReplaceFile(m_strTemp, m_strTarget, bKept ? nullptr : strBackup.GetString(),
                      strFallback.IsEmpty() ? nullptr : strFallback.GetString());
    } catch (...) {
        // The replaced file stays where it was: a second name made for it would only be a copy,
        // and the backup goes back to what it was.
        if (!m_strKept.IsEmpty())
            FxRemoveFile(m_strKept);
        RestoreOldBackup(strBackup);
        m_strKept.Empty();
        throw;
    }
    m_strTemp.Empty();
    Committed(nCommits);
    // The rename gives the file a new change time: what it is now is what the next save compares.
    FX_FILE_ID now;
    if (m_bCommittedIdKnown && FxGetFileId(m_strTarget, now) && now.bExists && now.nVolume == m_committedId.nVolume &&
        now.nIndex == m_committedId.nIndex)
        m_committedId = now;
    errno = 0;
    BOOL bDurable = FxSyncFolder(m_strFolder);
    if (!bDurable) {
        int nErrno = errno;
        FxReportSave(m_strTarget, CString("it was put in place, but its folder could not be synced (") +
                                      (nErrno ? std::strerror(nErrno) : "the system refused") +
                                      "): the change may not survive a power cut");
    }
    Release();
    return bDurable;
}

void CReplaceFile::Abort()
{
    CStdioFile::Abort();
    if (!m_strTemp.IsEmpty()) {
        FxRemoveFile(m_strTemp);
        m_strTemp.Empty();
    }
    Release();
}

void CReplaceFile::Committed(unsigned& nCommits)
{
    if (!m_strOldBackup.IsEmpty()) {
        FxRemoveFile(m_strOldBackup);
        m_strOldBackup.Empty();
    }
    m_bBackupTaken = FALSE;
    m_strKept.Empty();
    ++nCommits;
}

void CReplaceFile::WriteInPlace(const CString& strBackup)
{
    // Another owner's file, which a replace would give away: its content is written over, once the
    // file as it was has a durable copy to come back to.
    if (!KeepReplaced(strBackup, true)) {
        int nErrno = errno;
        RestoreOldBackup(strBackup);
        throw CFileException("no copy of the file to write over", nErrno ? nErrno : EIO);
    }
    CString strCopy = m_strKept.IsEmpty() ? strBackup : m_strKept;
    if (!FxSyncFolder(m_strFolder)) {
        int nErrno = errno;
        UndoBackup(strBackup);
        throw CFileException("the copy of the file is not durable", nErrno ? nErrno : EIO);
    }
    try {
        FxOverwriteFile(m_strTemp, m_strTarget);
    } catch (...) {
        try {
            FxOverwriteFile(strCopy, m_strTarget);
            UndoBackup(strBackup);
        } catch (...) {
            // The copy is the only whole one now: it stays, and the next load takes it in.
            FxReportSave(m_strTarget, "a write over it failed part way: the file as it was is kept as " + strCopy);
            m_strKept.Empty();
        }
        throw;
    }
    FxRemoveFile(m_strTemp);
    m_strTemp.Empty();
}

void CReplaceFile::UndoBackup(const CString& strBackup)
{
    if (!m_strKept.IsEmpty())
        FxRemoveFile(m_strKept);
    m_strKept.Empty();
    RestoreOldBackup(strBackup);
}

BOOL CReplaceFile::GetCommittedId(FX_FILE_ID& id) const
{
    id = m_committedId;
    return m_bCommittedIdKnown;
}

unsigned CReplaceFile::GetCommitCount(const char* pszPath)
{
    auto it = CommitCounts().find(FxResolveLinks(pszPath));
    return it == CommitCounts().end() ? 0 : it->second;
}

CString CReplaceFile::InFolder(const CString& strName) const
{
    bool bSeparated = LastSeparator(m_strFolder) == m_strFolder.GetLength() - 1;
    return m_strFolder + (bSeparated ? "" : FX_PATH_SEPARATOR) + strName;
}

CString CReplaceFile::TempName(unsigned nSerial) const
{
    return InFolder(m_strStem + CString(&TEMP_MARK, 1) + m_strProcess + Base36(nSerial % NAMES, 2));
}

CString CReplaceFile::KeptName(unsigned nSerial) const
{
    return InFolder(m_strStem + CString(&KEPT_MARK, 1) + m_strProcess + Base36(nSerial % NAMES, 2));
}

CString CReplaceFile::LinkKeptName(const CString& strFile, unsigned nFirst) const
{
    for (unsigned n = 0; n + 1 < NAMES; ++n) {
        CString strName = KeptName(nFirst + n);
        if (FxLinkFile(strFile, strName))
            return strName;
        if (errno != EEXIST)
            break;
    }
    return CString();
}

bool CReplaceFile::IsSaveName(const CString& strName, char chMark) const
{
    int nStem = m_strStem.GetLength();
    if (strName.GetLength() != nStem + SUFFIX || strName.Left(nStem) != m_strStem || strName.GetAt(nStem) != chMark)
        return false;
    for (int i = nStem + 1; i < strName.GetLength(); ++i) {
        char ch = strName.GetAt(i);
        if (!(ch >= '0' && ch <= '9') && !(ch >= 'a' && ch <= 'z'))
            return false;
    }
    return true;
}

void CReplaceFile::RemoveLeftovers() const
{
    CStringArray names;
    FxFindFiles(m_strFolder, m_strStem + CString(&TEMP_MARK, 1), names);
    for (int i = 0; i < names.GetSize(); ++i) {
        if (IsSaveName(names[i], TEMP_MARK))
            FxRemoveLeftover(InFolder(names[i]), m_strTarget, m_strTarget + BACKUP_SUFFIX);
    }
}

bool CReplaceFile::KeepReplaced(const CString& strBackup, bool bCopy)
{
    // The backup's name takes the replaced file through a spare name: a link never replaces a name.
    // Where the file system has no links, a durable copy stands in for the second name.
    CString strSpare, strName;
    for (unsigned n = 1; n < NAMES && strSpare.IsEmpty(); ++n) {
        strName = TempName(m_nSerial + n);
        if (SecondName(m_strTarget, strName, m_info, bCopy))
            std::swap(strSpare, strName);
        else if (errno != EEXIST)
            return false;
    }
    if (strSpare.IsEmpty())
        return false;
    bool bKept = true;
    try {
        // The backup it replaces keeps a second name until the new file is in place, to go back to
        // its own name should the replace fail.
        if (FxIsPlainFile(strBackup)) {
            for (unsigned n = 1; n < NAMES && m_strOldBackup.IsEmpty(); ++n) {
                strName = TempName(m_nSerial + NAMES / 2 + n);
                if (SecondName(strBackup, strName, m_info))
                    std::swap(m_strOldBackup, strName);
                else if (errno != EEXIST)
                    break;
            }
        }
        try {
            FxRenameFile(strSpare, strBackup);
            m_bBackupTaken = TRUE;
        } catch (const CFileException&) {
            bKept = false;
        }
        // Where the backup's name cannot take it, a kept name that no clean-up removes does.
        if (!bKept) {
            m_strKept = LinkKeptName(strSpare, m_nSerial + 1);
            bKept = !m_strKept.IsEmpty();
        }
    } catch (...) {
        FxRemoveFile(strSpare);
        RestoreOldBackup(strBackup);
        throw;
    }
    // A rename between two names of one file leaves both: the spare goes in any case.
    FxRemoveFile(strSpare);
    return bKept;
}

void CReplaceFile::RestoreOldBackup(const CString& strBackup)
{
    if (m_strOldBackup.IsEmpty())
        return;
    // Only a backup that this save replaced goes back; otherwise its second name is no more use.
    try {
        if (m_bBackupTaken)
            FxRenameFile(m_strOldBackup, strBackup);
        else
            FxRemoveFile(m_strOldBackup);
    } catch (...) {
        // A save's temporary name is a leftover to the next save's clean-up; a kept name is not.
        CString strKept = LinkKeptName(m_strOldBackup, m_nSerial + NAMES / 2 + 1);
        if (strKept.IsEmpty())
            strKept = m_strOldBackup;
        else
            FxRemoveFile(m_strOldBackup);
        FxReportSave(m_strTarget, "the backup before this save is kept as " + strKept);
    }
    m_strOldBackup.Empty();
    m_bBackupTaken = FALSE;
}

void CReplaceFile::Lock()
{
    CString strLock = m_strTarget + ".lock";
#ifdef _WIN32
    // A lock name the system cannot take would leave every save unlocked: one as long as the
    // file's own name fits where the file fits.
    if (strLock.GetLength() >= MAX_PATH)
        strLock = InFolder(m_strStem + LOCK_SUFFIX);
#endif
    CString strWhy;
    m_hLock = FxLockFile(strLock, strWhy);
    // Said once the save is under way: a folder still to be made fails the lock and the open alike.
    if (m_hLock == FX_NO_LOCK)
        m_strUnlocked = "saved without waiting for other saves of it (" + strWhy +
                        "); what they wrote was taken in all the same";
}

void CReplaceFile::Release()
{
    FxUnlockFile(m_hHold);
    FxUnlockFile(m_hLock);
    m_hHold = m_hLock = FX_NO_LOCK;
}
