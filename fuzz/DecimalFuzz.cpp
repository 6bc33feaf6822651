// Decimal text to number: never a fault, and always the C library's answer where the two meet.
#include "framework/Decimal.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

template <typename T>
T Unsigned(bool bOverflow, bool bNegative, unsigned long long nMagnitude)
{
    const T nMax = std::numeric_limits<T>::max();
    if (bOverflow || nMagnitude > nMax)
        return nMax;
    return bNegative ? static_cast<T>(0 - static_cast<T>(nMagnitude)) : static_cast<T>(nMagnitude);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    std::string str(reinterpret_cast<const char*>(pData), nSize);
    const char* psz = str.c_str();

    // strtoll saturates at its own range; clamping that to 32 bits is what FxAtoi does.
    long long nLong = std::strtoll(psz, nullptr, 10);
    int nExpected = nLong > INT_MAX ? INT_MAX : nLong < INT_MIN ? INT_MIN : static_cast<int>(nLong);
    if (FxAtoi(psz) != nExpected)
        std::abort();

    // The unsigned rule at a type's width: the magnitude saturates, a minus sign negates modulo 2^n.
    errno = 0;
    unsigned long long nWide = std::strtoull(psz, nullptr, 10);
    bool bOverflow = errno == ERANGE;
    const char* p = psz;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool bNegative = *p == '-';
    unsigned long long nMagnitude = bNegative ? 0 - nWide : nWide;
    if (FxAtoAddress(psz) != Unsigned<uintptr_t>(bOverflow, bNegative, nMagnitude))
        std::abort();
    if (FxAtoul(psz) != Unsigned<uint32_t>(bOverflow, bNegative, nMagnitude))
        std::abort();

    if (FxAtoi(FxUltoa(nSize).GetString()) != static_cast<int>(nSize))
        std::abort();
    return 0;
}
