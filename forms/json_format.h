// The JSON form of a timed song, for programs: one object on one line, with
// the lines, their syllables and the notes each is sung on. UTF-8 throughout.
#pragma once

#include <cstdint>
#include <string>

#include "song/timed_lyrics.h"

// Appends the song's object and a LF. `file` names the song as the user gave
// it and `code` the code its words were decoded from; the song's text must be
// UTF-8. Times are seconds to the millisecond, moved by `offset` microseconds
// (never below 0). Bytes that are not UTF-8, in the name or anywhere, become
// U+FFFD, and control characters are escaped: the object is always valid JSON.
void WriteJson(const TimedLyrics& song, const char* file, const char* code, int64_t offset, std::string& out);
