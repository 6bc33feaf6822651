// The signals that end a session: Ctrl-C (SIGINT), a closed terminal (SIGHUP) and SIGTERM. The
// handlers only note the signal; the session acts on it between commands.
#pragma once

// Installs the handlers, without restarting interrupted reads; a closed output pipe is ignored.
void InstallSignalHandlers();
// The signal that arrived since the last call, 0 when none did; taking it clears it.
int TakeSignal();
// Whether a signal is waiting, without taking it.
bool SignalPending();
// From now on, a signal that ends the session also puts fdEmpty (an open empty input, such as
// /dev/null) in the place of standard input, so that a read waiting there ends.
void EndInputOnSignal(int fdEmpty);
