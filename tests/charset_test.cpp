// Decoding song words with the system's converter: codes of one byte a
// character go through a table, and must decode exactly as the converter does.
#include <gtest/gtest.h>

#include <iconv.h>

#include <cerrno>
#include <string>

#include "platform/charset.h"

namespace {

// The converter alone, an invalid byte becoming U+FFFD.
std::string ConverterDecoded(const char* code, const std::string& bytes)
{
    iconv_t cd = iconv_open("UTF-8", code);
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << code;
    std::string out;
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char buffer[4096];
        char* to = buffer;
        size_t toLeft = sizeof buffer;
        size_t result = iconv(cd, &in, &inLeft, &to, &toLeft);
        out.append(buffer, sizeof buffer - toLeft);
        if (result == static_cast<size_t>(-1) && errno != E2BIG) {
            out += "\xEF\xBF\xBD";
            in++;
            inLeft--;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    char tail[16];
    char* to = tail;
    size_t toLeft = sizeof tail;
    iconv(cd, nullptr, nullptr, &to, &toLeft);
    out.append(tail, sizeof tail - toLeft);
    iconv_close(cd);
    return out;
}

TEST(Charset, DecodesAsTheConverterDoes)
{
    // Every byte, then every pair of bytes: leads, shifts and combining marks meet every follower.
    std::string bytes;
    for (int b = 0; b < 256; b++)
        bytes += static_cast<char>(b);
    for (int a = 1; a < 256; a++) {
        for (int b = 1; b < 256; b++) {
            bytes += static_cast<char>(a);
            bytes += static_cast<char>(b);
        }
        bytes += ' ';
    }
    // One byte a character (with invalid bytes, too); letters that combine
    // with the next byte; two-byte characters; shift sequences.
    const char* const codes[] = {"WINDOWS-1252", "WINDOWS-1251", "KOI8-R",      "ISO-8859-7", "CP1258",
                                 "TCVN",         "CP1255",       "SHIFT_JIS",   "BIG5",       "ISO-2022-JP",
                                 "UTF-7"};
    for (const char* code : codes) {
        charset::CDecoder decoder;
        ASSERT_TRUE(decoder.Open(code)) << code;
        std::string out;
        decoder.Decode(bytes.data(), bytes.size(), out);
        EXPECT_TRUE(out == ConverterDecoded(code, bytes)) << code;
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
