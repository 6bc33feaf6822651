// The host's console events on Windows, as the system delivers them: on a thread of their own.
#include "Signals.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <csignal>
#include <thread>

class ConsoleEventTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { InstallSignalHandlers(); }
    void SetUp() override { TakeSignal(); }
};

TEST_F(ConsoleEventTest, CtrlBreakEndsTheSession)
{
    EXPECT_TRUE(OnConsoleEvent(CTRL_BREAK_EVENT));
    EXPECT_EQ(TakeSignal(), SIGBREAK);
    EXPECT_STREQ(SignalName(SIGBREAK), "Break");
}

// The prompt's read begins only where no signal is waiting: one noted before it would not end it.
TEST_F(ConsoleEventTest, ASignalNotedBeforeTheReadKeepsItFromStarting)
{
    ASSERT_TRUE(BeginConsoleRead());
    EndConsoleRead();
    EXPECT_TRUE(OnConsoleEvent(CTRL_BREAK_EVENT));
    EXPECT_FALSE(BeginConsoleRead());
    EXPECT_EQ(TakeSignal(), SIGBREAK);
}

// Last: the session it closes stays closed.
TEST_F(ConsoleEventTest, ClosedConsoleWaitsForTheSessionToCloseAndOutranksCtrlC)
{
    // Ctrl-C only notes itself; it abandons a line, so it returns at once.
    EXPECT_TRUE(OnConsoleEvent(CTRL_C_EVENT));
    EXPECT_TRUE(WaitForSignal(0));

    // The process ends when the handler of a closed console returns: not before the session closed.
    std::atomic<bool> bReturned{false};
    std::thread closing([&] {
        OnConsoleEvent(CTRL_CLOSE_EVENT);
        bReturned = true;
    });
    // A Ctrl-C after it does not make the session's end a mere abandoned line.
    for (int i = 0; i < 100 && !bReturned; ++i)
        ::Sleep(10);
    OnConsoleEvent(CTRL_C_EVENT);
    EXPECT_FALSE(bReturned);
    int nSignal = TakeSignal();
    EXPECT_NE(nSignal, SIGINT);
    EXPECT_NE(nSignal, 0);
    EXPECT_STREQ(SignalName(nSignal), "Console closed");
    ::Sleep(300);
    EXPECT_FALSE(bReturned);
    SessionClosed();
    closing.join();
    EXPECT_TRUE(bReturned);
    // Once the session is closed, a log-off has nothing left to wait for.
    EXPECT_TRUE(OnConsoleEvent(CTRL_LOGOFF_EVENT));
    EXPECT_EQ(TakeSignal(), nSignal);
    EXPECT_EQ(TakeSignal(), 0);
}
