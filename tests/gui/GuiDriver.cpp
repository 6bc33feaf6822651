// Finds sightlines-gui's window as another program would, tells what it shows, and closes it as a
// player does: by its close message, so that the program saves and ends on its own.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>

int main()
{
    HWND hWnd = nullptr;
    // The program under an emulator takes seconds to show its window; a minute is the limit.
    for (int nTry = 0; nTry < 600 && !hWnd; ++nTry) {
        hWnd = ::FindWindowW(L"SightlinesMainWindow", nullptr);
        // It shows itself once its table is filled.
        if (hWnd && !::IsWindowVisible(hWnd))
            hWnd = nullptr;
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
