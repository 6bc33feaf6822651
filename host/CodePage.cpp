#include "CodePage.h"

std::string QuotedUtf8(const std::string& strCp1251)
{
    return "\"" + ToUtf8(strCp1251) + "\"";
}
