// libFuzzer target: the scanner must end on every input, stay inside its
// buffers, and write only what its figures say.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "extract/lyric_scanner.h"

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
    return 0;
}
