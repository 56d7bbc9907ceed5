// Terminal services on POSIX systems (implements console.h).
#include "platform/console.h"

#include <csignal>
#include <unistd.h>

namespace {
volatile std::sig_atomic_t g_interrupted = 0;

void OnInterrupt(int)
{
    g_interrupted = 1;
}
}  // namespace

void SetBinaryOutput(FILE*)
{
}

BOOL IsTerminal(FILE* stream)
{
    return isatty(fileno(stream)) ? TRUE : FALSE;
}

// The program's texts are already in the terminal's code here (see text_code.h).
void UseProgramTextCode()
{
}

void CatchInterrupt()
{
    struct sigaction sa = {};
    sa.sa_handler = OnInterrupt;
    sigemptyset(&sa.sa_mask);
    // No SA_RESTART: a question waiting on the terminal returns at once.
    sa.sa_flags = 0;
    sigaction(SIGINT, &sa, nullptr);
}

BOOL InterruptRequested()
{
    return g_interrupted ? TRUE : FALSE;
}
