// Song words whose code is guessed: the detector's plausible answers are
// taken, Windows-1252 otherwise. Needs the system's detector (not on Windows,
// where "auto" is Windows-1252 without a guess).
#include <gtest/gtest.h>

#include <string>

#include "song/song_code.h"
#include "tests/case_name.h"
#include "tests/single_byte.h"

namespace {

struct DetectCase {
    const char* name;
    std::string bytes;
    std::string expected;   // UTF-8
};

void PrintTo(const DetectCase& c, std::ostream* os) { *os << c.name; }

const std::string kItalianSong =
    "Nel blu dipinto di blu, felice di stare lass\xC3\xB9\r\n"
    "e volavo, volavo felice pi\xC3\xB9 in alto del sole ed ancora pi\xC3\xB9 s\xC3\xB9\r\n"
    "perch\xC3\xA9 la citt\xC3\xA0 \xC3\xA8 cos\xC3\xAC lontana, e la musica dolce suonava\r\n";

const std::string kRussianSong =
    "\xD0\x9D\xD0\xB5 \xD1\x81\xD0\xBB\xD1\x8B\xD1\x88\xD0\xBD\xD1\x8B \xD0\xB2 \xD1\x81\xD0\xB0\xD0\xB4\xD1\x83 "
    "\xD0\xB4\xD0\xB0\xD0\xB6\xD0\xB5 \xD1\x88\xD0\xBE\xD1\x80\xD0\xBE\xD1\x85\xD0\xB8\r\n"
    "\xD0\x92\xD1\x81\xD1\x91 \xD0\xB7\xD0\xB4\xD0\xB5\xD1\x81\xD1\x8C \xD0\xB7\xD0\xB0\xD0\xBC\xD0\xB5\xD1\x80\xD0\xBB\xD0\xBE "
    "\xD0\xB4\xD0\xBE \xD1\x83\xD1\x82\xD1\x80\xD0\xB0\r\n"
    "\xD0\x95\xD1\x81\xD0\xBB\xD0\xB8 \xD0\xB1 \xD0\xB7\xD0\xBD\xD0\xB0\xD0\xBB\xD0\xB8 \xD0\xB2\xD1\x8B, "
    "\xD0\xBA\xD0\xB0\xD0\xBA \xD0\xBC\xD0\xBD\xD0\xB5 \xD0\xB4\xD0\xBE\xD1\x80\xD0\xBE\xD0\xB3\xD0\xB8\r\n"
    "\xD0\x9F\xD0\xBE\xD0\xB4\xD0\xBC\xD0\xBE\xD1\x81\xD0\xBA\xD0\xBE\xD0\xB2\xD0\xBD\xD1\x8B\xD0\xB5 "
    "\xD0\xB2\xD0\xB5\xD1\x87\xD0\xB5\xD1\x80\xD0\xB0\r\n";

const std::string kJapanese =
    "\xe3\x81\x93\xe3\x82\x93\xe3\x81\xab\xe3\x81\xa1\xe3\x81\xaf \xe3\x81\x82\xe3\x82\x8a\xe3\x81\x8c\xe3\x81\xa8"
    "\xe3\x81\x86\xe3\x81\x94\xe3\x81\x96\xe3\x81\x84\xe3\x81\xbe\xe3\x81\x99 \xe3\x81\x95\xe3\x82\x88\xe3\x81\x86"
    "\xe3\x81\xaa\xe3\x82\x89\r\n";
// The same in Shift-JIS, from its code table: hiragana are 82 9F to 82 F1.
const std::string kJapaneseSjis =
    "\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd \x82\xa0\x82\xe8\x82\xaa\x82\xc6\x82\xa4\x82\xb2\x82\xb4\x82\xa2\x82\xdc"
    "\x82\xb7 \x82\xb3\x82\xe6\x82\xa4\x82\xc8\x82\xe7\r\n";

// Bytes read as Windows-1252, for texts whose only bytes from 80 to 9F are 82 and 83.
std::string Windows1252Text(const std::string& bytes)
{
    std::string out;
    for (unsigned char c : bytes) {
        if (c == 0x82)
            out += "\xE2\x80\x9A";
        else if (c == 0x83)
            out += "\xC6\x92";
        else if (c >= 0x80)
            out += {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
        else
            out += static_cast<char>(c);
    }
    return out;
}

std::vector<DetectCase> Cases()
{
    return {
        {"UTF-8 is kept", kItalianSong, kItalianSong},
        {"Windows-1252 Italian", single_byte::Windows1252(kItalianSong), kItalianSong},
        {"Windows-1251 Russian", single_byte::Windows1251(kRussianSong), kRussianSong},
        {"Shift-JIS Japanese", kJapaneseSjis, kJapanese},
        // The detector has no answer for these bytes; 81 has no character in Windows-1252.
        {"unsure gives Windows-1252", "a\x81\xE8", "a\xEF\xBF\xBD\xC3\xA8"},
        // Taken for Latin-6 (ISO-8859-10) by the detector, where EC is a dotted e.
        {"other Latin codes are not trusted", "Cos\xEC", "Cos\xC3\xAC"},
        // Taken for Baltic (ISO-8859-13), where they are two other Latin letters.
        {"no letters of another script", "\xF2\xE7", "\xC3\xB2\xC3\xA7"},
        // Taken for Greek (ISO-8859-7): five Greek letters, six ASCII letters.
        {"fewer letters of another script than ASCII letters", "\xC1\xC8\xC7 \xD8 \xC3 uno due",
         "\xC3\x81\xC3\x88\xC3\x87 \xC3\x98 \xC3\x83 uno due"},
        // Taken for Hebrew (Windows-1255).
        {"Latin words with Hebrew letters are implausible", "a\xE0\xE8\xEC\xF2",
         "a\xC3\xA0\xC3\xA8\xC3\xAC\xC3\xB2"},
        // Taken for Greek by the detector if it were asked: "\xE8" would read as a theta.
        {"a few accented letters among Latin words give Windows-1252",
         "E vola vola vola, l\x92" "aria \xE8 fina \x96 tra le montagne",
         "E vola vola vola, l\xE2\x80\x99" "aria \xC3\xA8 fina \xE2\x80\x93 tra le montagne"},
        // The detector names Shift-JIS, but the last byte opens a character that never ends.
        {"bytes invalid in the detected code give Windows-1252", kJapaneseSjis + "\x83",
         Windows1252Text(kJapaneseSjis + "\x83")},
    };
}

class DetectTable : public ::testing::TestWithParam<DetectCase> {};

TEST_P(DetectTable, DecodesFromThePlausibleCode)
{
    const DetectCase& c = GetParam();
    CSongDecoder decoder;
    ASSERT_TRUE(decoder.SetFromCode("auto"));
    // A song left open is read again whole in the multi-byte codes; these words are whole already.
    if (!decoder.BeginSong(c.bytes.data(), c.bytes.size()) && decoder.DetectWhole(c.bytes.data(), c.bytes.size()))
        decoder.TakeWhole(c.bytes.data(), c.bytes.size());
    std::string out;
    decoder.Decode(c.bytes.data(), c.bytes.size(), out);
    EXPECT_EQ(out, c.expected);
}

INSTANTIATE_TEST_SUITE_P(SongCode, DetectTable, ::testing::ValuesIn(Cases()),
                         CaseName());

}  // namespace
