#include "HostModule.h"

#include <windows.h>

#include <system_error>

void* OpenModule(const std::string& strPath, std::string& strError)
{
    // The DLLs a module imports are looked for beside it first, as they ship together.
    HMODULE hModule = ::LoadLibraryExA(strPath.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!hModule)
        strError = std::system_category().message(static_cast<int>(::GetLastError()));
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
