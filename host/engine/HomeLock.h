// One host per home: an exclusive lock on the home for the whole session. The lock is advisory
// and dies with its process, so a crashed host never leaves its home locked.
#pragma once

#include <stdexcept>
#include <string>

class CHomeLockError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class CHomeLock
{
public:
    // Locks the home (the current directory's strHome); throws CHomeLockError naming the home,
    // and the process holding it when another host does.
    explicit CHomeLock(const std::string& strHome);
    CHomeLock(const CHomeLock&) = delete;
    CHomeLock& operator=(const CHomeLock&) = delete;
    ~CHomeLock();

    // Said when the home could not be locked but the session goes on; empty otherwise.
    const std::string& Warning() const { return m_strWarning; }

private:
    // The refusal when another host holds the home; strPid as that host wrote it in the lock file.
    static CHomeLockError InUse(const std::string& strHome, std::string strPid);

    std::string m_strWarning;
#ifdef _WIN32
    void* m_hFile = nullptr;
#else
    int m_fd = -1;
#endif
};
