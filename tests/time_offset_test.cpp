// Time offsets as the user types them.
#include <gtest/gtest.h>

#include <string>

#include "song/time_offset.h"

namespace {

struct OffsetCase {
    const char* text;
    bool bValid;
    // Microseconds; not read when bValid is false.
    int64_t us;
};

// Half a microsecond rounds up, so 0.0000005 gives 1 and 0.0000004 gives 0. 86400 seconds is
// accepted with either sign, while one microsecond more is refused.
const OffsetCase kCases[] = {
    {"1.5", true, 1500000},
    {"-0.25", true, -250000},
    {"+2", true, 2000000},
    {"0,5", true, 500000},
    {".5", true, 500000},
    {"3.", true, 3000000},
    {"0", true, 0},
    {"-0", true, 0},
    {"0.0000005", true, 1},
    {"0.0000004", true, 0},
    {"1.23456789", true, 1234568},
    {"86400", true, 86400000000LL},
    {"-86400", true, -86400000000LL},
    {"86400.000001", false, 0},
    {"99999999999999999999", false, 0},
    {"", false, 0},
    {"-", false, 0},
    {".", false, 0},
    {"1.5s", false, 0},
    {" 1", false, 0},
    {"1e3", false, 0},
    {"--1", false, 0},
    {"1.2.3", false, 0},
    {"uno", false, 0},
};

TEST(Offset, ReadsSecondsOrRefuses)
{
    for (const OffsetCase& c : kCases) {
        // No case expects 12345, so the second check shows both that an accepted text sets us and
        // that a refused one leaves it untouched.
        int64_t us = 12345;
        EXPECT_EQ(!!ParseOffset(c.text, &us), c.bValid) << '"' << c.text << '"';
        EXPECT_EQ(us, c.bValid ? c.us : 12345) << '"' << c.text << '"';
    }
}

}  // namespace
