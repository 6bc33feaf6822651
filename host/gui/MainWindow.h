// The Windows program's main window: the games and their turns, the race table as the plug-in
// filters it, the plug-in's menu, and a status bar.
#pragma once

#include "Engine.h"

#include <windows.h>

#include <string>
#include <vector>

// Pixels for a size given at 96 dots per inch, on this display.
int Scaled(HWND hWnd, int n);
// "1 request", "2 requests".
std::wstring Requests(size_t nRequests);
// UTF-8 or Windows-1251 text as the system's windows take it.
std::wstring WideText(const std::string& strUtf8);
std::wstring WideFromCp1251(const std::string& strCp1251);

class CMainWindow : private CEngineEvents
{
public:
    // Menu ids; the plug-in's commands are ID_PLUGIN_FIRST + their number in its menu.
    enum
    {
        ID_FILE_RELOAD = 100,
        ID_FILE_EXIT,
        ID_FILE_OPEN,
        ID_VIEW_WHY = 110,
        ID_VIEW_REFRESH,
        ID_HELP_ABOUT = 120,
        ID_OPTIONS_CONFIG = 130,
        ID_PLUGIN_FIRST = 1000,
        // Children.
        IDC_GAMES = 200,
        IDC_TURNS,
        IDC_RACES,
        IDC_STATUS,
        // The configuration window's host page.
        IDC_GENERAL = 300,
    };
    // Posted to the main window once the configuration window's OK or Cancel has been pressed.
    static const UINT WM_CONFIG_DONE = WM_APP + 1;
    // Parts of the status bar.
    enum
    {
        STATUS_FILTERING,
        STATUS_ROWS,
        STATUS_MESSAGE,
        STATUS_RACE_FILE,
        STATUS_PARTS
    };

    // Loads the plug-in on the games (throws what the engine throws); the window comes with Create.
    CMainWindow(SGameData data, std::vector<std::string> gameFiles, const std::string& strPluginPath);
    CMainWindow(const CMainWindow&) = delete;
    CMainWindow& operator=(const CMainWindow&) = delete;
    ~CMainWindow();

    // Makes the window and opens the first game at its newest turn; false when the system made no window.
    bool Create(int nShowCmd);
    HWND Window() const { return m_hWnd; }
    HWND Races() const { return m_hRaces; }
    HWND Status() const { return m_hStatus; }
    HACCEL Accelerators() const { return m_hAccelerators; }
    CEngine& Engine() { return m_engine; }
    // The files the system's dialog for choosing them gave: one path, or, for several, their folder
    // and then each name, each ended by a NUL.
    static std::vector<std::string> ChosenFiles(const std::wstring& strChosen);
    // Closes the plug-in, telling what its save met; false when the race file or the settings were
    // left unwritten.
    bool Close();
    // Where messages to the user go: a message box, or, for tests, a record of them.
    void SetTeller(void (*pfnTell)(HWND hOwner, const std::wstring& strText, UINT nType)) { m_pfnTell = pfnTell; }

    // Plays these game files (UTF-8 paths) instead, from their first game; false, with the reason
    // told, when one does not read.
    bool OpenGameFiles(const std::vector<std::string>& files);
    // The game and turn shown, as the lists above the table choose them.
    void OpenGame(size_t nGame, uint32_t nTurn);
    // The configuration window while it is open, else NULL.
    HWND ConfigWindow() const;
    // The rows shown, in the table's order, as race names in Windows-1251.
    std::vector<std::string> ShownRaces() const;

private:
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Receive(UINT message, WPARAM wParam, LPARAM lParam);
    void Layout();
    void OnCommand(UINT nId);
    LRESULT OnNotify(NMHDR* pHeader);
    void FillGames();
    void FillTurns();
    // The system's dialog for choosing game files.
    void ChooseGameFiles();
    void Refill();
    void Sort();
    void SetStatus(int nPart, const std::wstring& strText);
    // Selected rows as race names, for the plug-in's "Selection".
    std::vector<std::string> SelectedRaces() const;
    void OpenConfig();
    void CloseConfig(bool bOk);
    static LRESULT CALLBACK ConfigProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR nId,
                                       DWORD_PTR pData);
    // Shows the page of a tree item beside the tree, and no other.
    void ShowPage(HTREEITEM hItem);
    void Why();
    void About();
    void Tell(const std::wstring& strText, UINT nType);
    // What the plug-in's saves and loads of the race file met, each in a message of its own.
    void TellRaceFileReports();
    // Runs one step of the user's, and tells its failure as the terminal would.
    template <typename Fn>
    void Guarded(Fn fn)
    {
        try {
            fn();
        } catch (const std::exception& error) {
            Tell(WideText(error.what()), MB_ICONERROR);
        }
    }

    void OnTrace(const CMapStringToString&, int) override {}
    void OnBusy(const SBusyState& state) override;
    void OnBusyEnd(const SBusyState& state) override;
    void OnRefresh(const std::string& strGame) override;
    void OnSettingsFailed(const std::string& strWhy) override;
    void OnSettingsWarning(const std::string& strWhat) override;

    HWND m_hWnd = nullptr;
    HWND m_hGames = nullptr;
    HWND m_hTurns = nullptr;
    HWND m_hRaces = nullptr;
    HWND m_hStatus = nullptr;
    HMENU m_hPluginMenu = nullptr;
    HFONT m_hFont = nullptr;
    HWND m_hGeneral = nullptr;
    HTREEITEM m_hGeneralItem = nullptr;
    HACCEL m_hAccelerators = nullptr;
    void (*m_pfnTell)(HWND, const std::wstring&, UINT) = nullptr;
    // The table as last filled: its rows, the shown ones in display order, their cells as shown.
    STableView m_view;
    std::vector<size_t> m_order;
    std::vector<std::vector<std::wstring>> m_cells;
    std::wstring m_strChanges;
    int m_nSortColumn = -1;
    bool m_bSortDown = false;
    CEngine m_engine;
};
