// Text laid out for the terminal it goes to: its width, or 80 columns elsewhere.
#pragma once

#include <string>

// The columns of the terminal standard output goes to, less two, however narrow (at least 20);
// 78 when it goes elsewhere.
size_t TextWidth();
// Broken at blanks into lines of at most nWidth columns (counting UTF-8 characters), each indented
// by nIndent; the text is kept as it is but for the blank at each break, and a word longer than a
// line stays whole.
std::string Wrapped(const std::string& strText, size_t nIndent, size_t nWidth = TextWidth());
// A line of output as Wrapped lays it out at a terminal; elsewhere (a file, a pipe) one line, as
// scripts read it.
std::string Fitted(const std::string& strText, size_t nIndent);
