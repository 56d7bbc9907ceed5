// The stamps' offset as the user writes it: seconds with a full stop or a
// comma, a sign, at most milliseconds, at most an hour either way.
#include <gtest/gtest.h>

#include "extract/stamp_offset.h"

namespace {

const long kUntouched = 12345;

struct OffsetCase {
    const char* text;
    bool bValid;
    long nMs;
};

TEST(StampOffset, ReadsSecondsOrRefuses)
{
    const OffsetCase cases[] = {
        {"0", true, 0},
        {"1.5", true, 1500},
        {"-0.25", true, -250},
        {"+2", true, 2000},
        {"0,75", true, 750},
        {".5", true, 500},
        {"3.", true, 3000},
        {"-0.001", true, -1},
        {"3600", true, 3600000},
        {"-3600.000", true, -3600000},
        {"00000000000000000000012", true, 12000},
        {"3600.001", false, 0},
        {"99999999999999999999", false, 0},
        {"0.0001", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {".", false, 0},
        {"1.5s", false, 0},
        {" 1", false, 0},
        {"1 ", false, 0},
        {"1.2.3", false, 0},
        {"--1", false, 0},
        {"1e3", false, 0},
        {"abc", false, 0},
    };
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        long nMs = kUntouched;
        EXPECT_EQ(!!ParseOffset(c.text, &nMs), c.bValid);
        EXPECT_EQ(nMs, c.bValid ? c.nMs : kUntouched);
    }
}

}  // namespace
