/*
 * Converts between decimal text and numbers without the C library. The parsers share
 * ParseMagnitude, which reads sign and digits separately and saturates at a limit its caller
 * picks; each caller then applies the sign by its own rule. Null text counts as 0.
 */
#include "Decimal.h"

#include <limits>

namespace {

bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

// Magnitude of the digits after blanks and sign; past nLimit it saturates and sets bOverflow.
template <typename T>
T ParseMagnitude(const char* p, bool& bNegative, bool& bOverflow, T nLimit)
{
    bNegative = false;
    bOverflow = false;
    if (!p)
        return 0;
    while (IsBlank(*p))
        ++p;
    if (*p == '+' || *p == '-')
        bNegative = *p++ == '-';
    T n = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        T digit = static_cast<T>(*p - '0');
        // Tested before multiplying, so n can't wrap. With limit 2147483648 and n 214748364, digit
        // 8 fits but digit 9 saturates.
        if (bOverflow || n > (nLimit - digit) / 10) {
            bOverflow = true;
            n = nLimit;
        } else {
            n = n * 10 + digit;
        }
    }
    return n;
}

template <typename T>
T ParseUnsigned(const char* psz)
{
    bool bNegative, bOverflow;
    T n = ParseMagnitude<T>(psz, bNegative, bOverflow, std::numeric_limits<T>::max());
    if (bOverflow)
        return n;
    // Minus 1 gives the type's highest value.
    return bNegative ? static_cast<T>(T{0} - n) : n;
}

} // namespace

int FxAtoi(const char* psz)
{
    bool bNegative, bOverflow;
    uint32_t nLimit = uint32_t{1} << 31;
    uint32_t n = ParseMagnitude<uint32_t>(psz, bNegative, bOverflow, nLimit);
    // 2^31 has no positive int, so the minimum is returned directly.
    if (bNegative)
        return n == nLimit ? std::numeric_limits<int>::min() : -static_cast<int>(n);
    return n >= nLimit ? std::numeric_limits<int>::max() : static_cast<int>(n);
}

DWORD FxAtoul(const char* psz)
{
    return ParseUnsigned<DWORD>(psz);
}

uintptr_t FxAtoAddress(const char* psz)
{
    return ParseUnsigned<uintptr_t>(psz);
}

CString FxUltoa(unsigned long long n)
{
    // Filled from the end; 64 bits need at most 20 digits.
    char buffer[24];
    char* p = buffer + sizeof buffer;
    do {
        *--p = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n);
    return CString(p, static_cast<int>(buffer + sizeof buffer - p));
}
