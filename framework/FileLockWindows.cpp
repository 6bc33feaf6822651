/*
 * Takes the save lock with LockFileEx on one byte of a lock file, and makes and removes temporary
 * files under the sharing rules of Windows. The lock belongs to the open handle, which FX_LOCK
 * carries as an integer, so the handle must stay open as long as the lock is wanted. A created
 * file gets no lock of its own.
 */
#include "FileLock.h"

#include "FileFaults.h"
#include "LockWait.h"

#include <cerrno>
#include <cstring>
#include <windows.h>

FX_LOCK FxLockFile(const char* pszLockPath, CString& strWhy)
{
    if (FxFileFault(FX_FILE_LOCK)) {
        strWhy = CString(pszLockPath) + ": " + std::strerror(errno);
        return FX_NO_LOCK;
    }
    // All sharing is allowed, so that rivals can open the same file and meet at LockFileEx instead
    // of failing here. A link is opened itself, not its target, so that the check below can refuse
    // it.
    HANDLE hFile = ::CreateFileA(pszLockPath, GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) {
        strWhy = CString(pszLockPath) + " cannot be opened: " + std::strerror(FxErrnoOf(::GetLastError()));
        return FX_NO_LOCK;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (::GetFileType(hFile) != FILE_TYPE_DISK || !::GetFileInformationByHandle(hFile, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
        ::CloseHandle(hFile);
        strWhy = CString(pszLockPath) + " is not a plain file";
        return FX_NO_LOCK;
    }
    auto tryLock = [hFile] {
        // The zeroed offset makes each process ask for the same first byte, which may be locked
        // even in an empty file.
        OVERLAPPED overlapped = {};
        if (::LockFileEx(hFile, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &overlapped))
            return FX_LOCK_TAKEN;
        DWORD nError = ::GetLastError();
        if (nError == ERROR_LOCK_VIOLATION || nError == ERROR_IO_PENDING)
            return FX_LOCK_BUSY;
        // FxWaitForLock builds its message from errno, which LockFileEx does not set.
        errno = FxErrnoOf(nError);
        return FX_LOCK_FAILED;
    };
    // The system does not tell who holds a lock.
    if (FxWaitForLock(pszLockPath, tryLock, [] { return CString(); }, strWhy))
        return reinterpret_cast<FX_LOCK>(hFile);
    ::CloseHandle(hFile);
    return FX_NO_LOCK;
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

BOOL FxRemoveLeftover(const char* pszPath, const char*, const char*)
{
    if (FxFileFault(FX_FILE_REMOVE))
        return FALSE;
    // A live save holds its file open without sharing its removal: DeleteFile fails on it.
    HANDLE hFile = ::CreateFileA(pszPath, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return FALSE;
    BY_HANDLE_FILE_INFORMATION info;
    // A second link means the content is also known by another name, so the file is kept, whatever
    // the two unnamed parameters say.
    bool bLeftover = ::GetFileInformationByHandle(hFile, &info) &&
                     !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) &&
                     info.nNumberOfLinks == 1 && ::GetFileType(hFile) == FILE_TYPE_DISK;
    ::CloseHandle(hFile);
    return bLeftover && ::DeleteFileA(pszPath);
}
