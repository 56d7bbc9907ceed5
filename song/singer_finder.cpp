// Finding the singers of a song.
#include "song/singer_finder.h"

#include <algorithm>
#include <cstring>

#include "song/melody_finder.h"

namespace {

// The words that name a singer, upper case. Karaoke files for duets write
// BOY and GIRL (the Philippine and Japanese custom), or M and F, MALE and
// FEMALE, MAN and WOMAN, HE and SHE; a line both sing, BOTH, DUET, ALL,
// TOGETHER, or SABAY (Tagalog for "together"). CHORUS is left out: it names a
// part of the song, not a voice.
struct MarkWord {
    const char* word;
    SingerMark mark;
};
const MarkWord kMarkWords[] = {
    {"BOY", kMarkMale},         {"M", kMarkMale},           {"MALE", kMarkMale},     {"MAN", kMarkMale},
    {"HE", kMarkMale},          {"GIRL", kMarkFemale},      {"F", kMarkFemale},      {"FEMALE", kMarkFemale},
    {"WOMAN", kMarkFemale},     {"SHE", kMarkFemale},       {"BOTH", kMarkTogether}, {"DUET", kMarkTogether},
    {"ALL", kMarkTogether},     {"TOGETHER", kMarkTogether}, {"SABAY", kMarkTogether},
};

// The longest mark word.
const size_t kMaxMarkWord = 8;

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

SingerMark MarkOfWord(const char* word, size_t n)
{
    char up[kMaxMarkWord];
    if (n == 0 || n > kMaxMarkWord)
        return kMarkNone;
    for (size_t i = 0; i < n; i++)
        up[i] = Upper(word[i]);
    for (const MarkWord& w : kMarkWords) {
        if (std::strlen(w.word) == n && std::memcmp(w.word, up, n) == 0)
            return w.mark;
    }
    return kMarkNone;
}

BOOL IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

const unsigned char kMetaCuePoint = 0x07;

}  // namespace

SingerMark ReadSingerMark(const char* text, size_t n, size_t* pLen)
{
    if (n >= 3 && (text[0] == '(' || text[0] == '[')) {
        const char close = text[0] == '(' ? ')' : ']';
        size_t end = 1;
        while (end < n && end <= kMaxMarkWord && IsLetter(text[end]))
            end++;
        if (end < n && text[end] == close) {
            const SingerMark mark = MarkOfWord(text + 1, end - 1);
            if (mark != kMarkNone)
                *pLen = end + 1;
            return mark;
        }
        return kMarkNone;
    }
    size_t end = 0;
    while (end < n && end <= kMaxMarkWord && IsLetter(text[end]))
        end++;
    if (end == 0 || end >= n || text[end] != ':')
        return kMarkNone;
    const SingerMark mark = MarkOfWord(text, end);
    if (mark != kMarkNone)
        *pLen = end + 1;
    return mark;
}

SingerMark XfCueMark(const char* text, size_t n)
{
    if (n != 2 || text[0] != '&')
        return kMarkNone;
    switch (text[1]) {
    case 'm':
        return kMarkMale;
    case 'f':
        return kMarkFemale;
    case 'c':
    case 'p':
        return kMarkTogether;
    default:
        return kMarkNone;
    }
}

// A cue point's bytes: FF 07, a length of 2 and "&" with its letter. No
// channel event holds an FF, so outside a sysex or a meta event's text these
// bytes are the event itself.
void FindXfCues(const unsigned char* file, size_t start, size_t end, std::vector<uint64_t>& offsets,
                std::vector<SingerMark>& marks)
{
    for (size_t i = start; i + 5 <= end;) {
        const void* ff = std::memchr(file + i, 0xFF, end - 4 - i);
        if (!ff)
            break;
        i = static_cast<size_t>(static_cast<const unsigned char*>(ff) - file);
        if (file[i + 1] == kMetaCuePoint && file[i + 2] == 2) {
            const SingerMark mark = XfCueMark(reinterpret_cast<const char*>(file) + i + 3, 2);
            if (mark != kMarkNone) {
                offsets.push_back(i + 3);
                marks.push_back(mark);
            }
        }
        i++;
    }
}

namespace {

// The letters of a syllable, from start to end, in lower case.
void AppendLetters(const std::string& text, size_t start, size_t end, std::string& out)
{
    for (size_t i = start; i < end; i++) {
        const char c = text[i];
        if ((c >= 'a' && c <= 'z') || static_cast<unsigned char>(c) >= 0x80)
            out += c;
        else if (c >= 'A' && c <= 'Z')
            out += static_cast<char>(c - 'A' + 'a');
    }
}

const size_t kRun = 6;

uint64_t RunAt(const std::string& letters, size_t i)
{
    uint64_t run = 0;
    for (size_t k = 0; k < kRun; k++)
        run = (run << 8) | static_cast<unsigned char>(letters[i + k]);
    return run;
}

}  // namespace

BOOL MostlyTheSameWords(const std::string& earlier, const std::string& later, const std::vector<bool>& counted)
{
    if (later.size() < kRun || earlier.size() < kRun)
        return FALSE;
    std::vector<uint64_t> runs;
    for (size_t i = 0; i + kRun <= earlier.size(); i++)
        runs.push_back(RunAt(earlier, i));
    std::sort(runs.begin(), runs.end());
    size_t nFound = 0;
    size_t nRuns = 0;
    for (size_t i = 0; i + kRun <= later.size(); i++) {
        if (!counted[i])
            continue;
        nRuns++;
        nFound += std::binary_search(runs.begin(), runs.end(), RunAt(later, i)) ? 1 : 0;
    }
    return nRuns > 0 && nFound * 5 >= nRuns * 3;
}

size_t FindTrackVoices(const int* tracks, const int64_t* times, const std::string& text, const size_t* starts,
                       const size_t* ends, size_t n, std::vector<int>& voice)
{
    voice.assign(n, -1);
    std::vector<int64_t> voiced;   // the times of the voices found so far, ascending
    std::string voicedLetters;     // their words
    std::string letters;           // a track's words
    std::vector<bool> own;         // which of its letters it sings at times of its own
    size_t nVoices = 0;
    for (size_t first = 0; first < n;) {
        size_t end = first + 1;
        while (end < n && tracks[end] == tracks[first])
            end++;
        size_t nOwn = 0;
        size_t nTimes = 0;   // distinct: credits all at the start are no voice
        letters.clear();
        own.clear();
        for (size_t i = first; i < end; i++) {
            nTimes += i == first || times[i] != times[i - 1] ? 1 : 0;
            auto at = std::lower_bound(voiced.begin(), voiced.end(), times[i] - kNoteWindow);
            const BOOL bOwn = at == voiced.end() || *at > times[i] + kNoteWindow;
            nOwn += bOwn ? 1 : 0;
            AppendLetters(text, starts[i], ends[i], letters);
            own.resize(letters.size(), bOwn != FALSE);
        }
        if (nTimes >= kMinVoiceSyllables && 4 * nOwn >= end - first && nVoices < kMaxSingers
            && !MostlyTheSameWords(voicedLetters, letters, own)) {
            std::fill(voice.begin() + static_cast<long>(first), voice.begin() + static_cast<long>(end),
                      static_cast<int>(nVoices++));
            voiced.insert(voiced.end(), times + first, times + end);
            std::sort(voiced.begin(), voiced.end());
            for (size_t i = first; i < end; i++)
                AppendLetters(text, starts[i], ends[i], voicedLetters);
        }
        first = end;
    }
    return nVoices;
}

size_t SingersFromMarks(const std::vector<SingerMark>& marks, std::vector<SingerSet>& singers, size_t first[2])
{
    singers.assign(marks.size(), 3);
    SingerMark named[2] = {kMarkNone, kMarkNone};
    size_t nNamed = 0;
    SingerSet current = 3;
    for (size_t i = 0; i < marks.size(); i++) {
        const SingerMark mark = marks[i];
        if (mark == kMarkMale || mark == kMarkFemale) {
            size_t k = 0;
            while (k < nNamed && named[k] != mark)
                k++;
            if (k == nNamed) {
                named[nNamed] = mark;
                first[nNamed++] = i;
            }
            current = SingerSet(1) << k;
        } else if (mark == kMarkTogether) {
            current = 3;
        }
        singers[i] = current;
    }
    return nNamed == 2 ? 2 : 0;
}

BOOL IsOverHeldNote(const std::vector<TimedNote>& notes, int64_t t)
{
    auto after = std::lower_bound(notes.begin(), notes.end(), t - kNoteWindow,
                                  [](const TimedNote& note, int64_t at) { return note.nStart < at; });
    if (after != notes.end() && after->nStart <= t + kNoteWindow)
        return FALSE;
    // Notes of one line follow each other: the held one is the last begun, or one at its time.
    for (auto it = after; it != notes.begin();) {
        --it;
        if (it->nEnd > t + kNoteWindow)
            return TRUE;
        if (it->nStart != std::prev(after)->nStart)
            break;
    }
    return FALSE;
}

std::vector<size_t> LeadFirst(const std::vector<size_t>& counts)
{
    std::vector<size_t> order(counts.size());
    for (size_t i = 0; i < order.size(); i++)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return counts[a] > counts[b]; });
    std::vector<size_t> numbers(counts.size());
    for (size_t k = 0; k < order.size(); k++)
        numbers[order[k]] = k;
    return numbers;
}

SingerSet Renumber(SingerSet set, const std::vector<size_t>& numbers)
{
    SingerSet out = 0;
    for (size_t i = 0; i < numbers.size(); i++) {
        if (set & (SingerSet(1) << i))
            out |= SingerSet(1) << numbers[i];
    }
    return out;
}

void KeepLead(TimedLyrics& song)
{
    if (!song.HasSeveralSingers())
        return;
    song.singers.resize(1);
    size_t kept = 0;
    for (const TimedLine& line : song.lines) {
        if (line.nSingers & 1)
            song.lines[kept++] = line;
    }
    song.lines.resize(kept);
    for (TimedLine& line : song.lines) {
        line.nSingers = 1;
        for (size_t i = line.nFirst; i < line.nFirst + line.nCount; i++)
            song.syllables[i].nSingers = 1;
    }
}
