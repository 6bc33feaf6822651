#include "FileSystem.h"

#include "CException.h"
#include "FileFaults.h"
#include "FileLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

int FxErrnoOf(DWORD nError)
{
    switch (nError) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
        return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    default:
        return EIO;
    }
}

namespace {

// How long a replace is tried again while another program holds the file open, in milliseconds.
const DWORD REPLACE_WAIT = 2000;

// A failure of the last system call, as the exceptions carry it.
CFileException LastError(const char* pszWhat, int nCause)
{
    return CFileException(pszWhat, FxErrnoOf(::GetLastError()), nCause);
}

int CauseOfLastError()
{
    switch (::GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
        return CFileException::fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
        return CFileException::badPath;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_WRITE_PROTECT:
        return CFileException::accessDenied;
    default:
        return CFileException::genericException;
    }
}

} // namespace

DWORD FxGetCurrentDirectory(DWORD nBufferLength, char* pBuffer)
{
    return ::GetCurrentDirectoryA(nBufferLength, pBuffer);
}

BOOL FxCreateDirectory(const char* pszPath)
{
    return !FxFileFault(FX_FILE_CREATE_DIRECTORY) && ::CreateDirectoryA(pszPath, nullptr);
}

void FxRenameFile(const char* pszOld, const char* pszNew)
{
    if (FxFileFault(FX_FILE_RENAME) ||
        !::MoveFileExA(pszOld, pszNew, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        throw LastError("rename failed", CauseOfLastError());
}

BOOL FxRemoveFile(const char* pszPath)
{
    return ::DeleteFileA(pszPath);
}

BOOL FxCommitFile(FILE* pStream)
{
    return ::_commit(::_fileno(pStream)) == 0;
}

FILE* FxOpenRegularFile(const char* pszPath, int& nCause)
{
    FILE* pStream = std::fopen(pszPath, "rb");
    if (!pStream) {
        nCause = CFileException::OsErrorToCause(errno);
        return nullptr;
    }
    struct _stat64 st;
    if (::_fstat64(::_fileno(pStream), &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG) {
        std::fclose(pStream);
        nCause = CFileException::invalidFile;
        return nullptr;
    }
    return pStream;
}

CString FxResolveLinks(const char* pszPath)
{
    // The file the path leads to, by the name the system gives it once its links are followed.
    HANDLE hFile = ::CreateFileA(pszPath, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return CString(pszPath);
    char final[MAX_PATH + 8];
    DWORD nFinal = ::GetFinalPathNameByHandleA(hFile, final, sizeof final, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    ::CloseHandle(hFile);
    char full[MAX_PATH];
    DWORD nFull = ::GetFullPathNameA(pszPath, sizeof full, full, nullptr);
    if (nFinal == 0 || nFinal >= sizeof final || nFull == 0 || nFull >= sizeof full)
        return CString(pszPath);
    // The long-path prefix goes where the name fits without it.
    CString strFinal = FxWithoutLongPathPrefix(final);
    // A path that names the file itself is kept as it was given.
    if (::lstrcmpiA(strFinal, full) == 0 || strFinal.GetLength() >= MAX_PATH)
        return CString(pszPath);
    return strFinal;
}

CString FxWithoutLongPathPrefix(const char* pszPath)
{
    if (std::strncmp(pszPath, "\\\\?\\UNC\\", 8) == 0)
        return CString("\\\\") + (pszPath + 8);
    if (std::strncmp(pszPath, "\\\\?\\", 4) == 0)
        return CString(pszPath + 4);
    return CString(pszPath);
}

BOOL FxCheckReplaceable(const char* pszPath, FX_FILE_INFO& info, int& nCause)
{
    info = FX_FILE_INFO();
    DWORD nAttributes = ::GetFileAttributesA(pszPath);
    if (nAttributes == INVALID_FILE_ATTRIBUTES) {
        DWORD nError = ::GetLastError();
        if (nError == ERROR_FILE_NOT_FOUND)
            return TRUE;
        nCause = CauseOfLastError();
        errno = FxErrnoOf(nError);
        return FALSE;
    }
    if (nAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        nCause = CFileException::invalidFile;
        errno = EISDIR;
        return FALSE;
    }
    // Marked read-only: kept as it is, even for one whom no permission stops.
    if (nAttributes & FILE_ATTRIBUTE_READONLY) {
        nCause = CFileException::accessDenied;
        errno = EACCES;
        return FALSE;
    }
    HANDLE hFile = ::CreateFileA(pszPath, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) {
        nCause = CauseOfLastError();
        errno = FxErrnoOf(::GetLastError());
        return FALSE;
    }
    BOOL bDisk = ::GetFileType(hFile) == FILE_TYPE_DISK;
    ::CloseHandle(hFile);
    if (!bDisk) {
        nCause = CFileException::invalidFile;
        errno = EINVAL;
        return FALSE;
    }
    info.bExists = TRUE;
    return TRUE;
}

FILE* FxCreateNewFile(const char* pszPath, const FX_FILE_INFO&)
{
    // The replaced file's attributes and security go over to the new file when it takes its place.
    int fd = ::_open(pszPath, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0)
        return nullptr;
    FILE* pStream = ::_fdopen(fd, "wb");
    if (!pStream) {
        int nErrno = errno;
        ::_close(fd);
        ::DeleteFileA(pszPath);
        errno = nErrno;
    }
    return pStream;
}

BOOL FxKeepsOwner(FILE*, const FX_FILE_INFO&)
{
    // The replace gives the new file the replaced one's owner and security itself.
    return TRUE;
}

void FxOverwriteFile(const char*, const char*)
{
    // Never needed where every replace keeps the owner.
    throw CFileException("write in place", ENOSYS);
}

namespace {

BOOL IdOfHandle(HANDLE hFile, FX_FILE_ID& id)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(hFile, &info))
        return FALSE;
    id.bExists = TRUE;
    id.nVolume = info.dwVolumeSerialNumber;
    id.nIndex = (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    id.nSize = (static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    id.nModified = static_cast<long long>((static_cast<unsigned long long>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                                          info.ftLastWriteTime.dwLowDateTime);
    // Not every file system keeps a change time; the write time then stands for it.
    FILE_BASIC_INFO basic;
    id.nChanged = ::GetFileInformationByHandleEx(hFile, FileBasicInfo, &basic, sizeof basic)
                      ? static_cast<long long>(basic.ChangeTime.QuadPart)
                      : id.nModified;
    return TRUE;
}

} // namespace

BOOL FxGetFileId(const char* pszPath, FX_FILE_ID& id)
{
    id = FX_FILE_ID();
    if (FxFileFault(FX_FILE_IDENTITY))
        return FALSE;
    HANDLE hFile = ::CreateFileA(pszPath, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) {
        DWORD nError = ::GetLastError();
        return nError == ERROR_FILE_NOT_FOUND || nError == ERROR_PATH_NOT_FOUND;
    }
    BOOL bTold = IdOfHandle(hFile, id);
    ::CloseHandle(hFile);
    return bTold;
}

BOOL FxGetStreamId(FILE* pStream, FX_FILE_ID& id)
{
    id = FX_FILE_ID();
    if (FxFileFault(FX_FILE_IDENTITY))
        return FALSE;
    return IdOfHandle(reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(pStream))), id);
}

BOOL FxCopyAttributes(const char*, FILE*)
{
    // The platform's replace gives the new file the replaced one's attributes and security.
    return !FxFileFault(FX_FILE_ATTRIBUTES);
}

BOOL FxLinkFile(const char*, const char*)
{
    // ReplaceFile keeps the old file as the backup itself.
    errno = ENOSYS;
    return FALSE;
}

BOOL FxIsPlainFile(const char* pszPath)
{
    DWORD nAttributes = ::GetFileAttributesA(pszPath);
    return nAttributes != INVALID_FILE_ATTRIBUTES &&
           !(nAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE));
}

BOOL FxCopyFile(const char* pszExisting, const char* pszNew, const FX_FILE_INFO&)
{
    if (::CopyFileA(pszExisting, pszNew, TRUE))
        return TRUE;
    errno = FxErrnoOf(::GetLastError());
    return FALSE;
}

namespace {

// The platform's replace. A rename that the fault hook fails here stops it half way, as the
// platform can: the old file under the backup's name, the new one not moved after it.
BOOL PlatformReplace(const char* pszReplaced, const char* pszReplacement, const char* pszKeep)
{
    if (!FxFileFault(FX_FILE_RENAME))
        return ::ReplaceFileA(pszReplaced, pszReplacement, pszKeep, REPLACEFILE_WRITE_THROUGH, nullptr, nullptr);
    if (::MoveFileExA(pszReplaced, pszKeep, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        ::SetLastError(ERROR_UNABLE_TO_MOVE_REPLACEMENT_2);
    return FALSE;
}

// One try of the replace; the error that kept it from happening, 0 once it has.
DWORD TryReplace(const char* pszReplacement, const char* pszReplaced, const char* pszBackup, const char* pszFallback)
{
    bool bExists = ::GetFileAttributesA(pszReplaced) != INVALID_FILE_ATTRIBUTES;
    for (const char* pszKeep : {pszBackup, pszFallback}) {
        if (!bExists || !pszKeep || FxFileFault(FX_FILE_LINK))
            break;
        // The platform's own replace keeps the old file under the backup's name in the same call,
        // before it knows that the new file can follow: the backup it replaces waits aside, to come
        // back should the replace fail.
        CString strAside = CString(pszKeep) + "~";
        DWORD nKeep = ::GetFileAttributesA(pszKeep);
        bool bAside = nKeep != INVALID_FILE_ATTRIBUTES && !(nKeep & FILE_ATTRIBUTE_DIRECTORY) &&
                      ::MoveFileExA(pszKeep, strAside, MOVEFILE_WRITE_THROUGH);
        auto putBack = [&] {
            if (bAside)
                ::MoveFileExA(strAside, pszKeep, MOVEFILE_WRITE_THROUGH);
        };
        if (PlatformReplace(pszReplaced, pszReplacement, pszKeep)) {
            if (bAside)
                ::DeleteFileA(strAside);
            return 0;
        }
        DWORD nError = ::GetLastError();
        if (nError == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
            // The old file went to the backup name, the new one did not follow: move it, or the old one back.
            if (!FxFileFault(FX_FILE_RENAME) && ::MoveFileExA(pszReplacement, pszReplaced, MOVEFILE_WRITE_THROUGH)) {
                if (bAside)
                    ::DeleteFileA(strAside);
                return 0;
            }
            CFileException error = LastError("replace failed", CFileException::genericException);
            ::MoveFileExA(pszKeep, pszReplaced, MOVEFILE_WRITE_THROUGH);
            putBack();
            throw error;
        }
        putBack();
        // Held open by another program: no name helps, and the plain move below fails as well.
        if (nError == ERROR_SHARING_VIOLATION || nError == ERROR_LOCK_VIOLATION)
            return nError;
    }
    // Without a backup, or where the file system has no replace of its own: the save goes on all the same.
    return ::MoveFileExA(pszReplacement, pszReplaced, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? 0
               : ::GetLastError();
}

} // namespace

void FxReplaceFile(const char* pszReplacement, const char* pszReplaced, const char* pszBackup, const char* pszFallback)
{
    if (FxFileFault(FX_FILE_RENAME))
        throw CFileException("rename failed", EACCES, CFileException::accessDenied);
    // A virus scanner, an indexer or a sync client holds a file open a moment: the replace is tried
    // again for a while, unless a signal ends the wait.
    DWORD nWaited = 0;
    for (DWORD nPause = 50;; nPause = nPause < 400 ? nPause * 2 : nPause) {
        DWORD nError = TryReplace(pszReplacement, pszReplaced, pszBackup, pszFallback);
        if (nError == 0)
            return;
        bool bHeld = nError == ERROR_SHARING_VIOLATION || nError == ERROR_LOCK_VIOLATION;
        if (!bHeld || nWaited >= REPLACE_WAIT || FxWaitCancelled()) {
            ::SetLastError(nError);
            throw LastError("replace failed", CauseOfLastError());
        }
        ::Sleep(nPause);
        nWaited += nPause;
    }
}

BOOL FxIsHeldOpen(const char* pszPath)
{
    // Opened for removal while others may do anything: refused only to a file held without that.
    HANDLE hFile = ::CreateFileA(pszPath, DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return ::GetLastError() == ERROR_SHARING_VIOLATION;
    ::CloseHandle(hFile);
    return FALSE;
}

BOOL FxSyncFolder(const char*)
{
    // The file system commits a rename done with write-through.
    return !FxFileFault(FX_FILE_SYNC_FOLDER);
}

void FxFindFiles(const char* pszFolder, const char* pszPrefix, CStringArray& names)
{
    CString strPattern = CString(pszFolder) + "\\" + pszPrefix + "*";
    WIN32_FIND_DATAA data;
    HANDLE hFind = ::FindFirstFileA(strPattern, &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return;
    try {
        do {
            names.Add(data.cFileName);
        } while (::FindNextFileA(hFind, &data));
    } catch (...) {
        ::FindClose(hFind);
        throw;
    }
    ::FindClose(hFind);
}

DWORD FxGetProcessId()
{
    return ::GetCurrentProcessId();
}
