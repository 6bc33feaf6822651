// Finds sightlines-gui's window as another program would, tells what it shows, and closes it as a
// player does: by its close message, so that the program saves and ends on its own. With "--told",
// it then waits for the message the program shows at its close, tells its text, and answers OK;
// with "--refused", it does that for the message of a program that does not start. With "--reload",
// it first has the game files read again (F5), and tells what the program then shows or says.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

// Whether a window belongs to a running sightlines-gui.exe: the main window tests of the same prefix
// make windows of the same class, which must be neither read nor closed.
bool IsProgramsWindow(HWND hWnd)
{
    DWORD dwProcess = 0;
    ::GetWindowThreadProcessId(hWnd, &dwProcess);
    HANDLE hProcess = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, dwProcess);
    if (!hProcess)
        return false;
    wchar_t path[MAX_PATH] = {};
    DWORD nPath = MAX_PATH;
    bool bProgram = ::QueryFullProcessImageNameW(hProcess, 0, path, &nPath) != FALSE;
    ::CloseHandle(hProcess);
    const wchar_t* pszName = std::wcsrchr(path, L'\\');
    return bProgram && ::lstrcmpiW(pszName ? pszName + 1 : path, L"sightlines-gui.exe") == 0;
}

struct SSought
{
    const wchar_t* pszClass;
    HWND hWnd;
};

BOOL CALLBACK Consider(HWND hWnd, LPARAM lParam)
{
    auto* pSought = reinterpret_cast<SSought*>(lParam);
    wchar_t szClass[64] = {};
    ::GetClassNameW(hWnd, szClass, 64);
    // The main window shows itself once its table is filled.
    if (std::wcscmp(szClass, pSought->pszClass) != 0 || !::IsWindowVisible(hWnd) || !IsProgramsWindow(hWnd))
        return TRUE;
    pSought->hWnd = hWnd;
    return FALSE;
}

// The program's visible top-level window of a class; the program under an emulator takes seconds
// to show it, and a minute is the limit.
HWND Await(const wchar_t* pszClass, int nTries = 600)
{
    SSought sought = {pszClass, nullptr};
    for (int nTry = 0; nTry < nTries && !sought.hWnd; ++nTry) {
        ::EnumWindows(&Consider, reinterpret_cast<LPARAM>(&sought));
        if (!sought.hWnd)
            ::Sleep(100);
    }
    return sought.hWnd;
}

std::string Utf8Text(HWND hWnd)
{
    wchar_t text[1024] = {};
    ::GetWindowTextW(hWnd, text, 1024);
    char szText[4096] = {};
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, szText, sizeof szText, nullptr, nullptr);
    return szText;
}

// The message box the program shows: its text told, OK answered.
int AnswerMessage(const char* pszWhen)
{
    HWND hBox = Await(L"#32770");
    if (!hBox) {
        std::printf("no message from sightlines-gui within a minute %s\n", pszWhen);
        return 1;
    }
    // Its text is the static control of id 0xFFFF.
    std::printf("told: %s\n", Utf8Text(::GetDlgItem(hBox, 0xFFFF)).c_str());
    ::PostMessageW(hBox, WM_COMMAND, IDOK, 0);
    return 0;
}

// The reload, sent from a thread of its own: the program may answer it with a message box first.
DWORD WINAPI SendReload(LPVOID pWindow)
{
    DWORD_PTR nResult = 0;
    ::SendMessageTimeoutW(static_cast<HWND>(pWindow), WM_COMMAND, 100 /* ID_FILE_RELOAD */, 0, SMTO_NORMAL, 60000,
                          &nResult);
    return 0;
}

int Reload(HWND hWnd, HWND hList)
{
    HANDLE hThread = ::CreateThread(nullptr, 0, &SendReload, hWnd, 0, nullptr);
    if (!hThread)
        return 1;
    while (::WaitForSingleObject(hThread, 100) == WAIT_TIMEOUT)
        if (HWND hBox = Await(L"#32770", 1)) {
            std::printf("told: %s\n", Utf8Text(::GetDlgItem(hBox, 0xFFFF)).c_str());
            ::PostMessageW(hBox, WM_COMMAND, IDOK, 0);
            ::WaitForSingleObject(hThread, 60000);
            break;
        }
    ::CloseHandle(hThread);
    std::printf("reloaded: %ld rows\n", static_cast<long>(::SendMessageW(hList, LVM_GETITEMCOUNT, 0, 0)));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::string strMode = argc > 1 ? argv[1] : "";
    if (strMode == "--refused")
        return AnswerMessage("of its start");
    HWND hWnd = Await(L"SightlinesMainWindow");
    if (!hWnd) {
        std::printf("no window of sightlines-gui within a minute\n");
        return 1;
    }
    HWND hList = ::GetDlgItem(hWnd, 202);
    LRESULT nRows = hList ? ::SendMessageW(hList, LVM_GETITEMCOUNT, 0, 0) : -1;
    std::printf("window \"%s\", %ld rows\n", Utf8Text(hWnd).c_str(), static_cast<long>(nRows));
    if (strMode == "--reload" && Reload(hWnd, hList) != 0)
        return 1;
    std::fflush(stdout);
    ::PostMessageW(hWnd, WM_CLOSE, 0, 0);
    return strMode == "--told" ? AnswerMessage("of its close") : 0;
}
