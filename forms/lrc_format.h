// The timed-lyrics (.lrc) form of a song: "[mm:ss.xx]" line stamps, header
// tags and, word by word, "<mm:ss.xx>" syllable stamps (enhanced LRC). Lines
// end with LF: strict LRC readers take nothing else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "song/timed_lyrics.h"

enum LrcForm {
    kLrcLines,   // each line after the time of its first syllable
    kLrcWords,   // ... and each syllable after its own, the line closed by the time its last one stops
};

// Appends the stamp of a time in microseconds: "[mm:ss.xx]", hundredths
// rounded to the nearest, minutes in two digits or as many as they need.
void AppendLrcStamp(std::string& out, int64_t us);
// The same as a syllable stamp: "<mm:ss.xx>".
void AppendWordStamp(std::string& out, int64_t us);

// Appends "[name:value]" and LF; nothing for an empty value.
void AppendLrcTag(std::string& out, const char* name, const std::string& value);

// A time moved by an offset (microseconds, either sign), never below the song's start.
inline int64_t ShiftTime(int64_t us, int64_t offset)
{
    return us + offset > 0 ? us + offset : 0;
}

// Appends the whole .lrc file of a song: "[ti:]" and "[ar:]", then its lines,
// every stamp moved by `offset`. LRC knows no singers: of a song of several,
// the lines the lead sings, alone or with others.
void WriteLrc(const TimedLyrics& song, LrcForm form, int64_t offset, std::string& out);
