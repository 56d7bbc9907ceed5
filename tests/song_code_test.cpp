// Song words into UTF-8: UTF-8 kept as it is, named codes decoded, unknown
// codes refused, and the UTF-8 structure the scanner relies on.
#include <gtest/gtest.h>

#include <string>

#include "midi/utf8.h"
#include "song/song_code.h"
#include "tests/case_name.h"
#include "tests/single_byte.h"

namespace {

struct Utf8Case {
    const char* name;
    std::string bytes;
    bool bValid;
    // Bytes at the end that open a character without finishing it: F0 9F 8E is three bytes of a
    // four-byte sign, so 3. Zero does not mean valid, as the overlong forms and the surrogate
    // show.
    int nOpenTail;
};

void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }

const Utf8Case kUtf8Cases[] = {
    {"ASCII", "perche", true, 0},
    {"two-byte letter", "perch\xC3\xA9", true, 0},
    {"three-byte sign", "\xE2\x82\xAC", true, 0},
    {"four-byte sign", "\xF0\x9F\x8E\xA4", true, 0},
    {"lead byte at the end", "perch\xC3", false, 1},
    {"two of three bytes", "a\xE2\x82", false, 2},
    {"three of four bytes", "\xF0\x9F\x8E", false, 3},
    {"Windows-1252 letter", "perch\xE9 no", false, 0},
    {"continuation without a lead", "\xA9", false, 0},
    {"overlong form", "\xC0\xAF", false, 0},
    {"overlong three-byte form", "\xE0\x80\xAF", false, 0},
    {"surrogate", "\xED\xA0\x80", false, 0},
    {"above U+10FFFF", "\xF4\x90\x80\x80", false, 0},
    {"empty", "", true, 0},
};

class Utf8Table : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Table, ValidityAndOpenTail)
{
    const Utf8Case& c = GetParam();
    // The double negation turns the result into a bool, so that it compares with bValid whatever
    // its own type is.
    EXPECT_EQ(!!IsValidUtf8(c.bytes.data(), c.bytes.size()), c.bValid);
    EXPECT_EQ(Utf8OpenTail(c.bytes.data(), static_cast<int>(c.bytes.size())), c.nOpenTail);
}

INSTANTIATE_TEST_SUITE_P(Utf8, Utf8Table, ::testing::ValuesIn(kUtf8Cases),
                         CaseName());

// BeginSong comes first because it looks at the whole song and settles whether the words are kept
// as UTF-8 or decoded from the named code; Decode then follows that choice.
std::string Decoded(CSongDecoder& decoder, const std::string& bytes)
{
    decoder.BeginSong(bytes.data(), bytes.size());
    std::string out;
    decoder.Decode(bytes.data(), bytes.size(), out);
    return out;
}

struct NamedCase {
    const char* name;
    const char* code;
    std::string bytes;
    std::string expected;   // UTF-8
};

void PrintTo(const NamedCase& c, std::ostream* os) { *os << c.name; }

const std::string kItalian = "Perch\xC3\xA9 la citt\xC3\xA0 \xC3\xA8 cos\xC3\xAC bella";
// The last two letters, U+0451 and U+0401, lie outside the run from U+0410 to U+044F, so they test
// the two codes that Windows1251 writes separately.
const std::string kRussian = "\xD0\x9F\xD0\xBE\xD0\xB4\xD0\xBC\xD0\xBE\xD1\x81\xD0\xBA\xD0\xBE\xD0\xB2\xD0\xBD\xD1\x8B\xD0\xB5"
                             " \xD0\xB2\xD0\xB5\xD1\x87\xD0\xB5\xD1\x80\xD0\xB0 \xD1\x91\xD0\x81";

std::vector<NamedCase> NamedCases()
{
    // The name counts only for words that are not valid UTF-8, as the first row shows. The byte E0
    // is U+00E0 in Windows-1252 but U+0430 in Windows-1251, hence D0 B0 in the row with another
    // code. In the last row 83 opens a two-byte character that never ends.
    return {
        {"UTF-8 words are kept whatever the code", "windows-1251", kItalian, kItalian},
        {"Windows-1252 by name", "windows-1252", single_byte::Windows1252(kItalian), kItalian},
        {"Windows-1252 quote and euro", "windows-1252", "l\x92" "80\x80", "l\xE2\x80\x99" "80\xE2\x82\xAC"},
        {"Windows-1251 by name", "windows-1251", single_byte::Windows1251(kRussian), kRussian},
        {"the same bytes by another code", "windows-1251", single_byte::Windows1252("citt\xC3\xA0"),
         "citt\xD0\xB0"},
        {"Shift-JIS by name", "shift_jis", "\x83\x4A\x83\x89\x83\x49\x83\x50", "\xE3\x82\xAB\xE3\x83\xA9\xE3\x82\xAA\xE3\x82\xB1"},
        {"bytes invalid in the code become U+FFFD", "shift_jis", "a\x83", "a\xEF\xBF\xBD"},
    };
}

class NamedCodeTable : public ::testing::TestWithParam<NamedCase> {};

TEST_P(NamedCodeTable, DecodesFromTheNamedCode)
{
    const NamedCase& c = GetParam();
    CSongDecoder decoder;
    ASSERT_TRUE(decoder.SetFromCode(c.code));
    EXPECT_EQ(Decoded(decoder, c.bytes), c.expected);
}

INSTANTIATE_TEST_SUITE_P(SongCode, NamedCodeTable, ::testing::ValuesIn(NamedCases()),
                         CaseName());

TEST(SongCode, UnknownCodeNamesAreRefused)
{
    // The same decoder goes through the refusals and must still accept a good name afterwards.
    CSongDecoder decoder;
    EXPECT_FALSE(decoder.SetFromCode("no-such-code"));
    EXPECT_FALSE(decoder.SetFromCode(""));
    EXPECT_TRUE(decoder.SetFromCode("auto"));
}

TEST(SongCode, EachSongChoosesAgain)
{
    CSongDecoder decoder;
    ASSERT_TRUE(decoder.SetFromCode("windows-1252"));
    // Decoded from the code given, then kept as UTF-8: either way wrong, the
    // accented letters would not come out as they went in.
    EXPECT_EQ(Decoded(decoder, single_byte::Windows1252(kItalian)), kItalian);
    // If the choice made for the first song still held, the bytes C3 A9 would be decoded as two
    // Windows-1252 characters and the accented letter would be lost.
    EXPECT_EQ(Decoded(decoder, kItalian), kItalian);
}

}  // namespace
