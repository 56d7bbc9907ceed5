// The JSON writer: names as docs/song.schema.json gives them.
#include "extract/json_format.h"

#include <cstring>

#include "extract/lrc_format.h"

namespace {

// U+FFFD in UTF-8, put in the place of each byte that begins no well-formed character.
const char kReplacement[] = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 character at `p` (no overlong forms,
// surrogates or code points past U+10FFFF), of at most `n` bytes; 0 for none.
size_t CharLength(const unsigned char* p, size_t n)
{
    // Read before `n` is looked at, so the caller must have at least one byte left.
    const unsigned c = p[0];
    size_t len;
    // The range allowed for the second byte. A few lead bytes narrow it, and that alone keeps out
    // the forms that are well shaped but forbidden.
    unsigned lo = 0x80;
    unsigned hi = 0xBF;
    if (c < 0x80)
        return 1;
    // C0 and C1 are left out because they could only begin overlong forms of ASCII; 80 to BF are
    // continuation bytes and begin nothing.
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        // After E0 a second byte below A0 would be an overlong form; after ED one above 9F would
        // be a surrogate, from U+D800.
        lo = c == 0xE0 ? 0xA0 : 0x80;
        hi = c == 0xED ? 0x9F : 0xBF;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        // After F0 a second byte below 90 would be overlong; after F4 one above 8F would pass
        // U+10FFFF.
        lo = c == 0xF0 ? 0x90 : 0x80;
        hi = c == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The length is tested first, so a character cut off at the end of the text gives 0 without a
    // read past it.
    if (n < len || p[1] < lo || p[1] > hi)
        return 0;
    for (size_t i = 2; i < len; i++)
        if ((p[i] & 0xC0) != 0x80)
            return 0;
    return len;
}

// The output is valid UTF-8 whatever the bytes are: ASCII is copied or escaped, longer characters
// are copied whole once CharLength accepts them, and the rest is replaced.
void AppendString(std::string& out, const char* text, size_t n)
{
    static const char kHex[] = "0123456789abcdef";
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    out += '"';
    for (size_t i = 0; i < n;) {
        const unsigned c = p[i];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            i++;
        } else if (c < 0x20) {
            const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
            out.append(escape, sizeof escape);
            i++;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
            i++;
        } else if (size_t len = CharLength(p + i, n - i)) {
            out.append(text + i, len);
            i += len;
        } else {
            // Moves on by a single byte, so that a good character right after a bad byte is still
            // found. A lone E2 82 at the end gives two replacements.
            out += kReplacement;
            i++;
        }
    }
    out += '"';
}

void AppendString(std::string& out, const std::string& text)
{
    AppendString(out, text.data(), text.size());
}

void AppendNumber(std::string& out, int64_t n)
{
    char digits[24];
    char* d = digits + sizeof digits;
    // Negated as unsigned, since the lowest int64_t has no positive counterpart.
    uint64_t v = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    // Runs at least once, so that zero is written as "0".
    do {
        *--d = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0);
    if (n < 0)
        *--d = '-';
    out.append(d, static_cast<size_t>(digits + sizeof digits - d));
}

// Seconds to the millisecond, without trailing zeros: 1.2, 1.48, 0.
void AppendSeconds(std::string& out, int64_t us, int64_t offset)
{
    // The offset is applied before rounding: a shifted time of 1479600 us gives 1480 ms, written
    // as 1.48.
    const int64_t ms = (ShiftTime(us, offset) + 500) / 1000;
    AppendNumber(out, ms / 1000);
    int fraction = static_cast<int>(ms % 1000);
    if (fraction == 0)
        return;
    char digits[4] = {'.', static_cast<char>('0' + fraction / 100), static_cast<char>('0' + fraction / 10 % 10),
                      static_cast<char>('0' + fraction % 10)};
    size_t n = 4;
    // Stops at the latest on the first digit that is not zero; there is one, because a zero
    // fraction has returned above.
    while (digits[n - 1] == '0')
        n--;
    out.append(digits, n);
}

void AppendTimes(std::string& out, int64_t start, int64_t end, int64_t offset)
{
    out += "\"start\":";
    AppendSeconds(out, start, offset);
    out += ",\"end\":";
    AppendSeconds(out, end, offset);
}

void AppendNotes(std::string& out, const TimedLyrics& song, const TimedSyllable& s, int64_t offset)
{
    out += "\"notes\":[";
    for (size_t k = 0; k < s.nNotes; k++) {
        const TimedNote& note = song.notes[s.nFirstNote + k];
        out += k == 0 ? "{\"pitch\":" : ",{\"pitch\":";
        AppendNumber(out, note.nPitch);
        out += ',';
        AppendTimes(out, note.nStart, note.nEnd, offset);
        out += ",\"velocity\":";
        AppendNumber(out, note.nVelocity);
        out += '}';
    }
    out += ']';
}

// `name` brings its own comma, quotes and colon. An empty value becomes null, so the key is
// present in every song.
void AppendTag(std::string& out, const char* name, const std::string& value)
{
    out += name;
    if (value.empty())
        out += "null";
    else
        AppendString(out, value);
}

}  // namespace

// Appends one object on a line of its own. The times in `song` stay unshifted; `offset` is passed
// down and applied as each one is written.
void WriteJson(const TimedLyrics& song, const char* file, const char* code, int64_t offset, std::string& out)
{
    out += "{\"file\":";
    AppendString(out, file, std::strlen(file));
    out += ",\"code\":";
    AppendString(out, code, std::strlen(code));
    AppendTag(out, ",\"title\":", song.strTitle);
    AppendTag(out, ",\"artist\":", song.strArtist);
    out += ",\"melody\":";
    if (song.nMelodyTrack < 0) {
        out += "null";
    } else {
        out += "{\"track\":";
        AppendNumber(out, song.nMelodyTrack);
        out += ",\"channel\":";
        AppendNumber(out, song.nMelodyChannel);
        out += '}';
    }
    out += ",\"lines\":[";
    for (size_t i = 0; i < song.lines.size(); i++) {
        const TimedLine& line = song.lines[i];
        out += i == 0 ? "{" : ",{";
        AppendTimes(out, line.nStart, line.nEnd, offset);
        out += ",\"text\":";
        const char* text = song.strText.data() + line.nText;
        AppendString(out, text, line.nLen);
        out += ",\"syllables\":[";
        for (size_t k = 0; k < line.nCount; k++) {
            const TimedSyllable& s = song.syllables[line.nFirst + k];
            // A syllable has no length of its own: its text runs to the start of the next, and the
            // last one's to the end of the line. Starts of 0 and 3 in a line of 8 bytes give 3 and
            // 5 bytes.
            size_t next = k + 1 < line.nCount ? song.syllables[line.nFirst + k + 1].nStart : line.nLen;
            out += k == 0 ? "{\"text\":" : ",{\"text\":";
            AppendString(out, text + s.nStart, next - s.nStart);
            out += ',';
            AppendTimes(out, s.nTime, s.nEnd, offset);
            out += ',';
            AppendNotes(out, song, s, offset);
            out += '}';
        }
        out += "]}";
    }
    out += "]}\n";
}
