// The race table as the terminal shows it.
#pragma once

#include "RaceTable.h"

#include <string>
#include <vector>

// In UTF-8, with the count of rows shown and hidden: aligned in columns, closer together where they
// would not fit nColumns (0: no limit), and row by row, each a few lines, where even then they would
// not; the lines other than the rows broken between words to fit too.
std::string RenderRaceTable(const std::vector<SRaceRow>& rows, size_t nColumns = 0);
