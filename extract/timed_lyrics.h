// A song's lines with the times of their syllables, in one text code: what the
// timed-lyrics (.lrc) and karaoke subtitle (.ass) writers take.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct TimedSyllable {
    size_t nStart;    // its first byte in its line's text
    int64_t nTime;    // microseconds from the song's start
};

struct TimedLine {
    size_t nText;     // its text in TimedLyrics::strText
    size_t nLen;
    size_t nFirst;    // its syllables in TimedLyrics::syllables; none for an empty line or one of spaces alone
    size_t nCount;
    int64_t nStart;   // its first syllable's time; for an empty line, that of the byte that ended it, and
                      // for one of spaces, that of its first space
    int64_t nEnd;     // when its last syllable stops; nStart for a line without syllables
};

struct TimedLyrics {
    std::string strTitle;    // of the song's first "@T" line; may be empty
    std::string strArtist;   // of its second
    std::string strText;     // the lines' texts one after another, without line ends
    std::vector<TimedLine> lines;
    std::vector<TimedSyllable> syllables;

    void Clear()
    {
        strTitle.clear();
        strArtist.clear();
        strText.clear();
        lines.clear();
        syllables.clear();
    }
};
