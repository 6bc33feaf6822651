#include "Signals.h"

#include <windows.h>

#include <csignal>

namespace {

// A closed console, a log-off or a shut-down: the end of the terminal, as a hang-up is elsewhere.
const int SIGNAL_CLOSED = 1;

volatile LONG g_nSignal = 0;
HANDLE g_hMainThread = nullptr;
// Whether the main thread waits in a console read: only that read is ever cancelled, never a
// write of the race file.
CRITICAL_SECTION g_reading;
bool g_bReading = false;
// Set when a signal is noted, and when the session has been closed.
HANDLE g_hNoted = nullptr;
HANDLE g_hClosed = nullptr;

int SignalOf(DWORD nEvent)
{
    switch (nEvent) {
    case CTRL_C_EVENT:
        return SIGINT;
    case CTRL_BREAK_EVENT:
        return SIGBREAK;
    default:
        return SIGNAL_CLOSED;
    }
}

} // namespace

// Runs on a thread of its own, made for each event.
BOOL WINAPI OnConsoleEvent(DWORD nEvent)
{
    int nSignal = SignalOf(nEvent);
    // A signal that ends the session outranks a Ctrl-C that only abandons a line.
    for (LONG nOld = g_nSignal; nOld == 0 || nOld == SIGINT; nOld = g_nSignal)
        if (::InterlockedCompareExchange(&g_nSignal, nSignal, nOld) == nOld)
            break;
    ::SetEvent(g_hNoted);
    // A signal that ends the session ends the read waiting at the prompt (Ctrl-C ends it by
    // itself). The process ends when this returns after a closed console: not before the plug-in
    // has been closed (the system ends it anyway after its own grace time), and a read begun
    // meanwhile is ended too.
    do {
        ::EnterCriticalSection(&g_reading);
        if (g_bReading && nSignal != SIGINT)
            ::CancelSynchronousIo(g_hMainThread);
        ::LeaveCriticalSection(&g_reading);
    } while (nSignal == SIGNAL_CLOSED && ::WaitForSingleObject(g_hClosed, 100) == WAIT_TIMEOUT);
    return TRUE;
}

void InstallSignalHandlers()
{
    ::InitializeCriticalSection(&g_reading);
    g_hNoted = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    g_hClosed = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentThread(), ::GetCurrentProcess(), &g_hMainThread, 0, FALSE,
                      DUPLICATE_SAME_ACCESS);
    ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

int TakeSignal()
{
    int nSignal = static_cast<int>(::InterlockedExchange(&g_nSignal, 0));
    ::ResetEvent(g_hNoted);
    return nSignal;
}

bool SignalPending()
{
    return g_nSignal != 0;
}

bool WaitForSignal(unsigned nMilliseconds)
{
    if (g_nSignal == 0)
        ::WaitForSingleObject(g_hNoted, nMilliseconds);
    return g_nSignal != 0;
}

bool BeginConsoleRead()
{
    ::EnterCriticalSection(&g_reading);
    g_bReading = true;
    ::LeaveCriticalSection(&g_reading);
    // A signal noted before the read began would not end it.
    if (g_nSignal == 0)
        return true;
    EndConsoleRead();
    return false;
}

void EndConsoleRead()
{
    ::EnterCriticalSection(&g_reading);
    g_bReading = false;
    ::LeaveCriticalSection(&g_reading);
}

void EndInputOnSignal()
{
    // The console read at the prompt is the only read a signal ends (see BeginConsoleRead).
}

void SessionClosed()
{
    if (g_hClosed)
        ::SetEvent(g_hClosed);
}

const char* SignalName(int nSignal)
{
    switch (nSignal) {
    case SIGINT:
        return "Interrupt";
    case SIGBREAK:
        return "Break";
    case SIGNAL_CLOSED:
        return "Console closed";
    default:
        return "Signal";
    }
}

const int SIGNAL_HANGUP = SIGNAL_CLOSED;
