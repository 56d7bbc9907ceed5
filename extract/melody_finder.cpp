// Finding the sung melody among a song's lines.
#include "extract/melody_finder.h"

#include <algorithm>

namespace {

// Counts how the note-ons of each channel meet the syllable times, then picks one line among those
// gathered. ScoreLines passes once over a track's notes with cursors per channel that never move
// back, so notes and syllables must both come in ascending time. It appends to `lines`, and
// ChooseMelody returns an index into that same vector.
struct ChannelScore {
    BOOL bNotes = FALSE;
    size_t nNext = 0;       // the first syllable not yet behind the window of its note-ons
    size_t nUnmet = 0;      // the first syllable not yet met
    int64_t nLastOn = 0;
    MelodyLine line = {0, 0, 0, 0, 0, 0};
};

BOOL IsMonophonic(const MelodyLine& line)
{
    // One chord note needs 20 note-ons to pass; a line with no note-ons passes.
    return line.nChordNotes * 20 <= line.nNoteOns;
}

// Whether a comes before b among near-ties.
BOOL Prefer(const MelodyLine& a, const MelodyLine& b)
{
    if (IsMonophonic(a) != IsMonophonic(b))
        return IsMonophonic(a);
    if (a.nUnsung != b.nUnsung)
        return a.nUnsung < b.nUnsung;
    return a.nMatched > b.nMatched;
}

}  // namespace

void ScoreLines(const SmfNote* notes, size_t nNotes, int nTrack, const int64_t* syllables, size_t nSyllables,
                int64_t nWordsEnd, std::vector<MelodyLine>& lines)
{
    ChannelScore scores[16];
    const int64_t wordsStart = syllables[0] - kNoteWindow;
    for (size_t i = 0; i < nNotes; i++) {
        const SmfNote& note = notes[i];
        if (note.nVelocity == 0)
            continue;
        ChannelScore& s = scores[note.nChannel];
        const int64_t t = note.nTime;
        const BOOL bChord = s.bNotes && t == s.nLastOn;
        s.bNotes = TRUE;
        s.nLastOn = t;
        while (s.nNext < nSyllables && syllables[s.nNext] < t - kNoteWindow)
            s.nNext++;
        const BOOL bMet = s.nNext < nSyllables && syllables[s.nNext] <= t + kNoteWindow;
        if (bMet) {
            // Starting at nUnmet counts a syllable once: with one at 100000, note-ons at 80000 and
            // 110000 give one match, and neither is unsung.
            size_t k = std::max(s.nNext, s.nUnmet);
            for (; k < nSyllables && syllables[k] <= t + kNoteWindow; k++)
                s.line.nMatched++;
            s.nUnmet = k;
        }
        // Only these three counts keep to the sung span; matches are counted outside it too.
        if (t >= wordsStart && t <= nWordsEnd) {
            s.line.nNoteOns++;
            s.line.nUnsung += bMet ? 0 : 1;
            s.line.nChordNotes += bChord ? 1 : 0;
        }
    }
    for (int c = 0; c < 16; c++) {
        if (!scores[c].bNotes)
            continue;
        scores[c].line.nTrack = nTrack;
        scores[c].line.nChannel = c;
        lines.push_back(scores[c].line);
    }
}

int ChooseMelody(const std::vector<MelodyLine>& lines, size_t nSyllables)
{
    size_t best = 0;
    for (const MelodyLine& line : lines)
        best = std::max(best, line.nMatched);
    // Of 41 syllables, 20 met give 2000 < 2050 and no melody; 21 pass.
    if (best == 0 || best * 100 < nSyllables * kMinMelodyPercent)
        return -1;
    int chosen = -1;
    for (size_t i = 0; i < lines.size(); i++) {
        if (lines[i].nMatched * 20 < best * 19)
            continue;
        // On a full tie Prefer is false, so the earlier line stays.
        if (chosen < 0 || Prefer(lines[i], lines[static_cast<size_t>(chosen)]))
            chosen = static_cast<int>(i);
    }
    return chosen;
}
