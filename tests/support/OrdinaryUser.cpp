/*
 * Runs a function in a forked child without root rights and brings its result string back through
 * a pipe. When started as root, the parent hands the folder over before the fork, while it still
 * has the right to; otherwise the child keeps the current user. The parent reads to the end of the
 * pipe, then collects the child's status.
 */
#include "OrdinaryUser.h"

#include <filesystem>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void HandOver(const std::string& strFolder, uid_t nUser, gid_t nGroup)
{
    // The recursive iterator does not yield the starting folder itself, so it is handed over
    // separately. lchown changes a symbolic link and not its target.
    if (::lchown(strFolder.c_str(), nUser, nGroup) != 0)
        throw std::runtime_error("cannot hand over " + strFolder);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(strFolder))
        if (::lchown(entry.path().c_str(), nUser, nGroup) != 0)
            throw std::runtime_error("cannot hand over " + entry.path().string());
}

} // namespace

std::string RunAsOrdinaryUser(const std::string& strFolder, const std::function<std::string()>& fn, unsigned nSeconds)
{
    uid_t nUser = ::geteuid();
    gid_t nGroup = ::getegid();
    if (nUser == 0) {
        const passwd* pUser = ::getpwnam("nobody");
        if (!pUser)
            return "no user nobody";
        nUser = pUser->pw_uid;
        nGroup = pUser->pw_gid;
        HandOver(strFolder, nUser, nGroup);
    }
    int fds[2];
    if (::pipe(fds) != 0)
        return "no pipe";
    pid_t pid = ::fork();
    if (pid < 0)
        return "no fork";
    if (pid == 0) {
        ::close(fds[0]);
        std::string strResult;
        // Groups go first and the user last: after setuid the process may no longer change its
        // groups.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(nGroup) != 0 || ::setuid(nUser) != 0))
            strResult = "cannot become an ordinary user";
        else if (::geteuid() == 0)
            strResult = "still root";
        else {
            ::alarm(nSeconds);
            // An exception cannot cross to the parent process, so it travels as text.
            try {
                strResult = fn();
            } catch (const std::exception& e) {
                strResult = std::string("threw: ") + e.what();
            }
        }
        if (::write(fds[1], strResult.data(), strResult.size()) < 0)
            ::_exit(3);
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string strResult;
    char buffer[512];
    // Reading comes before waitpid, since a child with more output than the pipe holds would block
    // in write. The loop can only end because the parent closed its own write end.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        strResult.append(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
    int nStatus = 0;
    ::waitpid(pid, &nStatus, 0);
    if (WIFSIGNALED(nStatus))
        return strResult + " (killed by signal " + std::to_string(WTERMSIG(nStatus)) + ")";
    return strResult;
}
