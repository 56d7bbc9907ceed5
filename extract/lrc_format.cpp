// Timed-lyrics stamps, tags and files, as music players read them.
#include "extract/lrc_format.h"

#include <algorithm>

namespace {

void AppendTime(std::string& out, int64_t us, char open, char close)
{
    // Rounded once, before the split, so that a carry reaches seconds and minutes: 59996000 us is
    // 6000 hundredths, stamped 01:00.00.
    int64_t hundredths = us < 0 ? 0 : (us + 5000) / 10000;
    // Written from the right by hand: every syllable of a song has a stamp.
    char stamp[32];
    char* const end = stamp + sizeof stamp;
    char* p = end;
    // Hundredths, then seconds, in the order they are written from the right: 7550 gives 50 and
    // 15, and the minute is left for below.
    const int parts[2] = {static_cast<int>(hundredths % 100), static_cast<int>(hundredths / 100 % 60)};
    const char marks[2] = {close, '.'};
    for (int i = 0; i < 2; i++) {
        *--p = marks[i];
        *--p = static_cast<char>('0' + parts[i] % 10);
        *--p = static_cast<char>('0' + parts[i] / 10);
    }
    *--p = ':';
    int64_t minutes = hundredths / 6000;
    // Two digits at least, more while minutes remain: 5 gives 05, 125 gives 125.
    for (int digits = 0; digits < 2 || minutes > 0; digits++) {
        *--p = static_cast<char>('0' + minutes % 10);
        minutes /= 10;
    }
    *--p = open;
    out.append(p, static_cast<size_t>(end - p));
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

std::string LrcTagValue(const char* bytes, size_t n)
{
    std::string value;
    // Compared as unsigned, or the bytes of characters beyond ASCII could count as negative and be
    // dropped.
    for (size_t i = 0; i < n; i++)
        if (static_cast<unsigned char>(bytes[i]) >= 0x20)
            value += bytes[i];
    // Trimmed after the control characters are gone, so spaces that stood behind one go too.
    // Nothing but spaces gives an empty value, for which AppendLrcTag writes no tag.
    size_t first = value.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return value.substr(first, value.find_last_not_of(' ') - first + 1);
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
    // Already shifted by the offset, like the `start` it is compared with. If the last syllable
    // ends at 12.4 s, an empty line of 12.0 s is stamped 00:12.40.
    int64_t sungUntil = 0;
    for (const TimedLine& line : song.lines) {
        int64_t start = ShiftTime(line.nStart, offset);
        // Word by word, an empty line that the last syllable before it ended
        // waits until that syllable has been sung.
        if (form == kLrcWords && line.nCount == 0)
            start = std::max(start, sungUntil);
        AppendLrcStamp(out, start);
        const char* text = song.strText.data() + line.nText;
        if (form == kLrcLines || line.nCount == 0) {
            out.append(text, line.nLen);
        } else {
            for (size_t i = 0; i < line.nCount; i++) {
                const TimedSyllable& s = song.syllables[line.nFirst + i];
                // Each piece reaches to the next syllable's start, so the spaces between words
                // stay with the syllable before them.
                size_t next = i + 1 < line.nCount ? song.syllables[line.nFirst + i + 1].nStart : line.nLen;
                AppendWordStamp(out, ShiftTime(s.nTime, offset));
                out.append(text + s.nStart, next - s.nStart);
            }
            sungUntil = ShiftTime(line.nEnd, offset);
            // A closing stamp with no text after it marks where the last syllable ends.
            AppendWordStamp(out, sungUntil);
        }
        out += '\n';
    }
}
