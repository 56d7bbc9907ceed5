// Writes the .cdg of each of the CD+G checks' songs (cdg_songs.h) into a
// folder, with a .json beside each that says what a decoder should see: each
// syllable's time, boxes and sung colour, and each line's place and times,
// the title's too.
// Usage: versaro-cdg-write FOLDER
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "forms/cdg_format.h"
#include "tests/cdg_songs.h"

namespace {

// Turns each test song into a .cdg file and a .json that describes the same screen for a separate
// decoder to compare with. For each case, main writes the packets first, because the summary that
// WriteCdg returns goes into the JSON, and Expected then lays the song out again to list its lines
// and syllables. Colours leave here with each 4-bit part times 17, so that 15 becomes 255. The
// first file that can't be saved ends the run.
std::string Rgb(const CdgColour& c)
{
    return "[" + std::to_string(c.r * 17) + "," + std::to_string(c.g * 17) + "," + std::to_string(c.b * 17) + "]";
}

std::string Expected(const cdg_songs::Case& c, const CdgSummary& summary)
{
    // This layout is made apart from the one behind the packets, so it must get the same song and
    // singers as WriteCdg, or the JSON would describe another screen.
    const CdgScreen screen = LayOutCdgScreen(c.song, 0, c.singers);
    // The JSON holds only numbers and booleans, never song text, so nothing in it needs escaping.
    std::string j = "{\"packets\":" + std::to_string(summary.nPackets) + ",\"late\":" + std::to_string(summary.nLate)
                    + ",\"may_be_late\":" + (c.bLate ? "true" : "false") + ",\"background\":" + Rgb(kCdgBackgroundColour)
                    + ",\"unsung\":" + Rgb(kCdgUnsungColour) + ",\"lines\":[";
    // The title lines after the song's, which the syllables' boxes count.
    std::vector<CdgScreenLine> lines = screen.lines;
    // A box names its line by its index in this joined list: after seven song lines, the first
    // title line is number 7.
    lines.insert(lines.end(), screen.titles.begin(), screen.titles.end());
    for (size_t i = 0; i < lines.size(); i++) {
        const CdgScreenLine& l = lines[i];
        j += (i ? "," : "") + std::string("{\"row\":") + std::to_string(l.nRow) + ",\"x\":" + std::to_string(l.nX)
             + ",\"width\":" + std::to_string(l.nWidth) + ",\"show\":" + std::to_string(l.nShow)
             + ",\"start\":" + std::to_string(l.nStart) + ",\"clear\":" + std::to_string(l.nClear)
             + ",\"before\":" + std::to_string(l.nBefore) + "}";
    }
    j += "],\"syllables\":[";
    for (size_t i = 0; i < screen.syllables.size(); i++) {
        const CdgSyllable& s = screen.syllables[i];
        j += (i ? "," : "") + std::string("{\"time\":") + std::to_string(s.nTime)
             + ",\"sung\":" + Rgb(CdgSungColour(s.nSinger)) + ",\"boxes\":[";
        for (size_t k = 0; k < s.pieces.size(); k++) {
            const CdgPiece& p = s.pieces[k];
            j += (k ? "," : "") + std::string("[") + std::to_string(p.nLine) + "," + std::to_string(p.nX) + ","
                 + std::to_string(p.nWidth) + "]";
        }
        j += "]}";
    }
    return j + "]}\n";
}

bool Save(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    // A failed open or write leaves the stream in a failed state, so this one test after the flush
    // covers them all.
    return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: versaro-cdg-write FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    for (const cdg_songs::Case& c : {cdg_songs::Ordinary(), cdg_songs::Duet(), cdg_songs::Singers(), cdg_songs::Wide(), cdg_songs::Fast(),
                                     cdg_songs::Many(10000), cdg_songs::Empty()}) {
        CdgOptions options;
        options.singers = c.singers;
        std::string cdg;
        const CdgSummary summary = WriteCdg(c.song, options, cdg);
        // The folder must already exist, since opening a stream creates no directories.
        if (!Save(folder + "/" + c.name + ".cdg", cdg) || !Save(folder + "/" + c.name + ".json", Expected(c, summary)))
            return 1;
        std::printf("%s: %zu packets, %zu late by %lld us at most\n", c.name, summary.nPackets, summary.nLate,
                    static_cast<long long>(summary.nMostLate));
    }
    return 0;
}
