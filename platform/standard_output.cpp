// The standard output's own buffer (console.h); the write itself, and the line
// end, are each system's.
#include "platform/console.h"

#include <cstring>

void CStandardOutput::PutLine(const char* text)
{
    Put(text, std::strlen(text));
    Put(kLineEnd, std::strlen(kLineEnd));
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
