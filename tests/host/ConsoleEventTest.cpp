// The host's console events on Windows, as the system delivers them: on a thread of their own.
#include "LineEditor.h"
#include "Signals.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <csignal>
#include <string>
#include <thread>

// Whether a read at the prompt (or, bAtPrompt false, any other read of the main thread's), waiting on
// a pipe here, is ended when sendEvent runs: a read that nothing ends gets a byte after a while.
template <typename Fn>
bool ReadEndedBy(Fn sendEvent, bool bAtPrompt = true)
{
    HANDLE hRead = nullptr, hWrite = nullptr;
    EXPECT_TRUE(::CreatePipe(&hRead, &hWrite, nullptr, 0));
    HANDLE hDone = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread rescue([&] {
        if (::WaitForSingleObject(hDone, 1500) == WAIT_TIMEOUT) {
            DWORD nWritten = 0;
            ::WriteFile(hWrite, "x", 1, &nWritten, nullptr);
        }
    });
    bool bEnded = false;
    if (!bAtPrompt || BeginConsoleRead()) {
        std::thread signal([&] {
            ::Sleep(200);
            sendEvent();
        });
        char ch = 0;
        DWORD nRead = 0;
        bEnded = !::ReadFile(hRead, &ch, 1, &nRead, nullptr) && ::GetLastError() == ERROR_OPERATION_ABORTED;
        if (bAtPrompt)
            EndConsoleRead();
        signal.join();
    }
    ::SetEvent(hDone);
    rescue.join();
    ::CloseHandle(hDone);
    ::CloseHandle(hRead);
    ::CloseHandle(hWrite);
    return bEnded;
}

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
    // The read not begun is no read at the prompt: a signal after it ends no other read or write,
    // such as the race file's as the session closes.
    EXPECT_FALSE(ReadEndedBy([] { OnConsoleEvent(CTRL_BREAK_EVENT); }, false));
    EXPECT_EQ(TakeSignal(), SIGBREAK);
}

// A Break ends the read at the prompt; a Ctrl-C only abandons the line, which the console does itself.
TEST_F(ConsoleEventTest, ABreakEndsTheReadAtThePrompt)
{
    EXPECT_TRUE(ReadEndedBy([] { OnConsoleEvent(CTRL_BREAK_EVENT); }));
    EXPECT_EQ(TakeSignal(), SIGBREAK);
    EXPECT_FALSE(ReadEndedBy([] { OnConsoleEvent(CTRL_C_EVENT); }));
    EXPECT_EQ(TakeSignal(), SIGINT);
    // A signal that ends the session outranks a Ctrl-C noted before it.
    EXPECT_TRUE(OnConsoleEvent(CTRL_C_EVENT));
    EXPECT_TRUE(WaitForSignal(0));
    EXPECT_TRUE(OnConsoleEvent(CTRL_BREAK_EVENT));
    EXPECT_EQ(TakeSignal(), SIGBREAK);
}

// The console ends the prompt's read at a Ctrl-C before the handler has run: the read waits for it,
// for the second Ctrl-C of a session as for the first, or it would take the line for the end of input.
// The wait ends as the handler notes it, not at the wait's limit.
TEST_F(ConsoleEventTest, EachCtrlCIsWaitedForAfterTheReadEnds)
{
    for (int i = 0; i < 2; ++i) {
        std::thread late([] {
            ::Sleep(100);
            OnConsoleEvent(CTRL_C_EVENT);
        });
        ULONGLONG nStart = ::GetTickCount64();
        EXPECT_TRUE(WaitForSignal(60000)) << i;
        EXPECT_LT(::GetTickCount64() - nStart, 30000u) << i;
        late.join();
        EXPECT_EQ(TakeSignal(), SIGINT) << i;
    }
}

// Windows ends the prompt's read at a Ctrl-C before the handler has run on a thread of its own: the
// editor waits for it, so that the line is abandoned, not taken for the end of the input. (Standard
// input is a pipe here, whose console read fails at once, as one that Ctrl-C ended.)
TEST_F(ConsoleEventTest, AReadEndedBeforeItsCtrlCIsHeardWaitsForIt)
{
    HANDLE hRead = nullptr, hWrite = nullptr;
    ASSERT_TRUE(::CreatePipe(&hRead, &hWrite, nullptr, 0));
    HANDLE hInput = ::GetStdHandle(STD_INPUT_HANDLE);
    ::SetStdHandle(STD_INPUT_HANDLE, hRead);
    std::thread late([] {
        ::Sleep(100);
        OnConsoleEvent(CTRL_C_EVENT);
    });
    CLineEditor editor;
    std::string strLine;
    EXPECT_FALSE(editor.ReadLine("", strLine));
    int nSignal = TakeSignal();
    late.join();
    ::SetStdHandle(STD_INPUT_HANDLE, hInput);
    ::CloseHandle(hRead);
    ::CloseHandle(hWrite);
    EXPECT_EQ(nSignal, SIGINT);
    TakeSignal();
}

// Last: the session it closes stays closed.
TEST_F(ConsoleEventTest, ClosedConsoleEndsTheReadAndWaitsForTheSessionToClose)
{
    // The process ends when the handler of a closed console returns: not before the session closed.
    std::atomic<bool> bReturned{false};
    std::thread closing;
    EXPECT_TRUE(ReadEndedBy([&] {
        closing = std::thread([&] {
            OnConsoleEvent(CTRL_CLOSE_EVENT);
            bReturned = true;
        });
    }));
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
    if (closing.joinable())
        closing.join();
    EXPECT_TRUE(bReturned);
    // Once the session is closed, a log-off has nothing left to wait for.
    EXPECT_TRUE(OnConsoleEvent(CTRL_LOGOFF_EVENT));
    EXPECT_EQ(TakeSignal(), nSignal);
    EXPECT_EQ(TakeSignal(), 0);
}
