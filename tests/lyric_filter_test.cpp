// Line filter: what is rejected, and how all-capital lines are lowered.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "midi/lyric_filter.h"

namespace {

struct FilterCase {
    const char* line;
    BOOL bAccepted;
    // Null for a rejected line, where the test compares with the original line instead.
    const char* after;   // the line after an accepting call
};

// The position of a mark matters: a question mark or the rights phrase rejects only at the very
// start, so " ?x" passes. "CH" rejects when a digit, space or full stop follows, but not a letter
// or the end of the line. Lowering needs a line without small ASCII letters, and bytes above ASCII
// stay as they are.
const FilterCase kCases[] = {
    {"", TRUE, ""},
    {"50%", FALSE, nullptr},
    {"Titolo @", FALSE, nullptr},
    {"#", FALSE, nullptr},
    {"a$b", FALSE, nullptr},
    {"x*", FALSE, nullptr},
    {"1+1", FALSE, nullptr},
    {"<b", FALSE, nullptr},
    {"b>", FALSE, nullptr},
    {"All rights reserved", FALSE, nullptr},
    {"ALL RIGHTS RESERVED", FALSE, nullptr},
    {"all rights reserved 1999", FALSE, nullptr},
    {"All rights reserve", TRUE, "All rights reserve"},
    {"(c) 1999 All rights reserved", TRUE, "(c) 1999 All rights reserved"},
    {"?", FALSE, nullptr},
    {"??x", FALSE, nullptr},
    {" ?x", TRUE, " ?x"},
    {"CH1", FALSE, nullptr},
    {"Ch 2", FALSE, nullptr},
    {"ch.", FALSE, nullptr},
    {"cH9 bass", FALSE, nullptr},
    {"CHORUS", TRUE, "chorus"},
    {"Che bella", TRUE, "Che bella"},
    {"CH", TRUE, "ch"},
    {"ROL1", FALSE, nullptr},
    {"rol9x", FALSE, nullptr},
    {"Roland", TRUE, "Roland"},
    {"ROL", TRUE, "rol"},
    {"ROLX", TRUE, "rolx"},
    {"HELLO WORLD", TRUE, "hello world"},
    {"Hello", TRUE, "Hello"},
    {"123", TRUE, "123"},
    {"\xC8 VERO", TRUE, "\xC8 vero"},
    {"PERCH\xC9 NO", TRUE, "perch\xC9 no"},
    {"perch\xE9", TRUE, "perch\xE9"},
};

class FilterTable : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterTable, DecidesAndLowers)
{
    const FilterCase& c = GetParam();
    // The filter lowers the line in place, so it needs a writable copy, with one byte more than
    // the capacity for the closing NUL.
    char line[kLineCapacity + 1];
    std::strcpy(line, c.line);
    BOOL bAccepted = IsLyricLine(line);
    // The double negation makes any nonzero BOOL count as true.
    EXPECT_EQ(!!bAccepted, !!c.bAccepted) << "line: " << c.line;
    if (c.bAccepted)
        EXPECT_STREQ(line, c.after);
    else
        EXPECT_STREQ(line, c.line) << "a rejected line is left as it was";
}

// With no naming function gtest numbers the cases, so one inserted in the middle renumbers those
// after it.
INSTANTIATE_TEST_SUITE_P(Filter, FilterTable, ::testing::ValuesIn(kCases));

// Lowering has to reach the last character and leave the NUL behind it in place.
TEST(Filter, LowersALineOfFullLength)
{
    char line[kLineCapacity + 1];
    std::string full(kLineCapacity, 'Q');
    std::strcpy(line, full.c_str());
    EXPECT_TRUE(IsLyricLine(line));
    EXPECT_EQ(std::string(line), std::string(kLineCapacity, 'q'));
}

}  // namespace
