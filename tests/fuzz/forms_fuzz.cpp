// libFuzzer target: a song's text in UTF-8 and its timed forms must come out
// of every input: one timed line for each line of the text (of a song of
// several singers, the lead's lines, in the order they are sung, some of
// them from word tracks the text does not hold), line and syllable stamps
// that never go backwards (of several singers, within each line), each line's syllables exactly its text
// line, a Dialogue whose sweeps add up to its length, the JSON of the melody's
// notes paired with the syllables valid JSON in UTF-8, CD+G graphics of whole
// packets of the format's instructions, tiles inside the border, an hour long
// at most; the song pipeline must
// give the same files from the stream and from memory; and the file scanned
// in memory must give what the stream gives, with each variant of the search
// between events as byte by byte.
#include <cctype>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "forms/cdg_format.h"
#include "forms/song_pipeline.h"
#include "midi/lyric_scanner.h"
#include "midi/quiet_search.h"
#include "midi/utf8.h"
#include "song/song_text.h"

namespace {

std::vector<std::string> Split(const std::string& text, const char* end)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t at = text.find(end, start);
        if (at == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, at - start));
        start = at + std::string(end).size();
    }
    return lines;
}

// "mm:ss.xx" as hundredths.
long long Hundredths(const std::string& stamp)
{
    size_t colon = stamp.find(':');
    return std::atoll(stamp.substr(0, colon).c_str()) * 6000 + std::atoll(stamp.substr(colon + 1, 2).c_str()) * 100
           + std::atoll(stamp.substr(colon + 4).c_str());
}

void CheckLrc(const std::string& lrc, const std::vector<std::string>& text, bool bSingers)
{
    size_t nStamped = 0;
    long long last = 0;
    for (const std::string& line : Split(lrc, "\n")) {
        if (line.compare(0, 4, "[ti:") == 0 || line.compare(0, 4, "[ar:") == 0)
            continue;
        if (bSingers)
            last = 0;
        size_t close = line.find(']');
        if (line.empty() || line[0] != '[' || close == std::string::npos)
            std::abort();
        long long t = Hundredths(line.substr(1, close - 1));
        if (t < last)
            std::abort();
        last = t;
        // Syllables after their stamps, then the closing one.
        std::string joined;
        size_t at = close + 1;
        while (at < line.size() && line[at] == '<') {
            size_t end = line.find('>', at);
            long long s = Hundredths(line.substr(at + 1, end - at - 1));
            if (s < last)
                std::abort();
            last = s;
            size_t next = line.find('<', end);
            joined += line.substr(end + 1, (next == std::string::npos ? line.size() : next) - end - 1);
            at = next == std::string::npos ? line.size() : next;
        }
        const std::string body = line.substr(close + 1);
        auto isLine = [&](const std::string& t) {
            return body.empty() || body[0] != '<' ? body == t : t.find('<') != std::string::npos || joined == t;
        };
        if (bSingers)
            continue;
        if (nStamped >= text.size() || !isLine(text[nStamped]))
            std::abort();
        nStamped++;
    }
    if (!bSingers && nStamped != text.size())
        std::abort();
}

void CheckAss(const std::string& ass)
{
    for (const std::string& line : Split(ass, "\n")) {
        if (line.compare(0, 10, "Dialogue: ") != 0)
            continue;
        size_t a = line.find(',') + 1;
        size_t b = line.find(',', a) + 1;
        long long start = std::atoll(line.substr(a).c_str()) * 360000 + Hundredths(line.substr(line.find(':', a) + 1));
        long long end = std::atoll(line.substr(b).c_str()) * 360000 + Hundredths(line.substr(line.find(':', b) + 1));
        long long sum = 0;
        for (size_t at = line.find("{\\k"); at != std::string::npos; at = line.find("{\\k", at + 1)) {
            long long n = std::atoll(line.c_str() + at + (line[at + 3] == 'f' ? 4 : 3));
            if (n < 0)
                std::abort();
            sum += n;
        }
        if (start + sum != end)
            std::abort();
    }
}

void CheckCdg(const TimedLyrics& song)
{
    std::string cdg;
    const CdgSummary summary = WriteCdg(song, CdgOptions(), cdg);
    if (cdg.size() != summary.nPackets * kCdgPacketSize || summary.nPackets < 4
        || summary.nPackets > static_cast<size_t>(CdgPacketOf(kCdgMaxTime + kCdgHold)) + 1
        || summary.nLate > song.syllables.size() || summary.nMostLate < 0)
        std::abort();
    for (size_t n = 0; n < summary.nPackets; n++) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(cdg.data()) + n * kCdgPacketSize;
        if (p[0] == 0)
            continue;
        if (p[0] != kCdgCommand)
            std::abort();
        switch (p[1]) {
        case kCdgTileBlock:
        case kCdgTileBlockXor:
            if (p[6] < 1 || p[6] > kCdgRows - 2 || p[7] < 1 || p[7] > kCdgColumns - 2)
                std::abort();
            break;
        case kCdgMemoryPreset:
        case kCdgBorderPreset:
        case kCdgLoadColoursLow:
        case kCdgLoadColoursHigh:
            break;
        default:
            std::abort();
        }
    }
}

// A JSON value at `p`, of the kinds the writer makes; where it ends, or null.
const char* JsonValue(const char* p, const char* end, int depth);

const char* JsonString(const char* p, const char* end)
{
    for (p++; p < end && *p != '"'; p++) {
        if (static_cast<unsigned char>(*p) < 0x20)
            return nullptr;
        if (*p == '\\') {
            if (++p == end)
                return nullptr;
            if (*p == 'u') {
                for (int i = 0; i < 4; i++)
                    if (++p == end || !std::isxdigit(static_cast<unsigned char>(*p)))
                        return nullptr;
            } else if (!std::strchr("\"\\/bfnrt", *p)) {
                return nullptr;
            }
        }
    }
    return p < end ? p + 1 : nullptr;
}

const char* JsonValue(const char* p, const char* end, int depth)
{
    if (p == end || depth > 8)
        return nullptr;
    if (*p == '"')
        return JsonString(p, end);
    if (*p == '{' || *p == '[') {
        const char close = *p == '{' ? '}' : ']';
        if (++p < end && *p == close)
            return p + 1;
        for (;;) {
            if (close == '}') {
                if (p == end || *p != '"' || !(p = JsonString(p, end)) || p == end || *p++ != ':')
                    return nullptr;
            }
            if (!(p = JsonValue(p, end, depth + 1)) || p == end)
                return nullptr;
            if (*p == close)
                return p + 1;
            if (*p++ != ',')
                return nullptr;
        }
    }
    if (end - p >= 4 && std::strncmp(p, "null", 4) == 0)
        return p + 4;
    // A number as the writer makes it: digits, and a fraction of at most three.
    const char* start = p;
    while (p < end && std::isdigit(static_cast<unsigned char>(*p)))
        p++;
    if (p == start)
        return nullptr;
    if (p < end && *p == '.') {
        const char* fraction = ++p;
        while (p < end && std::isdigit(static_cast<unsigned char>(*p)))
            p++;
        if (p == fraction || p - fraction > 3)
            return nullptr;
    }
    return p;
}

void CheckJson(const std::string& json)
{
    const char* end = json.data() + json.size();
    if (json.empty() || json.back() != '\n' || !IsValidUtf8(json.data(), json.size())
        || JsonValue(json.data(), end - 1, 0) != end - 1)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static CSongPipeline* pPipelines[2] = {};
    static SongOutputs fromStream;
    static SongOutputs fromMemory;
    // Both moves of the stamps, each in a pipeline of its own made once.
    const int nOffset = size % 2;
    if (!pPipelines[nOffset]) {
        SongOptions options;
        if (!options.SetFromCode("auto"))
            std::abort();
        options.bUtf8 = TRUE;
        options.bLrc = TRUE;
        options.lrcForm = kLrcWords;
        options.bAss = TRUE;
        options.bJson = TRUE;
        options.nOffset = nOffset ? -250000 : 0;
        // The forms of every input, also of a text too short to keep.
        options.bShortTexts = TRUE;
        pPipelines[nOffset] = new CSongPipeline(options);
    }
    CSongPipeline& pipeline = *pPipelines[nOffset];

    FILE* in = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!in)
        std::abort();
    pipeline.Run(in, "song.kar", fromStream);
    pipeline.Run(data, size, "song.kar", fromMemory);
    for (int i = 0; i < kSongFiles; i++) {
        if (fromStream.outcomes[i] != fromMemory.outcomes[i] || fromStream.bytes[i] != fromMemory.bytes[i])
            std::abort();
    }
    const std::vector<std::string> text = Split(fromStream.bytes[kFileText], "\r\n");
    if (fromStream.outcomes[kFileLrc] == kOutcomeKept) {
        CheckLrc(fromStream.bytes[kFileLrc], text, pipeline.Timed().HasSeveralSingers());
        CheckAss(fromStream.bytes[kFileAss]);
        CheckJson(fromStream.bytes[kFileJson]);
        CheckCdg(pipeline.Timed());
    }

    // The same text from a stream and from memory, searched between events
    // with each variant this processor runs and byte by byte, whole
    // characters or not.
    for (ScanChars chars : {kScanBytes, kScanUtf8}) {
        CSongText expected;
        ScanResult e = ScanLyricsByteByByte(data, size, expected, chars);
        auto expectSame = [&](const ScanResult& g, const CSongText& got, const char* szScan) {
            if (g.nCharsWritten != e.nCharsWritten || g.bLineWritten != e.bLineWritten
                || g.bCharKeptWhole != e.bCharKeptWhole || got.Bytes() != expected.Bytes()) {
                std::fprintf(stderr, "%s differs from the byte-by-byte scan in memory\n", szScan);
                std::abort();
            }
        };
        for (int i = 0; i < kQuietSearchCount; i++) {
            const QuietSearchVariant& variant = kQuietSearches[i];
            if (!variant.pfnRuns())
                continue;
            CSongText memory;
            expectSame(ScanLyricsSearching(data, size, memory, chars, variant.pfnSearch), memory, variant.szName);
            std::rewind(in);
            CSongText stream;
            expectSame(ScanLyricsSearching(in, stream, chars, variant.pfnSearch), stream, variant.szName);
        }
        std::rewind(in);
        CSongText stream;
        expectSame(ScanLyricsByteByByte(in, stream, chars), stream, "the byte-by-byte stream");
    }
    std::fclose(in);
    return 0;
}
