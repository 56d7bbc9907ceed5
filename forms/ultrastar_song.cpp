// A timed song's syllables and melody as the notes of an UltraStar song.
#include "forms/ultrastar_song.h"

#include <string>

bool MakeUltraStarNotes(const TimedLyrics& timed, UltraStarSong& song)
{
    song.notes.clear();
    if (timed.nMelodyTrack < 0)
        return false;
    size_t nNextNote = 0;   // notes before it are sung already: a note serves one syllable
    for (const TimedLine& line : timed.lines) {
        const size_t nLineNotes = song.notes.size();
        std::string pending;   // syllables without a note, waiting for one
        size_t nLastText = 0;  // the line's last note that carries a syllable
        for (size_t s = line.nFirst; s < line.nFirst + line.nCount; s++) {
            const TimedSyllable& syl = timed.syllables[s];
            const size_t end = s + 1 < line.nFirst + line.nCount ? timed.syllables[s + 1].nStart : line.nLen;
            pending.append(timed.strText, line.nText + syl.nStart, end - syl.nStart);
            bool bFirst = true;
            for (size_t n = syl.nFirstNote; n < syl.nFirstNote + syl.nNotes; n++) {
                if (n < nNextNote)
                    continue;
                const TimedNote& note = timed.notes[n];
                if (bFirst)
                    nLastText = song.notes.size();
                song.notes.push_back({note.nStart, note.nEnd, note.nPitch, bFirst ? pending : std::string(), false});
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
