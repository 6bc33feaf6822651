#include "framework/Framework.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

std::vector<int> g_events;

void RecordBusy(BOOL bBusy)
{
    g_events.push_back(bBusy);
}

} // namespace

TEST(WaitCursorTest, HookHearsTheOutermostShowAndRestore)
{
    g_events.clear();
    AFX_WAITCURSORHOOK pfnOld = AfxSetWaitCursorHook(RecordBusy);
    try {
        CWaitCursor outer;
        {
            CWaitCursor inner;
            EXPECT_EQ(AfxGetWaitCursorCount(), 2);
        }
        throw std::runtime_error("out of memory, say");
    } catch (const std::runtime_error&) {
    }
    CWinApp app;
    app.BeginWaitCursor();
    app.EndWaitCursor();
    app.EndWaitCursor();
    // The hook it replaced comes back: a wait after that is not heard here.
    AfxSetWaitCursorHook(pfnOld);
    {
        CWaitCursor after;
    }
    EXPECT_EQ(AfxGetWaitCursorCount(), 0);
    EXPECT_EQ(g_events, (std::vector<int>{1, 0, 1, 0}));
}

#ifdef _WIN32
// The system's pointer: the hourglass while the outermost wait lasts, then the pointer it replaced.
TEST(WaitCursorTest, ThePointerItReplacedComesBack)
{
    HCURSOR hArrow = ::LoadCursor(nullptr, IDC_ARROW);
    HCURSOR hWait = ::LoadCursor(nullptr, IDC_WAIT);
    ::SetCursor(hArrow);
    {
        CWaitCursor outer;
        EXPECT_EQ(::GetCursor(), hWait);
        CWaitCursor inner;
    }
    EXPECT_EQ(::GetCursor(), hArrow);
}
#endif
