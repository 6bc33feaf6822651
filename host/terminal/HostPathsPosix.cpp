/*
 * Finds the program's files and folders on a POSIX system from the running executable, the
 * environment and the temporary folder. HelpFooter builds on ProgramFolder; the other functions
 * stand alone, and nothing is remembered between calls. Where no folder can be had, DefaultHome
 * and MakeTemporaryFolder throw, while ProgramFolder and HelpFooter fall back on a default.
 */
#include "HostPaths.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

const char* const g_pszModuleFile = "Sightlines.so";

std::string HelpFooter()
{
    // Where this very program's sample game and format are: beside its installation, whatever its
    // prefix, or in the source tree of a build.
    std::error_code error;
    // A program in /usr/bin gives /usr/share/sightlines: ProgramFolder has dropped the file name,
    // and parent_path here drops bin.
    fs::path installed = fs::path(ProgramFolder()).parent_path() / "share" / "sightlines";
    fs::path source = SIGHTLINES_SOURCE_EXAMPLES;
    if (!fs::exists(installed / "sample-game.json", error) && fs::exists(source / "sample-game.json", error))
        return "Built from the source, whose folder " + source.string() +
               " holds\n  the sample game (sample-game.json) and the game file format (README.md).";
    // The last resort is named without a look at whether it exists.
    if (!fs::exists(installed / "sample-game.json", error))
        installed = SIGHTLINES_DATA_DIR;
    return "Installed with it, in " + installed.lexically_normal().string() +
           ":\n  the sample game (sample-game.json) and the game file format (game-files.md).\n"
           "More in man sightlines-host.";
}

std::string ProgramFolder()
{
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : exe.parent_path().string();
}

std::string DefaultHome()
{
    // A relative path in XDG_DATA_HOME is ignored, as the XDG rules say.
    if (const char* pszData = std::getenv("XDG_DATA_HOME"); pszData && pszData[0] == '/')
        return (fs::path(pszData) / "sightlines-host").string();
    const char* pszHome = std::getenv("HOME");
    if (!pszHome || pszHome[0] != '/')
        throw std::runtime_error("no home folder: give --home DIR");
    return (fs::path(pszHome) / ".local" / "share" / "sightlines-host").string();
}

std::string MakeTemporaryFolder(const std::string& strPrefix)
{
    // mkdtemp writes the unique name over the six X's in place, so the string must be writable and
    // end in them; the folder gets mode 0700.
    std::string strTemplate = (fs::temp_directory_path() / (strPrefix + "XXXXXX")).string();
    if (!::mkdtemp(&strTemplate[0]))
        throw std::runtime_error(strTemplate + ": cannot make a temporary home: " + std::strerror(errno));
    return strTemplate;
}

std::vector<std::string> Utf8Arguments(int argc, char** argv)
{
    return std::vector<std::string>(argv, argv + argc);
}
