// Loading a module and finding its exports, as the platform does it.
#pragma once

#include <string>

// The module, or nullptr with the platform's reason in strError.
void* OpenModule(const std::string& strPath, std::string& strError);
void* FindExport(void* hModule, const char* pszName);
void CloseModule(void* hModule);
