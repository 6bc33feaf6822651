#include "HostModule.h"

#include "CodePage.h"

#include <windows.h>


void* OpenModule(const std::string& strPath, std::string& strError)
{
    // The DLLs a module imports are looked for beside it first, as they ship together.
    std::wstring wide;
    WideFromUtf8(strPath, wide, false);
    HMODULE hModule = ::LoadLibraryExW(wide.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!hModule)
        strError = SystemMessage(::GetLastError());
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
