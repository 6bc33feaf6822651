// Text file read and written line by line. Lines end in CR LF when written, on every platform, and
// read the same whether they end in CR LF or in LF alone. Errors after opening throw CFileException.
#pragma once

#include "CException.h"
#include "CString.h"
#include "FileSystem.h"

#include <cstdio>
#include <string>

class CStdioFile
{
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeCreate = 0x1000,
        typeText = 0x4000,
    };

    CStdioFile() = default;
    CStdioFile(const CStdioFile&) = delete;
    CStdioFile& operator=(const CStdioFile&) = delete;
    virtual ~CStdioFile();

    // modeRead opens an existing regular file; modeCreate | modeWrite creates or truncates one.
    // On failure pError, when given, says why.
    BOOL Open(const char* pszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    // FALSE at the end of the file; the line end is not part of rString.
    BOOL ReadString(CString& rString);
    // Whether the line ReadString returned last ended in a line end: the last line of a file that
    // was cut short has none.
    BOOL LineEnded() const { return m_bLineEnded; }
    // Each LF in the text is written as CR LF.
    void WriteString(const CString& str);
    // Writes the bytes as they are, line ends untranslated.
    void Write(const void* pBuffer, UINT nCount);
    // Writes what is buffered and makes the file durable on disk.
    void Flush();
    void Close();
    // Closes without raising, whatever state the file is in.
    void Abort();
    // What the open file is on disk; FALSE when that cannot be told.
    BOOL GetFileId(FX_FILE_ID& id) const;

protected:
    FILE* m_pStream = nullptr;

private:
    void Fail(const char* pszWhat);
    void WriteBuffer();

    char m_buffer[16384];
    size_t m_nPos = 0;
    size_t m_nEnd = 0;
    BOOL m_bLineEnded = FALSE;
    // Written text waits here, its line ends translated, until there is a block of it.
    std::string m_pending;
};
