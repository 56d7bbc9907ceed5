// Text codes of song words (implemented in charset_posix.cpp with iconv and
// uchardet, and in charset_win32.cpp with MultiByteToWideChar): decoding to
// UTF-8, and the system's guess at a text's code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/types.h"

namespace charset {

// Windows-1252, the code of most karaoke files, under this system's name for it.
extern const char kWindows1252[];

// Decodes one code into UTF-8.
class CDecoder {
public:
    CDecoder() = default;
    CDecoder(const CDecoder&) = delete;
    CDecoder& operator=(const CDecoder&) = delete;
    ~CDecoder();

    // FALSE when this system knows no code of that name. Names as iconv
    // knows them on Linux; on Windows a code page number or a common name
    // ("1251", "cp1251", "windows-1251", "shift_jis", "utf-8", ...).
    BOOL Open(const char* code);

    // Appends the UTF-8 form of the bytes to `out`. A byte that does not
    // begin a valid character of the code becomes U+FFFD; FALSE when any did.
    // Not yet opened, it appends the bytes as they are and returns FALSE.
    BOOL Decode(const char* bytes, size_t n, std::string& out);

    // TRUE when each byte decodes on its own, to a form whose length
    // DecodedLength gives without decoding: the form of any bytes is then
    // the forms of each one after another. The bytes as they are (not yet
    // opened) are such a code.
    BOOL IsByteWise() const;
    // The length of the bytes' UTF-8 form, in a code that IsByteWise.
    size_t DecodedLength(const char* bytes, size_t n) const;

private:
    void Close();
    uintptr_t m_handle = 0;   // the iconv descriptor, or the code page
    BOOL m_bOpen = FALSE;
#if !defined(_WIN32)
    // A code of one byte a character is decoded through a table made once
    // when it is opened: the system's converter costs far more per byte.
    BOOL MakeByteTable();
    BOOL m_bByteTable = FALSE;
    unsigned char m_byteLen[256] = {};   // UTF-8 length of each byte's character; 0 for none
    char m_byteUtf8[256][4] = {};
#endif
};

// The system's detector of text codes, made with its owner and reset for every text.
class CDetector {
public:
    CDetector();
    CDetector(const CDetector&) = delete;
    CDetector& operator=(const CDetector&) = delete;
    ~CDetector();

    // The code the detector names for the bytes, in a name CDecoder opens;
    // empty when it is unsure, or when the system has no detector.
    std::string Detect(const char* bytes, size_t n);

private:
    void* m_handle = nullptr;   // uchardet's detector
};

}  // namespace charset
