// A text file replaced as a whole. The new content goes into a temporary file of this save's own,
// beside the file it replaces, and is renamed over that file once it is complete and on disk:
// whoever reads or writes the file, it holds its old content or the complete new one. Saves of a
// file that other processes save too wait for each other, from Open to Commit or Abort.
#pragma once

#include "CStdioFile.h"
#include "FileLock.h"

class CReplaceFile : public CStdioFile
{
public:
    CReplaceFile() = default;
    ~CReplaceFile() override;

    // Follows links to the file to replace; with bShared, waits for the saves of that file that other
    // processes have in progress (a lock file beside it, its name followed by ".lock"). FALSE, with
    // nothing changed, when that file is not a regular file or may not be written, or no temporary
    // file can be made beside it; pError's cause is then fileNotFound or badPath when the folder is
    // missing.
    BOOL Open(const char* pszPath, CFileException* pError = nullptr, BOOL bShared = FALSE);
    // Puts the new content in place; the replaced file stays under its name followed by
    // pszBackupSuffix, when one is given: when that name cannot take it, under a kept name
    // (KeptName). Throws CFileException when the file could not be replaced: it is then as it was.
    // FALSE when it was replaced but the rename may not survive a power cut.
    BOOL Commit(const char* pszBackupSuffix = nullptr);
    // Drops the new content; the file to replace is untouched.
    void Abort();

    // What the file put in place by the last Commit is on disk; FALSE when that cannot be told.
    BOOL GetCommittedId(FX_FILE_ID& id) const;
    // How many times this process has put a new file at pszPath: what tells a caller whether a save
    // that it does not see happened.
    static unsigned GetCommitCount(const char* pszPath);

private:
    // A name in the folder of the file being replaced.
    CString InFolder(const CString& strName) const;
    // A temporary file's name, and the name that keeps a replaced file when the backup's cannot.
    CString TempName(unsigned nSerial) const;
    CString KeptName(unsigned nSerial) const;
    // A kept name linked to strFile, tried from nFirst on; empty when none could be made.
    CString LinkKeptName(const CString& strFile, unsigned nFirst) const;
    // A name of this save's format: the stem, the mark and nine letters or digits.
    bool IsSaveName(const CString& strName, char chMark) const;
    // Temporary files left by saves that ended without finishing.
    void RemoveLeftovers() const;
    // A second name for the replaced file before it is replaced, where the platform has them; with
    // bCopy a copy, which a write over the file leaves as it was.
    bool KeepReplaced(const CString& strBackup, bool bCopy = false);
    // Puts the new content over the file's own, after a durable copy; throws when it could not, with
    // the file as it was where it can be put back.
    void WriteInPlace(const CString& strBackup);
    // Drops the copy of the replaced file that this save made, and gives the backup back its name.
    void UndoBackup(const CString& strBackup);
    // What every save that put its content in place ends with.
    void Committed(unsigned& nCommits);
    // Puts back the backup this save replaced, when the replace itself failed.
    void RestoreOldBackup(const CString& strBackup);
    // The lock of the saves of this file, or a report that the save goes on without it.
    void Lock();
    void Release();

    CString m_strTarget;
    CString m_strFolder;
    // The start of every save's names for this file, and this process's mark in them.
    CString m_strStem;
    CString m_strProcess;
    CString m_strTemp;
    // The replaced file's kept name, made for this save.
    CString m_strKept;
    unsigned m_nSerial = 0;
    // The backup that this save's backup replaces, kept until the new file is in place.
    CString m_strOldBackup;
    BOOL m_bBackupTaken = FALSE;
    // Why this save goes on without the lock of the saves, when it does.
    CString m_strUnlocked;
    BOOL m_bTargetExists = FALSE;
    // The file belongs to another owner, whom a replace would take it from: written in place.
    BOOL m_bInPlace = FALSE;
    FX_FILE_INFO m_info;
    BOOL m_bCommittedIdKnown = FALSE;
    FX_FILE_ID m_committedId;
    FX_LOCK m_hLock = FX_NO_LOCK;
    FX_LOCK m_hHold = FX_NO_LOCK;
};
