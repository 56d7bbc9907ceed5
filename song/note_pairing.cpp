// Notes made from their events, and paired with the syllables sung on them.
#include "song/note_pairing.h"

#include <algorithm>

#include "song/melody_finder.h"

void MakeNotes(const SmfNote* events, size_t nEvents, int nChannel, int64_t nTrackEnd, std::vector<TimedNote>& notes)
{
    const size_t kNone = SIZE_MAX;
    // Each key's open note is kept as an index into `notes`, not a pointer, because push_back may
    // move the vector's elements.
    size_t sounding[128];
    int64_t retriggered[128];
    std::fill(sounding, sounding + 128, kNone);
    std::fill(retriggered, retriggered + 128, INT64_MIN);
    const size_t first = notes.size();
    for (size_t i = 0; i < nEvents; i++) {
        const SmfNote& e = events[i];
        if (e.nChannel != nChannel)
            continue;
        size_t& s = sounding[e.nKey];
        if (e.nVelocity > 0) {
            if (s != kNone) {
                notes[s].nEnd = e.nTime;
                // With note-ons at 0 and 500 and a note-off at 500, the first note ends at 500 and
                // this time makes the note-off pass by, so the second keeps sounding.
                retriggered[e.nKey] = e.nTime;
            }
            s = notes.size();
            // An end of -1 marks the note as open until a note-off, a retrigger or the last loop
            // sets it.
            notes.push_back({e.nKey, e.nTime, -1, e.nVelocity});
        } else if (s != kNone && !(notes[s].nStart == e.nTime && retriggered[e.nKey] == e.nTime)) {
            notes[s].nEnd = e.nTime;
            s = kNone;
        }
    }
    for (size_t i = first; i < notes.size(); i++) {
        if (notes[i].nEnd >= 0)
            continue;
        // Notes of one chord share a start, so they are stepped over; otherwise an unended chord
        // note would get no length.
        size_t next = i + 1;
        while (next < notes.size() && notes[next].nStart == notes[i].nStart)
            next++;
        notes[i].nEnd = next < notes.size() ? notes[next].nStart : std::max(nTrackEnd, notes[i].nStart);
    }
}

void PairNotes(const std::vector<TimedNote>& notes, const int64_t* syllables, const int64_t* limits,
               size_t nSyllables, std::vector<SyllableNotes>& out)
{
    out.clear();
    // k never goes back, so no note is given to two groups of syllables.
    size_t k = 0;
    for (size_t i = 0; i < nSyllables;) {
        const int64_t t = syllables[i];
        int64_t limit = limits[i];
        size_t group = i + 1;
        for (; group < nSyllables && syllables[group] == t; group++)
            limit = std::min(limit, limits[group]);
        const BOOL bLast = group == nSyllables;
        SyllableNotes paired = {k, 0, -1};
        while (k < notes.size() && notes[k].nStart < t - kNoteWindow)
            k++;
        if (k < notes.size() && notes[k].nStart <= t + kNoteWindow) {
            paired.nFirst = k;
            int64_t end = notes[k].nEnd;
            const int64_t bound = bLast ? limit : std::min(limit, syllables[group] - kNoteWindow);
            // The first note is taken whatever the bound: for syllables at 100000 and 110000 the
            // bound is 80000, yet a note at 105000 still goes to the first.
            for (k++; k < notes.size() && notes[k].nStart < bound; k++)
                end = std::max(end, notes[k].nEnd);
            paired.nCount = k - paired.nFirst;
            if (!bLast)
                end = std::min(end, syllables[group]);
            // A note from 75000 to 90000 sung at 100000 would otherwise end before its syllable.
            paired.nEnd = std::max(end, t);
        }
        // All but the last end where the next starts: as they begin.
        for (; i < group; i++) {
            out.push_back(paired);
            if (i + 1 < group && paired.nCount > 0)
                out.back().nEnd = t;
        }
    }
}
