// Karaoke subtitles (Advanced SubStation Alpha v4+, .ass) of a timed song:
// each line a Dialogue on one of two rows, each syllable after its "\kf"
// sweep. Lines end with LF.
#pragma once

#include <cstdint>
#include <string>

#include "song/timed_lyrics.h"

// The canvas the positions and sizes are given on; players scale it to the video.
const int kAssWidth = 1280;
const int kAssHeight = 720;

// A line comes up at most this long before its first syllable, and as soon as
// the row it goes on is free: the line before it on that row has been sung.
const int64_t kMaxLeadIn = 5000000;

// Appends "H:MM:SS.cc" for a time in hundredths of a second.
void AppendAssTime(std::string& out, int64_t cs);

// Appends the whole .ass file of a song, in UTF-8, every time moved by
// `offset` microseconds (never below 0). The song's text must be UTF-8.
void WriteAss(const TimedLyrics& song, int64_t offset, std::string& out);
