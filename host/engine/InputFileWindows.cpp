#include "InputFile.h"

#include "CodePage.h"

#include <windows.h>

#include <cerrno>
#include <cstring>
#include <io.h>

FILE* OpenInputFile(const std::string& strPath)
{
    std::wstring wide;
    WideFromUtf8(strPath, wide, false);
    DWORD nAttributes = ::GetFileAttributesW(wide.c_str());
    if (nAttributes != INVALID_FILE_ATTRIBUTES && (nAttributes & FILE_ATTRIBUTE_DIRECTORY))
        throw CInputFileError(strPath + ": cannot be read: it is a folder");
    FILE* pFile = ::_wfopen(wide.c_str(), L"rb");
    if (!pFile)
        throw CInputFileError(strPath + ": cannot be read: " + std::strerror(errno));
    // A device or a pipe by name (NUL, CON, \\.\pipe\...) is not a file of commands or games.
    if (::GetFileType(reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(pFile)))) != FILE_TYPE_DISK) {
        std::fclose(pFile);
        throw CInputFileError(strPath + ": cannot be read: not a regular file");
    }
    return pFile;
}
