// The words of a command line, as a person types them: blanks between words; 'single quotes'
// keep everything; "double quotes" keep all but \" and \\; a backslash outside quotes keeps the
// next character; # at the start of a word begins a comment.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

class CCommandLineError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Throws CCommandLineError when a quote is not closed.
std::vector<std::string> SplitCommandLine(const std::string& strLine);

// A line being typed: the words before the cursor, and the word under it, as it stands so far
// (its value, and where it begins in the line). A quote may still be open.
struct SPartialLine
{
    std::vector<std::string> words;
    std::string strCurrent;
    size_t nCurrentStart = 0;
};
SPartialLine SplitPartialLine(const std::string& strLine);

// A word as a command line must spell it for SplitCommandLine to give it back.
std::string QuoteWord(const std::string& strWord);
