// Nothing that comes from a file drives the terminal: what the host prints passes through a filter
// that shows control characters (escape sequences among them) as \xNN, line ends and tabs excepted.
#pragma once

#include <ostream>
#include <string>
#include <streambuf>

class CEscapingStreamBuf : public std::streambuf
{
public:
    explicit CEscapingStreamBuf(std::streambuf* pTarget) : m_pTarget(pTarget) {}
    // The system's error number of the first write that failed; 0 while none has.
    int Error() const { return m_nError; }

protected:
    int_type overflow(int_type ch) override;
    int sync() override;

private:
    bool Put(const char* psz, size_t n);

    std::streambuf* m_pTarget;
    // A UTF-8 lead byte of the C1 controls (U+0080 to U+009F) waits for the byte after it.
    bool m_bHeldC2 = false;
    int m_nError = 0;
};

// Puts the filter in front of the stream's buffer for the lifetime of this object.
class CEscapedStream
{
public:
    explicit CEscapedStream(std::ostream& stream);
    CEscapedStream(const CEscapedStream&) = delete;
    CEscapedStream& operator=(const CEscapedStream&) = delete;
    ~CEscapedStream();

private:
    std::ostream& m_stream;
    std::streambuf* m_pOriginal;
    CEscapingStreamBuf m_filter;
};

// The text as the filter shows it: for what reaches the terminal without passing through a stream.
std::string EscapeControls(const std::string& str);
