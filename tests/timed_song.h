// Timed songs built by hand for the writers' tests: lines given as their
// syllables and the times, in hundredths of a second, that each begins at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "song/timed_lyrics.h"

namespace timed {

struct Line {
    std::vector<std::string> syllables;   // none for an empty line
    std::vector<int64_t> starts;          // hundredths; for an empty line, its own time
    int64_t end;                          // hundredths
};

inline TimedLyrics Song(const std::vector<Line>& lines, const std::string& title = "", const std::string& artist = "")
{
    TimedLyrics song;
    song.strTitle = title;
    song.strArtist = artist;
    for (const Line& l : lines) {
        TimedLine line = {song.strText.size(), 0, song.syllables.size(), l.syllables.size(), l.starts.at(0) * 10000,
                          l.end * 10000};
        // Without notes a syllable lasts until the next one, the last until the line's end.
        for (size_t i = 0; i < l.syllables.size(); i++) {
            int64_t end = i + 1 < l.syllables.size() ? l.starts.at(i + 1) : l.end;
            song.syllables.push_back({song.strText.size() - line.nText, l.starts.at(i) * 10000, end * 10000, 0, 0});
            song.strText += l.syllables[i];
        }
        line.nLen = song.strText.size() - line.nText;
        song.lines.push_back(line);
    }
    return song;
}

}  // namespace timed
