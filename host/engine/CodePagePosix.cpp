/*
 * Converts between UTF-8 and Windows-1251 through iconv. Both directions share one conversion loop
 * and differ in what they do at a byte that cannot be converted: ToCp1251 throws, ToUtf8 puts in a
 * replacement character and goes on. The ANSI functions pass text through unchanged.
 */
#include "CodePage.h"

#include <cerrno>
#include <iconv.h>
#include <new>

namespace {

class CConverter
{
public:
    CConverter(const char* pszTo, const char* pszFrom) : m_cd(iconv_open(pszTo, pszFrom))
    {
        // Throwing here means the destructor does not run, so iconv_close never gets the invalid
        // descriptor.
        if (m_cd == reinterpret_cast<iconv_t>(-1) && errno == ENOMEM)
            throw std::bad_alloc();
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw CCodePageError(std::string("no conversion from ") + pszFrom + " to " + pszTo);
    }
    CConverter(const CConverter&) = delete;
    CConverter& operator=(const CConverter&) = delete;
    ~CConverter() { iconv_close(m_cd); }

    // Converts what it can; at a byte it cannot, calls onInvalid and goes on after that byte.
    template <typename Fn>
    std::string Convert(const std::string& strIn, Fn onInvalid)
    {
        // Returns the descriptor to its initial state, as it is reused and an earlier call may
        // have ended in an exception.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        std::string strOut;
        char buffer[1024];
        char* pIn = const_cast<char*>(strIn.data());
        size_t nIn = strIn.size();
        while (nIn > 0) {
            char* pOut = buffer;
            size_t nOut = sizeof buffer;
            size_t n = iconv(m_cd, &pIn, &nIn, &pOut, &nOut);
            strOut.append(buffer, static_cast<size_t>(pOut - buffer));
            // E2BIG only means the buffer is full: its content is saved and the loop goes on, so
            // 3000 ASCII bytes take three rounds.
            if (n == static_cast<size_t>(-1) && errno != E2BIG) {
                onInvalid(strOut);
                ++pIn;
                --nIn;
            }
        }
        return strOut;
    }

private:
    iconv_t m_cd;
};

} // namespace

std::string ToCp1251(const std::string& strUtf8)
{
    // Checked first, so that text in another encoding is reported as such and not as a character
    // Windows-1251 lacks.
    CheckUtf8(strUtf8);
    // A descriptor holds conversion state, so each thread opens its own, once.
    thread_local CConverter converter("CP1251", "UTF-8");
    return converter.Convert(strUtf8, [&](std::string&) {
        throw CCodePageError("\"" + strUtf8 + "\" has a character that Windows-1251 cannot write");
    });
}

std::string ToUtf8(const std::string& strCp1251)
{
    thread_local CConverter converter("UTF-8", "CP1251");
    return converter.Convert(strCp1251, [](std::string& strOut) { strOut += "\xef\xbf\xbd"; });
}

bool AnsiFromUtf8(const std::string& strUtf8, std::string& strAnsi, std::string&)
{
    strAnsi = strUtf8;
    return true;
}

std::string Utf8FromAnsi(const std::string& strAnsi)
{
    return strAnsi;
}
