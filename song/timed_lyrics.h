// A song's lines with the times of their syllables and the notes they are sung
// on, in one text code: what the timed-lyrics (.lrc), karaoke subtitle (.ass)
// and JSON writers take.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/types.h"

// A note of the melody; times in microseconds from the song's start.
struct TimedNote {
    int nPitch;       // the MIDI key, 0 to 127
    int64_t nStart;
    int64_t nEnd;
    int nVelocity;    // of its note-on, 1 to 127
};

// The singers of a syllable or a line: bit i for singer i of TimedLyrics::singers.
typedef uint32_t SingerSet;

// A song has at most this many singers: the parts of an UltraStar song, P1 to P9.
const size_t kMaxSingers = 9;

// A singer: a voice of its own, with its own melody.
struct TimedSinger {
    std::string strName;   // as the song names it ("BOY", "GIRL"); empty when it gives none
    int nTrack;            // the melody's track in file order, and its channel 0 to 15; -1 for none
    int nChannel;
};

struct TimedSyllable {
    size_t nStart;       // its first byte in its line's text
    int64_t nTime;       // microseconds from the song's start
    int64_t nEnd;        // when it stops: its last note's end, else the next syllable of its line or the line's end
    size_t nFirstNote;   // its notes in TimedLyrics::notes, the first within kNoteWindow of nTime; none for
    size_t nNotes;       // a syllable with no note of its own
    SingerSet nSingers = 0;   // who sings it; 0 in a song built without singers
};

struct TimedLine {
    size_t nText;     // its text in TimedLyrics::strText
    size_t nLen;
    size_t nFirst;    // its syllables in TimedLyrics::syllables; none for an empty line or one of spaces alone
    size_t nCount;
    int64_t nStart;   // its first syllable's time; for an empty line, that of the byte that ended it, and
                      // for one of spaces, that of its first space
    int64_t nEnd;     // when its last syllable stops; nStart for a line without syllables
    SingerSet nSingers = 0;   // who sings any of it; an empty line, the singers of the line before
};

struct TimedLyrics {
    std::string strTitle;    // as ReadSongNames reads them; either may be empty
    std::string strArtist;
    std::string strText;     // the lines' texts one after another, without line ends
    std::vector<TimedLine> lines;
    std::vector<TimedSyllable> syllables;
    std::vector<TimedNote> notes;
    int nMelodyTrack = -1;     // the lead's melody: its track in file order, and its channel 0 to 15; -1 for none
    int nMelodyChannel = -1;
    // The lead first: the singer who sings the most syllables. A song of one
    // voice has one; one built without singers, none, and is of one voice too.
    std::vector<TimedSinger> singers;

    BOOL HasSeveralSingers() const { return singers.size() > 1; }

    void Clear()
    {
        notes.clear();
        nMelodyTrack = nMelodyChannel = -1;
        singers.clear();
        strTitle.clear();
        strArtist.clear();
        strText.clear();
        lines.clear();
        syllables.clear();
    }
};
