/*
 * Checks the framework's string class and its decimal readers against fixed expected values. The
 * string tests cover cutting, searching, formatting and ordering; the decimal tests feed text to
 * the readers and pin down where a value saturates and where a minus sign wraps it. Each test
 * builds its own strings, so none depends on another having run.
 */
#include "framework/Framework.h"

#include <gtest/gtest.h>

#include <string>

#include <climits>

TEST(CStringTest, PiecesAndTrimming)
{
    CString str("  Alpha \t\r\n\v\f");
    // The trim changes the string itself: the checks below count on the 7 characters left, two
    // spaces and "Alpha".
    EXPECT_EQ(str.TrimRight(), "  Alpha");
    EXPECT_EQ(str.Mid(2), "Alpha");
    EXPECT_EQ(str.Mid(2, 3), "Alp");
    EXPECT_EQ(str.Mid(4, 99), "pha");
    EXPECT_EQ(str.Mid(4, -1), "");
    EXPECT_EQ(str.Mid(99), "");
    EXPECT_EQ(str.Left(4), "  Al");
    EXPECT_EQ(str.Left(-1), "");
    EXPECT_EQ(str.GetLength(), 7);
    EXPECT_EQ(str.Find(' '), 0);
    EXPECT_EQ(str.Find('A'), 2);
    EXPECT_EQ(str.Find('a'), 6);
    EXPECT_EQ(str.Find('\t'), -1);
    // The terminator is no part of the text, so searching for it finds nothing, unlike strchr.
    EXPECT_EQ(CString().Find('\0'), -1);
    str.Empty();
    EXPECT_TRUE(str.IsEmpty());
}

TEST(CStringTest, FormatsUnsignedLongAndLongText)
{
    CString str;
    str.Format("%lu", 4294967295ul);
    EXPECT_EQ(str, "4294967295");
    str.Format("Game.%lu", 12ul);
    EXPECT_EQ(str, "Game.12");
    std::string strLong(500, 'x');
    str.Format("%s!", strLong.c_str());
    EXPECT_EQ(str.GetLength(), 501);
    // Around the size formatted in place: every character kept.
    for (size_t n : {62u, 63u, 64u, 65u}) {
        // One character fewer than n, as the "!" makes up the n-th.
        std::string strText(n - 1, 'y');
        str.Format("%s!", strText.c_str());
        EXPECT_EQ(str, strText + "!") << n;
    }
}

TEST(CStringTest, ComparesAsUnsignedBytes)
{
    EXPECT_LT(CString("Zeta"), CString("alpha"));
    // 0xc0 is 192 unsigned, above 'z' at 122; as a signed char it would be -64 and sort first.
    EXPECT_LT(CString("zeta"), CString("\xc0\xeb\xfc\xf4\xe0"));
    EXPECT_LT(CString("Alpha"), CString("Alpha "));
    EXPECT_EQ(CString("a\0b", 3).GetLength(), 3);
    // The two differ only past the NUL, so a comparison that stopped there would call them equal.
    EXPECT_NE(CString("a\0b", 3), CString("a\0c", 3));
}

TEST(DecimalTest, ReadsByTheCRule)
{
    struct Case
    {
        const char* pszText;
        int nInt;
        DWORD nUnsigned;
    };
    // The signed reader clamps, while the unsigned one negates modulo 2^32: "-3" gives 4294967296
    // - 3 = 4294967293.
    const Case cases[] = {
        {"", 0, 0},
        {"abc", 0, 0},
        {"42", 42, 42},
        {"  \t+7x", 7, 7},
        {"\n\r\v\f9", 9, 9},
        {"-3", -3, 4294967293u},
        {"00", 0, 0},
        {"12 34", 12, 12},
        {"- 5", 0, 0},
        {"2147483647", INT_MAX, 2147483647u},
        {"2147483648", INT_MAX, 2147483648u},
        {"-2147483648", INT_MIN, 2147483648u},
        {"-2147483649", INT_MIN, 2147483647u},
        {"4294967295", INT_MAX, 4294967295u},
        {"4294967296", INT_MAX, 4294967295u},
        // The largest value read exactly, so a minus sign negates it; one past it saturates.
        {"-4294967295", INT_MIN, 1u},
        {"-4294967296", INT_MIN, 4294967295u},
        {"99999999999999999999999", INT_MAX, 4294967295u},
        {"-99999999999999999999999", INT_MIN, 4294967295u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FxAtoi(c.pszText), c.nInt) << c.pszText;
        EXPECT_EQ(FxAtoul(c.pszText), c.nUnsigned) << c.pszText;
    }
    EXPECT_EQ(FxAtoi(nullptr), 0);
}

TEST(DecimalTest, AddressesSurviveTheRoundTrip)
{
    int nObject = 0;
    uintptr_t nAddress = reinterpret_cast<uintptr_t>(&nObject);
    CString str;
    str.Format("%llu", static_cast<unsigned long long>(nAddress));
    EXPECT_EQ(FxAtoAddress(str), nAddress);
    EXPECT_EQ(FxAtoAddress("18446744073709551615"), UINTPTR_MAX);
    EXPECT_EQ(FxAtoAddress("99999999999999999999999"), UINTPTR_MAX);
    EXPECT_EQ(FxAtoAddress("0"), 0u);
    std::string strMax = std::to_string(UINTPTR_MAX);
    EXPECT_EQ(FxAtoAddress(("-" + strMax).c_str()), 1u);
    // The maximum ends in 5 at 32 and 64 bits alike, so raising the last digit adds one without a
    // carry.
    strMax.back() = static_cast<char>(strMax.back() + 1);
    EXPECT_EQ(FxAtoAddress(strMax.c_str()), UINTPTR_MAX);
    EXPECT_EQ(FxAtoAddress(("-" + strMax).c_str()), UINTPTR_MAX);
}
