// A song's text in UTF-8 at the scanner's line capacity: a UTF-8 character
// moves whole to the next line; words that are not UTF-8 keep the lines they
// have without --utf8.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "extract/song_forms.h"
#include "tests/midi_bytes.h"

using midi::Lyric;
using midi::Repeat;

namespace {

struct FormsCase {
    const char* name;
    std::string input;
    std::string expected;   // the text file's bytes with --utf8
};

void PrintTo(const FormsCase& c, std::ostream* os) { *os << c.name; }

std::string Utf8Text(const std::string& input)
{
    CSongForms forms;
    forms.m_bUtf8 = TRUE;
    EXPECT_TRUE(forms.SetFromCode("windows-1252"));
    FILE* in = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), in);
    std::rewind(in);
    forms.Scan(in);
    std::fclose(in);
    return forms.Text();
}

const FormsCase kCases[] = {
    {"a UTF-8 letter at the capacity begins the next line", Lyric(Repeat('x', 158) + "\xC3\xA9 ok\r"),
     Repeat('x', 158) + "\r\n\xC3\xA9 ok\r\n"},
    {"a UTF-8 sign at the capacity begins the next line", Lyric(Repeat('x', 157) + "\xE2\x82\xAC" "5\r"),
     Repeat('x', 157) + "\r\n\xE2\x82\xAC" "5\r\n"},
    // C3 A9 is "\xC3\xA9" in Windows-1252 too, but the song also holds E8,
    // so it is no UTF-8: its lines are cut byte by byte, the 160th byte dropped.
    {"words that are not UTF-8 keep their byte lines", Lyric(Repeat('x', 158) + "\xC3\xA9 ok\r") + Lyric("\xE8\r"),
     Repeat('x', 158) + "\xC3\x83\r\n ok\r\n\xC3\xA8\r\n"},
};

class FormsTable : public ::testing::TestWithParam<FormsCase> {};

TEST_P(FormsTable, NeverCutsAUtf8Character)
{
    EXPECT_EQ(Utf8Text(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(SongForms, FormsTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FormsCase>& info) {
                             std::string n;
                             for (const char* p = info.param.name; *p; p++)
                                 n += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

}  // namespace
