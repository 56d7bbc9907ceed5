// The singers of a song: which voice sings each syllable, read from the word
// tracks that carry voices of their own, from XF cue points, from the marks
// in the words, and from backing vocals in parentheses over the lead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/types.h"
#include "song/timed_lyrics.h"

// A word track is a voice of its own when it has at least this many
// syllables at as many times, and a quarter of them or more at times of their
// own, where no earlier voice sings, whose words are not mostly those of the
// earlier voices again. A track of the same words (as lyrics after text) at
// the times of an earlier one, or at times of its own (another hand's
// transcription), is that voice again; a duet's voices share their lines
// sung together, at one time, and sing their own words alone.
const size_t kMinVoiceSyllables = 10;

// What a mark in the words, or an XF cue point, says of the lines after it.
enum SingerMark {
    kMarkNone,       // no mark: the singers stay as they were
    kMarkMale,       // "(BOY)", "(M)", "M:", "Male:", XF "&m"
    kMarkFemale,     // "(GIRL)", "(F)", "F:", "Female:", XF "&f"
    kMarkTogether,   // "(BOTH)", "Duet:", "(ALL)", "(SABAY)", XF "&c" and "&p"
};

// The mark at the very start of `text` (n bytes): a word of the table in
// parentheses or brackets, or followed by a colon, in any case. Its length
// in *pLen when there is one.
SingerMark ReadSingerMark(const char* text, size_t n, size_t* pLen);

// An XF cue point's text: "&m", "&f", "&c", "&p"; "&s" (solo), "&w"
// (spoken), "&x" (not sung) and the rest change no singer.
SingerMark XfCueMark(const char* text, size_t n);

// Appends the offsets of the texts of the XF cue points in the bytes of a
// song file from `start` to `end` (a track's) that mark a part (XfCueMark),
// in file order, with their marks.
void FindXfCues(const unsigned char* file, size_t start, size_t end, std::vector<uint64_t>& offsets,
                std::vector<SingerMark>& marks);

// The voices among the word tracks: `tracks` and `times` give each sung
// syllable's track and its own time, in file order (a track's syllables in
// turn), and `text` its words, from starts[i] to ends[i]. Fills `voice` with
// each one's voice, counted in the order the tracks come, or -1 for one whose
// track gives the words of an earlier voice again. The number of voices;
// below 2, the song has one and `voice` says nothing.
size_t FindTrackVoices(const int* tracks, const int64_t* times, const std::string& text, const size_t* starts,
                       const size_t* ends, size_t n, std::vector<int>& voice);

// Whether the letters `later` (lower case, nothing else) are mostly those of
// `earlier` again: of their runs of six letters that begin where `counted`
// is TRUE (one a letter), three in five or more are among earlier's.
BOOL MostlyTheSameWords(const std::string& earlier, const std::string& later, const std::vector<bool>& counted);

// Gives each syllable its singers from the marks before it (`marks` one per
// syllable): singer 0 is the one the first male or female mark names, 1 the
// other; a mark of both, all of them, and so the syllables before the first
// mark, which the file gives to no one of them. The number of singers: 2, or 0 when the marks do not name both
// a man and a woman, and `singers` says nothing. `first` gets the syllable
// of each one's first mark.
size_t SingersFromMarks(const std::vector<SingerMark>& marks, std::vector<SingerSet>& singers, size_t first[2]);

// Whether a syllable at `t` is sung over a held note of `notes` (starts
// ascending): a note began before t's window and lasts beyond it, and none
// begins within it.
BOOL IsOverHeldNote(const std::vector<TimedNote>& notes, int64_t t);

// The singers' new numbers, the lead first: the one who sings the most
// syllables (`counts`, one per singer), then the others by their share, ties
// in their order.
std::vector<size_t> LeadFirst(const std::vector<size_t>& counts);
// A set of singers under their new numbers.
SingerSet Renumber(SingerSet set, const std::vector<size_t>& numbers);

// The singers of a syllable sung by `set`: the first is the one whose melody it is paired with.
inline size_t FirstSinger(SingerSet set)
{
    size_t i = 0;
    while (i + 1 < kMaxSingers && !(set & (SingerSet(1) << i)))
        i++;
    return i;
}

// Keeps the lead alone: the lines the lead sings, each as the lead's.
void KeepLead(TimedLyrics& song);
