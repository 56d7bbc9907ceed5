// The multi-byte codes of East Asian song words, by the bytes that build
// their characters: which bytes open a character of two or more bytes, and
// which may follow them.
#pragma once

#include "base/types.h"

// One code's characters. In Shift-JIS, GBK, Big5 and UHC the bytes after the
// first may be ASCII: ソ is 83 5C, ア is 83 41. The scanner and the line filter
// read a song in such a code a whole character at a time, so that such a byte
// is never a line mark, a line end or a letter.
struct CharCode {
    unsigned char nLength[256];   // bytes of the character a byte opens; 1 for a byte that stands alone
    unsigned char bTrail[256];    // a byte that may follow the first of a character
    BOOL bFourByte;               // GB18030: a digit after the first byte opens a character of four
};

// The code of that name (iconv's names, code page numbers and their common
// names, case-blind); null for a code of one byte a character, and for UTF-8.
const CharCode* CharCodeNamed(const char* name);

// TRUE for a name of UTF-8 ("UTF-8", "utf8", code page 65001).
BOOL IsUtf8Name(const char* name);

// Every code of the list at once: a byte that opens a character in any of
// them opens one here, and any byte that may follow does. Scanning with it
// keeps the characters of all of them whole, for the detector to read.
const CharCode& AnyDoubleByteCode();

// The codes of the list one by one, each once: those CharCodeNamed gives.
int MultiByteCodeCount();
const CharCode& MultiByteCodeAt(int i);

// Whether `c` may be byte `have` (counted from 0, at least 1) of a character
// of `len` bytes; a digit after GB18030's first byte makes `len` four.
inline BOOL ContinuesChar(const CharCode& code, int have, int& len, unsigned char c)
{
    if (len == 4)
        return have == 2 ? code.nLength[c] > 1 : (c >= '0' && c <= '9');
    if (have == 1 && code.bFourByte && c >= '0' && c <= '9') {
        len = 4;
        return TRUE;
    }
    return code.bTrail[c];
}

// Bytes of the character at `p`, of the `n` there: 1 for a byte that does not
// begin a whole character of the code.
int CharLength(const CharCode& code, const unsigned char* p, int n);
