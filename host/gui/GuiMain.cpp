// sightlines-gui: the Sightlines plug-in in a window, on the sample game or on game files given.
#include "CodePage.h"
#include "GameData.h"
#include "HomeLock.h"
#include "HostPaths.h"
#include "MainWindow.h"
#include "SampleGame.h"

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Any std::exception that leaves Run, at whatever stage, ends in EXIT_CANNOT_START; EXIT_NOT_SAVED
// means the window ran but Close answered false.
const int EXIT_NOT_SAVED = 1;
const int EXIT_CANNOT_START = 2;

void Fail(const std::string& strWhat)
{
    std::wstring strText;
    WideFromUtf8(strWhat, strText, false);
    ::MessageBoxW(nullptr, strText.c_str(), L"Sightlines", MB_ICONERROR | MB_OK);
}

std::vector<std::string> Arguments()
{
    int nArgs = 0;
    std::vector<std::string> args;
    // The array and its strings are one block, so one LocalFree ends it. Index 0 is the program's
    // name. When the split fails the list stays empty, and Run plays the sample game.
    if (wchar_t** ppszArgs = ::CommandLineToArgvW(::GetCommandLineW(), &nArgs)) {
        for (int i = 1; i < nArgs; ++i)
            args.push_back(Utf8FromWide(ppszArgs[i]));
        ::LocalFree(ppszArgs);
    }
    return args;
}

int Run(int nShowCmd)
{
    // [--home DIR] [GAMEFILE...]; without game files, the sample game.
    std::vector<std::string> args = Arguments();
    std::string strHome;
    std::vector<std::string> files;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--home") {
            if (i + 1 == args.size())
                throw std::runtime_error("--home needs a folder: sightlines-gui [--home DIR] [GAMEFILE...]");
            // Takes the next argument as well: in "--home D a.json" the loop goes on at a.json. A
            // repeated --home replaces the earlier one.
            strHome = args[++i];
        } else {
            // Made absolute against the directory the program was started in, before EnterHome is
            // called.
            files.push_back(Utf8Path(std::filesystem::absolute(PathFromUtf8(args[i]))));
        }
    }
    SGameData data;
    if (files.empty())
        ParseGameFile("sample game", g_pszSampleGame, data);
    else
        data = LoadGameFiles(files);
    if (strHome.empty())
        strHome = DefaultHome();
    else
        strHome = Utf8Path(std::filesystem::absolute(PathFromUtf8(strHome)));
    EnterHome(strHome);
    // Declared before the window, so it is released after the window and its engine are gone.
    CHomeLock lock(strHome);
    if (!lock.Warning().empty())
        Fail("Warning: " + lock.Warning());
    auto pWindow = std::make_unique<CMainWindow>(std::move(data), files, DefaultPlugin());
    if (!pWindow->Create(nShowCmd))
        throw std::runtime_error("the main window cannot be made: the system made no window for it");
    MSG msg;
    // Ends on WM_QUIT (0) and on an error (-1) alike.
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // The configuration window's keys go to its controls: Tab, Space, Enter, Esc, Alt keys.
        if (HWND hConfig = pWindow->ConfigWindow())
            if (::IsDialogMessageW(hConfig, &msg))
                continue;
        // Tried before IsDialogMessage, so that F5, Ctrl+O and Ctrl+W come first. Window() is null
        // once the window is destroyed, hence the tests.
        if (pWindow->Window() && ::TranslateAcceleratorW(pWindow->Window(), pWindow->Accelerators(), &msg))
            continue;
        if (pWindow->Window() && ::IsDialogMessageW(pWindow->Window(), &msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    // The window is destroyed by now, but its object and the engine still live, and the plug-in's
    // save happens here.
    return pWindow->Close() ? EXIT_SUCCESS : EXIT_NOT_SAVED;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int nShowCmd)
{
    INITCOMMONCONTROLSEX controls = {sizeof controls,
                                     ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES | ICC_TREEVIEW_CLASSES};
    ::InitCommonControlsEx(&controls);
    try {
        return Run(nShowCmd);
    } catch (const std::exception& error) {
        Fail(error.what());
    }
    return EXIT_CANNOT_START;
}
