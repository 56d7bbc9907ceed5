// Decimal numbers written by hand, two digits at once, for the stamps, sweeps
// and times that the timed forms write for every syllable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// "00" to "99", one after another.
inline constexpr char kDigitPairs[] =
    "0001020304050607080910111213141516171819"
    "2021222324252627282930313233343536373839"
    "4041424344454647484950515253545556575859"
    "6061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the two digits of 0 to 99 at `p`; where they end.
inline char* PutDigitPair(char* p, unsigned n)
{
    std::memcpy(p, kDigitPairs + 2 * n, 2);
    return p + 2;
}

// The longest number: a sign and 19 digits.
inline constexpr size_t kMaxNumber = 20;

// Writes `n` in decimal at `p`; where it ends. Most numbers of a song are
// below a hundred.
inline char* PutNumber(char* p, int64_t n)
{
    if (n >= 0 && n < 100) {
        if (n < 10) {
            *p++ = static_cast<char>('0' + n);
            return p;
        }
        return PutDigitPair(p, static_cast<unsigned>(n));
    }
    char digits[kMaxNumber];
    char* const end = digits + sizeof digits;
    char* d = end;
    uint64_t v = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    do {
        *--d = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0);
    if (n < 0)
        *--d = '-';
    const size_t len = static_cast<size_t>(end - d);
    std::memcpy(p, d, len);
    return p + len;
}
