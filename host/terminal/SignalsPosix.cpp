#include "Signals.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t g_nSignal = 0;
volatile std::sig_atomic_t g_fdQuietInput = -1;

extern "C" void NoteSignal(int nSignal)
{
    // A signal that ends the session outranks a Ctrl-C that only abandons a line.
    if (g_nSignal == 0 || g_nSignal == SIGINT)
        g_nSignal = nSignal;
    // A line editor waiting at the prompt reads again after a signal: it finds the end of input.
    if (nSignal != SIGINT && g_fdQuietInput >= 0)
        ::dup2(g_fdQuietInput, STDIN_FILENO);
}

} // namespace

void InstallSignalHandlers()
{
    struct sigaction action = {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    for (int nSignal : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(nSignal, &action, nullptr);
    // Output to a reader that went away fails as a write; it does not end the session unsaved.
    std::signal(SIGPIPE, SIG_IGN);
}

int TakeSignal()
{
    int nSignal = g_nSignal;
    g_nSignal = 0;
    return nSignal;
}

bool SignalPending()
{
    return g_nSignal != 0;
}

void EndInputOnSignal()
{
    // An open empty input, put in the place of standard input by the handler.
    if (g_fdQuietInput < 0)
        g_fdQuietInput = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

void SessionClosed()
{
}

const char* SignalName(int nSignal)
{
    return ::strsignal(nSignal);
}

const int SIGNAL_HANGUP = SIGHUP;
