// The Windows program's race table filled again, as a player waits for it, in milliseconds: after
// the plug-in's Enable or Disable from its menu (the command's own work, the rows shown changing);
// after View, Refresh (the engine's rows, their cells as the list shows them, their order, the status
// bar, the list painted); the same without the paint; sorted by name; the engine's part alone; and,
// as the baseline, the plug-in's filter alone on the same rows. The ratio is the refresh's to the
// filter's.
// Google Benchmark is not built for Windows here: each figure is the median of five runs of as many
// refreshes as fill a third of a second.
#include "BenchGame.h"
#include "CodePage.h"
#include "HostPaths.h"
#include "MainWindow.h"
#include "RaceTable.h"

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

void Ignore(HWND, const std::wstring&, UINT) {}

// Milliseconds one call of fn takes, the median of five runs.
template <typename Fn>
double Milliseconds(Fn fn)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> runs;
    for (int nRun = 0; nRun < 5; ++nRun) {
        Clock::time_point start = Clock::now();
        size_t nCalls = 0;
        double nElapsed = 0;
        do {
            fn();
            ++nCalls;
            nElapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        } while (nElapsed < 333);
        runs.push_back(nElapsed / static_cast<double>(nCalls));
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

// Whatever the window posted itself, handled before the next refresh.
void Drain()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

void Measure(size_t nRaces)
{
    CMainWindow window(BenchGame(nRaces), std::vector<std::string>(), DefaultPlugin());
    window.SetTeller(&Ignore);
    if (!window.Create(SW_SHOWNOACTIVATE))
        throw std::runtime_error("the system made no window");
    // A command from a menu, its table painted.
    auto send = [&](UINT nId) {
        ::SendMessageW(window.Window(), WM_COMMAND, nId, 0);
        ::RedrawWindow(window.Window(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        Drain();
    };
    auto command = [&](const char* pszCaption) {
        for (const auto& item : window.Engine().Menu())
            if (item.second == pszCaption)
                send(CMainWindow::ID_PLUGIN_FIRST + static_cast<UINT>(item.first));
    };
    // Filtering off and on again, each from the menu: every row shown, then the filter's rows.
    bool bOn = false;
    double nCommand = Milliseconds([&] {
        bOn = !bOn;
        command(bOn ? "Enable" : "Disable");
    });
    if (!bOn)
        command("Enable");
    auto refresh = [&] { send(CMainWindow::ID_VIEW_REFRESH); };
    double nWindow = Milliseconds(refresh);
    double nUnpainted = Milliseconds([&] { ::SendMessageW(window.Window(), WM_COMMAND, CMainWindow::ID_VIEW_REFRESH, 0); });
    // Sorted by name, as a click on the column's title sorts it.
    NMLISTVIEW click = {};
    click.hdr.hwndFrom = window.Races();
    click.hdr.idFrom = CMainWindow::IDC_RACES;
    click.hdr.code = LVN_COLUMNCLICK;
    click.iSubItem = 0;
    ::SendMessageW(window.Window(), WM_NOTIFY, CMainWindow::IDC_RACES, reinterpret_cast<LPARAM>(&click));
    double nSorted = Milliseconds(refresh);
    double nEngine = Milliseconds([&] { window.Engine().Table(); });
    STableView view = window.Engine().Table();
    size_t nShown = static_cast<size_t>(std::count_if(view.rows.begin(), view.rows.end(),
                                                      [](const SRaceRow& row) { return row.bShown; }));
    CHostPlugin plugin(DefaultPlugin());
    double nFilter = Milliseconds([&] { FilterRaceTable(plugin, "Game", view.rows); });
    std::printf("%6zu %6zu %10.2f %10.2f %10.2f %10.2f %10.2f %10.2f %7.2f\n", nRaces, nShown, nCommand, nWindow,
                nUnpainted, nSorted, nEngine, nFilter, nWindow / nFilter);
    std::fflush(stdout);
    window.Close();
}

} // namespace

int main()
{
    std::string strHome;
    try {
        strHome = MakeTemporaryFolder("sightlines-bench");
        EnterHome(strHome);
        std::printf("%6s %6s %10s %10s %10s %10s %10s %10s %7s\n", "rows", "shown", "command", "refresh", "unpainted",
                    "sorted", "engine", "filter", "ratio");
        for (size_t nRaces : {1000, 10000})
            Measure(nRaces);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ListViewBench: %s\n", error.what());
        return 1;
    }
    std::error_code error;
    std::filesystem::current_path(std::filesystem::temp_directory_path(error), error);
    std::filesystem::remove_all(PathFromUtf8(strHome), error);
    return 0;
}
