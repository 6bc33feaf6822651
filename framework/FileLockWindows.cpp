#include "FileLock.h"

#include "FileFaults.h"

#include <cerrno>
#include <windows.h>

FX_LOCK FxLockFile(const char* pszLockPath)
{
    if (FxFileFault(FX_FILE_LOCK))
        return FX_NO_LOCK;
    HANDLE hFile = ::CreateFileA(pszLockPath, GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return FX_NO_LOCK;
    OVERLAPPED overlapped = {};
    if (!::LockFileEx(hFile, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &overlapped)) {
        ::CloseHandle(hFile);
        return FX_NO_LOCK;
    }
    return reinterpret_cast<FX_LOCK>(hFile);
}

void FxUnlockFile(FX_LOCK hLock)
{
    // Closing the handle releases its lock.
    if (hLock != FX_NO_LOCK)
        ::CloseHandle(reinterpret_cast<HANDLE>(hLock));
}

FILE* FxCreateHeldFile(const char* pszPath, const FX_FILE_INFO& info, FX_LOCK& hHold)
{
    // An open file cannot be removed here; once it is closed, the lock of the saves keeps it.
    hHold = FX_NO_LOCK;
    return FxCreateNewFile(pszPath, info);
}

BOOL FxRemoveLeftover(const char* pszPath, const char*)
{
    if (FxFileFault(FX_FILE_REMOVE))
        return FALSE;
    // A live save holds its file open without sharing its removal: DeleteFile fails on it.
    HANDLE hFile = ::CreateFileA(pszPath, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return FALSE;
    BY_HANDLE_FILE_INFORMATION info;
    bool bLeftover = ::GetFileInformationByHandle(hFile, &info) &&
                     !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) &&
                     info.nNumberOfLinks == 1 && ::GetFileType(hFile) == FILE_TYPE_DISK;
    ::CloseHandle(hFile);
    return bLeftover && ::DeleteFileA(pszPath);
}
