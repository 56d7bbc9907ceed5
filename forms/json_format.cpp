// The JSON writer: names as docs/song.schema.json gives them.
#include "forms/json_format.h"

#include <cstring>

#include "forms/digit_pairs.h"
#include "forms/lrc_format.h"
#include "forms/text_room.h"
#include "midi/utf8.h"

namespace {

// U+FFFD in UTF-8: three bytes for one bad byte, which stays within kMaxPerTextByte.
const char kReplacement[] = "\xEF\xBF\xBD";

// The most a byte of text takes: a control character's "\u00XX".
const size_t kMaxPerTextByte = 6;
// The most a note takes: its names, four numbers and its punctuation.
const size_t kMaxNote = 128;
// The most a syllable takes besides its text and notes, and a line besides its
// text and syllables: their times and punctuation, and a list of every singer.
const size_t kMaxSyllable = 128;
const size_t kMaxLine = 128;

// N counts the literal's closing zero, so N - 1 bytes are copied and nothing ends the text at `p`.
// It takes arrays only, whose length is known when compiling; a plain pointer does not match.
template <size_t N>
char* PutLiteral(char* p, const char (&text)[N])
{
    std::memcpy(p, text, N - 1);
    return p + N - 1;
}

// Writes `text` quoted and returns where it ends. Nothing checks the room: the caller must have
// taken kMaxPerTextByte for each of the `n` bytes and two more for the quotes.
char* PutString(char* p, const char* text, size_t n)
{
    static const char kHex[] = "0123456789abcdef";
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    *p++ = '"';
    for (size_t i = 0; i < n;) {
        const unsigned c = bytes[i];
        if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
            *p++ = static_cast<char>(c);
            i++;
        } else if (c == '"' || c == '\\') {
            *p++ = '\\';
            *p++ = static_cast<char>(c);
            i++;
        } else if (c < 0x20) {
            p = PutLiteral(p, "\\u00");
            *p++ = kHex[c >> 4];
            *p++ = kHex[c & 15];
            i++;
        } else if (size_t len = Utf8CharLength(bytes + i, n - i)) {
            std::memcpy(p, text + i, len);
            p += len;
            i += len;
        } else {
            // Only this one byte is replaced and reading goes on at the next, so a good character
            // right after a bad byte is kept.
            p = PutLiteral(p, kReplacement);
            i++;
        }
    }
    *p++ = '"';
    return p;
}

// Seconds to the millisecond, without trailing zeros: 1.2, 1.48, 0.
char* PutSeconds(char* p, int64_t us, int64_t offset)
{
    // Rounded to the nearest millisecond: 1234567 us gives 1235 ms, written 1.235. ShiftTime has
    // already raised a negative time to 0, so the remainder below is never negative.
    const int64_t ms = (ShiftTime(us, offset) + 500) / 1000;
    p = PutNumber(p, ms / 1000);
    unsigned fraction = static_cast<unsigned>(ms % 1000);
    if (fraction == 0)
        return p;
    *p++ = '.';
    *p++ = static_cast<char>('0' + fraction / 100);
    fraction %= 100;
    if (fraction == 0)
        return p;
    // The tenths are out by now and two digits remain. 1480 ms leaves 80 and ends as 1.48; 1005 ms
    // leaves 5, which needs the pair "05" to give 1.005.
    if (fraction % 10 == 0) {
        *p++ = static_cast<char>('0' + fraction / 10);
        return p;
    }
    return PutDigitPair(p, fraction);
}

// Writes two members without braces or a comma around them: the caller puts those, as lines,
// syllables and notes each have them in another place.
char* PutTimes(char* p, int64_t start, int64_t end, int64_t offset)
{
    p = PutLiteral(p, "\"start\":");
    p = PutSeconds(p, start, offset);
    p = PutLiteral(p, ",\"end\":");
    return PutSeconds(p, end, offset);
}

// A syllable's notes stand one after another in song.notes from nFirstNote; a syllable without
// notes gives an empty list.
char* PutNotes(char* p, const TimedLyrics& song, const TimedSyllable& s, int64_t offset)
{
    p = PutLiteral(p, "\"notes\":[");
    for (size_t k = 0; k < s.nNotes; k++) {
        const TimedNote& note = song.notes[s.nFirstNote + k];
        if (k > 0)
            *p++ = ',';
        p = PutLiteral(p, "{\"pitch\":");
        p = PutNumber(p, note.nPitch);
        *p++ = ',';
        p = PutTimes(p, note.nStart, note.nEnd, offset);
        p = PutLiteral(p, ",\"velocity\":");
        p = PutNumber(p, note.nVelocity);
        *p++ = '}';
    }
    *p++ = ']';
    return p;
}

// A singer's index, or the list of them when several sing.
char* PutSingers(char* p, SingerSet set)
{
    // Most songs have one singer, whose index every line and syllable gives.
    if (set == 1)
        return PutLiteral(p, ",\"singer\":0");
    p = PutLiteral(p, ",\"singer\":");
    // Taking away the lowest bit leaves something only when several are set: 5 (binary 101) leaves
    // 4 and is written [0,2], while 4 leaves 0 and is written as plain 2. An empty set would leave
    // the member without a value; SingersOf turns it into singer 0 before it gets here.
    const BOOL bList = (set & (set - 1)) != 0;
    if (bList)
        *p++ = '[';
    BOOL bFirst = TRUE;
    for (unsigned i = 0; i < kMaxSingers; i++) {
        if (!(set & (SingerSet(1) << i)))
            continue;
        if (!bFirst)
            *p++ = ',';
        p = PutNumber(p, i);
        bFirst = FALSE;
    }
    if (bList)
        *p++ = ']';
    return p;
}

// The singers of a line or syllable: the one singer of a song that names none.
SingerSet SingersOf(const TimedLyrics& song, SingerSet set)
{
    return song.HasSeveralSingers() && set != 0 ? set : 1;
}

char* PutMelody(char* p, int nTrack, int nChannel)
{
    // A negative track means that no melody is known.
    if (nTrack < 0)
        return PutLiteral(p, "null");
    p = PutLiteral(p, "{\"track\":");
    p = PutNumber(p, nTrack);
    p = PutLiteral(p, ",\"channel\":");
    p = PutNumber(p, nChannel);
    *p++ = '}';
    return p;
}

// An empty value is written as null, never as "".
char* PutTag(char* p, const std::string& value)
{
    return value.empty() ? PutLiteral(p, "null") : PutString(p, value.data(), value.size());
}

}  // namespace

void WriteJson(const TimedLyrics& song, const char* file, const char* code, int64_t offset, std::string& out)
{
    // The writers put bytes without checking, so each Take must cover the most that can be written
    // before the Put that follows it. Whoever adds a member must raise the sum it falls under.
    CTextRoom room(out);
    const size_t nFile = std::strlen(file);
    const size_t nCode = std::strlen(code);
    char* p = room.Take((nFile + nCode + song.strTitle.size() + song.strArtist.size()) * kMaxPerTextByte + 256);
    p = PutLiteral(p, "{\"file\":");
    p = PutString(p, file, nFile);
    p = PutLiteral(p, ",\"code\":");
    p = PutString(p, code, nCode);
    p = PutLiteral(p, ",\"title\":");
    p = PutTag(p, song.strTitle);
    p = PutLiteral(p, ",\"artist\":");
    p = PutTag(p, song.strArtist);
    p = PutLiteral(p, ",\"melody\":");
    p = PutMelody(p, song.nMelodyTrack, song.nMelodyChannel);
    p = PutLiteral(p, ",\"singers\":[");
    room.Put(p);
    // Lines and syllables of such a song still name singer 0, so the list gets one nameless entry,
    // with the song's own melody, for that index to point at.
    if (song.singers.empty()) {
        p = room.Take(64);
        p = PutLiteral(p, "{\"name\":null,\"melody\":");
        p = PutMelody(p, song.nMelodyTrack, song.nMelodyChannel);
        room.Put(PutLiteral(p, "}"));
    }
    for (size_t i = 0; i < song.singers.size(); i++) {
        const TimedSinger& singer = song.singers[i];
        p = room.Take(64 + singer.strName.size() * kMaxPerTextByte);
        if (i > 0)
            *p++ = ',';
        p = PutLiteral(p, "{\"name\":");
        p = PutTag(p, singer.strName);
        p = PutLiteral(p, ",\"melody\":");
        p = PutMelody(p, singer.nTrack, singer.nChannel);
        room.Put(PutLiteral(p, "}"));
    }
    room.Put(PutLiteral(room.Take(16), "],\"lines\":["));
    for (size_t i = 0; i < song.lines.size(); i++) {
        const TimedLine& line = song.lines[i];
        // The notes are counted first because a whole line is written into one Take. A line of 10
        // bytes with 3 syllables and 4 notes takes 128 + 120 + 384 + 512 = 1144 bytes.
        size_t nNotes = 0;
        for (size_t k = 0; k < line.nCount; k++)
            nNotes += song.syllables[line.nFirst + k].nNotes;
        // The line's text twice: whole, and in its syllables.
        p = room.Take(kMaxLine + 2 * line.nLen * kMaxPerTextByte + line.nCount * kMaxSyllable + nNotes * kMaxNote);
        if (i > 0)
            *p++ = ',';
        *p++ = '{';
        p = PutTimes(p, line.nStart, line.nEnd, offset);
        p = PutLiteral(p, ",\"text\":");
        const char* text = song.strText.data() + line.nText;
        p = PutString(p, text, line.nLen);
        p = PutSingers(p, SingersOf(song, line.nSingers));
        p = PutLiteral(p, ",\"syllables\":[");
        for (size_t k = 0; k < line.nCount; k++) {
            const TimedSyllable& s = song.syllables[line.nFirst + k];
            // A syllable's text runs to the start of the next, the last one's to the line's end:
            // starts 0 and 3 in a line of 8 bytes give pieces of 3 and 5. The starts count from
            // the line's text and must not go down, or the unsigned length below would wrap. As
            // the pieces do not overlap, the room for the line's text twice is enough.
            size_t next = k + 1 < line.nCount ? song.syllables[line.nFirst + k + 1].nStart : line.nLen;
            if (k > 0)
                *p++ = ',';
            p = PutLiteral(p, "{\"text\":");
            p = PutString(p, text + s.nStart, next - s.nStart);
            *p++ = ',';
            p = PutTimes(p, s.nTime, s.nEnd, offset);
            p = PutSingers(p, SingersOf(song, s.nSingers));
            *p++ = ',';
            p = PutNotes(p, song, s, offset);
            *p++ = '}';
        }
        p = PutLiteral(p, "]}");
        room.Put(p);
    }
    room.Put(PutLiteral(room.Take(4), "]}\n"));
}
