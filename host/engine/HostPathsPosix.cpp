#include "HostPaths.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

const char* const g_pszModuleFile = "Sightlines.so";

std::string ProgramFolder()
{
    std::error_code error;
    // The link names the running binary whatever the current directory is or the command line
    // said.
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : exe.parent_path().string();
}

std::string DefaultHome()
{
    // A relative path in XDG_DATA_HOME is ignored, as the XDG rules say.
    if (const char* pszData = std::getenv("XDG_DATA_HOME"); pszData && pszData[0] == '/')
        return (fs::path(pszData) / "sightlines-host").string();
    const char* pszHome = std::getenv("HOME");
    // A relative HOME would make the home depend on the folder the host was started from.
    if (!pszHome || pszHome[0] != '/')
        throw std::runtime_error("no home folder: give --home DIR");
    return (fs::path(pszHome) / ".local" / "share" / "sightlines-host").string();
}

std::string MakeTemporaryFolder(const std::string& strPrefix)
{
    std::error_code error;
    fs::path folder = fs::temp_directory_path(error);
    if (error) {
        // TMPDIR names a folder that is gone, or no folder: said by its name, as the library found it.
        std::string strFolder = "/tmp";
        for (const char* pszName : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"}) {
            if (const char* pszValue = std::getenv(pszName)) {
                strFolder = std::string(pszName) + " (" + pszValue + ")";
                break;
            }
        }
        throw std::runtime_error("no temporary folder: " + strFolder + ": " + error.message());
    }
    std::string strTemplate = (folder / (strPrefix + "XXXXXX")).string();
    if (!::mkdtemp(&strTemplate[0]))
        throw std::runtime_error(strTemplate + ": cannot make a temporary home: " + std::strerror(errno));
    return strTemplate;
}
