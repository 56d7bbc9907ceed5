// libFuzzer target: the scanner must end on every input and stay inside its buffers.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "extract/lyric_scanner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FILE* sink = std::fopen("/dev/null", "wb");
    if (size == 0)
        return 0;
    FILE* in = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!in)
        return 0;
    ScanResult r = ScanLyrics(in, sink);
    std::fclose(in);
    // Every written character came from the input, apart from the dropped break bytes.
    if (r.nCharsWritten < 0 || static_cast<size_t>(r.nCharsWritten) > size)
        __builtin_trap();
    return 0;
}
