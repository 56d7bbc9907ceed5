// A song's title and artist, read from "@T" lines in the forms real karaoke
// files write them (the people they credit renamed), and from file names.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "song/song_names.h"
#include "tests/case_name.h"

namespace {

// Runs tables of title lines and file names through three functions and compares the names they
// give byte for byte. A row of kNamesCases goes whole into one parameterized test, which hands its
// lines and file name to ReadSongNames and checks the title and the artist together. The two plain
// tests walk small tables of their own, one for FileNameTitle and one for TitleLineValue. No state
// passes from row to row, so rows can be added or moved freely; PrintTo serves only to make a
// failing row readable.
struct NamesCase {
    const char* name;
    // Texts as they stand after the "@T" mark, in the song's order. An empty vector is a song
    // without title lines, so only the file's name can speak; an empty string is still a line and
    // keeps its place, so the line after it is read as the artist.
    std::vector<std::string> lines;
    // May carry a folder and an extension. "x.kar" stands in the rows where the file's name must
    // add nothing: "BIRTHDAY" beside it gets no artist, and an empty first line gets no title from
    // it.
    std::string fileName;
    // An empty value is checked like any other: it says that no name may be found, not that the
    // result is of no interest.
    std::string expectedTitle, expectedArtist;
};

// Repeats the whole text, not one byte, so a two-byte character stays whole: 200 times "\xC3\xA8"
// is 400 bytes. With n zero or below the result is empty.
std::string Repeat(const std::string& text, int n)
{
    std::string out;
    for (int i = 0; i < n; i++)
        out += text;
    return out;
}

// gtest finds this by the type of its argument, so it has to stay in the namespace of NamesCase;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const NamesCase& c, std::ostream* os)
{
    *os << c.name << ":";
    // The bar after each line makes an empty line or trailing spaces visible in the message.
    for (const std::string& line : c.lines)
        *os << " @T" << line << " |";
    *os << " file " << c.fileName;
}

// Where one line holds two names, the rest of the row settles their order: "Enrique Iglesias -
// Hero" beside a file named Hero has its title last, while "Eye in the Sky - Alan Parsons" beside
// x.kar has it first. The last two rows fix the limit of 256 bytes. 150 letters and " - " take
// 153, which leaves 103 of the second name. One letter and 127 two-byte characters take 255, and
// the next character would need bytes 256 and 257, so it is dropped whole.
const NamesCase kNamesCases[] = {
    {"a title and an artist", {"Volare", "Domenico Modugno"}, "x.kar", "Volare", "Domenico Modugno"},
    {"a karaoke maker after them", {"DON'T BE CRUEL", "Elvis Presley", "karaoked by Ann Example"}, "x.kar",
     "DON'T BE CRUEL", "Elvis Presley"},
    {"a sequencer and a maker, dated", {"7Twenty7", "Roxette", "seq by Ann Example - kar by Bob Sample (July 2000)"},
     "x.kar", "7Twenty7", "Roxette"},
    {"a maker with an address where the artist belongs", {"Guitar man", "Karaoke by Ann Example (ann@example.com)"},
     "Guitar Man (Karaoke).mid", "Guitar man", ""},
    {"a copyright before the title", {"Copyright TUNE 1000 International rights secured", "JINGLE BELLS", "Traditional"},
     "jingle_bells.kar", "JINGLE BELLS", "Traditional"},
    {"framed lines, the artist first, the writer and the maker after",
     {">>> ROD STEWART - SAILING (1975) <<<", ">>> (words & music: Ann Example) <<<",
      ">>> Sample Music Productions, abc 1996 <<<"},
     "Sailing (Karaoke).mid", "SAILING", "ROD STEWART"},
    {"the writers unknown, the year after the artist", {"WANNABE - Spice Girls (1996)", "(Words & music: unknown)"},
     "x.kar", "WANNABE", "Spice Girls"},
    {"credits alone: the file's name gives both", {"Midi Sequence by Ann Example", "Lyrics entered by Bob Sample"},
     "Shakira_-_Suerte.kar", "Suerte", "Shakira"},
    {"labels", {"Artist: Linkin' Park - Title: In the end"}, "x.kar", "In the end", "Linkin' Park"},
    {"labels on lines of their own", {"Title: In the end", "Artist: Linkin' Park"}, "x.kar", "In the end",
     "Linkin' Park"},
    {"a maker with an address after the title", {"BLUE - KAR BY ANN@EXAMPLE.COM", "EIFFEL 65"}, "x.kar", "BLUE",
     "EIFFEL 65"},
    {"the sequencer first", {"By: Ann Example - 2 Become 1 - Spice Girls"}, "x.kar", "2 Become 1", "Spice Girls"},
    {"a web address and a colon after by",
     {"2 Become 1 - Spice Girls", "By: Ann Example", "http://people.example.nl/ann/", "midi by:Bob Sample"},
     "Spice Girls - Two Become One.kar", "2 Become 1", "Spice Girls"},
    {"a web address before the artist", {"Suerte", "http://people.example.nl/ann/", "Shakira"}, "x.kar", "Suerte",
     "Shakira"},
    {"a maker, a dated maker and an address: the file's name gives the artist",
     {"VIVA FOREVER - KAR BY ABC", "KAR BY ABC  - 1998", "ANN@EXAMPLE.COM"}, "Spice Girls - Viva Forever.kar",
     "VIVA FOREVER", "Spice Girls"},
    {"by the artist, then the makers", {"Vulnerable", "by ROXETTE - seq by A.B.C./kar by Bob Sample"}, "x.kar",
     "Vulnerable", "ROXETTE"},
    {"stars part the names", {"Love Will Keep Us Alive**The Eagles", "Karaoked by Ann Example"}, "x.kar",
     "Love Will Keep Us Alive", "The Eagles"},
    {"a wide gap parts the names", {"Make It With You     Bread (1970)", "Karaoked by Ann Example"}, "x.kar",
     "Make It With You", "Bread"},
    {"the artist first, as the file's name has it",
     {"The Cranberries - Linger", "Album \"Everybody Else Is Doing It\"",
      ".Kar by Ann Example <ann@example.pt> June,1 1996"},
     "The Cranberries - Linger.kar", "Linger", "The Cranberries"},
    {"the artist first, the file's name the title", {"Enrique Iglesias - Hero", "Kar by Ann Example (Sample Band!)"},
     "Hero (Karaoke).mid", "Hero", "Enrique Iglesias"},
    {"the artist first, as the file's name has it, its title shortened",
     {"Tracy Chapman - Baby Can I Hold You Tonight", "kar by Ann Example (Sample Band!)"},
     "Tracy Chapman - Baby Can I Hold You.kar", "Baby Can I Hold You Tonight", "Tracy Chapman"},
    {"the title first, the file's name spaced otherwise", {"Por Amarte - Enrique Iglesias - por Ann Example"},
     "Por Amar Te (Karaoke).mid", "Por Amarte", "Enrique Iglesias"},
    {"a title with a dash, the artist after it", {"Take On Me - Remastered", "a-ha"}, "x.kar",
     "Take On Me - Remastered", "a-ha"},
    {"two names, the writers after them, the file's name the artist",
     {"Betcha' By Golly, Wow - Stylistics", "Thom Bell/Linda Creed"}, "Stylistics - Betcha' By Golly, Wow.kar",
     "Betcha' By Golly, Wow", "Stylistics"},
    {"the artist first, the writer after, the file's name the artist", {"SPANDAU BALLET - GOLD", "Gary Kemp"},
     "Spandau Ballet - Gold.kar", "GOLD", "SPANDAU BALLET"},
    {"the title first when nothing says otherwise", {"Eye in the Sky - Alan Parsons"}, "x.kar", "Eye in the Sky",
     "Alan Parsons"},
    {"a maker in brackets after the artist", {"Friday I'm In Love - The Cure  (KAR by: ann)"},
     "The Cure - Friday I'm In Love.kar", "Friday I'm In Love", "The Cure"},
    {"title by artist, the file's name giving the title", {"You're The Inspiration by Chicago", "lyrics added by Ann"},
     "You're The Inspiration.kar", "You're The Inspiration", "Chicago"},
    {"a by in a title", {"Stand By Me"}, "x.kar", "Stand By Me", ""},
    {"a title that begins with by", {"By the Way", "Red Hot Chili Peppers"}, "x.kar", "By the Way",
     "Red Hot Chili Peppers"},
    {"by the artist on the title's line", {"Last Christmas - by Wham", "Brought to you by Ann Example (a@example.net)"},
     "x.kar", "Last Christmas", "Wham"},
    {"the artist first, the file's name the other way", {"Westlife", "What Makes A Man", "Lyrics Added By Ann"},
     "Westlife - Girl You Gotta Let me Know.kar", "What Makes A Man", "Westlife"},
    {"the artist alone where the title belongs", {"Enya"}, "Enya - May It Be.kar", "May It Be", "Enya"},
    {"the artist from the file's name", {"Breathe"}, "songs/Faith Hill - Breathe.kar", "Breathe", "Faith Hill"},
    {"an artist in capitals, a title not", {}, "CHICAGO.You're the inspiration.mid", "You're the inspiration",
     "CHICAGO"},
    {"an artist in capitals with a number", {}, "EIFFEL 65 Blue.kar", "Blue", "EIFFEL 65"},
    {"a title beginning with a capital letter alone", {}, "I Want It That Way.kar", "", ""},
    {"a maker after the file's names", {}, "EIFFEL 65 - BLUE - KAR BY ANN@EXAMPLE.COM.kar", "BLUE", "EIFFEL 65"},
    {"an artist the file's name calls unknown", {"EVERGREEN"}, "Unknown - Evergreen.kar", "EVERGREEN", ""},
    {"underscores for spaces", {"Everything_I_Own", "Bread"}, "x.kar", "Everything I Own", "Bread"},
    {"the singer in brackets after the title in the file's name", {"Guitar man"}, "Guitar man (Bread).kar",
     "Guitar man", "Bread"},
    {"the singer in brackets after the title line", {"Guitar man (Bread)", "Karaoke by Ann Example (ann@example.com)"},
     "Guitar Man (Karaoke).mid", "Guitar man", "Bread"},
    {"the file's name alone, the singer in brackets", {}, "Kay Ganda Ng Ating Musika (Ann Example).kar",
     "Kay Ganda Ng Ating Musika", "Ann Example"},
    {"a version in brackets names no singer", {"Yesterday"}, "Yesterday (Remastered).kar", "Yesterday", ""},
    {"nor a song it comes from", {"Circle of Life"}, "Circle of Life (From The Lion King).kar", "Circle of Life", ""},
    {"nor a part", {"Bohemian Rhapsody"}, "Bohemian Rhapsody (Part 2).kar", "Bohemian Rhapsody", ""},
    {"quotes around the title, a note after the artist",
     {"\"(Everything I Do) I Do It For You\"", "Bryan Adams", "Love theme from \"Robin Hood: Prince Of Thieves\""},
     "x.kar", "(Everything I Do) I Do It For You", "Bryan Adams"},
    {"a writer dated where the artist belongs", {"I Saw Mommy Kissing Santa Claus", "(Xmas Carol) A. Example 1952"},
     "x.kar", "I Saw Mommy Kissing Santa Claus", ""},
    {"writers dated in brackets after the artist", {"O Come All Ye Faithful", "Xmas Carol ( A Example B Sample 1751 )"},
     "x.kar", "O Come All Ye Faithful", "Xmas Carol"},
    {"writers in brackets where the artist belongs", {"BIRTHDAY", "(Lennon/McCartney)"}, "x.kar", "BIRTHDAY", ""},
    {"a name and an address", {"My Love", "Ann => ann11@example.com.br"}, "x.kar", "My Love", ""},
    {"the maker's program", {"nais ko - rodel naval", "by ", "converted using GNMIDI"}, "x.kar", "nais ko",
     "rodel naval"},
    {"a year for a title", {"1999", "Prince"}, "x.kar", "1999", "Prince"},
    {"an empty line holds its place", {"", "Toten Hosen"}, "x.kar", "", "Toten Hosen"},
    {"a file's name that is no UTF-8", {}, "Citt\xE0 - Volare.kar", "", ""},
    {"a line longer than any name, read to its 256th byte", {Repeat("a", 150) + " - " + Repeat("b", 150)}, "x.kar",
     Repeat("a", 150), Repeat("b", 103)},
    {"a long line cut between characters", {"a" + Repeat("\xC3\xA8", 200)}, "x.kar", "a" + Repeat("\xC3\xA8", 127),
     ""},
};

// Holds nothing of its own; it only gives TEST_P its parameter type, and its name ties the test to
// the instantiation below.
class SongNamesTable : public ::testing::TestWithParam<NamesCase> {};

TEST_P(SongNamesTable, SkipCreditsAndTakeTheFileNameWhereTheSongSaysNothing)
{
    const NamesCase& c = GetParam();
    // For a row without lines data() may be null and the count is 0, so the count alone must tell
    // ReadSongNames that there is nothing to read.
    const SongNames names = ReadSongNames(c.lines.data(), c.lines.size(), c.fileName);
    // EXPECT rather than ASSERT, so that a wrong title does not hide what became of the artist;
    // names put the wrong way round show up as two failures.
    EXPECT_EQ(names.strTitle, c.expectedTitle);
    EXPECT_EQ(names.strArtist, c.expectedArtist);
}

// Makes one test of each row. The full suite name is SongNames/SongNamesTable, so it does not
// clash with the plain SongNames tests below. gtest does not accept two tests of one name here, so
// the names generated for the rows have to differ.
INSTANTIATE_TEST_SUITE_P(SongNames, SongNamesTable, ::testing::ValuesIn(kNamesCases), CaseName());

// The name is cleaned but not split: "LAGUNA - SAMPAGUITA" comes back with its dash. Folders go
// with either slash, several bracketed notes in a row go together, and underscores become spaces
// with none left at the end. "(Karaoke)" stays when it is all there is, since dropping it would
// leave no title.
TEST(SongNames, FileNameTitleDropsWhatTheFileHolds)
{
    const struct {
        const char* fileName;
        const char* expected;
    } cases[] = {
        {"dir/Have I Told You Lately (Karaoke).mid", "Have I Told You Lately"},
        {"dir\\LAGUNA - SAMPAGUITA_Kar.mid", "LAGUNA - SAMPAGUITA"},
        {"Debbie Gibson - Foolish Beat(1988)[1].kar", "Debbie Gibson - Foolish Beat"},
        {"MY_WAY_(714788).mid", "MY WAY"},
        {"volare", "volare"},
        {"(Karaoke).kar", "(Karaoke)"},
    };
    // The file name is added to the message because the expected title alone may not tell which
    // row failed.
    for (const auto& c : cases)
        EXPECT_EQ(FileNameTitle(c.fileName), c.expected) << c.fileName;
}

// Spaces and line ends go from both ends and a zero byte goes from the middle, while spaces
// between words stay. The byte E0, which is no UTF-8 here, passes unchanged, unlike the file name
// in the table above that gives no names at all for it.
TEST(SongNames, TitleLinesCleaned)
{
    // The length 8 is needed for the row with the zero byte: built from the literal alone, the
    // string would end at "Mod" and the row would test nothing of the kind.
    const std::pair<std::string, std::string> values[] = {
        {"Volare", "Volare"},
        {"  Nel blu dipinto di blu \r\n", "Nel blu dipinto di blu"},
        {std::string("Mod\0ugno", 8), "Modugno"},
        {"Citt\xE0", "Citt\xE0"},
        {" \r ", ""},
    };
    // Passed as pointer and size, so that the bytes after the zero byte reach the function too.
    for (const auto& v : values)
        EXPECT_EQ(TitleLineValue(v.first.data(), v.first.size()), v.second) << v.first;
}

}  // namespace
