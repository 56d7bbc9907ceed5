// Songs for the CD+G graphics' checks, built in code: an ordinary one of two
// singers in several scripts, lines wider than the screen, one that sings
// faster than the packets allow, a long one, and one without words.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/timed_song.h"

namespace cdg_songs {

struct Case {
    const char* name;
    TimedLyrics song;
    std::vector<int> singers;   // each syllable's
    bool bLate;                 // faster than the packets: syllables change late
};

// Lines of `words` syllables each, one every `step` hundredths from `start`,
// each line after a pause of a second.
inline timed::Line Line(const std::vector<std::string>& words, int64_t start, int64_t step)
{
    timed::Line line{words, {}, 0};
    for (size_t i = 0; i < words.size(); i++)
        line.starts.push_back(start + static_cast<int64_t>(i) * step);
    line.end = start + static_cast<int64_t>(words.size()) * step;
    return line;
}

// Two singers in turn, a line each, in Latin with accents, Greek and
// Cyrillic, after seven seconds of music.
inline Case Ordinary()
{
    const std::vector<std::vector<std::string>> words = {
        {"Vo", "la", "re, ", "oh ", "oh!"},
        {"Cà", "me", "ra ", "sô", "le ", "ñu"},
        {"Καλη", "μέ", "ρα ", "κό", "σμε"},
        {"При", "вет, ", "мир ", "мой"},
        {"Ça ", "ira, ", "ça ", "ira"},
        {"Zło", "ta ", "łódź ", "ŕ"},
        {"End ", "of ", "the ", "song"},
    };
    std::vector<timed::Line> lines;
    Case c{"ordinary", {}, {}, false};
    int64_t at = 700;   // after an intro, which shows the title
    for (size_t i = 0; i < words.size(); i++) {
        lines.push_back(Line(words[i], at, 45));
        for (size_t k = 0; k < words[i].size(); k++)
            c.singers.push_back(static_cast<int>(i % 2));
        at = lines.back().end + 60;
    }
    c.song = timed::Song(lines, "Volare", "Tester");
    return c;
}

// Two singers singing at once, their lines at the same times, in turn with
// lines of one of them.
inline Case Duet()
{
    std::vector<timed::Line> lines;
    Case c{"duet", {}, {}, false};
    int64_t at = 100;
    for (int i = 0; i < 6; i++) {
        const std::vector<std::string> words = {"Io ", "ti ", "a", "mo"};
        for (int singer = 0; singer < (i % 3 ? 2 : 1); singer++) {
            lines.push_back(Line(words, at, 40));
            c.singers.insert(c.singers.end(), words.size(), singer);
        }
        at = lines.back().end + 50;
    }
    c.song = timed::Song(lines);
    return c;
}

// Nine singers and the syllables they sing together, a line each: every
// sung colour in the table, and four left for the syllables about to change.
inline Case Singers()
{
    std::vector<timed::Line> lines;
    Case c{"singers", {}, {}, false};
    int64_t at = 100;
    for (int singer = 0; singer < 10; singer++) {
        lines.push_back(Line({"Can", "ta", "te ", "an", "co", "ra"}, at, 15));
        c.singers.insert(c.singers.end(), 6, singer);
        at = lines.back().end + 10;
    }
    c.song = timed::Song(lines);
    return c;
}

// A line of words wider than the screen (72 letters), and a word wider than
// it (60).
inline Case Wide()
{
    std::vector<std::string> words, word;
    for (int i = 0; i < 24; i++)
        words.push_back(i % 2 ? "la " : "tra");
    for (int i = 0; i < 30; i++)
        word.push_back("ab");
    return {"wide", timed::Song({Line(words, 100, 20), Line(word, 700, 10)}), {}, false};
}

// 300 syllables of three letters in three seconds: each needs seven packets
// or so, and a second has 300.
inline Case Fast()
{
    std::vector<timed::Line> lines;
    for (int i = 0; i < 30; i++)
        lines.push_back(Line(std::vector<std::string>(10, "dum"), 100 + i * 10, 1));
    return {"fast", timed::Song(lines), {}, true};
}

// `count` syllables, eight to a line, 25 a second.
inline Case Many(int count)
{
    std::vector<timed::Line> lines;
    int64_t at = 100;
    for (int n = 0; n < count; n += 8) {
        std::vector<std::string> words;
        for (int k = n; k < count && k < n + 8; k++)
            words.push_back(k % 3 ? "na " : "si");
        lines.push_back(Line(words, at, 4));
        at = lines.back().end + 4;
    }
    return {"many", timed::Song(lines), {}, false};
}

inline Case Empty()
{
    return {"empty", timed::Song({}), {}, false};
}

}  // namespace cdg_songs
