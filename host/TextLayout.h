// Text laid out for the terminal it goes to: its width, or 80 columns elsewhere.
#pragma once

#include <string>

// The columns of the terminal standard output goes to, less two, however narrow (at least 20);
// 78 when it goes elsewhere.
size_t TextWidth();
// Broken into lines of at most nWidth columns (counting UTF-8 characters), each indented by nIndent.
std::string Wrapped(const std::string& strText, size_t nIndent, size_t nWidth = TextWidth());
