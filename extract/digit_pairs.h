// Two decimal digits at once, for the stamps and sweeps that the timed forms
// write for every syllable.
#pragma once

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
