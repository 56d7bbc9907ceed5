// The melody of a timed song: the line that ChooseMelody chooses among every
// channel of every track, as if each were read whole. Reading every
// accompaniment to its end would cost more than all the song's other forms,
// so each track is read a piece at a time, up to the window of one syllable
// in 32 (and at least 16), and left where none of its lines can be chosen any
// more: where it has missed so many syllables that it cannot reach half of
// them, or nearly as many as a line read before it. No look at the first
// syllables alone leaves a track: they are often the song's title and
// credits, set at its start, which no note carries. The tracks that hold the
// words are read first, since many a song keeps its lyrics with the melody's
// notes, and a melody read early soon leaves the accompaniment behind.
//
// In a format 2 file each track is a song of its own: its words are sung on
// its own notes, so only the tracks holding syllables are looked at.
#include "song/song_melody.h"

#include <algorithm>

namespace {

// Syllables between two looks at whether a track may still hold the melody:
// at least this many, and a 32nd of the song's.
const size_t kMinPieceSyllables = 16;
const size_t kPiecesPerSong = 32;
// Note events that one song leaves to the next (a megabyte); what a bigger
// song took is let go.
const size_t kKeptEvents = size_t(1) << 16;

}  // namespace

void CSongMelody::Pair(const unsigned char* file, const CSmfTiming& timing, const int64_t* found, size_t nFound,
                       const int64_t* syllables, const int64_t* limits, size_t nSyllables)
{
    m_nTrack = m_nChannel = -1;
    m_notes.clear();
    m_syllables.clear();
    if (nFound == 0)
        return;
    Find(file, timing, found, nFound, limits[nSyllables - 1]);
    if (m_nTrack >= 0)
        PairNotes(m_notes, syllables, limits, nSyllables, m_syllables);
}

void CSongMelody::Find(const unsigned char* file, const CSmfTiming& timing, const int64_t* syllables,
                       size_t nSyllables, int64_t nWordsEnd)
{
    if (m_events.capacity() > kKeptEvents)
        std::vector<SmfNote>().swap(m_events);
    m_events.clear();
    m_read.clear();
    m_tracks.clear();
    m_lines.clear();
    const size_t piece = std::max(kMinPieceSyllables, (nSyllables + kPiecesPerSong - 1) / kPiecesPerSong);
    const std::vector<SmfTrackSpan>& tracks = timing.Tracks();
    for (BOOL bWords : {TRUE, FALSE}) {
        for (size_t t = 0; t < tracks.size(); t++) {
            if (tracks[t].bOffsets == bWords && (bWords || !timing.IsFormat2()))
                m_tracks.push_back(t);
        }
    }
    size_t best = 0;
    for (size_t t : m_tracks) {
        const SmfTrackSpan& track = tracks[t];
        const size_t first = m_events.size();
        SmfNoteCursor at;
        m_score.Begin(track.nTrack, syllables, nSyllables, nWordsEnd);
        size_t nPassed = 0;
        BOOL bLeft = FALSE;
        for (size_t upTo = std::min(nSyllables, piece); !at.bEnd && !bLeft;
             upTo = std::min(nSyllables, upTo + piece)) {
            // A note after the window of syllable upTo - 1 meets none up to
            // it; one after the words, none at all, and counts for nothing.
            const int64_t until = syllables[upTo - 1] + kNoteWindow;
            const size_t scored = m_events.size();
            timing.ReadNotes(file, track, upTo == nSyllables ? std::max(until, nWordsEnd) : until, at, m_events);
            m_score.Add(m_events.data() + scored, m_events.size() - scored);
            while (nPassed < nSyllables && syllables[nPassed] <= syllables[upTo - 1])
                nPassed++;
            bLeft = !MayBeChosen(m_score.MostReachable(nPassed), best, nSyllables);
            if (upTo == nSyllables)
                break;
        }
        if (bLeft) {
            m_events.resize(first);
            continue;
        }
        // The rest of the track for the melody's notes.
        const int64_t end = timing.ReadNotes(file, track, INT64_MAX, at, m_events);
        m_read.push_back({t, first, m_events.size() - first, end});
        m_score.AppendLines(m_lines);
        best = std::max(best, m_score.MostMet());
    }
    // ChooseMelody takes the first of lines alike: the first in the file.
    std::sort(m_lines.begin(), m_lines.end(), [](const MelodyLine& a, const MelodyLine& b) {
        return a.nTrack != b.nTrack ? a.nTrack < b.nTrack : a.nChannel < b.nChannel;
    });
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
}
