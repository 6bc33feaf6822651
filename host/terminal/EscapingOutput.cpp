/*
 * Rewrites control characters as visible text on their way to another stream buffer. With no put
 * area and no xsputn of its own, the filter gets every character through overflow, one at a time,
 * and sends its results on through Put. CEscapedStream places it in front of a live stream,
 * EscapeControls in front of a string, so both show text alike.
 */
#include "EscapingOutput.h"

#include "Terminal.h"

#include <cerrno>
#include <cstdio>
#include <sstream>
#include <string>

namespace {

bool IsControl(unsigned char ch)
{
    // A carriage return is escaped too. Bytes from 0x80 up pass, as they are parts of UTF-8
    // characters; overflow deals with the C1 controls.
    return (ch < 0x20 && ch != '\n' && ch != '\t') || ch == 0x7f;
}

std::string Escaped(unsigned char ch)
{
    // The result is four characters for any byte, as 1B gives \x1b; overflow passes that length to
    // Put.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\x%02x", ch);
    return buffer;
}

} // namespace

CEscapingStreamBuf::int_type CEscapingStreamBuf::overflow(int_type ch)
{
    if (traits_type::eq_int_type(ch, traits_type::eof()))
        return traits_type::not_eof(ch);
    unsigned char by = static_cast<unsigned char>(traits_type::to_char_type(ch));
    // The byte after C2 decides: C2 9B comes out as \xc2\x9b, while C2 A9 is a printable
    // character, so C2 goes out first and A9 follows below.
    if (m_bHeldC2) {
        m_bHeldC2 = false;
        if (by >= 0x80 && by <= 0x9f) {
            std::string str = Escaped(0xc2) + Escaped(by);
            return Put(str.data(), str.size()) ? ch : traits_type::eof();
        }
        if (!Put("\xc2", 1))
            return traits_type::eof();
    }
    bool bOk = true;
    if (by == 0xc2)
        m_bHeldC2 = true;
    else if (IsControl(by))
        bOk = Put(Escaped(by).c_str(), 4);
    else
        bOk = Put(reinterpret_cast<const char*>(&by), 1);
    return bOk ? ch : traits_type::eof();
}

bool CEscapingStreamBuf::Put(const char* psz, size_t n)
{
    errno = 0;
    if (m_pTarget->sputn(psz, static_cast<std::streamsize>(n)) == static_cast<std::streamsize>(n))
        return true;
    int nError = WriteError();
    // Only the first failure is kept, with EIO where no error number is known, so that Error is
    // not 0 after one.
    if (m_nError == 0)
        m_nError = nError ? nError : EIO;
    return false;
}

int CEscapingStreamBuf::sync()
{
    // A held C2 stays back even on a flush, since its next byte may still make it a control.
    return m_pTarget->pubsync();
}

CEscapedStream::CEscapedStream(std::ostream& stream)
    : m_stream(stream), m_pOriginal(stream.rdbuf()), m_filter(m_pOriginal)
{
    m_stream.rdbuf(&m_filter);
}

CEscapedStream::~CEscapedStream()
{
    // Flushed while the filter is still in place; the stream must outlive this object.
    m_stream.flush();
    m_stream.rdbuf(m_pOriginal);
}

std::string EscapeControls(const std::string& str)
{
    std::stringbuf buffer;
    CEscapingStreamBuf filter(&buffer);
    std::ostream out(&filter);
    out << str << std::flush;
    // A lead byte held at the very end has no byte after it to wait for.
    return buffer.str() + (!str.empty() && str.back() == '\xc2' ? "\xc2" : "");
}
