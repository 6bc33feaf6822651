#include "NameMatch.h"

#include "CodePage.h"

#include <algorithm>

namespace {

// Edits from one name to the other, a swap of two neighbouring letters counting as one.
size_t Distance(const std::string& a, const std::string& b)
{
    // d[i][j] is the cost of turning the first i bytes of a into the first j of b; against an
    // empty name that is the other's length.
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            // A swap goes back two rows and two columns: "ab" to "ba" costs d[0][0] + 1 = 1, where
            // single edits would need 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

std::string Quoted(const std::string& str, bool bCp1251)
{
    return bCp1251 ? QuotedUtf8(str) : "\"" + str + "\"";
}

} // namespace

std::string FoldCase(const std::string& strCp1251)
{
    // The capitals of Windows-1251 beyond the Russian alphabet's run, with their small letters:
    // Ђ Ѓ Љ Њ Ќ Ћ Џ Ў Ј Ґ Ё Є Ї І Ѕ, as Serbian, Macedonian, Belarusian and Ukrainian names have them.
    static const unsigned char CAPITALS[] = {0x80, 0x81, 0x8A, 0x8C, 0x8D, 0x8E, 0x8F, 0xA1,
                                             0xA3, 0xA5, 0xA8, 0xAA, 0xAF, 0xB2, 0xBD};
    static const unsigned char SMALL[] = {0x90, 0x83, 0x9A, 0x9C, 0x9D, 0x9E, 0x9F, 0xA2,
                                          0xBC, 0xB4, 0xB8, 0xBA, 0xBF, 0xB3, 0xBE};
    std::string str = strCp1251;
    for (char& ch : str) {
        unsigned char by = static_cast<unsigned char>(ch);
        if ((by >= 'A' && by <= 'Z') || (by >= 0xC0 && by <= 0xDF)) {
            ch = static_cast<char>(by + 0x20);
        } else if (by >= 0x80) {
            const unsigned char* pEnd = CAPITALS + sizeof CAPITALS;
            const unsigned char* p = std::find(CAPITALS, pEnd, by);
            if (p != pEnd)
                ch = static_cast<char>(SMALL[p - CAPITALS]);
        }
    }
    return str;
}

bool MatchName(const std::string& strTyped, const std::vector<std::string>& candidates, bool bCp1251,
               std::string& strMatch, std::string& strHint)
{
    strHint.clear();
    if (std::find(candidates.begin(), candidates.end(), strTyped) != candidates.end()) {
        strMatch = strTyped;
        return true;
    }
    std::string strFolded = FoldCase(strTyped);
    std::vector<std::string> sameButCase;
    for (const std::string& strCandidate : candidates)
        if (FoldCase(strCandidate) == strFolded)
            sameButCase.push_back(strCandidate);
    if (sameButCase.size() == 1) {
        strMatch = sameButCase[0];
        return true;
    }
    // Choosing among several would be a guess, so the caller gets them all: ("Abc" or "ABC"?).
    if (sameButCase.size() > 1) {
        strHint = " (";
        for (size_t i = 0; i < sameButCase.size(); ++i)
            strHint += (i ? " or " : "") + Quoted(sameButCase[i], bCp1251);
        strHint += "?)";
        return false;
    }
    // A near miss: a slip of a key or two, in a name long enough for that to mean something.
    size_t nBest = std::max<size_t>(1, strFolded.size() / 4) + 1;
    std::string strBest;
    for (const std::string& strCandidate : candidates) {
        size_t n = Distance(strFolded, FoldCase(strCandidate));
        // nBest starts one above the limit, so a name of up to 7 letters allows 1 edit and one of
        // 8 to 11 allows 2. On a tie the earlier candidate stays.
        if (n < nBest) {
            nBest = n;
            strBest = strCandidate;
        }
    }
    if (!strBest.empty())
        strHint = " (did you mean " + Quoted(strBest, bCp1251) + "?)";
    return false;
}
