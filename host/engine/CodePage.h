// The host's texts are UTF-8; the plug-in speaks Windows-1251.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

class CCodePageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Throws CCodePageError when the text has a character Windows-1251 lacks, or is not UTF-8.
std::string ToCp1251(const std::string& strUtf8);
bool IsUtf8(const std::string& strText);
// Throws CCodePageError, saying so, when the text is not UTF-8.
void CheckUtf8(const std::string& strText);
// A byte Windows-1251 leaves undefined shows as U+FFFD.
std::string ToUtf8(const std::string& strCp1251);
// A name in double quotes, as the host shows it and a command line takes it back.
std::string QuotedUtf8(const std::string& strCp1251);

// Paths as the host keeps them, UTF-8, and as the file system takes them: on Windows, UTF-16.
std::filesystem::path PathFromUtf8(const std::string& strUtf8);
std::string Utf8Path(const std::filesystem::path& path);

// Text as the framework's file calls take it: on Windows the system's ANSI code page, as on the
// real platform; elsewhere as it is. FALSE, with the first character it lacks, when it lacks one.
bool AnsiFromUtf8(const std::string& strUtf8, std::string& strAnsi, std::string& strMissing);
std::string Utf8FromAnsi(const std::string& strAnsi);

#ifdef _WIN32
// The system's own words for an error, in UTF-8.
std::string SystemMessage(unsigned long nError);
// UTF-8 as the Windows API's UTF-16; bStrict refuses text that is not UTF-8 (FALSE), else such
// bytes become U+FFFD.
bool WideFromUtf8(const std::string& strUtf8, std::wstring& wide, bool bStrict);
std::string Utf8FromWide(const std::wstring& wide);
#endif
