// Timed-lyrics stamps, tags and files, as music players read them.
#include "forms/lrc_format.h"

#include <algorithm>
#include <cstring>

#include "forms/digit_pairs.h"
#include "forms/text_room.h"

namespace {

// The longest stamp: a bracket, the minutes of the largest time (twelve
// digits), ":ss.xx" and a bracket.
const size_t kMaxStamp = 20;

// Writes a stamp at `p`; where it ends.
char* PutTime(char* p, int64_t us, char open, char close)
{
    const int64_t hundredths = us < 0 ? 0 : (us + 5000) / 10000;
    int64_t minutes = hundredths / 6000;
    const unsigned inMinute = static_cast<unsigned>(hundredths - minutes * 6000);
    *p++ = open;
    if (minutes < 100) {
        p = PutDigitPair(p, static_cast<unsigned>(minutes));
    } else {
        char digits[20];
        char* d = digits + sizeof digits;
        for (; minutes > 0; minutes /= 10)
            *--d = static_cast<char>('0' + minutes % 10);
        while (d < digits + sizeof digits)
            *p++ = *d++;
    }
    *p++ = ':';
    p = PutDigitPair(p, inMinute / 100);
    *p++ = '.';
    p = PutDigitPair(p, inMinute % 100);
    *p++ = close;
    return p;
}

void AppendTime(std::string& out, int64_t us, char open, char close)
{
    CTextRoom room(out);
    room.Put(PutTime(room.Take(kMaxStamp), us, open, close));
}

char* PutBytes(char* p, const char* bytes, size_t n)
{
    std::memcpy(p, bytes, n);
    return p + n;
}

}  // namespace

void AppendLrcStamp(std::string& out, int64_t us)
{
    AppendTime(out, us, '[', ']');
}

void AppendWordStamp(std::string& out, int64_t us)
{
    AppendTime(out, us, '<', '>');
}

void AppendLrcTag(std::string& out, const char* name, const std::string& value)
{
    if (value.empty())
        return;
    out += '[';
    out += name;
    out += ':';
    out += value;
    out += "]\n";
}

void WriteLrc(const TimedLyrics& song, LrcForm form, int64_t offset, std::string& out)
{
    AppendLrcTag(out, "ti", song.strTitle);
    AppendLrcTag(out, "ar", song.strArtist);
    CTextRoom room(out);
    int64_t sungUntil = 0;
    for (const TimedLine& line : song.lines) {
        // Players show one voice: the lead's lines, those it sings with others among them.
        if (song.HasSeveralSingers() && !(line.nSingers & 1))
            continue;
        // The line's text, its LF, and a stamp before each syllable and at either end.
        char* p = room.Take(line.nLen + 1 + (line.nCount + 2) * kMaxStamp);
        int64_t start = ShiftTime(line.nStart, offset);
        // Word by word, an empty line that the last syllable before it ended
        // waits until that syllable has been sung.
        if (form == kLrcWords && line.nCount == 0)
            start = std::max(start, sungUntil);
        p = PutTime(p, start, '[', ']');
        const char* text = song.strText.data() + line.nText;
        if (form == kLrcLines || line.nCount == 0) {
            p = PutBytes(p, text, line.nLen);
        } else {
            for (size_t i = 0; i < line.nCount; i++) {
                const TimedSyllable& s = song.syllables[line.nFirst + i];
                size_t next = i + 1 < line.nCount ? song.syllables[line.nFirst + i + 1].nStart : line.nLen;
                p = PutTime(p, ShiftTime(s.nTime, offset), '<', '>');
                p = PutBytes(p, text + s.nStart, next - s.nStart);
            }
            sungUntil = ShiftTime(line.nEnd, offset);
            p = PutTime(p, sungUntil, '<', '>');
        }
        *p++ = '\n';
        room.Put(p);
    }
}
