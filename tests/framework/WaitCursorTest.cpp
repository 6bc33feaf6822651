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
    AfxSetWaitCursorHook(pfnOld);
    EXPECT_EQ(AfxGetWaitCursorCount(), 0);
    EXPECT_EQ(g_events, (std::vector<int>{1, 0, 1, 0}));
}
