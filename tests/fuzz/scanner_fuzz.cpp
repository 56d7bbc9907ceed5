// libFuzzer target: the scanner must end on every input, stay inside its
// buffers, write only what its figures say, and, searching between events
// with each variant this processor runs, give exactly what the byte-by-byte
// scan gives, in memory and as a stream; one pass in every way of reading
// characters must give what each way's own scan gives.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "midi/lyric_scanner.h"
#include "midi/quiet_search.h"

namespace {

// Lines never hold CR, LF or NUL, so the figures can be checked against the
// bytes: every CR begins a CR LF line end, the characters outside the line ends
// are exactly those counted, and a counting line leaves something behind.
void CheckOutput(const char* out, size_t size, const ScanResult& r)
{
    size_t chars = 0;
    for (size_t i = 0; i < size; i++) {
        if (out[i] == '\r') {
            if (i + 1 >= size || out[i + 1] != '\n')
                std::abort();
            i++;
        } else if (out[i] == '\n' || out[i] == '\0') {
            std::abort();
        } else {
            chars++;
        }
    }
    if (chars != static_cast<size_t>(r.nCharsWritten))
        std::abort();
    if (r.bLineWritten && size == 0)
        std::abort();
}

// Every line as its offsets, its line end, its bytes and its syllables.
class CLineRecord : public CLineSink {
public:
    void PutLine(const LyricLine& line) override
    {
        m_str += std::to_string(line.nOffset) + "-" + std::to_string(line.nEndOffset) + (line.bLineEnd ? "+" : "-")
                 + std::to_string(line.nLen) + ":";
        m_str.append(line.pText, static_cast<size_t>(line.nLen));
        for (int i = 0; i < line.nSyllables; i++)
            m_str += "/" + std::to_string(line.pSyllables[i].nPos) + "@" + std::to_string(line.pSyllables[i].nOffset);
    }
    std::string m_str;
};

bool SameFigures(const ScanResult& a, const ScanResult& b)
{
    return a.nCharsWritten == b.nCharsWritten && a.bLineWritten == b.bLineWritten
           && a.bCharKeptWhole == b.bCharKeptWhole && a.bReadError == b.bReadError;
}

FILE* OpenStream(const uint8_t* data, size_t size)
{
    FILE* in = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!in)
        std::abort();
    return in;
}

// szScan names the scan that differs, for the report of a fault.
void ExpectSame(const ScanResult& e, const CLineRecord& expected, const ScanResult& got, const CLineRecord& lines,
                const char* szScan)
{
    if (!SameFigures(e, got) || lines.m_str != expected.m_str) {
        std::fprintf(stderr, "%s differs from the scan it is held to\n", szScan);
        std::abort();
    }
}

// Every variant of the search that this processor runs against the
// byte-by-byte scan, in memory and as a stream read with and without its size;
// and the byte-by-byte scan as a stream against itself in memory.
void CheckAgainstByteByByte(const uint8_t* data, size_t size, ScanChars chars)
{
    CLineRecord expected;
    ScanResult e = ScanLyricsByteByByte(data, size, expected, chars);
    for (int i = 0; i < kQuietSearchCount; i++) {
        const QuietSearchVariant& variant = kQuietSearches[i];
        if (!variant.pfnRuns())
            continue;
        CLineRecord memory;
        ExpectSame(e, expected, ScanLyricsSearching(data, size, memory, chars, variant.pfnSearch), memory,
                   variant.szName);
        for (long long nSize : {-1LL, static_cast<long long>(size)}) {
            FILE* in = OpenStream(data, size);
            CLineRecord stream;
            ScanResult s = ScanLyricsSearching(in, stream, chars, variant.pfnSearch, nSize);
            std::fclose(in);
            ExpectSame(e, expected, s, stream, variant.szName);
        }
    }
    FILE* in = OpenStream(data, size);
    CLineRecord stream;
    ScanResult s = ScanLyricsByteByByte(in, stream, chars);
    std::fclose(in);
    ExpectSame(e, expected, s, stream, "the byte-by-byte stream");
}

// Byte by byte, UTF-8, any multi-byte code and each of them, in one pass.
void CheckWaysAgainstAlone(const uint8_t* data, size_t size)
{
    ScanChars ways[kMaxScanWays] = {kScanBytes, kScanUtf8, ScanCode(AnyDoubleByteCode())};
    int n = 3;
    for (int i = 0; i < MultiByteCodeCount() && n < kMaxScanWays; i++)
        ways[n++] = ScanCode(MultiByteCodeAt(i));
    CLineRecord lines[kMaxScanWays];
    CLineSink* outs[kMaxScanWays];
    for (int i = 0; i < n; i++)
        outs[i] = &lines[i];
    ScanResult results[kMaxScanWays];
    ScanLyricsInWays(data, size, ways, outs, n, results);
    for (int i = 0; i < n; i++) {
        CLineRecord alone;
        ScanResult r = ScanLyrics(data, size, alone, ways[i]);
        ExpectSame(r, alone, results[i], lines[i], "a way of the pass in every way");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    FILE* in = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    char* outBytes = nullptr;
    size_t outSize = 0;
    FILE* out = open_memstream(&outBytes, &outSize);
    if (!in || !out)
        std::abort();
    ScanResult r = ScanLyrics(in, out);
    std::fclose(in);
    std::fclose(out);
    if (r.nCharsWritten < 0 || static_cast<size_t>(r.nCharsWritten) > size)
        std::abort();
    CheckOutput(outBytes, outSize, r);
    std::free(outBytes);
    CheckAgainstByteByByte(data, size, kScanBytes);
    CheckAgainstByteByByte(data, size, kScanUtf8);
    CheckWaysAgainstAlone(data, size);
    return 0;
}
