// Walking the items of a list answer: "Count" and one key per item, "1", "2", ...
#pragma once

#include "framework/Framework.h"

#include <cstdlib>
#include <cstring>

// The answer's "Count" as a number; 0 when absent.
inline int ListCount(const CMapStringToString& reply)
{
    const CString* pCount = reply.PLookup("Count");
    return pCount ? FxAtoi(*pCount) : 0;
}

// Calls fn(value) for the items 1 ... nCount in that order, a missing item as the empty string.
// When the count claims more items than the answer holds, it visits the items present and one
// missing item instead, in no set order: only for callers that neither order nor repeats concern.
template <typename Fn>
void ForEachListItem(const CMapStringToString& reply, int nCount, Fn fn)
{
    if (nCount < 1)
        return;
    if (nCount <= reply.GetCount()) {
        for (long long i = 1; i <= nCount; ++i) {
            const CString* pValue = reply.PLookup(FxUltoa(static_cast<unsigned long long>(i)));
            fn(pValue ? *pValue : CString());
        }
        return;
    }
    long long nPresent = 0;
    CString strKey, strValue;
    for (POSITION pos = reply.GetStartPosition(); pos;) {
        reply.GetNextAssoc(pos, strKey, strValue);
        const char* psz = strKey;
        size_t nLength = std::strlen(psz);
        if (nLength == 0 || nLength > 10 || psz[0] == '0' || std::strspn(psz, "0123456789") != nLength ||
            static_cast<int>(nLength) != strKey.GetLength())
            continue;
        if (std::strtoll(psz, nullptr, 10) > nCount)
            continue;
        ++nPresent;
        fn(strValue);
    }
    if (nPresent < nCount)
        fn(CString());
}
