/*
 * Carries text between a caller and a stdio stream opened in binary mode, with a buffer of its own
 * in each direction. ReadString refills a block with fread and cuts lines out of it, while the
 * write calls gather translated bytes in m_pending and hand them over in blocks. Written text
 * therefore reaches the disk for certain only through Flush. Close passes on what is pending, but
 * Abort, and so the destructor, drops it.
 */
#include "CStdioFile.h"

#include "CException.h"
#include "FileFaults.h"
#include "FileSystem.h"

#include <cerrno>
#include <cstring>
#include <string>

CStdioFile::~CStdioFile()
{
    // Abort rather than Close, because a destructor must not throw; text still pending here is
    // lost, so a writer has to call Close first.
    Abort();
}

BOOL CStdioFile::Open(const char* pszFileName, UINT nOpenFlags, CFileException* pError)
{
    // An object may be opened again: an earlier stream is closed here and its unwritten text
    // dropped.
    Abort();
    int nCause = CFileException::none;
    if (!pszFileName || !*pszFileName) {
        nCause = CFileException::badPath;
    } else if (FxFileFault(FX_FILE_OPEN)) {
        nCause = CFileException::genericException;
    } else if (nOpenFlags & (modeCreate | modeWrite)) {
        // Binary mode: the line ends are ours to translate.
        m_pStream = std::fopen(pszFileName, (nOpenFlags & modeCreate) ? "wb" : "r+b");
        if (!m_pStream)
            nCause = CFileException::OsErrorToCause(errno);
    } else {
        m_pStream = FxOpenRegularFile(pszFileName, nCause);
    }
    if (m_pStream)
        return TRUE;
    if (pError)
        *pError = CFileException("open failed", errno, nCause);
    return FALSE;
}

BOOL CStdioFile::ReadString(CString& rString)
{
    if (!m_pStream)
        Fail("read from a closed file");
    std::string line;
    bool bAny = false, bEnded = false;
    for (;;) {
        if (m_nPos == m_nEnd) {
            m_nPos = 0;
            // A failing read reads nothing, as the system's would: only the error tells it from the end.
            bool bFault = FxFileFault(FX_FILE_READ);
            m_nEnd = bFault ? 0 : std::fread(m_buffer, 1, sizeof m_buffer, m_pStream);
            if (m_nEnd == 0) {
                // fread gives 0 both at the end and on an error, so ferror has to tell them apart;
                // otherwise a failing disk would look like a shorter file.
                if (bFault || std::ferror(m_pStream))
                    Fail("read failed");
                break;
            }
        }
        // Set by the first byte found, so an empty line returns TRUE with an empty string, while
        // the end of the file returns FALSE and leaves rString as it was.
        bAny = true;
        const char* pStart = m_buffer + m_nPos;
        const char* pLf = static_cast<const char*>(std::memchr(pStart, '\n', m_nEnd - m_nPos));
        if (!pLf) {
            line.append(pStart, m_nEnd - m_nPos);
            m_nPos = m_nEnd;
            continue;
        }
        line.append(pStart, static_cast<size_t>(pLf - pStart));
        m_nPos += static_cast<size_t>(pLf - pStart) + 1;
        // The CR is looked for in the gathered line, not in the block: when a block ends in "ab\r"
        // and the next starts with "\n", the CR is already in line and still comes off.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        bEnded = true;
        break;
    }
    m_bLineEnded = bEnded;
    if (!bAny)
        return FALSE;
    rString = CString(std::move(line));
    return TRUE;
}

void CStdioFile::WriteString(const CString& str)
{
    if (!m_pStream)
        Fail("write to a closed file");
    if (FxFileFault(FX_FILE_WRITE))
        Fail("write failed");
    const char* p = str.GetString();
    const char* pEnd = p + str.GetLength();
    while (p < pEnd) {
        const char* pLf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(pEnd - p)));
        const char* pStop = pLf ? pLf : pEnd;
        m_pending.append(p, static_cast<size_t>(pStop - p));
        if (pLf)
            m_pending.append("\r\n", 2);
        p = pLf ? pLf + 1 : pEnd;
    }
    // Less than a block may stay in m_pending after the call, so a write error can surface only in
    // a later WriteString, Write, Flush or Close.
    if (m_pending.size() >= sizeof m_buffer)
        WriteBuffer();
}

void CStdioFile::Write(const void* pBuffer, UINT nCount)
{
    if (!m_pStream)
        Fail("write to a closed file");
    if (FxFileFault(FX_FILE_WRITE))
        Fail("write failed");
    m_pending.append(static_cast<const char*>(pBuffer), nCount);
    if (m_pending.size() >= sizeof m_buffer)
        WriteBuffer();
}

void CStdioFile::WriteBuffer()
{
    size_t n = m_pending.size();
    bool bWritten = n == 0 || std::fwrite(m_pending.data(), 1, n, m_pStream) == n;
    // Cleared before the failure is raised, so the same bytes are never handed to the stream
    // twice.
    m_pending.clear();
    if (!bWritten)
        Fail("write failed");
}

void CStdioFile::Flush()
{
    if (!m_pStream)
        Fail("flush of a closed file");
    // The order matters: m_pending goes to the stream, the stream to the system, the system to the
    // disk; each step covers only what the one before has passed on.
    WriteBuffer();
    if (FxFileFault(FX_FILE_FLUSH) || std::fflush(m_pStream) != 0 || !FxCommitFile(m_pStream))
        Fail("flush failed");
}

void CStdioFile::Close()
{
    if (!m_pStream)
        return;
    try {
        WriteBuffer();
    } catch (...) {
        Abort();
        throw;
    }
    FILE* pStream = m_pStream;
    // fclose ends the stream even when it fails, so the pointer is dropped first; an Abort or
    // destructor after the exception then cannot close it a second time.
    m_pStream = nullptr;
    m_nPos = m_nEnd = 0;
    bool bFault = FxFileFault(FX_FILE_CLOSE);
    if (std::fclose(pStream) != 0 || bFault)
        Fail("close failed");
}

void CStdioFile::Abort()
{
    if (m_pStream) {
        std::fclose(m_pStream);
        m_pStream = nullptr;
    }
    m_nPos = m_nEnd = 0;
    m_pending.clear();
}

BOOL CStdioFile::GetFileId(FX_FILE_ID& id) const
{
    return m_pStream && FxGetStreamId(m_pStream, id);
}

void CStdioFile::Fail(const char* pszWhat)
{
    throw CFileException(pszWhat, errno);
}
