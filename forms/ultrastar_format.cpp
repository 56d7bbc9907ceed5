// UltraStar songs: the beat grid of the notes, and the .txt (see ultrastar_format.h).
#include "forms/ultrastar_format.h"

#include <algorithm>
#include <cmath>

namespace {

// Microseconds in a beat times #BPM: a beat lasts 60 / (4 * #BPM) seconds,
// the format counting four beats to each of its "beats per minute".
const int64_t kBeatUsTimesBpm = 15000000;

// Times are kept below this (about eleven days) so that a time times #BPM
// stays well inside 64 bits.
const int64_t kMaxUs = 1000000000000LL;

int64_t Clamp(int64_t us)
{
    return std::min(std::max<int64_t>(us, 0), kMaxUs);
}

// The beat nearest a time.
int64_t NearestBeat(int64_t us, int bpm)
{
    return (Clamp(us) * bpm + kBeatUsTimesBpm / 2) / kBeatUsTimesBpm;
}

double BeatUs(int64_t beat, int bpm)
{
    return static_cast<double>(beat) * kBeatUsTimesBpm / bpm;
}

// The notes of one part, from `first` to `end`, on the beats of grid.nBpm,
// each as near its time as the rules allow.
void PlacePart(const std::vector<UltraStarNote>& notes, size_t first, size_t end, UltraStarGrid& grid)
{
    const int bpm = grid.nBpm;
    int64_t nFree = 0;   // the first beat the next note may start on
    for (size_t i = first; i < end; i++) {
        const UltraStarNote& note = notes[i];
        const bool bLast = i + 1 == end;
        const int64_t start = Clamp(note.nStart);
        const int64_t end = bLast ? Clamp(note.nEnd) : std::min(Clamp(note.nEnd), Clamp(notes[i + 1].nStart));
        const int64_t first = std::max(NearestBeat(start, bpm), nFree);
        int64_t after = NearestBeat(end, bpm);
        const bool bPhraseEnd = note.bLineEnd && !bLast;
        bool bCut = false;
        if (bPhraseEnd && after >= NearestBeat(notes[i + 1].nStart, bpm)) {
            after = NearestBeat(notes[i + 1].nStart, bpm) - 1;
            bCut = true;
        }
        after = std::max(after, first + 1);
        nFree = bPhraseEnd ? after + 1 : after;
        grid.starts.push_back(first);
        grid.lengths.push_back(after - first);
        const double startError = std::fabs(BeatUs(first, bpm) - static_cast<double>(start));
        const double endError = std::fabs(BeatUs(after, bpm) - static_cast<double>(std::max(end, start)));
        grid.dWorstUs = std::max({grid.dWorstUs, startError, endError});
        grid.dWorstFreeUs = std::max({grid.dWorstFreeUs, startError, bCut ? 0.0 : endError});
    }
}

UltraStarGrid PlaceNotes(const std::vector<UltraStarNote>& notes, int bpm)
{
    UltraStarGrid grid;
    grid.nBpm = bpm;
    grid.starts.reserve(notes.size());
    grid.lengths.reserve(notes.size());
    for (size_t first = 0; first < notes.size();) {
        size_t end = first + 1;
        while (end < notes.size() && notes[end].nPart == notes[first].nPart)
            end++;
        PlacePart(notes, first, end, grid);
        first = end;
    }
    return grid;
}

// A text as one line's value: control characters, CR and LF among them, become spaces.
void AppendValue(std::string& out, const std::string& text)
{
    for (char c : text)
        out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
}

void AppendHeader(std::string& out, const char* key, const std::string& value)
{
    out += '#';
    out += key;
    out += ':';
    AppendValue(out, value);
    out += '\n';
}

}  // namespace

UltraStarGrid ChooseUltraStarGrid(const std::vector<UltraStarNote>& notes)
{
    UltraStarGrid best;
    for (int bpm = kUltraStarMinBpm; bpm <= kUltraStarMaxBpm; bpm++) {
        UltraStarGrid grid = PlaceNotes(notes, bpm);
        if (grid.dWorstFreeUs <= static_cast<double>(kUltraStarFitUs)
            && grid.dWorstUs <= static_cast<double>(kUltraStarToleranceUs))
            return grid;
        if (best.nBpm == 0 || grid.dWorstUs < best.dWorstUs)
            best = std::move(grid);
    }
    return best;
}

void WriteUltraStar(const UltraStarSong& song, std::string& out)
{
    const UltraStarGrid grid = ChooseUltraStarGrid(song.notes);
    out += "#VERSION:1.0.0\n";
    AppendHeader(out, "TITLE", song.strTitle);
    AppendHeader(out, "ARTIST", song.strArtist);
    AppendHeader(out, "MP3", song.strAudio);
    AppendHeader(out, "AUDIO", song.strAudio);
    AppendHeader(out, "BPM", std::to_string(grid.nBpm));
    out += "#GAP:0\n";
    const bool bDuet = song.singers.size() > 1;
    for (size_t i = 0; bDuet && i < song.singers.size(); i++)
        AppendHeader(out, ("P" + std::to_string(i + 1)).c_str(), song.singers[i]);
    for (size_t i = 0; bDuet && i < song.singers.size(); i++)
        AppendHeader(out, ("DUETSINGERP" + std::to_string(i + 1)).c_str(), song.singers[i]);
    for (size_t i = 0; i < song.notes.size(); i++) {
        const UltraStarNote& note = song.notes[i];
        const bool bPartEnd = i + 1 == song.notes.size() || song.notes[i + 1].nPart != note.nPart;
        if (bDuet && (i == 0 || song.notes[i - 1].nPart != note.nPart)) {
            out += 'P';
            out += std::to_string(note.nPart + 1);
            out += '\n';
        }
        out += ": ";
        out += std::to_string(grid.starts[i]);
        out += ' ';
        out += std::to_string(grid.lengths[i]);
        out += ' ';
        out += std::to_string(note.nPitch - kUltraStarPitchZero);
        out += ' ';
        if (note.strText.empty())
            out += '~';
        else
            AppendValue(out, note.strText);
        out += '\n';
        if (note.bLineEnd && !bPartEnd) {
            out += "- ";
            out += std::to_string(grid.starts[i] + grid.lengths[i]);
            out += '\n';
        }
    }
    out += "E\n";
}
