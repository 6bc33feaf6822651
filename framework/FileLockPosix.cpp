#include "FileLock.h"

#include "FileFaults.h"
#include "LockWait.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

void CloseQuietly(int fd)
{
    int nErrno = errno;
    ::close(fd);
    errno = nErrno;
}

// ", held by process N", when the system tells who holds the lock of that file.
CString HeldBy(const struct stat& st)
{
    std::ifstream locks("/proc/locks");
    std::string strLine;
    char szFile[64];
    std::snprintf(szFile, sizeof szFile, "%02x:%02x:%llu", major(st.st_dev), minor(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    while (std::getline(locks, strLine)) {
        std::istringstream fields(strLine);
        std::string strNumber, strKind, strMode, strAccess, strPid, strId;
        fields >> strNumber >> strKind;
        // A waiter's line has "->" for its kind.
        if (strKind != "FLOCK")
            continue;
        fields >> strMode >> strAccess >> strPid >> strId;
        if (strId == szFile && strPid.find_first_not_of("0123456789") == std::string::npos)
            return CString((", held by process " + strPid + ",").c_str());
    }
    return CString();
}

} // namespace

FX_LOCK FxLockFile(const char* pszLockPath, CString& strWhy)
{
    if (FxFileFault(FX_FILE_LOCK)) {
        strWhy = CString(pszLockPath) + ": " + std::strerror(errno);
        return FX_NO_LOCK;
    }
    // Not blocking and no link followed: whatever was planted at the name only costs the lock.
    int fd = ::open(pszLockPath, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        // Read-only files and folders lock as well.
        fd = ::open(pszLockPath, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            strWhy = CString(pszLockPath) + " cannot be opened: " + std::strerror(errno);
            return FX_NO_LOCK;
        }
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        CloseQuietly(fd);
        strWhy = CString(pszLockPath) + " is not a plain file";
        return FX_NO_LOCK;
    }
    auto tryLock = [fd] {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return FX_LOCK_TAKEN;
        return errno == EWOULDBLOCK || errno == EINTR ? FX_LOCK_BUSY : FX_LOCK_FAILED;
    };
    if (FxWaitForLock(pszLockPath, tryLock, [&st] { return HeldBy(st); }, strWhy))
        return fd;
    CloseQuietly(fd);
    return FX_NO_LOCK;
}

void FxUnlockFile(FX_LOCK hLock)
{
    if (hLock != FX_NO_LOCK)
        CloseQuietly(static_cast<int>(hLock));
}

FILE* FxCreateHeldFile(const char* pszPath, const FX_FILE_INFO& info, FX_LOCK& hHold)
{
    hHold = FX_NO_LOCK;
    FILE* pStream = FxCreateNewFile(pszPath, info);
    if (!pStream)
        return nullptr;
    int fd = ::fileno(pStream);
    struct stat st;
    bool bLocked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (!bLocked && errno != EWOULDBLOCK) {
        // No locks on this file system: no clean-up can take the file either.
        if (::fstat(fd, &st) == 0 && st.st_nlink > 0)
            return pStream;
        std::fclose(pStream);
        errno = EEXIST;
        return nullptr;
    }
    // A clean-up may have taken the name between its making and its lock: it is then gone, or going.
    if (!bLocked || ::fstat(fd, &st) != 0 || st.st_nlink == 0) {
        std::fclose(pStream);
        errno = EEXIST;
        return nullptr;
    }
    // The lock lives as long as this second descriptor, beyond the stream's close.
    int fdHold = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (fdHold < 0) {
        int nErrno = errno;
        std::fclose(pStream);
        ::unlink(pszPath);
        errno = nErrno;
        return nullptr;
    }
    hHold = fdHold;
    return pStream;
}

BOOL FxRemoveLeftover(const char* pszPath, const char* pszAlsoNamed, const char* pszOrNamed)
{
    if (FxFileFault(FX_FILE_REMOVE))
        return FALSE;
    int fd = ::open(pszPath, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return FALSE;
    struct stat st, named;
    auto isSecondName = [&st](const char* pszOther) {
        struct stat also;
        return pszOther && ::lstat(pszOther, &also) == 0 && also.st_dev == st.st_dev && also.st_ino == st.st_ino;
    };
    bool bOneName = ::fstat(fd, &st) == 0 &&
                    (st.st_nlink == 1 || (st.st_nlink == 2 && (isSecondName(pszAlsoNamed) || isSecondName(pszOrNamed))));
    bool bLeftover = bOneName && S_ISREG(st.st_mode) &&
                     st.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                     ::lstat(pszPath, &named) == 0 && named.st_dev == st.st_dev && named.st_ino == st.st_ino;
    bool bRemoved = bLeftover && ::unlink(pszPath) == 0;
    CloseQuietly(fd);
    return bRemoved;
}
