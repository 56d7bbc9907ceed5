// Finding the sung melody among a song's lines.
#include "song/melody_finder.h"

#include <algorithm>

namespace {

BOOL IsMonophonic(const MelodyLine& line)
{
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

// A line meeting `nMet` syllables is near the best line's `nBest`.
BOOL IsNearTie(uint64_t nMet, uint64_t nBest)
{
    return nMet * 20 >= nBest * 19;
}

BOOL IsMelodyShare(uint64_t nMet, uint64_t nSyllables)
{
    return nMet > 0 && nMet * 100 >= nSyllables * kMinMelodyPercent;
}

}  // namespace

void CLineScore::Begin(int nTrack, const int64_t* syllables, size_t nSyllables, int64_t nWordsEnd)
{
    for (int c = 0; c < 16; c++)
        m_channels[c] = {FALSE, 0, 0, 0, {nTrack, c, 0, 0, 0, 0}};
    m_pSyllables = syllables;
    m_nSyllables = nSyllables;
    m_nWordsStart = syllables[0] - kNoteWindow;
    m_nWordsEnd = nWordsEnd;
}

void CLineScore::Add(const SmfNote* notes, size_t nNotes)
{
    const int64_t* const syllables = m_pSyllables;
    const size_t nSyllables = m_nSyllables;
    for (size_t i = 0; i < nNotes; i++) {
        const SmfNote& note = notes[i];
        if (note.nVelocity == 0)
            continue;
        Channel& s = m_channels[note.nChannel];
        const int64_t t = note.nTime;
        const BOOL bChord = s.bNotes && t == s.nLastOn;
        s.bNotes = TRUE;
        s.nLastOn = t;
        while (s.nNext < nSyllables && syllables[s.nNext] < t - kNoteWindow)
            s.nNext++;
        const BOOL bMet = s.nNext < nSyllables && syllables[s.nNext] <= t + kNoteWindow;
        if (bMet) {
            size_t k = std::max(s.nNext, s.nUnmet);
            for (; k < nSyllables && syllables[k] <= t + kNoteWindow; k++)
                s.line.nMatched++;
            s.nUnmet = k;
        }
        if (t >= m_nWordsStart && t <= m_nWordsEnd) {
            s.line.nNoteOns++;
            s.line.nUnsung += bMet ? 0 : 1;
            s.line.nChordNotes += bChord ? 1 : 0;
        }
    }
}

size_t CLineScore::MostMet() const
{
    size_t most = 0;
    for (const Channel& c : m_channels)
        most = std::max(most, c.line.nMatched);
    return most;
}

// A line meets a syllable at most once, and only one it has not met yet: of
// those, the passed ones are out of reach.
size_t CLineScore::MostReachable(size_t nPassed) const
{
    size_t most = m_nSyllables - nPassed;
    for (const Channel& c : m_channels) {
        if (c.bNotes)
            most = std::max(most, c.line.nMatched + m_nSyllables - std::max(nPassed, c.nUnmet));
    }
    return most;
}

void CLineScore::AppendLines(std::vector<MelodyLine>& lines) const
{
    for (const Channel& c : m_channels) {
        if (c.bNotes)
            lines.push_back(c.line);
    }
}

int ChooseMelody(const std::vector<MelodyLine>& lines, size_t nSyllables)
{
    size_t best = 0;
    for (const MelodyLine& line : lines)
        best = std::max(best, line.nMatched);
    if (!IsMelodyShare(best, nSyllables))
        return -1;
    int chosen = -1;
    for (size_t i = 0; i < lines.size(); i++) {
        if (!IsNearTie(lines[i].nMatched, best))
            continue;
        if (chosen < 0 || Prefer(lines[i], lines[static_cast<size_t>(chosen)]))
            chosen = static_cast<int>(i);
    }
    return chosen;
}

// The best line meets at least nMet and at least the melody's share: a line
// near it meets 19 in 20 of either.
BOOL MayBeChosen(size_t nMost, size_t nMet, size_t nSyllables)
{
    return IsNearTie(nMost, nMet) && uint64_t(nMost) * 20 * 100 >= uint64_t(nSyllables) * kMinMelodyPercent * 19;
}
