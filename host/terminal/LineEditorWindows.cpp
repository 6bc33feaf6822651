#include "LineEditor.h"

#include "CodePage.h"
#include "Signals.h"
#include "Terminal.h"

#include <windows.h>

// The console keeps the session's history itself (arrows, F7); it has no completion to offer.
const bool CLineEditor::s_bCompletes = false;

CLineEditor::CLineEditor() = default;
CLineEditor::~CLineEditor() = default;

void CLineEditor::SetCompleter(Completer)
{
}

bool CLineEditor::ReadLine(const char* pszPrompt, std::string& strLine)
{
    WriteTerminal(EditingOutput(), pszPrompt);
    HANDLE hInput = ::GetStdHandle(STD_INPUT_HANDLE);
    std::wstring line;
    while (line.empty() || line.back() != L'\n') {
        wchar_t buffer[512];
        DWORD n = 0;
        if (!BeginConsoleRead())
            return false;
        BOOL bRead = ::ReadConsoleW(hInput, buffer, static_cast<DWORD>(std::size(buffer)), &n, nullptr);
        EndConsoleRead();
        if (!bRead || n == 0) {
            // Ctrl-C ends the read before its handler has run on a thread of its own; a read that
            // failed, or came back empty, without one is the end of the input.
            WaitForSignal(500);
            return false;
        }
        line.append(buffer, n);
    }
    while (!line.empty() && (line.back() == L'\n' || line.back() == L'\r'))
        line.pop_back();
    // Ctrl-Z at the start of a line is how a console types the end of the input.
    if (!line.empty() && line[0] == L'\x1a')
        return false;
    strLine = Utf8FromWide(line);
    return true;
}
