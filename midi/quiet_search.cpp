// The scanner's search between events: eight bytes at a time in plain C++, and
// on x86 sixteen with SSE2, compiled for those instructions alone so that the
// 32-bit program, built for processors without them, has it too.
#include "midi/quiet_search.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#include <emmintrin.h>
#define VERSARO_X86 1
#endif

namespace {

const unsigned kMeta = 0xFF;
const unsigned kDollar = 0x24;
const unsigned kTrackEndFirst = 0x2F;   // the first byte of an end of track's body (2F 00)...
const unsigned kTrackTagFirst = 0x4D;   // ... and of the next track's tag after it ('M' of MTrk)

// In the quiet state only FF, '$' and 2F change anything. '$' and 2F are
// common key numbers in note data, and there they rarely go on to anything,
// so they are passed as well when the bytes after them prove it. Followed by
// a byte other than NUL, FF, '$' and 2F, either leaves the state quiet again
// one byte on. Followed by a NUL, '$' waits for 04 to 07 and 2F for 4D ('M');
// any byte but those, FF, '$' and 2F after the NUL leaves the state quiet
// again. Where the data end too soon to tell, the byte is noteworthy.
inline bool GoesOn(unsigned c)
{
    return c == kMeta || c == kDollar || c == kTrackEndFirst;
}

inline bool GoesOnAfterNul(unsigned c)
{
    return GoesOn(c) || (c >= 0x04 && c <= 0x07) || c == kTrackTagFirst;
}

inline bool IsNoteworthy(const unsigned char* p, const unsigned char* end)
{
    if (*p == kMeta)
        return true;
    if (*p != kDollar && *p != kTrackEndFirst)
        return false;
    if (end - p < 2 || GoesOn(p[1]))
        return true;
    if (p[1] != 0)
        return false;
    return end - p < 3 || GoesOnAfterNul(p[2]);
}

// Whether any byte of v is b: some byte of v ^ b...b is zero.
inline bool HasByte(uint64_t v, unsigned b)
{
    const uint64_t kOnes = 0x0101010101010101ull;
    uint64_t x = v ^ (kOnes * b);
    return ((x - kOnes) & ~x & (kOnes << 7)) != 0;
}

// Eight bytes at a time: a word with none of the three bytes is passed whole.
const unsigned char* FindInWords(const unsigned char* p, const unsigned char* end)
{
    for (;;) {
        while (end - p >= 8) {
            uint64_t v;
            std::memcpy(&v, p, 8);
            if (HasByte(v, kMeta) || HasByte(v, kDollar) || HasByte(v, kTrackEndFirst))
                break;
            p += 8;
        }
        const unsigned char* wordEnd = end - p > 8 ? p + 8 : end;
        for (; p != wordEnd; p++) {
            if (IsNoteworthy(p, end))
                return p;
        }
        if (p == end)
            return p;
    }
}

bool RunsEverywhere()
{
    return true;
}

#if defined(VERSARO_X86)
// Sixteen bytes at a time, each compared with the byte after it: FF, and '$'
// or 2F before NUL, FF, '$' or 2F. The few of those are then looked at one by
// one; a NUL after '$' or 2F mostly ends a note, and the byte after it tells.
__attribute__((target("sse2"))) const unsigned char* FindSse2(const unsigned char* p, const unsigned char* end)
{
    const __m128i kFF = _mm_set1_epi8(static_cast<char>(kMeta));
    const __m128i kDollars = _mm_set1_epi8(static_cast<char>(kDollar));
    const __m128i kSlashes = _mm_set1_epi8(static_cast<char>(kTrackEndFirst));
    const __m128i kZero = _mm_setzero_si128();
    while (end - p > 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
        __m128i ff = _mm_cmpeq_epi8(v, kFF);
        __m128i opens = _mm_or_si128(_mm_cmpeq_epi8(v, kDollars), _mm_cmpeq_epi8(v, kSlashes));
        __m128i follows = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(next, kZero), _mm_cmpeq_epi8(next, kFF)),
                                       _mm_or_si128(_mm_cmpeq_epi8(next, kDollars), _mm_cmpeq_epi8(next, kSlashes)));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(ff, _mm_and_si128(opens, follows))));
        for (; mask != 0; mask &= mask - 1) {
            const unsigned char* q = p + __builtin_ctz(mask);
            if (IsNoteworthy(q, end))
                return q;
        }
        p += 16;
    }
    while (p != end && !IsNoteworthy(p, end))
        p++;
    return p;
}

// __builtin_cpu_init makes the answer right even before the run-time
// library's own start-up has asked the processor.
bool HasSse2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("sse2") != 0;
}
#endif

}  // namespace

const QuietSearchVariant kQuietSearches[] = {
#if defined(VERSARO_X86)
    {"sse2", FindSse2, HasSse2},
#endif
    {"word", FindInWords, RunsEverywhere},
};
const int kQuietSearchCount = sizeof kQuietSearches / sizeof kQuietSearches[0];

const QuietSearchVariant* RunnableQuietSearch(const char* szName)
{
    for (const QuietSearchVariant& variant : kQuietSearches)
        if (std::strcmp(variant.szName, szName) == 0)
            return variant.pfnRuns() ? &variant : nullptr;
    return nullptr;
}

QuietSearch ChosenQuietSearch()
{
    // The processor does not change under the program: chosen on the first scan.
    static const QuietSearch pfnChosen = [] {
        const char* szForced = std::getenv("VERSARO_QUIET_SEARCH");
        if (const QuietSearchVariant* forced = szForced ? RunnableQuietSearch(szForced) : nullptr)
            return forced->pfnSearch;
        const QuietSearchVariant* variant = kQuietSearches;
        while (!variant->pfnRuns())
            variant++;
        return variant->pfnSearch;
    }();
    return pfnChosen;
}
