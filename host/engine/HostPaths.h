// Where the host finds its module and keeps its homes, by the platform's customs.
#pragma once

#include <string>

// The module's file name: Sightlines.so, or Sightlines.dll on Windows.
extern const char* const g_pszModuleFile;
// The folder of the running program; "." when it cannot be told.
std::string ProgramFolder();
// The home when none is given: under XDG_DATA_HOME or ~/.local/share, or %LOCALAPPDATA% on
// Windows. Throws std::runtime_error when there is none.
std::string DefaultHome();
// A new empty folder of the current user's alone, in the temporary folder; throws std::runtime_error.
std::string MakeTemporaryFolder(const std::string& strPrefix);
// The module beside the program, as in a build tree, or where an installation puts it.
std::string DefaultPlugin();
// Makes the home, made durable in its parents, the current directory: the plug-in keeps its race
// file under it, named in the system's code page. Throws std::runtime_error saying why it cannot.
void EnterHome(const std::string& strHome);
