// Ordered list of strings, appended and removed at the tail.
#pragma once

#include "CString.h"

#include <deque>

class CStringList
{
public:
    POSITION AddTail(const CString& str);
    CString RemoveTail();
    void RemoveAll() { m_data.clear(); }
    int GetCount() const { return static_cast<int>(m_data.size()); }
    BOOL IsEmpty() const { return m_data.empty(); }

    POSITION GetHeadPosition() const;
    // Returns the element at rPosition and moves it on; NULL after the last.
    const CString& GetNext(POSITION& rPosition) const;

private:
    std::deque<CString> m_data;
};
