/*
 * Opens modules, looks up their exports and closes them through the POSIX dynamic loader.
 */
#include "HostModule.h"

#include <dlfcn.h>

void* OpenModule(const std::string& strPath, std::string& strError)
{
    // RTLD_NOW makes an unresolved function fail here, with a reason to show, and not at its first
    // call.
    void* hModule = ::dlopen(strPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!hModule) {
        const char* pszError = ::dlerror();
        strError = pszError ? pszError : "unknown error";
    }
    return hModule;
}

void* FindExport(void* hModule, const char* pszName)
{
    return ::dlsym(hModule, pszName);
}

void CloseModule(void* hModule)
{
    ::dlclose(hModule);
}
