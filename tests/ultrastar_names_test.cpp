// UltraStar songs' names: safe folder names, distinct folders, and the
// artist and title the song gives, or its file's name and a word for an
// unknown artist.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/ultrastar_names.h"
#include "song/case_fold.h"
#include "tests/case_name.h"

namespace {

// Pins down in tables how a song's title, artist and file name become folder names. Each row holds
// inputs and the exact bytes expected, and a parameterised test runs the function under test once
// for each row. SafeFolderName is checked on single names, CFolderNames on names claimed one after
// another, FoldCase on the folding of letters, and MakeUltraStarNames on the artist, title and
// folder together. Only the claims share state, so their order matters; the rows of the other
// tables stand alone.
std::string Repeat(const std::string& text, size_t n)
{
    std::string out;
    for (size_t i = 0; i < n; i++)
        out += text;
    return out;
}

// Three bytes but one unit, so a name built of these reaches a limit in bytes well before one of
// 100 units.
const std::string kA = "\xE3\x81\x82";    // あ, 3 bytes, one UTF-16 unit
const std::string kKa = "\xE3\x82\xAB";   // カ

struct SafeCase {
    const char* name;
    std::string input;
    // Counted in UTF-16 units, not bytes: the emoji row has 3 letters and a pair of units, 5 in
    // all, so a limit of 4 drops the whole emoji and leaves "abc".
    size_t maxUnits;
    std::string expected;
};

// GoogleTest finds this overload by the argument's type and prints a failing row with it instead
// of dumping the struct's bytes.
void PrintTo(const SafeCase& c, std::ostream* os) { *os << c.name << ": " << c.input; }

// Several rows fix the order of the steps. "NUL.....x" cut to 4 units is "NUL.", loses its dot and
// only then is a device name, so that check must follow the cut and the trimming. The limit in
// bytes shows in the CJK rows: 45 and 37 letters with " - " make 249 bytes, and "a" with 83
// letters makes 250, where one more letter of 3 bytes would be too much, though both inputs are
// below 100 units. The literal after \x7F is split because the hex escape would otherwise take in
// the "c".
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
    {"a temporary folder's name", ".versaro-0123456789abcdef-42-7.tmp", 100, "_.versaro-0123456789abcdef-42-7.tmp"},
    {"a temporary folder's name made by the cut", ".versaro-TAG-999999999-0.tmp" + Repeat(" .", 60) + "x", 100,
     "_.versaro-TAG-999999999-0.tmp"},
    {"a name like a temporary one that no run gives", ".versaro-TAG-x-0.tmp", 100, ".versaro-TAG-x-0.tmp"},
    {"CJK letters cut to the bytes that Linux holds with an extension", Repeat(kKa, 45) + " - " + Repeat(kA, 40),
     100, Repeat(kKa, 45) + " - " + Repeat(kA, 37)},
    {"a cut by bytes on a character's edge", "a" + Repeat(kA, 90), 100, "a" + Repeat(kA, 83)},
    {"nothing left", " .. ", 100, "_"},
    {"empty", "", 100, "_"},
};

class SafeFolderNames : public ::testing::TestWithParam<SafeCase> {};

TEST_P(SafeFolderNames, AreTakenByWindowsFatAndExfat)
{
    EXPECT_EQ(SafeFolderName(GetParam().input, GetParam().maxUnits), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(UltraStar, SafeFolderNames, ::testing::ValuesIn(kSafeCases), CaseName());

// Names that differ only in case count as the same folder, yet each claim keeps its own spelling
// and gets only a number added.
TEST(UltraStarNames, SongsThatWouldShareAFolderGetDistinctOnes)
{
    // Exactly as long as a claimed name may be here, so a second claim has to give up 4 letters to
    // make room for " (2)": 96 + 4 = 100.
    const std::string longName(100, 'a');
    // Claimed from top to bottom, each result depending on those above. The third row gets (3)
    // because "abba - sos (2)" already holds (2), and the fourth, whose own name is that one,
    // becomes "ABBA - SOS (2) (2)": numbered names are taken like any others. In the last row 83
    // letters and the suffix would be 253 bytes, so one letter goes and 246 + 4 = 250 remain.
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
        {"\xCE\xA9mega", "\xCE\xA9mega"},
        {"\xCF\x89mega", "\xCF\x89mega (2)"},
        {"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
        {"\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2", "\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2 (2)"},
        {"\xC7\x84", "\xC7\x84"},
        {"\xC7\x86", "\xC7\x86 (2)"},
        {"\xC7\x85", "\xC7\x85 (3)"},
        {Repeat(kA, 83), Repeat(kA, 83)},
        {Repeat(kA, 83), Repeat(kA, 82) + " (2)"},
    };
    // One object for the whole list, since it remembers the names given; a new one for each claim
    // would never find a clash.
    CFolderNames names;
    for (const auto& c : claims)
        EXPECT_EQ(names.Claim(c.name), c.expected) << c.name;
}

struct FoldRow {
    const char* name;
    std::string text;
    // May differ in length from the text: the Kelvin sign shrinks from three bytes to one, so
    // folded offsets do not fit the original.
    std::string folded;
};

void PrintTo(const FoldRow& c, std::ostream* os) { *os << c.name; }

const FoldRow kFoldRows[] = {
    {"ASCII", "ABBA - Sos", "abba - sos"},
    {"Latin-1 but for the sign of times", "\xC3\x80\xC3\x97\xC3\x9E", "\xC3\xA0\xC3\x97\xC3\xBE"},
    {"Latin Extended-A, capitals and small letters in turn", "\xC4\x80\xC4\x81\xC5\xB6", "\xC4\x81\xC4\x81\xC5\xB7"},
    {"Greek sigma, small, capital and final", "\xCE\xA3\xCF\x83\xCF\x82", "\xCF\x83\xCF\x83\xCF\x83"},
    {"Cyrillic", "\xD0\x9F\xD0\xA0\xD0\x81", "\xD0\xBF\xD1\x80\xD1\x91"},
    {"a digraph's capital and title case", "\xC7\x84\xC7\x85\xC7\x86", "\xC7\x86\xC7\x86\xC7\x86"},
    {"the Kelvin sign, three bytes to one", "\xE2\x84\xAA", "k"},
    {"the capital sharp s to the small one, which stays", "\xE1\xBA\x9E\xC3\x9F", "\xC3\x9F\xC3\x9F"},
    {"the dotted capital I, which folds only in full", "\xC4\xB0", "\xC4\xB0"},
    {"beyond 16 bits", "\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},
    {"CJK letters have no case", kA + kKa, kA + kKa},
    {"bytes that are no UTF-8 stay", "A\xE0\xC3", "a\xE0\xC3"},
};

class FoldedNames : public ::testing::TestWithParam<FoldRow> {};

TEST_P(FoldedNames, AreOneWhereExfatAndNtfsHoldOneName)
{
    // Bytes that are no UTF-8 must come through unchanged here, whereas SafeFolderName replaces
    // them with an underscore.
    EXPECT_EQ(FoldCase(GetParam().text), GetParam().folded);
}

INSTANTIATE_TEST_SUITE_P(UltraStar, FoldedNames, ::testing::ValuesIn(kFoldRows), CaseName());

struct NamesCase {
    const char* name;
    std::string title, artist, fileName;
    // The artist and title keep characters such as the slash and colon; only the folder has them
    // replaced.
    std::string expectedArtist, expectedTitle, expectedFolder;
};

void PrintTo(const NamesCase& c, std::ostream* os) { *os << c.name; }

// A title of blanks counts as none. From "dir\S.O.S (Karaoke).mid" the folder, the extension and
// the remark in brackets go, while the dots inside "S.O.S" stay.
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
    // The last argument is the word for an unknown artist, which comes from the caller and so can
    // follow the program's language.
    UltraStarNames names = MakeUltraStarNames(c.title, c.artist, c.fileName, "Sconosciuto");
    EXPECT_EQ(names.strArtist, c.expectedArtist);
    EXPECT_EQ(names.strTitle, c.expectedTitle);
    EXPECT_EQ(names.strFolder, c.expectedFolder);
}

INSTANTIATE_TEST_SUITE_P(UltraStar, UltraStarSongNames, ::testing::ValuesIn(kNamesCases), CaseName());

}  // namespace
