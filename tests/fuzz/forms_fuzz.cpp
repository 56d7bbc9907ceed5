// libFuzzer target: a song's text in UTF-8 and as timed lyrics must come out of
// every input, with times that never go backwards and one timed line for each
// line of the text, and the file scanned in memory must give what the stream gives.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "extract/lyric_scanner.h"
#include "extract/song_forms.h"
#include "extract/song_text.h"

namespace {

size_t CountLines(const std::string& text)
{
    size_t n = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        n++;
        if (end == std::string::npos)
            break;
        start = end + 2;
    }
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static CSongForms forms;
    static bool bReady = forms.SetFromCode("auto");
    if (!bReady)
        std::abort();
    forms.m_bUtf8 = TRUE;
    forms.m_bLrc = TRUE;

    FILE* in = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!in)
        std::abort();
    forms.Scan(in);
    std::string text = forms.Text();
    if (forms.MakeLrc()) {
        const std::string& lrc = forms.Lrc();
        // Tags first, then one stamped line per text line, stamps in order.
        std::string last = "[00:00.00]";
        size_t nStamped = 0;
        size_t start = 0;
        while (start < lrc.size()) {
            size_t end = lrc.find("\r\n", start);
            if (end == std::string::npos)
                std::abort();
            std::string line = lrc.substr(start, end - start);
            if (line.size() >= 10 && line[0] == '[' && line[1] >= '0' && line[1] <= '9') {
                std::string stamp = line.substr(0, line.find(']') + 1);
                if (stamp.size() < last.size() || (stamp.size() == last.size() && stamp < last))
                    std::abort();
                last = stamp;
                nStamped++;
            }
            start = end + 2;
        }
        if (nStamped != CountLines(text))
            std::abort();
    }

    // The same text from a stream and from memory, searched between events
    // and byte by byte, whole characters or not.
    for (ScanChars chars : {kScanBytes, kScanUtf8}) {
        CSongText expected;
        ScanResult e = ScanLyricsByteByByte(data, size, expected, chars);
        for (int way = 0; way < 3; way++) {
            CSongText got;
            ScanResult g;
            if (way == 0) {
                g = ScanLyrics(data, size, got, chars);
            } else {
                std::rewind(in);
                g = way == 1 ? ScanLyrics(in, got, chars) : ScanLyricsByteByByte(in, got, chars);
            }
            if (g.nCharsWritten != e.nCharsWritten || g.bLineWritten != e.bLineWritten
                || g.bCharKeptWhole != e.bCharKeptWhole || got.Bytes() != expected.Bytes())
                std::abort();
        }
    }
    std::fclose(in);
    return 0;
}
