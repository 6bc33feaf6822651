// The signals that end a session: Ctrl-C (SIGINT), a closed terminal (SIGHUP) and SIGTERM; on
// Windows Ctrl-C, Ctrl-Break and a closed console, a log-off or a shut-down. The handlers only note
// the signal; the session acts on it between commands.
#pragma once

// Installs the handlers, without restarting interrupted reads; a closed output pipe is ignored.
void InstallSignalHandlers();
// The signal that arrived since the last call, 0 when none did; taking it clears it.
int TakeSignal();
// Whether a signal is waiting, without taking it.
bool SignalPending();
// From now on, a signal that ends the session also ends a read waiting on standard input.
void EndInputOnSignal();
// The session is closed: a console that is closing may now end the process.
void SessionClosed();
// The signal's name, for messages.
const char* SignalName(int nSignal);
// The signal a terminal that hung up ends the session with: SIGHUP; on Windows a closed console.
extern const int SIGNAL_HANGUP;
#ifdef _WIN32
// Waits at most nMilliseconds for a console event to be noted; whether a signal is waiting. A
// console read that Ctrl-C ended returns before the event reaches its handler's thread.
bool WaitForSignal(unsigned nMilliseconds);
// Around a console read, which a console event then ends. FALSE, with no read to begin, when a
// signal is already waiting.
bool BeginConsoleRead();
void EndConsoleRead();
// The handler the system calls for each console event, on a thread of its own.
int __stdcall OnConsoleEvent(unsigned long nEvent);
#endif
