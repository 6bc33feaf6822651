/*
 * Finds the program's folder, the default home and a fresh temporary folper through the Windows
 * API. Paths are handled as wide text and turned into UTF-8 only on return or in a message, so
 * names outside the system's code page survive. The functions keep no state between calls.
 */
#include "HostPaths.h"

#include "CodePage.h"

#include <windows.h>

#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

const char* const g_pszModuleFile = "Sightlines.dll";
std::string ProgramFolder()
{
    wchar_t buffer[32768];
    DWORD n = ::GetModuleFileNameW(nullptr, buffer, static_cast<DWORD>(std::size(buffer)));
    // A path too long for the buffer is cut, and the call then returns the buffer's full size, so
    // that value is a failure and not a length.
    if (n == 0 || n >= std::size(buffer))
        return ".";
    return Utf8Path(fs::path(std::wstring(buffer, n)).parent_path());
}

std::string DefaultHome()
{
    const wchar_t* pszData = ::_wgetenv(L"LOCALAPPDATA");
    if (!pszData || !fs::path(pszData).is_absolute())
        throw std::runtime_error("no home folder: give --home DIR");
    return Utf8Path(fs::path(pszData) / "sightlines-host");
}

std::string MakeTemporaryFolder(const std::string& strPrefix)
{
    std::error_code error;
    fs::path folder = fs::temp_directory_path(error);
    if (error)
        throw std::runtime_error("no temporary folder: " + error.message());
    // Made, not found: a name that is taken is passed over.
    unsigned long nSeed = ::GetTickCount() ^ (::GetCurrentProcessId() << 16);
    for (int nTry = 0; nTry < 100; ++nTry) {
        // Each try steps the seed, so a taken name leads to a different one. The six characters
        // are the seed's base-36 digits, lowest first: 37 would give "110000".
        nSeed = nSeed * 1103515245u + 12345u;
        std::string strName = strPrefix;
        for (unsigned long n = nSeed, i = 0; i < 6; ++i, n /= 36)
            strName += "0123456789abcdefghijklmnopqrstuvwxyz"[n % 36];
        fs::path path = folder / strName;
        // Creating fails on a name that exists, so success means that this call made the folder.
        if (::CreateDirectoryW(path.c_str(), nullptr))
            return Utf8Path(path);
        DWORD nError = ::GetLastError();
        // Only a taken name is worth another try; a missing right or a full disk would fail the
        // same way each time.
        if (nError != ERROR_ALREADY_EXISTS)
            throw std::runtime_error(Utf8Path(path) + ": cannot make a temporary home: " + SystemMessage(nError));
    }
    throw std::runtime_error(Utf8Path(folder) + ": cannot make a temporary home: every name tried is taken");
}
