// A set of names in ascending byte order without duplicates, with a read cursor for walking it.
#pragma once

#include "framework/CStringArray.h"

class CSortedStringArray : public CStringArray
{
public:
    ~CSortedStringArray() override = default;

    // The index of the equal element if there is one; else of the first greater element, 0 below
    // the first and the last index above the last; -1 when empty.
    int Locate(const CString& key) const;
    // The empty string is never stored: it marks the end of a walk.
    void Insert(const CString& key);
    // Inserts many keys at once, in n log n whatever their order; keys is emptied.
    void InsertMany(CStringArray& keys);
    BOOL Remove(const CString& key);
    BOOL Contains(const CString& key) const;
    // Leaves the cursor alone.
    void Clear() { RemoveAll(); }

    // Walk: First(), then Next() until the empty string.
    CString First();
    CString Next();

protected:
    int m_nCursor = 0;
};
