// The melody of a timed song, looked for in two steps. Each track is first
// read only until the window of the song's 16th syllable: a line that does
// not meet half of those is left there, as it would be left for not meeting
// half of all of them; a sung line seldom misses so many at the start, and
// reading every accompaniment to its end would cost more than all the song's
// other forms. The tracks left are read whole and their lines scored against
// every syllable.
//
// In a format 2 file each track is a song of its own: its words are sung on
// its own notes, so only the tracks holding syllables are looked at.
#include "extract/song_melody.h"

#include <algorithm>

namespace {

const size_t kProbeSyllables = 16;
// Note events that one song leaves to the next (a megabyte); what a bigger
// song took is let go.
const size_t kKeptEvents = size_t(1) << 16;

}  // namespace

void CSongMelody::Pair(const unsigned char* file, const CSmfTiming& timing, const int64_t* syllables,
                       const int64_t* limits, size_t nSyllables)
{
    m_nTrack = m_nChannel = -1;
    m_notes.clear();
    m_syllables.clear();
    if (m_events.capacity() > kKeptEvents)
        std::vector<SmfNote>().swap(m_events);
    m_events.clear();
    m_read.clear();
    m_lines.clear();
    if (nSyllables == 0)
        return;
    const size_t nProbe = std::min(nSyllables, kProbeSyllables);
    const int64_t probeEnd = syllables[nProbe - 1] + kNoteWindow;
    const int64_t wordsEnd = limits[nSyllables - 1];
    const std::vector<SmfTrackSpan>& tracks = timing.Tracks();
    for (size_t t = 0; t < tracks.size(); t++) {
        if (timing.IsFormat2() && !tracks[t].bOffsets)
            continue;
        const size_t first = m_events.size();
        timing.ReadNotes(file, tracks[t], probeEnd, m_events);
        m_probe.clear();
        ScoreLines(m_events.data() + first, m_events.size() - first, tracks[t].nTrack, syllables, nProbe, probeEnd,
                   m_probe);
        m_events.resize(first);
        BOOL bCandidate = FALSE;
        for (const MelodyLine& line : m_probe)
            bCandidate = bCandidate || line.nMatched * 100 >= nProbe * kMinMelodyPercent;
        if (!bCandidate)
            continue;
        const int64_t end = timing.ReadNotes(file, tracks[t], INT64_MAX, m_events);
        m_read.push_back({t, first, m_events.size() - first, end});
        ScoreLines(m_events.data() + first, m_events.size() - first, tracks[t].nTrack, syllables, nSyllables,
                   wordsEnd, m_lines);
    }
    const int chosen = ChooseMelody(m_lines, nSyllables);
    if (chosen < 0)
        return;
    const MelodyLine& melody = m_lines[static_cast<size_t>(chosen)];
    m_nTrack = melody.nTrack;
    m_nChannel = melody.nChannel;
    for (const ReadTrack& read : m_read) {
        if (tracks[read.nTrack].nTrack == m_nTrack)
            MakeNotes(m_events.data() + read.nFirst, read.nCount, m_nChannel, read.nEnd, m_notes);
    }
    PairNotes(m_notes, syllables, limits, nSyllables, m_syllables);
}
