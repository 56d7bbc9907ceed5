// UTF-8 structure, by the well-formed byte sequences of the Unicode standard.
#include "midi/utf8.h"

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

}  // namespace

BOOL IsValidUtf8(const char* bytes, size_t n)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < n;) {
        const size_t len = Utf8CharLength(p + i, n - i);
        if (len == 0)
            return FALSE;
        i += len;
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
