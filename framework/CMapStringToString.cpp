#include "CMapStringToString.h"

#include <stdexcept>

BOOL CMapStringToString::Lookup(const CString& key, CString& rValue) const
{
    const CString* pValue = PLookup(key);
    if (!pValue)
        return FALSE;
    rValue = *pValue;
    return TRUE;
}

const CString* CMapStringToString::PLookup(const CString& key) const
{
    auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : &m_assoc[it->second].second;
}

void CMapStringToString::SetAt(const CString& key, const CString& newValue)
{
    (*this)[key] = newValue;
}

CString& CMapStringToString::operator[](const CString& key)
{
    auto it = m_index.find(key);
    if (it != m_index.end())
        return m_assoc[it->second].second;
    m_assoc.emplace_back(key, CString());
    try {
        m_index.emplace(key, m_assoc.size() - 1);
    } catch (...) {
        m_assoc.pop_back();
        throw;
    }
    return m_assoc.back().second;
}

BOOL CMapStringToString::RemoveKey(const CString& key)
{
    auto it = m_index.find(key);
    if (it == m_index.end())
        return FALSE;
    size_t index = it->second;
    m_index.erase(it);
    m_assoc.erase(m_assoc.begin() + static_cast<std::ptrdiff_t>(index));
    for (size_t i = index; i < m_assoc.size(); ++i)
        m_index[m_assoc[i].first] = i;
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
