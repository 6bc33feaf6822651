#include "CodePage.h"

// Each lead byte followed by as many continuation bytes as it says.
bool IsUtf8(const std::string& str)
{
    for (size_t i = 0; i < str.size();) {
        unsigned char ch = static_cast<unsigned char>(str[i]);
        size_t nMore = ch < 0x80 ? 0 : (ch >> 5) == 0x6 ? 1 : (ch >> 4) == 0xE ? 2 : (ch >> 3) == 0x1E ? 3 : 4;
        if (nMore == 4 || (nMore == 1 && ch < 0xC2) || i + nMore >= str.size() + (nMore ? 0 : 1))
            return false;
        for (size_t k = 1; k <= nMore; ++k)
            if ((static_cast<unsigned char>(str[i + k]) & 0xC0) != 0x80)
                return false;
        i += nMore + 1;
    }
    return true;
}

void CheckUtf8(const std::string& strText)
{
    if (!IsUtf8(strText))
        throw CCodePageError("the text is not UTF-8 (saved in another encoding, such as Windows-1251?): save it "
                             "as UTF-8");
}

std::string QuotedUtf8(const std::string& strCp1251)
{
    // As a command line takes it back: a quote or a backslash inside behind a backslash.
    std::string str = "\"";
    for (char ch : ToUtf8(strCp1251)) {
        if (ch == '"' || ch == '\\')
            str += '\\';
        str += ch;
    }
    return str + "\"";
}

std::filesystem::path PathFromUtf8(const std::string& strUtf8)
{
    return std::filesystem::u8path(strUtf8);
}

std::string Utf8Path(const std::filesystem::path& path)
{
    return path.u8string();
}
