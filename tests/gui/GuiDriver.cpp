// Finds sightlines-gui's window as another program would, tells what it shows, and closes it as a
// player does: by its close message, so that the program saves and ends on its own.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cwchar>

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

BOOL CALLBACK Consider(HWND hWnd, LPARAM lParam)
{
    wchar_t szClass[64] = {};
    ::GetClassNameW(hWnd, szClass, 64);
    // It shows itself once its table is filled.
    if (std::wcscmp(szClass, L"SightlinesMainWindow") != 0 || !::IsWindowVisible(hWnd) || !IsProgramsWindow(hWnd))
        return TRUE;
    *reinterpret_cast<HWND*>(lParam) = hWnd;
    return FALSE;
}

} // namespace

int main()
{
    HWND hWnd = nullptr;
    // The program under an emulator takes seconds to show its window; a minute is the limit.
    for (int nTry = 0; nTry < 600 && !hWnd; ++nTry) {
        ::EnumWindows(&Consider, reinterpret_cast<LPARAM>(&hWnd));
        if (!hWnd)
            ::Sleep(100);
    }
    if (!hWnd) {
        std::printf("no window of sightlines-gui within a minute\n");
        return 1;
    }
    wchar_t title[256] = {};
    ::GetWindowTextW(hWnd, title, 256);
    HWND hList = ::GetDlgItem(hWnd, 202);
    LRESULT nRows = hList ? ::SendMessageW(hList, LVM_GETITEMCOUNT, 0, 0) : -1;
    char szTitle[512] = {};
    ::WideCharToMultiByte(CP_UTF8, 0, title, -1, szTitle, sizeof szTitle, nullptr, nullptr);
    std::printf("window \"%s\", %ld rows\n", szTitle, static_cast<long>(nRows));
    ::PostMessageW(hWnd, WM_CLOSE, 0, 0);
    return 0;
}
