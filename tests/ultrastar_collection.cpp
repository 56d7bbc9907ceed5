// Writes a small collection of UltraStar song folders for the game check
// (performous_test.sh): a steady song, one that changes tempo, and one with a
// melisma and accented words, each with its backing track.
//   ultrastar_collection DIR SOUNDFONT
// Prints each folder's name on a line of its own; exits 1 on a failure.
#include <cstdio>
#include <string>
#include <vector>

#include "extract/ultrastar_names.h"
#include "render/song_folder.h"
#include "tests/smf_bytes.h"
#include "tests/tempo_map.h"

namespace {

const uint32_t kPpqn = 480;

struct Note {
    uint32_t nStart;   // ticks
    uint32_t nLength;
    int nPitch;
    const char* text;   // "" for a melisma's further notes
    bool bLineEnd;
};

struct Fixture {
    const char* title;
    const char* artist;
    std::vector<std::pair<uint32_t, uint32_t>> tempos;   // tick, microseconds per quarter note
    std::vector<Note> notes;
};

std::string Event(int status, int a, int b)
{
    return {static_cast<char>(status), static_cast<char>(a), static_cast<char>(b)};
}

// The song's MIDI: tempo changes on track 0, the melody on track 1 (channel
// 0), a bass note under each line on track 2 (channel 1).
std::string Midi(const Fixture& f)
{
    smf::Track tempo;
    uint32_t at = 0;
    for (const auto& t : f.tempos) {
        tempo.Tempo(t.first - at, t.second);
        at = t.first;
    }
    smf::Track melody, bass;
    uint32_t melodyAt = 0, bassAt = 0;
    for (const Note& n : f.notes) {
        melody.Event(n.nStart - melodyAt, Event(0x90, n.nPitch, 100)).Event(n.nLength, Event(0x80, n.nPitch, 0));
        melodyAt = n.nStart + n.nLength;
        bass.Event(n.nStart - bassAt, Event(0x91, n.nPitch - 24, 80)).Event(n.nLength, Event(0x81, n.nPitch - 24, 0));
        bassAt = n.nStart + n.nLength;
    }
    const uint32_t end = melodyAt + 2 * kPpqn;
    tempo.End(end - at);
    melody.End(end - melodyAt);
    bass.End(end - bassAt);
    return smf::File(smf::Header(1, 3, kPpqn)).Add(tempo).Add(melody).Add(bass).Bytes();
}

UltraStarSong Song(const Fixture& f)
{
    smf::TempoMap map(kPpqn);
    for (const auto& t : f.tempos)
        map.Change(t.first, t.second);
    UltraStarSong song = {f.title, f.artist, "", {}};
    for (const Note& n : f.notes)
        song.notes.push_back({map.Us(n.nStart), map.Us(n.nStart + n.nLength), n.nPitch, n.text, n.bLineEnd});
    return song;
}

const Fixture kFixtures[] = {
    {"Steady", "Versaro", {{0, 500000}},
     {{960, 480, 67, "Sing ", false}, {1440, 480, 69, "a ", false}, {1920, 900, 71, "song", true},
      {3840, 480, 72, "sing ", false}, {4320, 960, 71, "it ", false}, {5280, 960, 67, "loud", true}}},
    {"Tempo Changes", "Versaro", {{0, 500000}, {1920, 652174}, {3840, 400000}},
     {{960, 420, 62, "One ", false}, {1440, 420, 64, "tem", false}, {1920, 420, 65, "po ", true},
      {2400, 420, 67, "then ", false}, {2880, 900, 69, "slow", true}, {3840, 240, 71, "then ", false},
      {4080, 240, 72, "quick", true}}},
    {"Citt\xC3\xA0 e melisma", "Versaro", {{0, 600000}},
     {{480, 240, 64, "Ah", false}, {720, 240, 65, "", false}, {960, 240, 67, "", false}, {1200, 480, 65, "", true},
      {1920, 480, 64, "cit", false}, {2400, 960, 62, "t\xC3\xA0", true}}},
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: ultrastar_collection DIR SOUNDFONT\n");
        return 2;
    }
    CSongFolders folders(argv[1]);
    SongFolderOptions options;
    options.strSoundFont = argv[2];
    options.track.nMelodyChannel = 0;
    CFolderNames taken;
    for (const Fixture& f : kFixtures) {
        const UltraStarNames names = MakeUltraStarNames(f.title, f.artist, "", "Unknown");
        const std::string folder = taken.Claim(names.strFolder);
        const std::string midi = Midi(f);
        const SongFolderResult result = folders.Write(folder, Song(f), reinterpret_cast<const unsigned char*>(midi.data()),
                                                      midi.size(), options);
        if (result.outcome != kSongWritten) {
            std::fprintf(stderr, "%s: outcome %d, error %d\n", folder.c_str(), result.outcome, result.nError);
            return 1;
        }
        std::printf("%s\n", folder.c_str());
    }
    return 0;
}
