#include "FileSystem.h"

#include "CException.h"
#include "FileFaults.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

DWORD FxGetCurrentDirectory(DWORD nBufferLength, char* pBuffer)
{
    char* pszDir = ::getcwd(nullptr, 0);
    if (!pszDir)
        return 0;
    size_t nLength = std::strlen(pszDir);
    DWORD nResult;
    if (nLength < nBufferLength && pBuffer) {
        std::memcpy(pBuffer, pszDir, nLength + 1);
        nResult = static_cast<DWORD>(nLength);
    } else {
        nResult = static_cast<DWORD>(nLength + 1);
    }
    std::free(pszDir);
    return nResult;
}

BOOL FxCreateDirectory(const char* pszPath)
{
    return !FxFileFault(FX_FILE_CREATE_DIRECTORY) && ::mkdir(pszPath, 0777) == 0;
}

void FxRenameFile(const char* pszOld, const char* pszNew)
{
    if (FxFileFault(FX_FILE_RENAME) || std::rename(pszOld, pszNew) != 0)
        throw CFileException("rename failed", errno);
}

BOOL FxRemoveFile(const char* pszPath)
{
    return ::unlink(pszPath) == 0;
}

BOOL FxCommitFile(FILE* pStream)
{
    return ::fsync(fileno(pStream)) == 0;
}
