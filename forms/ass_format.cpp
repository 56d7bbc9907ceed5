// Karaoke subtitles as libass (mpv, VLC, ffmpeg) renders them.
//
// Every length is the difference of two times rounded on their own, so that
// the sweeps of a line add up to its Dialogue's length and rounding never
// drifts along a line.
#include "forms/ass_format.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/types.h"
#include "forms/digit_pairs.h"
#include "forms/lrc_format.h"
#include "forms/text_room.h"
#include "song/singer_finder.h"

namespace {

// The canvas, the style and the rows: the numbers below are these.
static_assert(kAssWidth == 1280 && kAssHeight == 720, "the header gives the canvas");
const char kHeader[] =
    "ScriptType: v4.00+\n"
    "PlayResX: 1280\n"
    "PlayResY: 720\n"
    "WrapStyle: 0\n"
    "ScaledBorderAndShadow: yes\n"
    "\n[V4+ Styles]\n"
    "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, "
    "Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, "
    "MarginR, MarginV, Encoding\n";
// Sung in gold, unsung in white, each with a black outline and a soft
// shadow, so that a line reads on a light video as on a dark one; 54 points
// high, 60 above the bottom.
const char kKaraokeStyle[] =
    "Style: Karaoke,Arial,54,&H0000D7FF,&H00FFFFFF,&H00000000,&H80000000,-1,0,0,0,100,100,0,0,1,3,1,2,40,40,60,1\n";
const char kEventsHeader[] =
    "\n[Events]\n"
    "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";

// A song of several singers gives each a style of its own, as kKaraokeStyle but
// for the colour it is sung in (the lead's gold, then sky blue, pink,
// green...), and the lines they sing together one more, in lime.
const char* const kSingerColours[kMaxSingers] = {"&H0000D7FF", "&H00FFBF00", "&H00B469FF",
                                                 "&H0000FF7F", "&H000045FF", "&H00EE82EE",
                                                 "&H00D0E040", "&H004763FF", "&H008CE6F0"};
const char kTogetherColour[] = "&H0032CD32";
const size_t kColourLength = sizeof kTogetherColour - 1;
// A colour's override: "{\1c", the colour, "&}".
const size_t kMaxColour = kColourLength + 6;
const char kStyleRest[] = ",&H00FFFFFF,&H00000000,&H80000000,-1,0,0,0,100,100,0,0,1,3,1,2,40,40,60,1\n";
const char* const kRowMargins[2] = {"141", "60"};

// The rows' fields of a Dialogue, from its style on: the lower row at the
// style's margin, the upper one line (with its outline) above it.
const char* const kRowFields[2] = {",Karaoke,,0,0,141,,", ",Karaoke,,0,0,60,,"};

int64_t Hundredths(int64_t us)
{
    return (us + 5000) / 10000;
}

// The longest time: a number of hours and ":MM:SS.cc".
const size_t kMaxTime = kMaxNumber + 9;
// The longest sweep: "{\kf", a number and "}".
const size_t kMaxSweep = kMaxNumber + 4;
// A byte of text takes at most four: a backslash and its word joiner.
const size_t kMaxPerTextByte = 4;

char* PutTwoDigits(char* p, int64_t n)
{
    if (n >= 0 && n < 100)
        return PutDigitPair(p, static_cast<unsigned>(n));
    p[0] = static_cast<char>('0' + n / 10);
    p[1] = static_cast<char>('0' + n % 10);
    return p + 2;
}

char* PutTime(char* p, int64_t cs)
{
    p = PutNumber(p, cs / 360000);
    *p++ = ':';
    p = PutTwoDigits(p, cs / 6000 % 60);
    *p++ = ':';
    p = PutTwoDigits(p, cs / 100 % 60);
    *p++ = '.';
    return PutTwoDigits(p, cs % 100);
}

char* PutBytes(char* p, const char* bytes, size_t n)
{
    std::memcpy(p, bytes, n);
    return p + n;
}

// A "\k" sweep of `cs` hundredths, or with bFill a "\kf" one.
char* PutSweep(char* p, BOOL bFill, int64_t cs)
{
    p[0] = '{';
    p[1] = '\\';
    p[2] = 'k';
    p += 3;
    if (bFill)
        *p++ = 'f';
    p = PutNumber(p, cs);
    *p++ = '}';
    return p;
}

// Text goes as it is, but for what would open an override block or an
// escape: libass reads "\{" as a brace, and a word joiner (U+2060, unseen)
// after a backslash (a raw run may hold one) keeps it from joining what
// follows, be it the N of a break or the brace of the next sweep.
char* PutText(char* p, const char* text, size_t n)
{
    for (size_t i = 0; i < n; i++) {
        if (text[i] == '{')
            *p++ = '\\';
        *p++ = text[i];
        if (text[i] == '\\')
            p = PutBytes(p, "\xE2\x81\xA0", 3);
    }
    return p;
}


// The colour of a syllable sung by `set`: its one singer's, or that of the lines sung together.
const char* ColourOf(const TimedLyrics& song, SingerSet set)
{
    return (set & (set - 1)) == 0 ? kSingerColours[std::min(FirstSinger(set), song.singers.size() - 1)]
                                  : kTogetherColour;
}

// The styles of a song of several singers, "Singer1" to "Singer9" and
// "Together", and each one's fields of a Dialogue on either row, the singer's
// name given as its Name (a comma there would end the field).
void AppendSingerStyles(const TimedLyrics& song, std::string& out, std::vector<std::string> fields[2])
{
    const size_t n = song.singers.size();
    for (size_t i = 0; i <= n; i++) {
        const std::string style = i < n ? "Singer" + std::to_string(i + 1) : std::string("Together");
        out += "Style: " + style + ",Arial,54," + (i < n ? kSingerColours[i] : kTogetherColour) + kStyleRest;
        std::string name = i < n ? song.singers[i].strName : std::string();
        std::replace(name.begin(), name.end(), ',', ' ');
        for (int row = 0; row < 2; row++)
            fields[row].push_back("," + style + "," + name + ",0,0," + kRowMargins[row] + ",,");
    }
}

}  // namespace

void AppendAssTime(std::string& out, int64_t cs)
{
    CTextRoom room(out);
    room.Put(PutTime(room.Take(kMaxTime), cs));
}

void WriteAss(const TimedLyrics& song, int64_t offset, std::string& out)
{
    out += "[Script Info]\n";
    if (!song.strTitle.empty())
        out += "Title: " + song.strTitle + "\n";
    out += kHeader;
    const BOOL bSingers = song.HasSeveralSingers();
    std::vector<std::string> singerFields[2];
    if (bSingers)
        AppendSingerStyles(song, out, singerFields);
    else
        out += kKaraokeStyle;
    out += kEventsHeader;

    // When each row was last left free.
    int64_t rowFree[2] = {0, 0};
    int row = 0;
    CTextRoom room(out);
    for (const TimedLine& line : song.lines) {
        if (line.nCount == 0)
            continue;
        const char* fields = kRowFields[row];
        if (bSingers) {
            // As karaoke programs show a duet: the lead above, the others
            // below, and a line sung together once, on the row free first.
            const BOOL bOne = (line.nSingers & (line.nSingers - 1)) == 0;
            const size_t singer = std::min(FirstSinger(line.nSingers), song.singers.size() - 1);
            row = !bOne ? (rowFree[1] < rowFree[0] ? 1 : 0) : singer == 0 ? 0 : 1;
            fields = singerFields[row][bOne ? singer : song.singers.size()].c_str();
        }
        // "Dialogue: 0,", two times, the row's fields, a lead-in tag, a tag
        // before each syllable and one after it, the text and a LF.
        char* p = room.Take(12 + 2 * kMaxTime + std::strlen(fields) + (2 * line.nCount + 1) * kMaxSweep
                            + (bSingers ? line.nCount * kMaxColour : 0)
                            + line.nLen * kMaxPerTextByte + 1);
        int64_t start = ShiftTime(line.nStart, offset);
        int64_t end = ShiftTime(line.nEnd, offset);
        // A line is shown by its first syllable at the latest: of several
        // singers, one may begin while the row is still another's.
        int64_t shown = std::max(std::min(rowFree[row], start), start > kMaxLeadIn ? start - kMaxLeadIn : 0);
        int64_t shownCs = Hundredths(shown);
        int64_t endCs = Hundredths(end);

        p = PutBytes(p, "Dialogue: 0,", 12);
        p = PutTime(p, shownCs);
        *p++ = ',';
        p = PutTime(p, endCs);
        p = PutBytes(p, fields, std::strlen(fields));
        int64_t at = Hundredths(start);
        if (at > shownCs)
            p = PutSweep(p, FALSE, at - shownCs);
        const char* text = song.strText.data() + line.nText;
        SingerSet before = line.nSingers;
        for (size_t i = 0; i < line.nCount; i++) {
            const TimedSyllable& s = song.syllables[line.nFirst + i];
            size_t next = i + 1 < line.nCount ? song.syllables[line.nFirst + i + 1].nStart : line.nLen;
            int64_t nextCs = i + 1 < line.nCount ? Hundredths(ShiftTime(song.syllables[line.nFirst + i + 1].nTime, offset))
                                                 : endCs;
            // A syllable sung on notes that end before the next one begins
            // is swept until they end, then waits.
            int64_t sungCs = i + 1 < line.nCount ? std::min(nextCs, std::max(at, Hundredths(ShiftTime(s.nEnd, offset))))
                                                 : endCs;
            // In a line of several singers each sings in their own colour.
            if (bSingers && s.nSingers != line.nSingers && (i == 0 || s.nSingers != before)) {
                p = PutBytes(p, "{\\1c", 4);
                p = PutBytes(p, ColourOf(song, s.nSingers), kColourLength);
                p = PutBytes(p, "&}", 2);
            }
            before = s.nSingers;
            p = PutSweep(p, TRUE, sungCs - at);
            p = PutText(p, text + s.nStart, next - s.nStart);
            if (nextCs > sungCs)
                p = PutSweep(p, FALSE, nextCs - sungCs);
            at = nextCs;
        }
        *p++ = '\n';
        room.Put(p);
        rowFree[row] = end;
        row = 1 - row;
    }
}
