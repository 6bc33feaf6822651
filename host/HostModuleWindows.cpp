#include "HostModule.h"

#include <windows.h>

void* OpenModule(const std::string& strPath, std::string& strError)
{
    // The DLLs a module imports are looked for beside it first, as they ship together.
    HMODULE hModule = ::LoadLibraryExA(strPath.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!hModule) {
        DWORD nError = ::GetLastError();
        char* pszMessage = nullptr;
        DWORD n = ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, nError, 0, reinterpret_cast<char*>(&pszMessage), 0, nullptr);
        strError = n ? std::string(pszMessage, n) : "error " + std::to_string(nError);
        ::LocalFree(pszMessage);
        strError.erase(strError.find_last_not_of(" \r\n.") + 1);
    }
    return hModule;
}

void* FindExport(void* hModule, const char* pszName)
{
    return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(hModule), pszName));
}

void CloseModule(void* hModule)
{
    ::FreeLibrary(static_cast<HMODULE>(hModule));
}
