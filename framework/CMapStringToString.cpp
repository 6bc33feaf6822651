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
            if (Equal(assoc.first, key))
                return &assoc.second;
        return nullptr;
    }
    auto it = m_index.find(CString(key));
    return it == m_index.end() ? nullptr : &m_assoc[it->second].second;
}

size_t CMapStringToString::IndexOf(const CString& key) const
{
    if (m_index.empty()) {
        for (size_t i = 0; i < m_assoc.size(); ++i)
            if (m_assoc[i].first == key)
                return i;
        return NOT_FOUND;
    }
    auto it = m_index.find(key);
    return it == m_index.end() ? NOT_FOUND : it->second;
}

// Indexes the keys from nFrom on; a map that has outgrown the small size is indexed whole.
void CMapStringToString::Reindex(size_t nFrom)
{
    if (m_assoc.size() <= SMALL) {
        m_index.clear();
        return;
    }
    if (m_index.empty())
        nFrom = 0;
    try {
        for (size_t i = nFrom; i < m_assoc.size(); ++i)
            m_index[m_assoc[i].first] = i;
    } catch (...) {
        m_index.clear(); // searched in place until the next change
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
        return m_assoc[index].second;
    m_assoc.emplace_back(key, CString());
    try {
        Reindex(m_assoc.size() - 1);
    } catch (...) {
        m_assoc.pop_back();
        throw;
    }
    return m_assoc.back().second;
}

BOOL CMapStringToString::RemoveKey(const CString& key)
{
    size_t index = IndexOf(key);
    if (index == NOT_FOUND)
        return FALSE;
    m_index.erase(key);
    m_assoc.erase(m_assoc.begin() + static_cast<std::ptrdiff_t>(index));
    Reindex(index);
    return TRUE;
}

void CMapStringToString::RemoveAll()
{
    m_assoc.clear();
    m_index.clear();
}

// A position is the association's index plus one, so that NULL ends a walk.
POSITION CMapStringToString::GetStartPosition() const
{
    return m_assoc.empty() ? nullptr : reinterpret_cast<POSITION>(uintptr_t{1});
}

void CMapStringToString::GetNextAssoc(POSITION& rNextPosition, CString& rKey, CString& rValue) const
{
    size_t index = reinterpret_cast<uintptr_t>(rNextPosition) - 1;
    const auto& assoc = m_assoc.at(index);
    rKey = assoc.first;
    rValue = assoc.second;
    rNextPosition = index + 1 < m_assoc.size() ? reinterpret_cast<POSITION>(index + 2) : nullptr;
}
