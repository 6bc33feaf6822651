/*
 * Changes the array's length, checking indexes and counts first, so that a bad one throws with the
 * array untouched.
 */
#include "CStringArray.h"

#include <stdexcept>

int CStringArray::Add(const CString& str)
{
    m_data.push_back(str);
    return GetUpperBound();
}

void CStringArray::InsertAt(int nIndex, const CString& str)
{
    // An index equal to the size is allowed and appends.
    if (nIndex < 0 || nIndex > GetSize())
        throw std::out_of_range("CStringArray::InsertAt");
    m_data.insert(m_data.begin() + nIndex, str);
}

void CStringArray::RemoveAt(int nIndex, int nCount)
{
    // Subtracting avoids overflow in nIndex + nCount, and also refuses a start past the end: with
    // 3 elements and index 5, even a count of 0 exceeds -2.
    if (nIndex < 0 || nCount < 0 || nCount > GetSize() - nIndex)
        throw std::out_of_range("CStringArray::RemoveAt");
    m_data.erase(m_data.begin() + nIndex, m_data.begin() + nIndex + nCount);
}

void CStringArray::SetSize(int nNewSize)
{
    if (nNewSize < 0)
        throw std::out_of_range("CStringArray::SetSize");
    m_data.resize(static_cast<size_t>(nNewSize));
}
