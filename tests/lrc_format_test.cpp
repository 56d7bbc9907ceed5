// Timed-lyrics stamps and header tags.
#include <gtest/gtest.h>

#include <string>

#include "extract/lrc_format.h"
#include "tests/case_name.h"

namespace {

struct StampCase {
    const char* name;
    int64_t us;
    const char* expected;
};

void PrintTo(const StampCase& c, std::ostream* os) { *os << c.name; }

const StampCase kStampCases[] = {
    {"start", 0, "[00:00.00]"},
    {"below half a hundredth", 4999, "[00:00.00]"},
    {"half a hundredth rounds up", 5000, "[00:00.01]"},
    {"seconds and hundredths", 1234567, "[00:01.23]"},
    {"rounding carries into the minute", 59995000, "[01:00.00]"},
    {"minutes", 754320000, "[12:34.32]"},
    {"an hour", 3600000000LL, "[60:00.00]"},
    {"minutes beyond two digits", 6000000000LL, "[100:00.00]"},
    {"a negative time is the start", -20000, "[00:00.00]"},
};

class StampTable : public ::testing::TestWithParam<StampCase> {};

TEST_P(StampTable, FormatsMinutesSecondsHundredths)
{
    std::string out = "x";
    AppendLrcStamp(out, GetParam().us);
    EXPECT_EQ(out, std::string("x") + GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Lrc, StampTable, ::testing::ValuesIn(kStampCases),
                         CaseName());

TEST(Lrc, TagValuesAreCleanedAndEmptyTagsLeftOut)
{
    const std::pair<std::string, std::string> values[] = {
        {"Volare", "Volare"},
        {"  Nel blu dipinto di blu \r\n", "Nel blu dipinto di blu"},
        {std::string("Mod\0ugno", 8), "Modugno"},
        {"Citt\xE0", "Citt\xE0"},
        {" \r ", ""},
    };
    for (const auto& v : values)
        EXPECT_EQ(LrcTagValue(v.first.data(), v.first.size()), v.second) << v.first;

    std::string out;
    AppendLrcTag(out, "ti", "Volare");
    AppendLrcTag(out, "ar", "");
    EXPECT_EQ(out, "[ti:Volare]\r\n");
}

}  // namespace
