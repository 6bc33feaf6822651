/*
 * Settles the folders the host uses on Windows: the one its program sits in, the default home
 * under LOCALAPPDATA, and a newly made temporary folder. The first falls back to the current
 * folder when its path can't be had; the other two throw std::runtime_error instead of guessing a
 * place to write.
 */
#include "HostPaths.h"

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

const char* const g_pszModuleFile = "Sightlines.dll";
const char* const g_pszHelpFooter =
    "Unpacked with it, in its folder:\n"
    "  the sample game (sample-game.json), the game file format (game-files.md)\n"
    "  and the players' guide (players-guide.txt).";

std::string ProgramFolder()
{
    char buffer[MAX_PATH];
    // A path too long for the buffer is cut and the count comes back as MAX_PATH, so a count that
    // large is refused.
    DWORD n = ::GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return ".";
    return fs::path(std::string(buffer, n)).parent_path().string();
}

std::string DefaultHome()
{
    const char* pszData = std::getenv("LOCALAPPDATA");
    if (!pszData || !fs::path(pszData).is_absolute())
        throw std::runtime_error("no home folder: give --home DIR");
    return (fs::path(pszData) / "sightlines-host").string();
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
        nSeed = nSeed * 1103515245u + 12345u;
        std::string strName = strPrefix;
        // Six base-36 digits, lowest first: n = 1297 gives "101000".
        for (unsigned long n = nSeed, i = 0; i < 6; ++i, n /= 36)
            strName += "0123456789abcdefghijklmnopqrstuvwxyz"[n % 36];
        std::string strPath = (folder / strName).string();
        if (::CreateDirectoryA(strPath.c_str(), nullptr))
            return strPath;
        // Only a taken name earns another try; a missing right would most likely fail all hundred
        // times alike.
        DWORD nError = ::GetLastError();
        if (nError != ERROR_ALREADY_EXISTS)
            throw std::runtime_error(strPath + ": cannot make a temporary home: " +
                                     std::system_category().message(static_cast<int>(nError)));
    }
    throw std::runtime_error(folder.string() + ": cannot make a temporary home: every name tried is taken");
}
