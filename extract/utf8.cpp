// UTF-8 structure, by the well-formed byte sequences of the Unicode standard.
#include "extract/utf8.h"

namespace {

// Bytes of the character a lead byte opens; 0 for a byte no character opens with.
int SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// The range of the second byte, narrower than 80..BF after some lead bytes.
BOOL SecondByteFits(unsigned char lead, unsigned char second)
{
    switch (lead) {
    case 0xE0: return second >= 0xA0 && second <= 0xBF;   // no overlong forms
    case 0xED: return second >= 0x80 && second <= 0x9F;   // no surrogates
    case 0xF0: return second >= 0x90 && second <= 0xBF;
    case 0xF4: return second >= 0x80 && second <= 0x8F;   // nothing above U+10FFFF
    default: return IsUtf8Continuation(second);
    }
}

}  // namespace

BOOL IsValidUtf8(const char* bytes, size_t n)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    size_t i = 0;
    while (i < n) {
        if (p[i] < 0x80) {
            i++;
            continue;
        }
        int len = SequenceLength(p[i]);
        if (len == 0 || n - i < static_cast<size_t>(len) || !SecondByteFits(p[i], p[i + 1]))
            return FALSE;
        for (int k = 2; k < len; k++)
            if (!IsUtf8Continuation(p[i + k]))
                return FALSE;
        i += static_cast<size_t>(len);
    }
    return TRUE;
}

int Utf8OpenTail(const char* line, int len)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(line);
    for (int have = 1; have <= 3 && have <= len; have++) {
        unsigned char c = p[len - have];
        if (IsUtf8Continuation(c))
            continue;
        int need = SequenceLength(c);
        return need > have ? have : 0;
    }
    return 0;
}
