// Reading the stamps' offset (stamp_offset.h).
#include "extract/stamp_offset.h"

namespace {

BOOL IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

BOOL ParseOffset(const char* text, long* pnMs)
{
    const char* p = text;
    BOOL bNegative = *p == '-';
    if (*p == '-' || *p == '+')
        p++;
    // Whole seconds, counted until they pass the limit (no overflow on a long run of digits).
    long nMs = 0;
    int nDigits = 0;
    for (; IsDigit(*p); p++, nDigits++) {
        nMs = nMs * 10 + (*p - '0') * 1000;
        if (nMs > kMaxOffsetMs)
            return FALSE;
    }
    if (*p == '.' || *p == ',') {
        p++;
        long nUnit = 100;
        for (; IsDigit(*p); p++, nDigits++) {
            if (nUnit == 0)
                return FALSE;
            nMs += (*p - '0') * nUnit;
            nUnit /= 10;
        }
    }
    if (*p != '\0' || nDigits == 0 || nMs > kMaxOffsetMs)
        return FALSE;
    *pnMs = bNegative ? -nMs : nMs;
    return TRUE;
}
