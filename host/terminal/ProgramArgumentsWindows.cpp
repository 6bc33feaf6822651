/*
 * Supplies the help's closing text and the command line in UTF-8 on Windows.
 */
#include "ProgramArguments.h"

#include "CodePage.h"

#include <windows.h>
#include <shellapi.h>

std::string HelpFooter()
{
    return "Unpacked with it, in its folder:\n"
           "  the sample game (sample-game.json), the game file format (game-files.md)\n"
           "  and the players' guide (players-guide.txt).";
}

std::vector<std::string> Utf8Arguments(int argc, char** argv)
{
    int nArgs = 0;
    wchar_t** ppszArgs = ::CommandLineToArgvW(::GetCommandLineW(), &nArgs);
    // When the split fails, the narrow argv is passed on as it is.
    if (!ppszArgs)
        return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> args;
    // Each argument is copied out before LocalFree releases the array.
    for (int i = 0; i < nArgs; ++i)
        args.push_back(Utf8FromWide(ppszArgs[i]));
    ::LocalFree(ppszArgs);
    return args;
}
