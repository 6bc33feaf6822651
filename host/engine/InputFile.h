// Files the host reads as input (game files, scripts): regular files only, never a FIFO, a
// device or a folder, and every refusal says why.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>

class CInputFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Throws CInputFileError "PATH: cannot be read: REASON" unless the path is a readable regular file.
void CheckInputFile(const std::string& strPath);
// The whole file; throws as CheckInputFile does.
std::string ReadInputFile(const std::string& strPath);
// The file open for binary reading; throws as CheckInputFile does. The caller closes it.
FILE* OpenInputFile(const std::string& strPath);
