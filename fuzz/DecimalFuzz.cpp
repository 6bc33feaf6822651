// Decimal text to number: never a fault, and always the C library's answer where the two meet.
#include "framework/Decimal.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    std::string str(reinterpret_cast<const char*>(pData), nSize);
    const char* psz = str.c_str();

    // strtoll saturates at its own range; clamping that to 32 bits is what FxAtoi does.
    long long nLong = std::strtoll(psz, nullptr, 10);
    int nExpected = nLong > INT_MAX ? INT_MAX : nLong < INT_MIN ? INT_MIN : static_cast<int>(nLong);
    if (FxAtoi(psz) != nExpected)
        std::abort();

    errno = 0;
    unsigned long long nWide = std::strtoull(psz, nullptr, 10);
    bool bOverflow = errno == ERANGE;
    if (FxAtoAddress(psz) != static_cast<uintptr_t>(nWide))
        std::abort();

    // The 32-bit rule: the magnitude saturates at 32 bits, a minus sign negates modulo 2^32.
    const char* p = psz;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool bNegative = *p == '-';
    unsigned long long nMagnitude = bNegative ? 0 - nWide : nWide;
    uint32_t nExpected32 = bOverflow || nMagnitude > UINT32_MAX
                               ? UINT32_MAX
                               : static_cast<uint32_t>(bNegative ? 0 - nMagnitude : nMagnitude);
    if (FxAtoul(psz) != nExpected32)
        std::abort();

    if (FxAtoi(FxUltoa(nSize).GetString()) != static_cast<int>(nSize))
        std::abort();
    return 0;
}
