// Terminal services on POSIX systems (implements console.h).
#include "platform/console.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace {
volatile std::sig_atomic_t g_nSignal = 0;   // the first signal that asked to stop

void OnInterrupt(int signal)
{
    if (g_nSignal == 0)
        g_nSignal = signal;
}

void Catch(int signal)
{
    struct sigaction sa = {};
    sa.sa_handler = OnInterrupt;
    sigemptyset(&sa.sa_mask);
    // No SA_RESTART: a question waiting on the terminal returns at once.
    sa.sa_flags = 0;
    sigaction(signal, &sa, nullptr);
}

bool IsIgnored(int signal)
{
    struct sigaction old;
    return sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN;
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

// Ctrl-C is caught even where it was ignored, as a shell ignores it for the
// programs a script starts in the background; nohup's ignored SIGHUP stays so.
void CatchInterrupt()
{
    Catch(SIGINT);
    for (int signal : {SIGTERM, SIGHUP})
        if (!IsIgnored(signal))
            Catch(signal);
}

BOOL InterruptRequested()
{
    return g_nSignal ? TRUE : FALSE;
}

void EndAsRequested()
{
    int signal = g_nSignal;
    if (signal == 0 || signal == SIGINT)
        return;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

BOOL MayHoldOutput(FILE* stream)
{
    struct stat st;
    int fd = fileno(stream);
    if (fd < 0 || fstat(fd, &st) != 0 || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))
        return FALSE;
    return !isatty(fd);
}

const char CStandardOutput::kLineEnd[] = "\n";

BOOL CStandardOutput::WriteOut(const char* bytes, size_t n)
{
    while (n > 0) {
        ssize_t written = write(STDOUT_FILENO, bytes, n);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return FALSE;
        bytes += written;
        n -= static_cast<size_t>(written);
    }
    return TRUE;
}
