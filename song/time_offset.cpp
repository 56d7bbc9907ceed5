// Time offsets typed by the user.
#include "song/time_offset.h"

BOOL ParseOffset(const char* text, int64_t* pUs)
{
    const char* p = text;
    const BOOL bNegative = *p == '-';
    if (*p == '-' || *p == '+')
        p++;
    // The limit is checked after each digit, so seconds is at most 86400 before the next
    // multiplication and cannot overflow, however long the input.
    int64_t seconds = 0;
    int nDigits = 0;
    for (; *p >= '0' && *p <= '9'; p++, nDigits++) {
        seconds = seconds * 10 + (*p - '0');
        if (seconds > kMaxOffset / 1000000)
            return FALSE;
    }
    // The fraction in tenths of a microsecond: one digit more, for rounding.
    int64_t fraction = 0;
    if (*p == '.' || *p == ',') {
        p++;
        int nPlaces = 0;
        for (; *p >= '0' && *p <= '9'; p++, nDigits++, nPlaces++)
            if (nPlaces < 7)
                fraction = fraction * 10 + (*p - '0');
        for (; nPlaces < 7; nPlaces++)
            fraction *= 10;
    }
    // Digits on both sides of the separator are counted: ".5" and "5." pass, "-" and "." fail.
    if (*p != '\0' || nDigits == 0)
        return FALSE;
    // Seven places, so 0.1234567 gives 1234567 and rounds to 123457; "86400.5" is caught only
    // below.
    int64_t us = seconds * 1000000 + (fraction + 5) / 10;
    if (us > kMaxOffset)
        return FALSE;
    *pUs = bNegative ? -us : us;
    return TRUE;
}
