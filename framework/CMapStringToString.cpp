#include "CMapStringToString.h"

#include <cstring>
#include <stdexcept>

namespace {

const size_t NOT_FOUND = static_cast<size_t>(-1);

bool Equal(const CString& a, const CString& b)
{
    return a == b;
}

bool Equal(const CString& a, const char* b)
{
    const char* p = a.GetString();
    int n = a.GetLength();
    // Stops at b's end: a key holding a NUL is longer than any text that equals it up to there.
    for (int i = 0; i < n; ++i)
        if (b[i] == '\0' || p[i] != b[i])
            return false;
    return b[n] == '\0';
}

} // namespace

template <typename Key>
const CString* CMapStringToString::Find(const Key& key) const
{
    if (m_index.empty()) {
        for (const auto& assoc : m_assoc)
            if (Equal(assoc.key, key))
                return &assoc.value;
        return nullptr;
    }
    auto it = m_index.find(CString(key));
    return it == m_index.end() ? nullptr : &m_assoc[it->second].value;
}

size_t CMapStringToString::IndexOf(const CString& key) const
{
    if (m_index.empty()) {
        for (size_t i = 0; i < m_assoc.size(); ++i)
            if (m_assoc[i].key == key)
                return i;
        return NOT_FOUND;
    }
    auto it = m_index.find(key);
    return it == m_index.end() ? NOT_FOUND : it->second;
}

// Indexes the keys from nFrom on; a map that has outgrown the small size is indexed whole.
void CMapStringToString::Reindex(size_t nFrom)
{
    if (m_assoc.size() <= SMALL && m_nRemoved == 0) {
        std::unordered_map<CString, size_t>().swap(m_index);
        return;
    }
    if (m_index.empty())
        nFrom = 0;
    try {
        for (size_t i = nFrom; i < m_assoc.size(); ++i)
            if (!m_assoc[i].bRemoved)
                m_index[m_assoc[i].key] = i;
    } catch (...) {
        // Searched in place until the next change, which needs the removed keys' slots gone.
        if (m_nRemoved > 0)
            Compact();
        std::unordered_map<CString, size_t>().swap(m_index);
        throw;
    }
}

BOOL CMapStringToString::Lookup(const CString& key, CString& rValue) const
{
    const CString* pValue = Find(key);
    if (!pValue)
        return FALSE;
    rValue = *pValue;
    return TRUE;
}

BOOL CMapStringToString::Lookup(const char* pszKey, CString& rValue) const
{
    const CString* pValue = Find(pszKey);
    if (!pValue)
        return FALSE;
    rValue = *pValue;
    return TRUE;
}

const CString* CMapStringToString::PLookup(const CString& key) const
{
    return Find(key);
}

const CString* CMapStringToString::PLookup(const char* pszKey) const
{
    return Find(pszKey);
}

void CMapStringToString::SetAt(const CString& key, const CString& newValue)
{
    (*this)[key] = newValue;
}

CString& CMapStringToString::operator[](const CString& key)
{
    size_t index = IndexOf(key);
    if (index != NOT_FOUND)
        return m_assoc[index].value;
    CAssoc assoc;
    assoc.key = key;
    m_assoc.push_back(std::move(assoc));
    try {
        Reindex(m_assoc.size() - 1);
    } catch (...) {
        m_assoc.pop_back();
        throw;
    }
    return m_assoc.back().value;
}

BOOL CMapStringToString::RemoveKey(const CString& key)
{
    size_t index = IndexOf(key);
    if (index == NOT_FOUND)
        return FALSE;
    if (m_index.empty()) {
        // A small map: its few keys move up.
        m_assoc.erase(m_assoc.begin() + static_cast<std::ptrdiff_t>(index));
        return TRUE;
    }
    m_index.erase(key);
    CAssoc& assoc = m_assoc[index];
    assoc.bRemoved = true;
    assoc.key.Empty();
    assoc.value.Empty();
    ++m_nRemoved;
    if (m_nRemoved > m_assoc.size() / 2)
        Compact();
    return TRUE;
}

void CMapStringToString::Compact()
{
    // An association that stays where it is is not moved onto itself: that would empty its texts.
    size_t nTo = 0;
    for (size_t i = 0; i < m_assoc.size(); ++i) {
        if (m_assoc[i].bRemoved)
            continue;
        if (nTo != i)
            m_assoc[nTo] = std::move(m_assoc[i]);
        ++nTo;
    }
    m_assoc.resize(nTo);
    m_nRemoved = 0;
    std::unordered_map<CString, size_t>().swap(m_index);
    if (m_assoc.size() > SMALL) {
        try {
            Reindex(0);
        } catch (...) {
            // Searched in place until the next change.
        }
    }
}

void CMapStringToString::RemoveAll()
{
    // A map reused for small requests after a large one costs what a fresh map costs.
    if (m_assoc.capacity() > 4 * SMALL)
        std::vector<CAssoc>().swap(m_assoc);
    else
        m_assoc.clear();
    m_nRemoved = 0;
    std::unordered_map<CString, size_t>().swap(m_index);
}

size_t CMapStringToString::NextLive(size_t nFrom) const
{
    while (nFrom < m_assoc.size() && m_assoc[nFrom].bRemoved)
        ++nFrom;
    return nFrom;
}

// A position is the association's index plus one, so that NULL ends a walk.
POSITION CMapStringToString::GetStartPosition() const
{
    size_t index = NextLive(0);
    return index < m_assoc.size() ? reinterpret_cast<POSITION>(index + 1) : nullptr;
}

void CMapStringToString::GetNextAssoc(POSITION& rNextPosition, CString& rKey, CString& rValue) const
{
    size_t index = reinterpret_cast<uintptr_t>(rNextPosition) - 1;
    const auto& assoc = m_assoc.at(index);
    rKey = assoc.key;
    rValue = assoc.value;
    size_t next = NextLive(index + 1);
    rNextPosition = next < m_assoc.size() ? reinterpret_cast<POSITION>(next + 1) : nullptr;
}
