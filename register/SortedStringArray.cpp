/*
 * Keeps a string array sorted and without duplicates, so that a lookup can halve the range instead
 * of reading it all. Insert and Remove go through Locate and then compare the element it names,
 * which may be a mere neighbour of the key. InsertMany rebuilds the whole array in one go instead.
 * First and Next walk by index, so changing the array during a walk moves names under the cursor.
 */
#include "SortedStringArray.h"

#include <algorithm>
#include <climits>
#include <vector>

int CSortedStringArray::Locate(const CString& key) const
{
    int n = GetSize();
    if (n == 0)
        return -1;
    int hi = n - 1;
    int lo = 0;
    if (key <= GetAt(0))
        return 0;
    if (key >= GetAt(hi))
        return hi;
    // From here on GetAt(lo) <= key < GetAt(hi). In B, D, F the key C takes hi from 2 to 1 and
    // gives 1, where D stands; the key D takes lo to 1 and gives 1 as a hit.
    while (hi - lo > 1) {
        int mid = lo + (hi - lo) / 2;
        if (key >= GetAt(mid))
            lo = mid;
        else
            hi = mid;
    }
    return key > GetAt(lo) ? hi : lo;
}

void CSortedStringArray::Insert(const CString& key)
{
    if (key.IsEmpty())
        return;
    int i = Locate(key);
    if (i == -1)
        Add(key);
    else if (GetAt(i) > key)
        InsertAt(i, key);
    else if (GetAt(i) < key)
        InsertAt(i + 1, key);
}

void CSortedStringArray::InsertMany(CStringArray& keys)
{
    std::vector<CString> all;
    all.reserve(static_cast<size_t>(GetSize() + keys.GetSize()));
    for (int i = 0; i < GetSize(); ++i)
        all.push_back(GetAt(i));
    for (int i = 0; i < keys.GetSize(); ++i) {
        if (!keys[i].IsEmpty())
            all.push_back(keys[i]);
    }
    keys.RemoveAll();
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    CStringArray sorted;
    sorted.SetSize(static_cast<int>(all.size()));
    for (size_t i = 0; i < all.size(); ++i)
        std::swap(sorted[static_cast<int>(i)], all[i]);
    Swap(sorted);
}

BOOL CSortedStringArray::Remove(const CString& key)
{
    int i = Locate(key);
    if (i == -1 || GetAt(i) != key)
        return FALSE;
    RemoveAt(i);
    FreeExtra();
    return TRUE;
}

// The same answer as Locate gives, in fewer comparisons: a hit can stop early.
BOOL CSortedStringArray::Contains(const CString& key) const
{
    int lo = 0;
    int hi = GetSize() - 1;
    while (lo <= hi) {
        int mid = lo + (hi - lo) / 2;
        int c = key.Compare(GetAt(mid));
        if (c == 0)
            return TRUE;
        if (c < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return FALSE;
}

CString CSortedStringArray::First()
{
    m_nCursor = 0;
    return GetSize() > 0 ? GetAt(0) : CString();
}

CString CSortedStringArray::Next()
{
    // Keeps the cursor from overflowing when Next is called on past the end.
    if (m_nCursor < INT_MAX)
        ++m_nCursor;
    return m_nCursor < GetSize() ? GetAt(m_nCursor) : CString();
}
