// The CD+G encoder alone: seconds of song encoded per second of one
// processor, for generated songs (the CD+G checks' own, tests/cdg_songs.h,
// and a three-minute song of four syllables a second), or for the songs of
// the files named, timed as a run times them, with the syllables the packets
// made late.
// Usage: versaro-bench-cdg [--rounds N] [SONG...]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "forms/cdg_format.h"
#include "forms/song_pipeline.h"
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

// The median of `rounds` encodes of `song`, in seconds.
double Encode(const TimedLyrics& song, const CdgOptions& options, int rounds, CdgSummary& summary)
{
    std::vector<double> times;
    for (int r = 0; r < rounds; r++) {
        std::string out;
        const auto start = std::chrono::steady_clock::now();
        summary = WriteCdg(song, options, out);
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The songs of the files, timed in UTF-8 as --ultrastar times them.
int EncodeFiles(char** files, int count, int rounds)
{
    SongOptions options;
    options.bUtf8 = TRUE;
    options.bJson = TRUE;
    CSongPipeline pipeline(options);
    int songs = 0, lateSongs = 0;
    size_t syllables = 0, late = 0;
    int64_t mostLate = 0;
    double seconds = 0, time = 0;
    for (int i = 0; i < count; i++) {
        FILE* in = std::fopen(files[i], "rb");
        if (!in)
            continue;
        SongOutputs outputs;
        pipeline.Run(in, files[i], outputs);
        std::fclose(in);
        const TimedLyrics& song = pipeline.Timed();
        if (outputs.outcomes[kFileJson] != kOutcomeKept || song.syllables.empty())
            continue;
        CdgSummary summary;
        time += Encode(song, CdgOptions(), rounds, summary);
        seconds += static_cast<double>(summary.nPackets) / kCdgPacketsPerSecond;
        songs++;
        syllables += song.syllables.size();
        late += summary.nLate;
        mostLate = std::max(mostLate, summary.nMostLate);
        if (summary.nLate) {
            lateSongs++;
            std::printf("late: %zu of %zu syllables, by %.3f s at most: %s\n", summary.nLate, song.syllables.size(),
                        static_cast<double>(summary.nMostLate) / 1e6, files[i]);
        }
    }
    std::printf("%d songs, %zu syllables, %.0f s of song encoded in %.3f s: %.0f s of song a second\n", songs,
                syllables, seconds, time, time > 0 ? seconds / time : 0);
    std::printf("%d songs with late syllables, %zu syllables late (%.2f%%), by %.3f s at most\n", lateSongs, late,
                syllables ? 100.0 * static_cast<double>(late) / static_cast<double>(syllables) : 0,
                static_cast<double>(mostLate) / 1e6);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    int rounds = 9;
    int first = 1;
    if (argc >= 3 && std::strcmp(argv[1], "--rounds") == 0) {
        rounds = std::atoi(argv[2]);
        first = 3;
    }
    if (rounds < 1 || (first < argc && argv[first][0] == '-')) {
        std::fprintf(stderr, "usage: versaro-bench-cdg [--rounds N] [SONG...]\n");
        return 2;
    }
    if (first < argc)
        return EncodeFiles(argv + first, argc - first, rounds);
    std::printf("%-30s %10s %10s %10s %12s\n", "song", "syllables", "song s", "encode ms", "song s / s");
    for (const cdg_songs::Case& c : {Ordinary(180), cdg_songs::Ordinary(), cdg_songs::Fast(), cdg_songs::Many(10000)}) {
        CdgOptions options;
        options.singers = c.singers;
        CdgSummary summary;
        const double median = Encode(c.song, options, rounds, summary);
        const double seconds = static_cast<double>(summary.nPackets) / kCdgPacketsPerSecond;
        std::printf("%-30s %10zu %10.1f %10.3f %12.0f\n", c.name, c.song.syllables.size(), seconds, median * 1000,
                    seconds / median);
    }
    return 0;
}
