/*
 * Reads an input file whole, or only proves that it opens; OpenInputFile decides what counts as
 * one.
 */
#include "InputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

void CheckInputFile(const std::string& strPath)
{
    std::fclose(OpenInputFile(strPath));
}

std::string ReadInputFile(const std::string& strPath)
{
    FILE* pFile = OpenInputFile(strPath);
    std::string strText;
    char buffer[65536];
    for (;;) {
        // Cleared so that an EINTR seen below comes from this read and not an earlier call.
        errno = 0;
        size_t n = std::fread(buffer, 1, sizeof buffer, pFile);
        strText.append(buffer, n);
        if (n > 0)
            continue;
        // A signal noted meanwhile is the caller's to act on; the read goes on.
        if (!std::ferror(pFile) || errno != EINTR)
            break;
        // The error flag stays set until cleared, and the check after the loop would take it for a
        // failure.
        std::clearerr(pFile);
    }
    if (std::ferror(pFile)) {
        int nErrno = errno;
        std::fclose(pFile);
        throw CInputFileError(strPath + ": cannot be read: " + std::strerror(nErrno ? nErrno : EIO));
    }
    std::fclose(pFile);
    return strText;
}
