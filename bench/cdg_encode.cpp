// The CD+G encoder alone: seconds of song encoded per second of one
// processor, for generated songs (the CD+G checks' own, tests/cdg_songs.h,
// and a three-minute song of four syllables a second).
// Usage: versaro-bench-cdg [--rounds N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "forms/cdg_format.h"
#include "tests/cdg_songs.h"

namespace {

// Lines of eight syllables of two or three letters, four a second, with a
// second's pause between lines, for `seconds`.
cdg_songs::Case Ordinary(int seconds)
{
    const char* const words[] = {"Vo", "la", "re ", "can", "tà ", "nel ", "blu ", "oh "};
    std::vector<timed::Line> lines;
    for (int64_t at = 100; at < seconds * 100;) {
        std::vector<std::string> line(std::begin(words), std::end(words));
        lines.push_back(cdg_songs::Line(line, at, 25));
        at = lines.back().end + 100;
    }
    return {"three minutes, 4 syllables/s", timed::Song(lines), {}, false};
}

}  // namespace

int main(int argc, char** argv)
{
    int rounds = 9;
    if (argc == 3 && std::strcmp(argv[1], "--rounds") == 0) {
        rounds = std::atoi(argv[2]);
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: versaro-bench-cdg [--rounds N]\n");
        return 2;
    }
    std::printf("%-30s %10s %10s %10s %12s\n", "song", "syllables", "song s", "encode ms", "song s / s");
    for (const cdg_songs::Case& c : {Ordinary(180), cdg_songs::Ordinary(), cdg_songs::Fast(), cdg_songs::Many(10000)}) {
        CdgOptions options;
        options.singers = c.singers;
        std::vector<double> times;
        CdgSummary summary;
        for (int r = 0; r < rounds; r++) {
            std::string out;
            const auto start = std::chrono::steady_clock::now();
            summary = WriteCdg(c.song, options, out);
            times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        std::sort(times.begin(), times.end());
        const double median = times[times.size() / 2];
        const double seconds = static_cast<double>(summary.nPackets) / kCdgPacketsPerSecond;
        std::printf("%-30s %10zu %10.1f %10.3f %12.0f\n", c.name, c.song.syllables.size(), seconds, median * 1000,
                    seconds / median);
    }
    return 0;
}
