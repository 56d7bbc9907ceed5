// Decoding song words with the system's converter: codes of one byte a
// character go through a table, the others through the converter itself.
#include <gtest/gtest.h>

#include <string>

#include "platform/charset.h"

namespace {

struct DecodeCase {
    const char* code;
    std::string bytes;
    std::string utf8;
};

TEST(Charset, DecodesToTheCharactersOfItsCode)
{
    // Codes of one byte a character (with an invalid byte, too); letters that
    // combine with the next byte; two-byte characters; shift sequences.
    const DecodeCase cases[] = {
        {"WINDOWS-1252", "caf\xE9 \x80!", "caf\xC3\xA9 \xE2\x82\xAC!"},
        {"WINDOWS-1252", "a\x81" "b", "a\xEF\xBF\xBD" "b"},
        {"WINDOWS-1251", "\xCF\xF0\xE8\xE2\xE5\xF2", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
        {"KOI8-R", "\xF0\xD2\xC9\xD7\xC5\xD4", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
        {"ISO-8859-7", "\xE1\xE2\xE3", "\xCE\xB1\xCE\xB2\xCE\xB3"},
        {"CP1258", "a\xEC\xEC", "\xC3\xA1\xCC\x81"},
        {"TCVN", "a\xB3", "\xC3\xA1"},
        {"CP1255", "\xF9\xC8", "\xD7\xA9\xD6\xB8"},
        {"SHIFT_JIS", "\x93\x8C\x8B\x9E", "\xE6\x9D\xB1\xE4\xBA\xAC"},
        {"BIG5", "\xAA\x46\xA8\xCA", "\xE6\x9D\xB1\xE4\xBA\xAC"},
        {"ISO-2022-JP", "\x1B$BEl5~\x1B(B", "\xE6\x9D\xB1\xE4\xBA\xAC"},
        {"UTF-7", "+Z3FOrA-", "\xE6\x9D\xB1\xE4\xBA\xAC"},
    };
    for (const DecodeCase& c : cases) {
        charset::CDecoder decoder;
        ASSERT_TRUE(decoder.Open(c.code)) << c.code;
        std::string out;
        decoder.Decode(c.bytes.data(), c.bytes.size(), out);
        EXPECT_EQ(out, c.utf8) << c.code << ": " << c.bytes;
    }
}

TEST(Charset, CleanOnlyWithoutInvalidBytes)
{
    charset::CDecoder decoder;
    ASSERT_TRUE(decoder.Open("WINDOWS-1252"));
    std::string out;
    EXPECT_TRUE(decoder.Decode("caf\xE9", 4, out));
    EXPECT_EQ(out, "caf\xC3\xA9");
    out.clear();
    EXPECT_FALSE(decoder.Decode("a\x81" "b", 3, out));
    EXPECT_EQ(out, "a\xEF\xBF\xBD" "b");
}

}  // namespace
