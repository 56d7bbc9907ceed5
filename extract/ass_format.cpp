// Karaoke subtitles as libass (mpv, VLC, ffmpeg) renders them.
//
// Every length is the difference of two times rounded on their own, so that
// the sweeps of a line add up to its Dialogue's length and rounding never
// drifts along a line.
#include "extract/ass_format.h"

#include <algorithm>
#include <cstdio>

#include "extract/lrc_format.h"

namespace {

const int kFontSize = 54;
const int kBottomMargin = 60;
// The upper row stands one line (with its outline) above the lower.
const int kRowStep = kFontSize * 3 / 2;

// Sung in gold, unsung in white, each with a black outline and a soft
// shadow, so that a line reads on a light video as on a dark one.
const char kHeaderStyles[] =
    "\n[V4+ Styles]\n"
    "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, "
    "Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, "
    "MarginR, MarginV, Encoding\n"
    "Style: Karaoke,Arial,%d,&H0000D7FF,&H00FFFFFF,&H00000000,&H80000000,-1,0,0,0,100,100,0,0,1,3,1,2,40,40,%d,1\n"
    "\n[Events]\n"
    "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";

int64_t Hundredths(int64_t us)
{
    return (us + 5000) / 10000;
}

void AppendNumber(std::string& out, int64_t n)
{
    char digits[24];
    int len = std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(n));
    out.append(digits, static_cast<size_t>(len));
}

void AppendTag(std::string& out, const char* tag, int64_t cs)
{
    out += "{\\";
    out += tag;
    AppendNumber(out, cs);
    out += '}';
}

// Text goes as it is, but for what would open an override block or an
// escape: libass reads "\{" as a brace, and a word joiner (U+2060, unseen)
// after a backslash (a raw run may hold one) keeps it from joining what
// follows, be it the N of a break or the brace of the next sweep.
void AppendText(std::string& out, const char* text, size_t n)
{
    for (size_t i = 0; i < n; i++) {
        if (text[i] == '{')
            out += '\\';
        out += text[i];
        if (text[i] == '\\')
            out += "\xE2\x81\xA0";
    }
}

}  // namespace

void AppendAssTime(std::string& out, int64_t cs)
{
    char time[32];
    int len = std::snprintf(time, sizeof time, "%lld:%02d:%02d.%02d", static_cast<long long>(cs / 360000),
                            static_cast<int>(cs / 6000 % 60), static_cast<int>(cs / 100 % 60),
                            static_cast<int>(cs % 100));
    out.append(time, static_cast<size_t>(len));
}

void WriteAss(const TimedLyrics& song, int64_t offset, std::string& out)
{
    out += "[Script Info]\n";
    if (!song.strTitle.empty())
        out += "Title: " + song.strTitle + "\n";
    out += "ScriptType: v4.00+\n";
    out += "PlayResX: ";
    AppendNumber(out, kAssWidth);
    out += "\nPlayResY: ";
    AppendNumber(out, kAssHeight);
    out += "\nWrapStyle: 0\nScaledBorderAndShadow: yes\n";
    char styles[sizeof kHeaderStyles + 32];
    int len = std::snprintf(styles, sizeof styles, kHeaderStyles, kFontSize, kBottomMargin);
    out.append(styles, static_cast<size_t>(len));

    // When each row was last left free.
    int64_t rowFree[2] = {0, 0};
    int row = 0;
    for (const TimedLine& line : song.lines) {
        if (line.nCount == 0)
            continue;
        int64_t start = ShiftTime(line.nStart, offset);
        int64_t end = ShiftTime(line.nEnd, offset);
        int64_t shown = std::max(rowFree[row], start > kMaxLeadIn ? start - kMaxLeadIn : 0);
        int64_t shownCs = Hundredths(shown);
        int64_t endCs = Hundredths(end);

        out += "Dialogue: 0,";
        AppendAssTime(out, shownCs);
        out += ',';
        AppendAssTime(out, endCs);
        out += ",Karaoke,,0,0,";
        AppendNumber(out, row == 0 ? kBottomMargin + kRowStep : kBottomMargin);
        out += ",,";
        int64_t at = Hundredths(start);
        if (at > shownCs)
            AppendTag(out, "k", at - shownCs);
        const char* text = song.strText.data() + line.nText;
        for (size_t i = 0; i < line.nCount; i++) {
            const TimedSyllable& s = song.syllables[line.nFirst + i];
            size_t next = i + 1 < line.nCount ? song.syllables[line.nFirst + i + 1].nStart : line.nLen;
            int64_t nextCs = i + 1 < line.nCount ? Hundredths(ShiftTime(song.syllables[line.nFirst + i + 1].nTime, offset))
                                                 : endCs;
            AppendTag(out, "kf", nextCs - at);
            AppendText(out, text + s.nStart, next - s.nStart);
            at = nextCs;
        }
        out += '\n';
        rowFree[row] = end;
        row = 1 - row;
    }
}
