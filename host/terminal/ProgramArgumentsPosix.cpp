#include "ProgramArguments.h"

#include "HostPaths.h"

#include <filesystem>

namespace fs = std::filesystem;

std::string HelpFooter()
{
    // Where this very program's sample game and format are: beside its installation, whatever its
    // prefix, or in the source tree of a build.
    std::error_code error;
    fs::path installed = fs::path(ProgramFolder()).parent_path() / "share" / "sightlines";
    fs::path source = SIGHTLINES_SOURCE_EXAMPLES;
    if (!fs::exists(installed / "sample-game.json", error) && fs::exists(source / "sample-game.json", error))
        return "Built from the source, whose folder " + source.string() +
               " holds\n  the sample game (sample-game.json) and the game file format (README.md).";
    if (!fs::exists(installed / "sample-game.json", error))
        installed = SIGHTLINES_DATA_DIR;
    return "Installed with it, in " + installed.lexically_normal().string() +
           ":\n  the sample game (sample-game.json) and the game file format (game-files.md).\n"
           "More in man sightlines-host.";
}

std::vector<std::string> Utf8Arguments(int argc, char** argv)
{
    return std::vector<std::string>(argv, argv + argc);
}
