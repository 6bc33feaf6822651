/*
 * Exercises the sorted string set through its public calls and compares its whole contents after
 * inserts, removals and a batch insert. Make builds a set one Insert at a time and Walk reads it
 * back through the First/Next cursor, so tests using Walk also depend on the cursor ending on an
 * empty string. Others pin the index Locate returns and what the cursor does past the end.
 */
#include "register/SortedStringArray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The empty string is the end mark, so this relies on the set not holding one. If Insert kept "",
// it would sort first and the walk would stop at once, which the {"", "x", ""} case would show.
std::vector<std::string> Walk(CSortedStringArray& set)
{
    std::vector<std::string> items;
    for (CString str = set.First(); !str.IsEmpty(); str = set.Next())
        items.push_back(str.Str());
    return items;
}

CSortedStringArray Make(std::initializer_list<const char*> keys)
{
    CSortedStringArray set;
    for (const char* psz : keys)
        set.Insert(psz);
    return set;
}

} // namespace

TEST(CSortedStringArrayTest, InsertKeepsByteOrderWithoutDuplicates)
{
    struct Case
    {
        std::initializer_list<const char*> inserted;
        std::vector<std::string> expected;
    };
    // Order is by unsigned byte value: "Zeta" comes before "alpha", and \xc0 after every ASCII
    // letter, so a signed char comparison would fail that row. Spaces count at both ends of a key.
    const Case cases[] = {
        {{"Beta", "Alpha", "Gamma", "Alpha"}, {"Alpha", "Beta", "Gamma"}},
        {{"b", "c", "d", "a", "e"}, {"a", "b", "c", "d", "e"}},
        {{"alpha", "Zeta"}, {"Zeta", "alpha"}},
        {{"\xc0\xeb\xfc\xf4\xe0", "zeta", "Zeta"}, {"Zeta", "zeta", "\xc0\xeb\xfc\xf4\xe0"}},
        {{"", "x", ""}, {"x"}},
        {{"Race", "Race ", " Race"}, {" Race", "Race", "Race "}},
        {{"5", "3", "9", "1", "7", "3", "8", "2", "6", "4"}, {"1", "2", "3", "4", "5", "6", "7", "8", "9"}},
    };
    for (const Case& c : cases) {
        CSortedStringArray set = Make(c.inserted);
        EXPECT_EQ(Walk(set), c.expected);
    }
}

TEST(CSortedStringArrayTest, LocateFindsTheSlot)
{
    CSortedStringArray empty;
    EXPECT_EQ(empty.Locate("a"), -1);
    CSortedStringArray one = Make({"m"});
    for (const char* psz : {"a", "m", "z"})
        EXPECT_EQ(one.Locate(psz), 0) << psz;
    CSortedStringArray set = Make({"b", "d", "f", "h"});
    // The slot is that of the first key not less than the one sought: "c" gives 1, where "d"
    // stands. Past the last key it stays on the last slot, so "z" gives 3 and not 4; a caller must
    // still compare the key there.
    const std::pair<const char*, int> cases[] = {{"a", 0}, {"b", 0}, {"c", 1}, {"d", 1}, {"e", 2},
                                                 {"g", 3}, {"h", 3}, {"z", 3}};
    for (const auto& c : cases)
        EXPECT_EQ(set.Locate(c.first), c.second) << c.first;
}

TEST(CSortedStringArrayTest, RemoveAndContains)
{
    CSortedStringArray set = Make({"a", "b", "c"});
    EXPECT_FALSE(set.Remove("x"));
    EXPECT_FALSE(set.Remove(""));
    EXPECT_EQ(Walk(set), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(set.Remove("b"));
    EXPECT_FALSE(set.Contains("b"));
    EXPECT_TRUE(set.Contains("c"));
    EXPECT_FALSE(set.Contains(""));
    EXPECT_FALSE(CSortedStringArray().Contains("a"));
    EXPECT_EQ(Walk(set), (std::vector<std::string>{"a", "c"}));
}

TEST(CSortedStringArrayTest, CursorWalkEndsWithEmptyStrings)
{
    CSortedStringArray set = Make({"x", "y", "z"});
    EXPECT_EQ(set.First(), "x");
    EXPECT_EQ(set.Next(), "y");
    EXPECT_EQ(set.Next(), "z");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(set.Next(), "");
    // The cursor moves on with every call, past the end too: later elements are not reached.
    set.Insert("zz1");
    set.Insert("zz2");
    set.Insert("zz3");
    // Three calls past the end took the cursor from slot 2 to slot 5, and the new keys fill slots
    // 3 to 5, so this call looks at slot 6.
    EXPECT_EQ(set.Next(), "");
    EXPECT_EQ(set.First(), "x");
    set.Clear();
    EXPECT_EQ(set.GetSize(), 0);
    EXPECT_EQ(set.First(), "");
    EXPECT_EQ(set.Next(), "");
}

TEST(CSortedStringArrayTest, InsertManyGivesWhatInsertingOneByOneGives)
{
    // Numeric names out of byte order, repeats, bytes above 127, the empty string, and keys already in.
    std::vector<std::string> keys = {"P10", "P2", "P1", "", "\xc0", "P2", "P100", "A", "\xc0", "Z"};
    CSortedStringArray many = Make({"M", "P2"}), one = Make({"M", "P2"});
    CStringArray batch;
    for (const std::string& strKey : keys) {
        batch.Add(strKey.c_str());
        one.Insert(strKey.c_str());
    }
    many.InsertMany(batch);
    // InsertMany empties the caller's array.
    EXPECT_EQ(batch.GetSize(), 0);
    EXPECT_EQ(Walk(many), Walk(one));
    // The fixed list catches a mistake that both ways of inserting would share. "P100" precedes
    // "P2" because '1' is below '2'.
    EXPECT_EQ(Walk(many), (std::vector<std::string>{"A", "M", "P1", "P10", "P100", "P2", "Z", "\xc0"}));
}
