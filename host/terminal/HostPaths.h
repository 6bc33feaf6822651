// Where the host finds its module and keeps its homes, by the platform's customs.
#pragma once

#include <string>
#include <vector>

// The module's file name: Sightlines.so, or Sightlines.dll on Windows.
extern const char* const g_pszModuleFile;
// Where the sample game, the game file format and more help are, as --help says it.
std::string HelpFooter();

// The folder of the running program; "." when it cannot be told.
std::string ProgramFolder();
// The home when none is given: under XDG_DATA_HOME or ~/.local/share, or %LOCALAPPDATA% on
// Windows. Throws std::runtime_error when there is none.
std::string DefaultHome();
// A new empty folder of the current user's alone, in the temporary folder; throws std::runtime_error.
std::string MakeTemporaryFolder(const std::string& strPrefix);
// The command line's arguments in UTF-8: on Windows from the system's own wide command line, which
// holds any name, not from the ANSI one.
std::vector<std::string> Utf8Arguments(int argc, char** argv);
