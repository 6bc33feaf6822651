/*
 * Quotes the plug-in's names for display and turns paths into UTF-8 text and back.
 */
#include "CodePage.h"

std::string QuotedUtf8(const std::string& strCp1251)
{
    return "\"" + ToUtf8(strCp1251) + "\"";
}

std::filesystem::path PathFromUtf8(const std::string& strUtf8)
{
    return std::filesystem::u8path(strUtf8);
}

std::string Utf8Path(const std::filesystem::path& path)
{
    return path.u8string();
}
