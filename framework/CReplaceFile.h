// A text file replaced as a whole. The new content goes into a temporary file of this save's own,
// beside the file it replaces, and is renamed over that file once it is complete and on disk:
// whoever reads or writes the file, it holds its old content or the complete new one.
#pragma once

#include "CStdioFile.h"

class CReplaceFile : public CStdioFile
{
public:
    CReplaceFile() = default;
    ~CReplaceFile() override;

    // Follows links to the file to replace. FALSE, with nothing changed, when that file is not a
    // regular file or may not be written, or no temporary file can be made beside it; pError's
    // cause is then fileNotFound or badPath when the folder is missing.
    BOOL Open(const char* pszPath, CFileException* pError = nullptr);
    // Puts the new content in place; the replaced file stays under its name followed by
    // pszBackupSuffix, when one is given and the file system allows it. Throws CFileException when
    // the file could not be replaced: it is then as it was. FALSE when it was replaced but the
    // rename may not survive a power cut.
    BOOL Commit(const char* pszBackupSuffix = nullptr);
    // Drops the new content; the file to replace is untouched.
    void Abort();

private:
    // A name in the folder of the file being replaced.
    CString InFolder(const CString& strName) const;
    CString TempName(unsigned nSerial) const;
    // Temporary files left by saves whose process has ended.
    void RemoveLeftovers() const;

    CString m_strTarget;
    CString m_strFolder;
    // What every save's temporary names begin with, and this process's.
    CString m_strShared;
    CString m_strPrefix;
    CString m_strTemp;
    unsigned m_nSerial = 0;
    BOOL m_bTargetExists = FALSE;
};
