// Window texts between the framework's strings, in Windows-1251, and the system's UTF-16.
#pragma once

#include "CString.h"

#include <string>

std::wstring WideFromWindowText(const char* pszText);
CString WindowTextFromWide(const std::wstring& strWide);
