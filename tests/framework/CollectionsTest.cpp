/*
 * Pins down how the framework's string map, array and list behave at their edges. The map tests
 * cover insertion order, missing keys and the two ways of searching, in place for small maps and
 * through an index for large ones, also after many removals. The array and list tests cover
 * positions at and past the ends, where misuse throws std::out_of_range. KeysInOrder flattens a
 * map into "key=value" strings, so that one comparison checks keys, values and order together.
 */
#include "framework/Framework.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> KeysInOrder(const CMapStringToString& map)
{
    std::vector<std::string> keys;
    CString strKey, strValue;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        // Fills both strings and moves pos on, to null after the last pair, which ends the loop;
        // an empty map starts at null.
        map.GetNextAssoc(pos, strKey, strValue);
        keys.push_back(strKey.Str() + "=" + strValue.Str());
    }
    return keys;
}

} // namespace

TEST(CMapStringToStringTest, LookupMissLeavesTargetAndIndexingAdds)
{
    CMapStringToString map;
    CString strValue("kept");
    EXPECT_FALSE(map.Lookup("Count", strValue));
    EXPECT_EQ(strValue, "kept");
    // Indexing a missing key stores it with an empty value, so the count becomes 1 and the next
    // Lookup succeeds and overwrites "kept".
    EXPECT_EQ(map["Count"], "");
    EXPECT_EQ(map.GetCount(), 1);
    EXPECT_TRUE(map.Lookup("Count", strValue));
    EXPECT_EQ(strValue, "");
}

TEST(CMapStringToStringTest, KeepsTheOrderKeysWereFirstSet)
{
    CMapStringToString map;
    map.SetAt("GameName", "G");
    map.SetAt("Turn", "3");
    map.SetAt("Function", "List");
    // Setting a key that is present changes its value and keeps its place, here the second.
    map.SetAt("Turn", "4");
    EXPECT_EQ(KeysInOrder(map), (std::vector<std::string>{"GameName=G", "Turn=4", "Function=List"}));
    EXPECT_TRUE(map.RemoveKey("GameName"));
    EXPECT_FALSE(map.RemoveKey("GameName"));
    map.SetAt("Owner", "X");
    EXPECT_EQ(KeysInOrder(map), (std::vector<std::string>{"Turn=4", "Function=List", "Owner=X"}));
    // A key from the middle goes alone.
    EXPECT_TRUE(map.RemoveKey("Function"));
    EXPECT_EQ(KeysInOrder(map), (std::vector<std::string>{"Turn=4", "Owner=X"}));
    map.SetAt("Function", "List");
    CString strValue;
    EXPECT_TRUE(map.Lookup("Function", strValue));
    EXPECT_EQ(strValue, "List");
    map.RemoveAll();
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(map.GetStartPosition(), nullptr);
}

TEST(CStringArrayTest, InsertsRemovesAndResizes)
{
    CStringArray array;
    // Add gives the new element's index.
    EXPECT_EQ(array.Add("b"), 0);
    EXPECT_EQ(array.Add("x"), 1);
    array.RemoveAt(1);
    array.InsertAt(0, "a");
    // Index 2 equals the size here, so this appends; the next insert at 2 then pushes "d" to the
    // end, giving a, b, c, d.
    array.InsertAt(2, "d");
    array.InsertAt(2, "c");
    ASSERT_EQ(array.GetSize(), 4);
    EXPECT_EQ(array[0], "a");
    EXPECT_EQ(array.GetAt(3), "d");
    // Takes out "b" and "c", leaving a, d; the "z" set next replaces "d".
    array.RemoveAt(1, 2);
    array.SetAt(1, "z");
    array.ElementAt(0) += "!";
    EXPECT_EQ(array[0], "a!");
    EXPECT_EQ(array[1], "z");
    // Growing from 2 to 9 fills the new places with empty strings.
    array.SetSize(9);
    EXPECT_EQ(array[8], "");
    // Index 8 is valid, but two elements from there would run past the end at 9.
    EXPECT_THROW(array.RemoveAt(8, 2), std::out_of_range);
    // Places outside the array are errors that change nothing.
    EXPECT_THROW(array.InsertAt(10, "x"), std::out_of_range);
    EXPECT_THROW(array.InsertAt(-1, "x"), std::out_of_range);
    EXPECT_THROW(array.SetSize(-1), std::out_of_range);
    EXPECT_THROW(array.RemoveAt(-1), std::out_of_range);
    EXPECT_THROW(array.RemoveAt(2, -1), std::out_of_range);
    EXPECT_EQ(array.GetSize(), 9);
    // The size itself is the last index allowed for an insert, and means append; 10 was refused
    // above.
    array.InsertAt(9, "end");
    EXPECT_EQ(array[9], "end");
    array.RemoveAll();
    EXPECT_EQ(array.GetSize(), 0);
}

TEST(CStringListTest, WalksFromTheHeadAndRemovesAtTheTail)
{
    CStringList list;
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    list.AddTail("Planet");
    list.AddTail("12");
    EXPECT_EQ(list.RemoveTail(), "12");
    // The position AddTail gives is the new item's.
    POSITION posAdded = list.AddTail("13");
    // GetNext returns the item at the position and moves the position on, to null here because
    // "13" is the tail.
    EXPECT_EQ(list.GetNext(posAdded), "13");
    EXPECT_EQ(posAdded, nullptr);
    std::vector<std::string> items;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        items.push_back(list.GetNext(pos).Str());
    EXPECT_EQ(items, (std::vector<std::string>{"Planet", "13"}));
    EXPECT_EQ(list.GetCount(), 2);
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_THROW(list.RemoveTail(), std::out_of_range);
}

TEST(CMapStringToStringTest, LookupsHoldAsTheMapGrowsAndShrinks)
{
    CMapStringToString map;
    for (int i = 1; i <= 40; ++i)
        map.SetAt(FxUltoa(static_cast<unsigned long long>(i)), FxUltoa(static_cast<unsigned long long>(i * i)));
    // The even numbers from 40 down to 4 go, 19 of 40 keys, which stays just under half; 2 is
    // kept, and 39 becomes the last key.
    for (int i = 40; i > 3; i -= 2)
        EXPECT_TRUE(map.RemoveKey(FxUltoa(static_cast<unsigned long long>(i))));
    for (int i = 1; i <= 40; ++i) {
        const CString* pValue = map.PLookup(FxUltoa(static_cast<unsigned long long>(i)).GetString());
        bool bRemoved = i > 3 && i % 2 == 0;
        ASSERT_EQ(pValue == nullptr, bRemoved) << i;
        if (pValue) {
            EXPECT_EQ(*pValue, FxUltoa(static_cast<unsigned long long>(i * i)));
        }
    }
    std::vector<std::string> keys = KeysInOrder(map);
    EXPECT_EQ(keys.front(), "1=1");
    EXPECT_EQ(keys.back(), "39=1521");
    // Past half its keys removed, a map packs itself; still too large to search in place, it keeps
    // every key and value that did not move, its first too, and finds them.
    CMapStringToString packed;
    for (int i = 1; i <= 60; ++i)
        packed.SetAt(FxUltoa(static_cast<unsigned long long>(i)), FxUltoa(static_cast<unsigned long long>(i * i)));
    // Removes 60 down to 29, which is 32 of 60 keys and so past half, and leaves 1 to 28 in their
    // first places.
    for (int i = 60; i > 28; --i)
        ASSERT_TRUE(packed.RemoveKey(FxUltoa(static_cast<unsigned long long>(i)))) << i;
    EXPECT_EQ(packed.GetCount(), 28);
    for (int i = 1; i <= 28; ++i) {
        const CString* pValue = packed.PLookup(FxUltoa(static_cast<unsigned long long>(i)).GetString());
        ASSERT_NE(pValue, nullptr) << i;
        EXPECT_EQ(*pValue, FxUltoa(static_cast<unsigned long long>(i * i))) << i;
    }
    EXPECT_EQ(KeysInOrder(packed).front(), "1=1");
}

TEST(CMapStringToStringTest, EmptiedMapKeepsNoTableOfWhatItOnceHeld)
{
    CMapStringToString fresh, reused;
    fresh.SetAt("Function", "Get");
    for (unsigned long long i = 0; i < 200000; ++i)
        reused.SetAt(FxUltoa(i), "x");
    // The table has more slots than keys, so keeping it after RemoveAll would make a small request
    // carry a very large table.
    EXPECT_GT(reused.GetHashTableSize(), 200000u);
    // A scan reuses one reply map: each later small request starts from an empty table.
    for (int nRequest = 0; nRequest < 3; ++nRequest) {
        reused.RemoveAll();
        // Compared with a newly made map, not with a fixed number, so the starting size may change
        // without breaking the test.
        EXPECT_EQ(reused.GetHashTableSize(), CMapStringToString().GetHashTableSize());
        reused.SetAt("Function", "Get");
        reused.SetAt("Owner", "Krell");
        // Two keys here and one in fresh: both counts are small enough to have the same table
        // size.
        EXPECT_EQ(reused.GetHashTableSize(), fresh.GetHashTableSize());
        EXPECT_EQ(reused.GetCount(), 2);
    }
}

TEST(CMapStringToStringTest, RemovingKeysOfALargeMapKeepsOrderAndCount)
{
    CMapStringToString map;
    for (unsigned long long i = 0; i < 1000; ++i)
        map.SetAt(FxUltoa(i), FxUltoa(i));
    // Every key but the last ten, in an order that leaves holes before compaction.
    for (unsigned long long i = 0; i < 990; ++i)
        ASSERT_TRUE(map.RemoveKey(FxUltoa((i * 7) % 990)));
    // The loop above removes each of 0 to 989 once, since 7 and 990 share no factor: 0, 7, 14 and
    // so on to 987, then 4, 11. A factor in common would repeat a key, and its second RemoveKey
    // would fail.
    EXPECT_EQ(map.GetCount(), 10);
    std::vector<std::string> keys = KeysInOrder(map);
    ASSERT_EQ(keys.size(), 10u);
    EXPECT_EQ(keys.front(), "990=990");
    EXPECT_EQ(keys.back(), "999=999");
    map.SetAt("again", "1");
    EXPECT_EQ(*map.PLookup("again"), "1");
    EXPECT_EQ(map.PLookup("5"), nullptr);
}

TEST(CMapStringToStringTest, KeyHoldingANulIsNotItsPrefix)
{
    CMapStringToString map;
    // The length 5 keeps the NUL and "cd" in the key; without it the text would end at "ab" and
    // the two keys would be one.
    map.SetAt(CString("ab\0cd", 5), "long");
    EXPECT_EQ(map.PLookup("ab"), nullptr);
    map.SetAt("ab", "short");
    EXPECT_EQ(*map.PLookup("ab"), "short");
    EXPECT_EQ(*map.PLookup(CString("ab\0cd", 5)), "long");
}

TEST(CMapStringToStringTest, KeyIsNoPrefixOfTheTextAsked)
{
    // Small maps are searched in place; large ones through their index.
    for (int nKeys : {1, 40}) {
        CMapStringToString map;
        // For nKeys 1 this adds nothing and "Count" stands alone; for 40 it adds 39 others, which
        // makes the map large enough for the index.
        for (int i = 1; i < nKeys; ++i)
            map.SetAt(CString("Key ") + std::to_string(i).c_str(), "x");
        map.SetAt("Count", "3");
        CString strValue = "kept";
        // A longer and a shorter text than the key must both miss, so a match needs equal length
        // as well as equal characters, and a miss leaves strValue as it was.
        EXPECT_FALSE(map.Lookup("Counter", strValue)) << nKeys;
        EXPECT_FALSE(map.Lookup("Coun", strValue)) << nKeys;
        EXPECT_EQ(map.PLookup("Counter"), nullptr) << nKeys;
        EXPECT_EQ(strValue, "kept") << nKeys;
        EXPECT_TRUE(map.Lookup("Count", strValue)) << nKeys;
        EXPECT_EQ(strValue, "3") << nKeys;
        // The empty key, the prefix of every key, is a key of its own.
        EXPECT_EQ(map.PLookup(""), nullptr) << nKeys;
        map.SetAt("", "none");
        ASSERT_NE(map.PLookup(""), nullptr) << nKeys;
        EXPECT_EQ(*map.PLookup(""), "none") << nKeys;
        EXPECT_TRUE(map.Lookup("", strValue)) << nKeys;
        EXPECT_EQ(strValue, "none") << nKeys;
    }
}
