// A race file that an editor saved in UTF-16 ("Unicode" in Notepad), with its byte-order mark:
// its text in UTF-8, whose lines are then read as an editor's UTF-8 lines are.
#pragma once

#include "framework/CString.h"

// Whether the text begins with the mark of UTF-16, little- or big-endian.
BOOL HasUtf16Mark(const CString& strText);
// FALSE, strUtf8 untouched, when the text does not begin with the mark of UTF-16, little- or
// big-endian. Half a pair reads as U+FFFD; a last byte alone is left out.
BOOL Utf8FromUtf16Text(const CString& strText, CString& strUtf8);
