/*
 * Picks the module to load by default and moves the process into its home folder. The two
 * functions share no state. EnterHome checks the path against the code page, notes which folders
 * are new, makes and syncs them, and only then changes the current directory; from then on
 * relative paths mean something else to the whole process.
 */
#include "HostPaths.h"

#include "CodePage.h"
#include "framework/FileSystem.h"

#include <filesystem>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

std::string DefaultPlugin()
{
    std::error_code error;
    fs::path folder = PathFromUtf8(ProgramFolder());
    fs::path installed = folder.parent_path() / SIGHTLINES_MODULE_DIR / g_pszModuleFile;
    // The installed copy is taken only when the program's folder has none; when neither exists,
    // the path beside the program is returned all the same.
    if (!fs::exists(folder / g_pszModuleFile, error) && fs::exists(installed, error))
        return Utf8Path(installed);
    return Utf8Path(folder / g_pszModuleFile);
}

void EnterHome(const std::string& strHome)
{
    std::error_code error;
    fs::path home = PathFromUtf8(strHome);
    // The plug-in finds its race file from the current folder, by the system's code page.
    std::string strAnsi, strMissing;
    if (!AnsiFromUtf8(Utf8Path(fs::absolute(home, error)), strAnsi, strMissing))
        throw std::runtime_error(strHome + ": cannot be used as the home: the system's code page has no \"" +
                                 strMissing +
                                 "\", and the plug-in names its files in that code page; give --home a folder whose "
                                 "path it can write, or set the system's language for programs to one that has it");
    // The folders made for the home are made durable in their parents, as the race file is in its.
    std::vector<fs::path> made;
    // Noted before anything is made, as afterwards the new folders could not be told from the old.
    // With only /a there, /a/b/c gives /a/b/c, then /a/b.
    for (fs::path path = fs::absolute(home, error); !error && !path.empty() && !fs::exists(path, error);
         path = path.parent_path())
        made.push_back(path);
    fs::create_directories(home, error);
    // Backwards, so the outermost comes first: /a is synced for its new entry b, then /a/b for c.
    for (auto it = made.rbegin(); !error && it != made.rend(); ++it)
        if (AnsiFromUtf8(Utf8Path(it->parent_path()), strAnsi, strMissing))
            FxSyncFolder(strAnsi.c_str());
    if (!error)
        fs::current_path(home, error);
    if (error)
        throw std::runtime_error(strHome + ": cannot be used as the home: " + error.message());
}
