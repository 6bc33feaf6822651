// The manual page and the shell completion, made from the same options and command table as
// --help and help, so that they never drift from the program.
#pragma once

#include <CLI/CLI.hpp>

#include <ostream>

void WriteManualPage(std::ostream& out, const CLI::App& app, const char* pszUsage);
void WriteBashCompletion(std::ostream& out, const CLI::App& app);
