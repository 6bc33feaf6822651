#include "FileSystem.h"

#include "CException.h"
#include "FileFaults.h"

#include <cerrno>
#include <io.h>
#include <windows.h>

DWORD FxGetCurrentDirectory(DWORD nBufferLength, char* pBuffer)
{
    return ::GetCurrentDirectoryA(nBufferLength, pBuffer);
}

BOOL FxCreateDirectory(const char* pszPath)
{
    return !FxFileFault(FX_FILE_CREATE_DIRECTORY) && ::CreateDirectoryA(pszPath, nullptr);
}

void FxRenameFile(const char* pszOld, const char* pszNew)
{
    if (FxFileFault(FX_FILE_RENAME) ||
        !::MoveFileExA(pszOld, pszNew, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        throw CFileException("rename failed", static_cast<int>(::GetLastError()));
}

BOOL FxRemoveFile(const char* pszPath)
{
    return ::DeleteFileA(pszPath);
}

BOOL FxCommitFile(FILE* pStream)
{
    return ::_commit(::_fileno(pStream)) == 0;
}
