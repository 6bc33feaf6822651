/*
 * Opens a path and hands back a stream only when it leads to a regular file.
 */
#include "InputFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FILE* OpenInputFile(const std::string& strPath)
{
    // Without waiting on a FIFO.
    int fd = ::open(strPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw CInputFileError(strPath + ": cannot be read: " + std::strerror(errno));
    struct stat st = {};
    // Asked of the open descriptor and not of the path, so the file checked is the file read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw CInputFileError(strPath + ": cannot be read: " +
                              (S_ISDIR(st.st_mode) ? "it is a folder" : "not a regular file"));
    }
    FILE* pFile = ::fdopen(fd, "rb");
    if (!pFile) {
        int nErrno = errno;
        ::close(fd);
        throw CInputFileError(strPath + ": cannot be read: " + std::strerror(nErrno));
    }
    // The stream now owns the descriptor, and the caller's fclose closes both.
    return pFile;
}
