#include "HomeLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const char LOCK_FILE[] = ".sightlines-host.lock";

} // namespace

CHomeLock::CHomeLock(const std::string& strHome)
{
    std::string strPath = strHome + "/" + LOCK_FILE;
    m_fd = ::open(strPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (m_fd < 0)
        throw CHomeLockError(strPath + ": cannot lock the home: " + std::strerror(errno));
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        int nErrno = errno;
        char buffer[32] = {};
        ssize_t n = ::pread(m_fd, buffer, sizeof buffer - 1, 0);
        ::close(m_fd);
        m_fd = -1;
        // A file system without locks (NFS without its lock manager) keeps no host out: the
        // session goes on all the same, as the saves do.
        if (nErrno == ENOLCK || nErrno == EOPNOTSUPP) {
            m_strWarning = strPath + ": the home's file system gives no locks (" + std::strerror(nErrno) +
                           "): a second host on this home would not be stopped";
            return;
        }
        if (nErrno != EWOULDBLOCK)
            throw CHomeLockError(strPath + ": cannot lock the home: " + std::strerror(nErrno));
        throw InUse(strHome, std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0));
    }
    std::string strPid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(m_fd, 0) != 0 || ::pwrite(m_fd, strPid.data(), strPid.size(), 0) < 0) {
        // The lock holds without the process id; only the message to a second host lacks it.
    }
}

CHomeLock::~CHomeLock()
{
    if (m_fd >= 0) {
        if (::ftruncate(m_fd, 0) != 0) {
            // Emptied or not, the lock goes with the descriptor.
        }
        ::close(m_fd);
    }
}
