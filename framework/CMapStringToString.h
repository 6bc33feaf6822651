// Map from string to string. Keeps its keys in the order they were first set, so that a request
// reads back, and is traced, in the order it was written. Small maps, the usual requests and
// events, are searched in place; larger ones through a hash index.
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
    BOOL Lookup(const char* pszKey, CString& rValue) const;
    const CString* PLookup(const CString& key) const;
    const CString* PLookup(const char* pszKey) const;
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
    // Up to this many keys the map has no index.
    static const size_t SMALL = 12;

    template <typename Key>
    const CString* Find(const Key& key) const;
    size_t IndexOf(const CString& key) const;
    void Reindex(size_t nFrom);

    std::vector<std::pair<CString, CString>> m_assoc;
    std::unordered_map<CString, size_t> m_index;
};
