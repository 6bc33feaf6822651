// Text laid out for a terminal of 80 columns.
#pragma once

#include <string>

// Broken into lines of at most nWidth columns (counting UTF-8 characters), each indented by nIndent.
std::string Wrapped(const std::string& strText, size_t nIndent, size_t nWidth = 78);
