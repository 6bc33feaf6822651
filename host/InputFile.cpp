/*
 * Reads whole input files into memory, taking regular files only, and turns failures into a
 * CInputFileError that names the path. CheckInputFile opens and closes the file by the same route
 * as ReadInputFile, so it can refuse a file early, though a later read may still fail.
 */
#include "InputFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void Refuse(const std::string& strPath, const std::string& strReason)
{
    throw CInputFileError(strPath + ": cannot be read: " + strReason);
}

// An open descriptor of the regular file; without waiting on a FIFO.
int OpenRegular(const std::string& strPath)
{
    int fd = ::open(strPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        Refuse(strPath, std::strerror(errno));
    struct stat st;
    // Tested on the descriptor, not the path, so the file tested is the one that is read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        Refuse(strPath, S_ISDIR(st.st_mode) ? "it is a folder" : "not a regular file");
    }
    return fd;
}

} // namespace

void CheckInputFile(const std::string& strPath)
{
    ::close(OpenRegular(strPath));
}

std::string ReadInputFile(const std::string& strPath)
{
    int fd = OpenRegular(strPath);
    std::string strText;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // Closing may overwrite errno, so the reason is saved first.
            int nErrno = errno;
            ::close(fd);
            Refuse(strPath, std::strerror(nErrno));
        }
        if (n == 0)
            break;
        strText.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return strText;
}
