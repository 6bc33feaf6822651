// What the terminal's program is given, and what its help adds, by the platform's customs.
#pragma once

#include <string>
#include <vector>

// Where the sample game, the game file format and more help are, as --help says it.
std::string HelpFooter();
// The command line's arguments in UTF-8: on Windows from the system's own wide command line, which
// holds any name, not from the ANSI one.
std::vector<std::string> Utf8Arguments(int argc, char** argv);
