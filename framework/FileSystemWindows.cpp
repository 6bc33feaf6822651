#include "FileSystem.h"

#include "CException.h"
#include "FileFaults.h"

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

namespace {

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
        throw CFileException("rename failed", static_cast<int>(::GetLastError()), CauseOfLastError());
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
        return FALSE;
    }
    if (nAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        nCause = CFileException::invalidFile;
        return FALSE;
    }
    // Marked read-only: kept as it is, even for one whom no permission stops.
    if (nAttributes & FILE_ATTRIBUTE_READONLY) {
        nCause = CFileException::accessDenied;
        return FALSE;
    }
    HANDLE hFile = ::CreateFileA(pszPath, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) {
        nCause = CauseOfLastError();
        return FALSE;
    }
    BOOL bDisk = ::GetFileType(hFile) == FILE_TYPE_DISK;
    ::CloseHandle(hFile);
    if (!bDisk) {
        nCause = CFileException::invalidFile;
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

void FxReplaceFile(const char* pszReplacement, const char* pszReplaced, const char* pszBackup, const char* pszFallback)
{
    if (FxFileFault(FX_FILE_RENAME))
        throw CFileException("rename failed", ERROR_ACCESS_DENIED, CFileException::accessDenied);
    bool bExists = ::GetFileAttributesA(pszReplaced) != INVALID_FILE_ATTRIBUTES;
    for (const char* pszKeep : {pszBackup, pszFallback}) {
        if (!bExists || !pszKeep || FxFileFault(FX_FILE_LINK))
            break;
        // The platform's own replace keeps the old file under the backup's name in the same call.
        if (::ReplaceFileA(pszReplaced, pszReplacement, pszKeep, REPLACEFILE_WRITE_THROUGH, nullptr, nullptr))
            return;
        DWORD nError = ::GetLastError();
        if (nError == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
            // The old file went to the backup name, the new one did not follow: move it, or the old one back.
            if (::MoveFileExA(pszReplacement, pszReplaced, MOVEFILE_WRITE_THROUGH))
                return;
            ::MoveFileExA(pszKeep, pszReplaced, MOVEFILE_WRITE_THROUGH);
            throw CFileException("replace failed", static_cast<int>(::GetLastError()), CFileException::genericException);
        }
        // Held open by another program: no name helps, and the plain move below fails as well.
        if (nError == ERROR_SHARING_VIOLATION || nError == ERROR_LOCK_VIOLATION)
            break;
    }
    // Without a backup, or where the file system has no replace of its own: the save goes on all the same.
    if (!::MoveFileExA(pszReplacement, pszReplaced, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        throw CFileException("replace failed", static_cast<int>(::GetLastError()), CauseOfLastError());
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
