// Runs the scanner over bytes held in memory, through real temporary streams.
#pragma once

#include <cstdio>
#include <string>

#include "midi/lyric_scanner.h"

struct ScanOutcome {
    std::string output;
    ScanResult result;
};

inline std::string ReadAll(FILE* f)
{
    std::string s;
    // After writing, the position stands past the data, and C requires a repositioning before the
    // same stream is read.
    std::rewind(f);
    // An int keeps the byte 0xFF apart from EOF, so binary output is read whole.
    int c;
    while ((c = std::fgetc(f)) != EOF)
        s += static_cast<char>(c);
    return s;
}

inline ScanOutcome ScanBytes(const std::string& input)
{
    FILE* in = std::tmpfile();
    FILE* out = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), in);
    std::rewind(in);
    ScanOutcome o;
    o.result = ScanLyrics(in, out);
    o.output = ReadAll(out);
    std::fclose(in);
    std::fclose(out);
    return o;
}
