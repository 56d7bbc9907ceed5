// Terminal services on POSIX systems (implements console.h).
#include "platform/console.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace {
volatile std::sig_atomic_t g_interrupted = 0;
const char kLineEnd[] = "\n";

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

void CStandardOutput::PutLine(const char* text)
{
    Put(text, std::strlen(text));
    Put(kLineEnd, sizeof kLineEnd - 1);
}

void CStandardOutput::Put(const char* bytes, size_t n)
{
    if (m_nHeld + n > sizeof m_buffer) {
        BOOL bWritten = Flush();
        m_bFailed = !(WriteOut(bytes, n) && bWritten);
        return;
    }
    std::memcpy(m_buffer + m_nHeld, bytes, n);
    m_nHeld += n;
}

BOOL CStandardOutput::Flush()
{
    BOOL bWritten = WriteOut(m_buffer, m_nHeld) && !m_bFailed;
    m_nHeld = 0;
    m_bFailed = FALSE;
    return bWritten;
}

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
