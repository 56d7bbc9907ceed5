// The status line of a terminal (status_line.h).
#include "cli/status_line.h"

#include <cstdio>
#include <cstring>

#include "platform/console.h"

CStatusLine::CStatusLine() : m_bTerminal(IsTerminal(stderr)) {}

void CStatusLine::Show(const char* line)
{
    if (!m_bTerminal)
        return;
    const size_t len = std::strlen(line);
    // Spaces wipe what a longer line before left behind.
    const int pad = m_nLen > len ? static_cast<int>(m_nLen - len) : 0;
    std::fprintf(stderr, "\r%s%*s", line, pad, "");
    if (pad > 0)
        std::fprintf(stderr, "\r%s", line);
    std::fflush(stderr);
    m_nLen = len;
}

void CStatusLine::Clear()
{
    if (m_nLen == 0)
        return;
    std::fprintf(stderr, "\r%*s\r", static_cast<int>(m_nLen), "");
    m_nLen = 0;
}
