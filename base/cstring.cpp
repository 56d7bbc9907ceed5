// CString: formatting and the few string operations the program uses.
#include "base/cstring.h"

#include <cstdarg>
#include <cstdio>

CString CString::Left(int n) const
{
    CString s;
    // A negative n counts as 0; one past the end gives the whole string.
    s.m_text = m_text.substr(0, static_cast<size_t>(n < 0 ? 0 : n));
    return s;
}

CString CString::Mid(int first) const
{
    // Without this test the pointer below could start beyond the buffer.
    if (first >= GetLength())
        return CString();
    return CString(m_text.c_str() + (first < 0 ? 0 : first));
}

int CString::Find(char c) const
{
    size_t at = m_text.find(c);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list again;
    // Measuring uses up args, so the writing pass needs its own copy.
    va_copy(again, args);
    int len = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (len < 0) {
        va_end(again);
        m_text.clear();
        return;
    }
    // Room for vsnprintf's terminator: "%d" with 42 gives len 2, a buffer of 3, cut back to 2.
    std::string text(static_cast<size_t>(len) + 1, '\0');
    std::vsnprintf(&text[0], text.size(), format, again);
    va_end(again);
    text.resize(static_cast<size_t>(len));
    // Replaced only now, so arguments may point into this string's own text.
    m_text.swap(text);
}

CString& CString::operator+=(const char* text)
{
    m_text += text;
    return *this;
}

CString& CString::operator+=(char c)
{
    m_text += c;
    return *this;
}
