// What the plug-in needs of the platform's file system.
#pragma once

#include "AfxTypes.h"
#include "CString.h"
#include "CStringArray.h"

#include <cstdio>

#ifdef _WIN32
#define FX_PATH_SEPARATOR "\\"
#else
#define FX_PATH_SEPARATOR "/"
#endif

// As the platform's GetCurrentDirectory: the length written (without the terminator) when it fits
// into nBufferLength bytes, otherwise the size needed (with the terminator); 0 on failure.
DWORD FxGetCurrentDirectory(DWORD nBufferLength, char* pBuffer);

// Creates one folder; its parent must exist. TRUE when it was created.
BOOL FxCreateDirectory(const char* pszPath);

// Replaces pszNew by pszOld in one step. Throws CFileException on failure.
void FxRenameFile(const char* pszOld, const char* pszNew);

// Removes a file; FALSE when there was none or it could not be removed.
BOOL FxRemoveFile(const char* pszPath);

// Makes what was written to the stream durable on disk.
BOOL FxCommitFile(FILE* pStream);

// Opens an existing regular file for binary reading. A FIFO, a device or a folder is refused
// without being read or waited on. NULL on failure, with a CFileException cause in nCause.
FILE* FxOpenRegularFile(const char* pszPath, int& nCause);

// The file a path leads to once its symbolic links are followed (the path itself when it names no
// link, or a link that leads nowhere yet).
CString FxResolveLinks(const char* pszPath);

// What a file to be replaced is, and what its replacement takes over from it.
struct FX_FILE_INFO
{
    BOOL bExists = FALSE;
    UINT nMode = 0;
    long nOwner = -1;
    long nGroup = -1;
};

// What tells one file from another, and one state of a file from the next: a replace gives the
// name a new file, a write in place changes its size or times. The change time is the system's
// own: whoever puts the modification time back cannot put it back.
struct FX_FILE_ID
{
    BOOL bExists = FALSE;
    unsigned long long nVolume = 0;
    unsigned long long nIndex = 0;
    unsigned long long nSize = 0;
    long long nModified = 0;
    long long nChanged = 0;
    bool operator==(const FX_FILE_ID& other) const
    {
        return bExists == other.bExists && nVolume == other.nVolume && nIndex == other.nIndex &&
               nSize == other.nSize && nModified == other.nModified && nChanged == other.nChanged;
    }
    bool operator!=(const FX_FILE_ID& other) const { return !(*this == other); }
};

// The identity of the file a path leads to; bExists FALSE when there is none. FALSE when it cannot
// be told.
BOOL FxGetFileId(const char* pszPath, FX_FILE_ID& id);
BOOL FxGetStreamId(FILE* pStream, FX_FILE_ID& id);

// Whether the file may be replaced: it does not exist, or it is a regular file with a write
// permission that opens for writing. FALSE, with a CFileException cause in nCause, when it may not be.
BOOL FxCheckReplaceable(const char* pszPath, FX_FILE_INFO& info, int& nCause);

// Creates a new file for binary writing; never opens an existing file and never follows a link.
// It takes the permissions in info when the file it will replace exists, the default otherwise.
// NULL on failure, with errno EEXIST when the name is taken.
FILE* FxCreateNewFile(const char* pszPath, const FX_FILE_INFO& info);

// Whether the new file has the owner and group of the file it will replace, or none exists: where
// it has not, a replace would give that file away.
BOOL FxKeepsOwner(FILE* pStream, const FX_FILE_INFO& info);

// Writes the content of pszFrom over that of pszTo, in place, so that pszTo keeps its owner,
// permissions and names, and makes it durable. Throws CFileException on failure; pszTo may then be
// cut short.
void FxOverwriteFile(const char* pszFrom, const char* pszTo);

// Gives the new file what else the replaced one carries: its access lists and extended attributes.
// FALSE when one that the new file must keep could not be copied.
BOOL FxCopyAttributes(const char* pszFrom, FILE* pTo);

// Gives a file a second name, where the platform has such names; FALSE with errno EEXIST when the
// name is taken.
BOOL FxLinkFile(const char* pszExisting, const char* pszNew);

// Whether the path names a regular file, not following a link.
BOOL FxIsPlainFile(const char* pszPath);

// Makes pszNew a durable copy of pszExisting, with the permissions in info; never replaces a name.
// FALSE on failure, with errno EEXIST when the name is taken, and nothing made.
BOOL FxCopyFile(const char* pszExisting, const char* pszNew, const FX_FILE_INFO& info);

// Puts pszReplacement in the place of pszReplaced in one step. Where the platform's own replace
// keeps a backup, the replaced file stays under pszBackup, or when that name cannot take it under
// pszFallback; elsewhere the caller keeps it beforehand, under a second name made with FxLinkFile.
// A file held open by another program is tried again for some seconds. Throws CFileException when
// the replacement did not happen; the files are then as they were.
void FxReplaceFile(const char* pszReplacement, const char* pszReplaced, const char* pszBackup,
                   const char* pszFallback);

// Whether another program holds the file open so that it cannot be replaced (Windows); FALSE
// where no program can keep a file from being replaced.
BOOL FxIsHeldOpen(const char* pszPath);

// Makes the names in a folder durable: a rename in it, a file or folder made in it.
BOOL FxSyncFolder(const char* pszFolder);

// The names in a folder that begin with pszPrefix.
void FxFindFiles(const char* pszFolder, const char* pszPrefix, CStringArray& names);

DWORD FxGetProcessId();

#ifdef _WIN32
// The C library's error number for the system's: the exceptions carry the first, on every platform.
int FxErrnoOf(DWORD nError);
// A path as the system gives a file's own name, long-path prefix and all ("\\?\C:\...",
// "\\?\UNC\server\share\..."), as it is written without the prefix.
CString FxWithoutLongPathPrefix(const char* pszPath);
#endif
