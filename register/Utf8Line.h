// A line of the race file that an editor saved again in UTF-8, read back into Windows-1251, the
// code page the host gives names in: an editor shows the file in the system's code page and may
// save it in UTF-8, and no name of the host matches a name in UTF-8.
#pragma once

#include "framework/CString.h"

// Puts the line into Windows-1251 when it is UTF-8 beyond ASCII and that code page has each of its
// characters; TRUE when it did. Text in Windows-1251 hardly ever reads as UTF-8 (two small Cyrillic
// letters running never do), and a line whose Windows-1251 form would is left as it is, so that a
// line read twice reads as once.
BOOL Cp1251FromUtf8Line(CString& strLine);
