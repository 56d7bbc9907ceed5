// UltraStar songs' names: safe folder names, distinct folders, and the
// artist and title the song gives, or its file's name and a word for an
// unknown artist.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extract/ultrastar_names.h"
#include "tests/case_name.h"

namespace {

struct SafeCase {
    const char* name;
    std::string input;
    size_t maxUnits;
    std::string expected;
};

void PrintTo(const SafeCase& c, std::ostream* os) { *os << c.name << ": " << c.input; }

const SafeCase kSafeCases[] = {
    {"a plain name", "ABBA - SOS", 100, "ABBA - SOS"},
    {"reserved characters", "AC/DC - Back: In \"Black\"?", 100, "AC_DC - Back_ In _Black__"},
    {"the other reserved characters", "a\\b|c*d<e>f", 100, "a_b_c_d_e_f"},
    {"control characters", "a\tb\x7F" "c\r\n", 100, "a b c"},
    {"spaces at both ends, dots at the end", "  Hey Jude... . ", 100, "Hey Jude"},
    {"a device name", "CON", 100, "_CON"},
    {"a device name in lower case before a dot", "con.txt", 100, "_con.txt"},
    {"a device name before spaces and a dot", "Aux .x - y", 100, "_Aux .x - y"},
    {"a numbered port", "LPT9", 100, "_LPT9"},
    {"a port numbered with a superscript", "COM\xC2\xB9", 100, "_COM\xC2\xB9"},
    {"a device name's beginning is no device", "CONSOLE", 100, "CONSOLE"},
    {"a port numbered beyond 9 is no device", "COM10", 100, "COM10"},
    {"a device name inside a longer name", "NUL - Title", 100, "NUL - Title"},
    {"bytes that are no UTF-8", "Citt\xE0 \xC3\xA8", 100, "Citt_ \xC3\xA8"},
    {"UTF-8 characters count once", "\xC3\xA8\xC3\xA8\xC3\xA8", 2, "\xC3\xA8\xC3\xA8"},
    {"a character beyond 16 bits counts twice, and is never split", "abc\xF0\x9F\x98\x80", 4, "abc"},
    {"a cut that leaves a space at the end", "abc def", 4, "abc"},
    {"a device name made by the cut", "NUL.....x", 4, "_NUL"},
    {"nothing left", " .. ", 100, "_"},
    {"empty", "", 100, "_"},
};

class SafeFolderNames : public ::testing::TestWithParam<SafeCase> {};

TEST_P(SafeFolderNames, AreTakenByWindowsFatAndExfat)
{
    EXPECT_EQ(SafeFolderName(GetParam().input, GetParam().maxUnits), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(UltraStar, SafeFolderNames, ::testing::ValuesIn(kSafeCases), CaseName());

TEST(UltraStarNames, SongsThatWouldShareAFolderGetDistinctOnes)
{
    const std::string longName(100, 'a');
    const struct {
        std::string name;
        std::string expected;
    } claims[] = {
        {"ABBA - SOS", "ABBA - SOS"},
        {"abba - sos", "abba - sos (2)"},
        {"ABBA - SOS", "ABBA - SOS (3)"},
        {"ABBA - SOS (2)", "ABBA - SOS (2) (2)"},
        {"Citt\xC3\xA0", "Citt\xC3\xA0"},
        {"CITT\xC3\x80", "CITT\xC3\x80 (2)"},
        {longName, longName},
        {longName, std::string(96, 'a') + " (2)"},
    };
    CFolderNames names;
    for (const auto& c : claims)
        EXPECT_EQ(names.Claim(c.name), c.expected) << c.name;
}

struct NamesCase {
    const char* name;
    std::string title, artist, fileName;
    std::string expectedArtist, expectedTitle, expectedFolder;
};

void PrintTo(const NamesCase& c, std::ostream* os) { *os << c.name; }

const NamesCase kNamesCases[] = {
    {"the song's own names", "Volare", "Domenico Modugno", "x.kar", "Domenico Modugno", "Volare",
     "Domenico Modugno - Volare"},
    {"the names keep what the folder cannot", "Back: In Black", " AC/DC ", "x.kar", "AC/DC", "Back: In Black",
     "AC_DC - Back_ In Black"},
    {"a title without an artist", "Volare", "", "x.kar", "Sconosciuto", "Volare", "Sconosciuto - Volare"},
    {"no title: the file's name gives it, the song's artist stays", "", "Abba", "dir\\S.O.S (Karaoke).mid", "Abba",
     "S.O.S", "Abba - S.O.S"},
    {"no names and a file name without an artist", " ", "", "volare.kar", "Sconosciuto", "volare",
     "Sconosciuto - volare"},
    {"a file name of bytes that are no UTF-8", "", "", "Citt\xE0.kar", "Sconosciuto", "Citt_", "Sconosciuto - Citt_"},
};

class UltraStarSongNames : public ::testing::TestWithParam<NamesCase> {};

TEST_P(UltraStarSongNames, AreTheSongsOrItsFileNameAndUnknownArtist)
{
    const NamesCase& c = GetParam();
    UltraStarNames names = MakeUltraStarNames(c.title, c.artist, c.fileName, "Sconosciuto");
    EXPECT_EQ(names.strArtist, c.expectedArtist);
    EXPECT_EQ(names.strTitle, c.expectedTitle);
    EXPECT_EQ(names.strFolder, c.expectedFolder);
}

INSTANTIATE_TEST_SUITE_P(UltraStar, UltraStarSongNames, ::testing::ValuesIn(kNamesCases), CaseName());

}  // namespace
