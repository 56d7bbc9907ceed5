// A timed song's syllables and melody as the notes of an UltraStar song.
#include "forms/ultrastar_song.h"

#include <cstdio>
#include <string>

namespace {

// Appends the notes of the syllables that `singers` sing (all of them when
// it is 0) as the part `nPart`.
void AppendPart(const TimedLyrics& timed, SingerSet singers, int nPart, UltraStarSong& song)
{
    size_t nNextNote = 0;   // notes before it are sung already: a note serves one syllable
    size_t nLastFirst = 0;  // the first note of the last syllable with notes
    for (const TimedLine& line : timed.lines) {
        if (singers != 0 && !(line.nSingers & singers))
            continue;
        const size_t nLineNotes = song.notes.size();
        std::string pending;   // syllables without a note, waiting for one
        size_t nLastText = 0;  // the line's last note that carries a syllable
        for (size_t s = line.nFirst; s < line.nFirst + line.nCount; s++) {
            const TimedSyllable& syl = timed.syllables[s];
            if (singers != 0 && !(syl.nSingers & singers))
                continue;
            // A line sung together is on the first singer's melody, which
            // comes before the others' among the notes.
            if (syl.nNotes > 0 && syl.nFirstNote < nLastFirst)
                nNextNote = 0;
            if (syl.nNotes > 0)
                nLastFirst = syl.nFirstNote;
            const size_t end = s + 1 < line.nFirst + line.nCount ? timed.syllables[s + 1].nStart : line.nLen;
            pending.append(timed.strText, line.nText + syl.nStart, end - syl.nStart);
            bool bFirst = true;
            for (size_t n = syl.nFirstNote; n < syl.nFirstNote + syl.nNotes; n++) {
                if (n < nNextNote)
                    continue;
                const TimedNote& note = timed.notes[n];
                if (bFirst)
                    nLastText = song.notes.size();
                song.notes.push_back(
                    {note.nStart, note.nEnd, note.nPitch, bFirst ? pending : std::string(), false, nPart});
                bFirst = false;
                nNextNote = n + 1;
            }
            if (!bFirst)
                pending.clear();
        }
        if (song.notes.size() > nLineNotes) {
            song.notes[nLastText].strText += pending;
            song.notes.back().bLineEnd = true;
        }
    }
}

}  // namespace

bool MakeUltraStarNotes(const TimedLyrics& timed, const char* singerName, UltraStarSong& song)
{
    song.notes.clear();
    song.singers.clear();
    if (timed.nMelodyTrack < 0)
        return false;
    if (!timed.HasSeveralSingers()) {
        AppendPart(timed, 0, 0, song);
        return !song.notes.empty();
    }
    // A part for each singer with notes of their own; a line sung together goes in each one's.
    for (size_t i = 0; i < timed.singers.size(); i++) {
        const size_t before = song.notes.size();
        AppendPart(timed, SingerSet(1) << i, static_cast<int>(song.singers.size()), song);
        if (song.notes.size() == before)
            continue;
        std::string name = timed.singers[i].strName;
        if (name.empty()) {
            char text[64];
            std::snprintf(text, sizeof text, singerName, static_cast<int>(i + 1));
            name = text;
        }
        song.singers.push_back(name);
    }
    if (song.singers.size() == 1) {
        for (UltraStarNote& note : song.notes)
            note.nPart = 0;
        song.singers.clear();
    }
    return !song.notes.empty();
}

bool MelodyCarriesWords(const TimedLyrics& timed)
{
    if (timed.nMelodyTrack < 0)
        return false;
    size_t nWords = 0, nSung = 0;
    for (const TimedLine& line : timed.lines) {
        for (size_t s = line.nFirst; s < line.nFirst + line.nCount; s++) {
            const TimedSyllable& syl = timed.syllables[s];
            const size_t end = s + 1 < line.nFirst + line.nCount ? timed.syllables[s + 1].nStart : line.nLen;
            bool bBlank = true;
            for (size_t i = syl.nStart; i < end && bBlank; i++)
                bBlank = timed.strText[line.nText + i] == ' ';
            if (bBlank)
                continue;
            nWords++;
            if (syl.nNotes > 0)
                nSung++;
        }
    }
    return nSung >= kMinSungSyllables && 2 * nSung >= nWords;
}
