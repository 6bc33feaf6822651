// Map from string to string. Keeps its keys in the order they were first set, so that a request
// reads back, and is traced, in the order it was written. Small maps, the usual requests and
// events, are searched in place; larger ones through a hash index. Every operation costs what the
// platform's hash map costs, whatever the map held before.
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
    // Empties the map and releases its table, as the platform's map does.
    void RemoveAll();

    int GetCount() const { return static_cast<int>(m_assoc.size() - m_nRemoved); }
    int GetSize() const { return GetCount(); }
    BOOL IsEmpty() const { return GetCount() == 0; }

    POSITION GetStartPosition() const;
    void GetNextAssoc(POSITION& rNextPosition, CString& rKey, CString& rValue) const;

    // Slots the hash index has, for tests of what a map keeps after it was emptied.
    size_t GetHashTableSize() const { return m_index.bucket_count(); }

private:
    // Up to this many keys the map has no index.
    static const size_t SMALL = 12;

    struct CAssoc
    {
        CString key;
        CString value;
        bool bRemoved = false;
    };

    template <typename Key>
    const CString* Find(const Key& key) const;
    size_t IndexOf(const CString& key) const;
    void Reindex(size_t nFrom);
    size_t NextLive(size_t nFrom) const;
    // Drops the slots of removed keys once they outnumber the keys left.
    void Compact();

    std::vector<CAssoc> m_assoc;
    // Keys removed from an indexed map leave their slot until the next compaction.
    size_t m_nRemoved = 0;
    std::unordered_map<CString, size_t> m_index;
};
