/*
 * Appends, removes and walks strings by position; since a position is a number and not a pointer,
 * it stays usable while the list grows at its tail.
 */
#include "CStringList.h"

#include <stdexcept>

// A position is the element's index plus one, so that NULL ends a walk.
namespace {

// The first element gets 1, not 0, which would read as NULL.
POSITION ToPosition(size_t index)
{
    return reinterpret_cast<POSITION>(index + 1);
}

size_t ToIndex(POSITION pos)
{
    return reinterpret_cast<uintptr_t>(pos) - 1;
}

} // namespace

POSITION CStringList::AddTail(const CString& str)
{
    m_data.push_back(str);
    return ToPosition(m_data.size() - 1);
}

CString CStringList::RemoveTail()
{
    if (m_data.empty())
        throw std::out_of_range("CStringList::RemoveTail");
    CString str = m_data.back();
    m_data.pop_back();
    return str;
}

POSITION CStringList::GetHeadPosition() const
{
    return m_data.empty() ? nullptr : ToPosition(0);
}

const CString& CStringList::GetNext(POSITION& rPosition) const
{
    // A NULL position wraps round to the largest index, so at throws instead of reading outside
    // the list.
    size_t index = ToIndex(rPosition);
    const CString& str = m_data.at(index);
    rPosition = index + 1 < m_data.size() ? ToPosition(index + 1) : nullptr;
    return str;
}
