// Decimal text to number by the C library rule: leading blanks, an optional sign, digits, stopping
// at the first other character; no digits gives 0. Out-of-range values saturate, never overflow.
#pragma once

#include "AfxTypes.h"
#include "CString.h"

// Signed 32-bit, clamped to its range (counts and the host's 32-bit fields).
int FxAtoi(const char* psz);

// Unsigned 32-bit with the strtoul rule: a minus sign negates modulo 2^32, too large gives all bits set.
DWORD FxAtoul(const char* psz);

// An address or handle written as decimal text, read back at pointer width without loss.
uintptr_t FxAtoAddress(const char* psz);

// Decimal text of n, as "%lu" writes it.
CString FxUltoa(unsigned long long n);
