#include "FileLock.h"

#include "FileFaults.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void CloseQuietly(int fd)
{
    int nErrno = errno;
    ::close(fd);
    errno = nErrno;
}

} // namespace

FX_LOCK FxLockFile(const char* pszLockPath)
{
    if (FxFileFault(FX_FILE_LOCK))
        return FX_NO_LOCK;
    // Not blocking and no link followed: whatever was planted at the name only costs the lock.
    int fd = ::open(pszLockPath, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        // Read-only files and folders lock as well.
        fd = ::open(pszLockPath, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            return FX_NO_LOCK;
    }
    int nResult;
    do {
        nResult = ::flock(fd, LOCK_EX);
    } while (nResult != 0 && errno == EINTR);
    if (nResult != 0) {
        CloseQuietly(fd);
        return FX_NO_LOCK;
    }
    return fd;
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
    // A clean-up may have taken the name between its making and its lock: it is then gone, or going.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &st) != 0 || st.st_nlink == 0) {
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

BOOL FxRemoveLeftover(const char* pszPath, const char* pszAlsoNamed)
{
    if (FxFileFault(FX_FILE_REMOVE))
        return FALSE;
    int fd = ::open(pszPath, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return FALSE;
    struct stat st, named, also;
    bool bOneName = ::fstat(fd, &st) == 0 &&
                    (st.st_nlink == 1 || (st.st_nlink == 2 && pszAlsoNamed && ::lstat(pszAlsoNamed, &also) == 0 &&
                                          also.st_dev == st.st_dev && also.st_ino == st.st_ino));
    bool bLeftover = bOneName && S_ISREG(st.st_mode) &&
                     st.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                     ::lstat(pszPath, &named) == 0 && named.st_dev == st.st_dev && named.st_ino == st.st_ino;
    bool bRemoved = bLeftover && ::unlink(pszPath) == 0;
    CloseQuietly(fd);
    return bRemoved;
}
