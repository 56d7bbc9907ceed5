// CString and CStringArray: the byte strings and growable string list of the
// program's window and run code.
#pragma once

#include <string>
#include <vector>

#include "base/types.h"

#if defined(__GNUC__)
#define VERSARO_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define VERSARO_PRINTF(fmt, args)
#endif

// A counted byte string in the program's single-byte code.
class CString {
public:
    CString() = default;
    CString(const char* text) : m_text(text ? text : "") {}

    int GetLength() const { return static_cast<int>(m_text.size()); }
    BOOL IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    char GetAt(int index) const { return m_text[static_cast<size_t>(index)]; }
    operator const char*() const { return m_text.c_str(); }

    // The first n characters.
    CString Left(int n) const;
    // The characters from index first to the end.
    CString Mid(int first) const;
    // Index of the first occurrence of c, or -1.
    int Find(char c) const;

    // printf-style formatting into the string.
    void Format(const char* format, ...) VERSARO_PRINTF(2, 3);

    CString& operator+=(const char* text);
    CString& operator+=(char c);

    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    friend bool operator!=(const CString& a, const CString& b) { return a.m_text != b.m_text; }

private:
    std::string m_text;
};

// An ordered, growable array of strings.
class CStringArray {
public:
    int GetSize() const { return static_cast<int>(m_items.size()); }
    BOOL IsEmpty() const { return m_items.empty(); }
    const CString& GetAt(int index) const { return m_items[static_cast<size_t>(index)]; }
    const CString& operator[](int index) const { return GetAt(index); }
    void Add(const CString& item) { m_items.push_back(item); }
    void RemoveAt(int index) { m_items.erase(m_items.begin() + index); }
    void RemoveAll() { m_items.clear(); }

private:
    std::vector<CString> m_items;
};
