// Names as people type them: an exact match first, else the one name that differs only in case,
// else a hint at the near misses.
#pragma once

#include <string>
#include <vector>

// Latin and Cyrillic letters folded to small ones, in Windows-1251 (ASCII alike).
std::string FoldCase(const std::string& strCp1251);

// True with strMatch set when strTyped names one of the candidates. Otherwise strHint says what
// it might have meant: " (did you mean "X"?)", or the names it could be when it is ambiguous; the
// names in it are given to show (shown from Windows-1251 when bCp1251).
bool MatchName(const std::string& strTyped, const std::vector<std::string>& candidates, bool bCp1251,
               std::string& strMatch, std::string& strHint);
