// Map from string to string. Keeps its keys in the order they were first set, so that a request
// reads back, and is traced, in the order it was written.
#pragma once

#include "CString.h"

#include <unordered_map>
#include <utility>
#include <vector>

class CMapStringToString
{
public:
    // A miss leaves rValue unchanged.
    BOOL Lookup(const CString& key, CString& rValue) const;
    const CString* PLookup(const CString& key) const;
    void SetAt(const CString& key, const CString& newValue);
    // A missing key reads as the empty string and is added.
    CString& operator[](const CString& key);
    BOOL RemoveKey(const CString& key);
    void RemoveAll();

    int GetCount() const { return static_cast<int>(m_assoc.size()); }
    int GetSize() const { return GetCount(); }
    BOOL IsEmpty() const { return m_assoc.empty(); }

    POSITION GetStartPosition() const;
    void GetNextAssoc(POSITION& rNextPosition, CString& rKey, CString& rValue) const;

private:
    std::vector<std::pair<CString, CString>> m_assoc;
    std::unordered_map<CString, size_t> m_index;
};
