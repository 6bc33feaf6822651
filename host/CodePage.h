// The host's texts are UTF-8; the plug-in speaks Windows-1251.
#pragma once

#include <stdexcept>
#include <string>

class CCodePageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Throws CCodePageError when the text has a character Windows-1251 lacks, or is not UTF-8.
std::string ToCp1251(const std::string& strUtf8);
// A byte Windows-1251 leaves undefined shows as U+FFFD.
std::string ToUtf8(const std::string& strCp1251);
// A name in double quotes, as the host shows it.
std::string QuotedUtf8(const std::string& strCp1251);

#ifdef _WIN32
// UTF-8 as the Windows API's UTF-16; bStrict refuses text that is not UTF-8 (FALSE), else such
// bytes become U+FFFD.
bool WideFromUtf8(const std::string& strUtf8, std::wstring& wide, bool bStrict);
std::string Utf8FromWide(const std::wstring& wide);
#endif
