// Growable array of strings.
#pragma once

#include "CString.h"

#include <vector>

class CStringArray
{
public:
    CStringArray() = default;
    virtual ~CStringArray() = default;

    int GetSize() const { return static_cast<int>(m_data.size()); }
    // -1 for an empty array, so a loop up to and including it does not run.
    int GetUpperBound() const { return GetSize() - 1; }
    // Throws std::out_of_range for a bad index; a negative one becomes huge in the cast and fails
    // the same check.
    const CString& GetAt(int nIndex) const { return m_data.at(static_cast<size_t>(nIndex)); }
    void SetAt(int nIndex, const CString& str) { m_data.at(static_cast<size_t>(nIndex)) = str; }
    // The reference holds only until the array grows or loses elements.
    CString& ElementAt(int nIndex) { return m_data.at(static_cast<size_t>(nIndex)); }
    CString& operator[](int nIndex) { return ElementAt(nIndex); }
    const CString& operator[](int nIndex) const { return GetAt(nIndex); }

    int Add(const CString& str);
    void InsertAt(int nIndex, const CString& str);
    void RemoveAt(int nIndex, int nCount = 1);
    // Swapping with an empty vector gives the memory back, which clear would not.
    void RemoveAll() { std::vector<CString>().swap(m_data); }
    void FreeExtra() { m_data.shrink_to_fit(); }
    void SetSize(int nNewSize);
    // Exchanges the elements of two arrays without copying them, and without failing.
    void Swap(CStringArray& other) noexcept { m_data.swap(other.m_data); }

private:
    std::vector<CString> m_data;
};
