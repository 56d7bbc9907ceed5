// The sung melody and the notes of each syllable, on a karaoke song built
// here: the melody on track 3, channel 3 (2 counted from 0), chords on track
// 2 at the ticks of its syllables, drums on channel 10 at every syllable, a syllable over
// three notes, a syllable with no note, a note held into the next syllable,
// tempo changes. Expected pitches and times come from the ticks. Then songs
// whose first syllables are credits that no note carries, and songs that give
// their words twice.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "forms/song_pipeline.h"
#include "midi/lyric_scanner.h"
#include "song/song_text.h"
#include "tests/smf_bytes.h"
#include "tests/tempo_map.h"

using smf::File;
using smf::Header;
using smf::TempoMap;
using smf::Track;

namespace {

// Builds a five-track song from one table of syllables and notes, runs it through CSongPipeline
// and compares the JSON, .lrc and .ass bytes with text worked out from the same table. kLines
// feeds both sides: Song() turns it into MIDI events, and the tests turn its ticks into times
// through Tempos(). The tempo changes stand twice, in Tempos() and in the conductor track of
// Song(), and must stay equal. Ticks are absolute in the table and become deltas only in Build().
const uint32_t kPpqn = 120;

// On and off are absolute ticks. The off tick is where the note itself ends, even when its
// syllable ends sooner: the note of "vo" lasts to 1230 while the syllable stops at 1200.
struct Note {
    int pitch;
    uint64_t on;
    uint64_t off;
    int velocity;
};

struct Syllable {
    const char* text;
    uint64_t tick;
    std::vector<Note> notes;
    uint64_t end;   // tick
};

// Two lines. "di" is sung over three notes, "pin" on none (it ends at the
// next syllable), "vo" is held past "la", which ends it.
const std::vector<std::vector<Syllable>> kLines = {
    {{"Nel ", 240, {{60, 240, 350, 90}}, 350},
     {"blu ", 360, {{62, 360, 470, 91}}, 470},
     {"di", 480, {{64, 480, 530, 92}, {65, 540, 590, 93}, {67, 600, 700, 94}}, 700},
     {"pin", 720, {}, 840},
     {"to", 840, {{65, 840, 1000, 95}}, 1000}},
    {{"vo", 1080, {{64, 1080, 1230, 96}}, 1200},
     {"la", 1200, {{62, 1200, 1310, 97}}, 1310},
     {"re", 1320, {{60, 1320, 1500, 98}}, 1500}},
};

TempoMap Tempos()
{
    // At 120 ticks a quarter, tick 240 is 240 / 120 x 500000 = 1000000 microseconds. Tick 1080
    // lies past the first change: 4000000 up to tick 960, then 400000 for one quarter, 4400000 in
    // all.
    return TempoMap(kPpqn).Change(0, 500000).Change(960, 400000).Change(1250, 650000);
}

int64_t Us(uint64_t tick)
{
    return Tempos().Us(tick);
}

// Events at absolute ticks, each track's in order.
struct Event {
    uint64_t tick;
    // The message alone, without its delta time, which Build() works out.
    std::string bytes;
};

Track Build(std::vector<Event> events)
{
    // Events are pushed note by note, not in time order: the melody gets the end of "vo" at 1230
    // before the start of "la" at 1200. Unsorted, the unsigned subtraction below would wrap. The
    // stable sort keeps events of equal tick in the order they were pushed.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.tick < b.tick; });
    Track track;
    uint64_t last = 0;
    for (const Event& e : events) {
        track.Event(static_cast<uint32_t>(e.tick - last), e.bytes);
        last = e.tick;
    }
    return track.End();
}

std::string NoteOn(int channel, int pitch, int velocity)
{
    // The low four bits of the status byte hold the channel, counted from 0, so 9 is the drum
    // channel 10. A velocity of 0 makes the message a note's end, which the drums and chords use.
    return {static_cast<char>(0x90 | channel), static_cast<char>(pitch), static_cast<char>(velocity)};
}

std::string NoteOff(int channel, int pitch)
{
    return {static_cast<char>(0x80 | channel), static_cast<char>(pitch), 0x40};
}

std::string Meta(int type, const std::string& data)
{
    // The length is written as one byte, which holds only for data under 128 bytes; longer data
    // would need a length of several bytes.
    return std::string("\xFF", 1) + static_cast<char>(type) + static_cast<char>(data.size()) + data;
}

std::string Song()
{
    std::vector<Event> conductor = {{0, Meta(0x51, smf::Be(500000, 3))}, {960, Meta(0x51, smf::Be(400000, 3))},
                                    {1250, Meta(0x51, smf::Be(650000, 3))}};
    std::vector<Event> words = {{0, Meta(0x01, "@TVolare")}};
    std::vector<Event> chords;
    std::vector<Event> melody;
    std::vector<Event> drums;
    for (const auto& line : kLines) {
        for (size_t i = 0; i < line.size(); i++) {
            const Syllable& s = line[i];
            // The last syllable of each line carries the CR that ends the line.
            words.push_back({s.tick, Meta(0x05, std::string(s.text) + (i + 1 == line.size() ? "\r" : ""))});
            drums.push_back({s.tick, NoteOn(9, 36, 100)});
            drums.push_back({s.tick + 10, NoteOn(9, 36, 0)});
            for (const Note& n : s.notes) {
                melody.push_back({n.on, NoteOn(2, n.pitch, n.velocity)});
                melody.push_back({n.off, NoteOff(2, n.pitch)});
            }
            // The chords fall on the syllables' notes alone: they have fewer
            // notes without a syllable than the melody, whose melisma has two.
            for (int k : {48, 52, 55}) {
                // "pin" has no notes, so there is no first note to place a chord on, and notes[0]
                // would read past an empty vector.
                if (s.notes.empty())
                    continue;
                chords.push_back({s.notes[0].on, NoteOn(0, k, 70)});
                chords.push_back({s.notes[0].on + 100, NoteOn(0, k, 0)});
            }
        }
    }
    // The header's count of 5 must match the tracks added. Their order fixes the numbers: the
    // melody comes fourth, which the JSON gives as track 3, counted from 0.
    return File(Header(1, 5, kPpqn))
        .Add(Build(conductor))
        .Add(Build(words))
        .Add(Build(chords))
        .Add(Build(melody))
        .Add(Build(drums))
        .Bytes();
}

// Runs the whole pipeline on the song held in memory. The JSON is always requested; the .lrc, with
// a time for each word, and the .ass only when bJsonOnly is false.
SongOutputs Make(BOOL bJsonOnly)
{
    SongOptions options;
    EXPECT_TRUE(options.SetFromCode("windows-1252"));
    options.bLrc = !bJsonOnly;
    options.lrcForm = kLrcWords;
    options.bAss = !bJsonOnly;
    options.bJson = TRUE;
    options.bShortTexts = TRUE;
    const std::string file = Song();
    SongOutputs out;
    CSongPipeline(options).Run(reinterpret_cast<const unsigned char*>(file.data()), file.size(), "song.kar", out);
    return out;
}

// Seconds to the millisecond as the JSON writes them: 1.2, 1.48, 0.
std::string Seconds(uint64_t tick)
{
    // Adding half a millisecond before dividing rounds to the nearest one.
    const int64_t ms = (Us(tick) + 500) / 1000;
    std::string s = std::to_string(ms / 1000);
    if (ms % 1000 != 0) {
        // Adding 1000 and cutting the first digit keeps leading zeros: 50 ms becomes "1050", then
        // "050", and "05" once the trailing zero goes. The test above ensures there is a digit
        // other than zero to stop at.
        std::string fraction = std::to_string(1000 + ms % 1000).substr(1);
        s += "." + fraction.substr(0, fraction.find_last_not_of('0') + 1);
    }
    return s;
}

TEST(Melody, TheSongsJsonFieldByField)
{
    SongOutputs out = Make(TRUE);
    ASSERT_EQ(out.outcomes[kFileJson], kOutcomeKept);
    std::string expected = "{\"file\":\"song.kar\",\"code\":\"utf-8\",\"title\":\"Volare\",\"artist\":null,"
                           "\"melody\":{\"track\":3,\"channel\":2},"
                           "\"singers\":[{\"name\":null,\"melody\":{\"track\":3,\"channel\":2}}],\"lines\":[";
    for (size_t l = 0; l < kLines.size(); l++) {
        const auto& line = kLines[l];
        std::string text;
        for (const Syllable& s : line)
            text += s.text;
        expected += (l ? ",{" : "{") + std::string("\"start\":") + Seconds(line[0].tick)
                    + ",\"end\":" + Seconds(line.back().end) + ",\"text\":\"" + text
                    + "\",\"singer\":0,\"syllables\":[";
        for (size_t i = 0; i < line.size(); i++) {
            const Syllable& s = line[i];
            expected += (i ? ",{" : "{") + std::string("\"text\":\"") + s.text + "\",\"start\":" + Seconds(s.tick)
                        + ",\"end\":" + Seconds(s.end) + ",\"singer\":0,\"notes\":[";
            for (size_t k = 0; k < s.notes.size(); k++) {
                const Note& n = s.notes[k];
                expected += (k ? ",{" : "{") + std::string("\"pitch\":") + std::to_string(n.pitch)
                            + ",\"start\":" + Seconds(n.on) + ",\"end\":" + Seconds(n.off)
                            + ",\"velocity\":" + std::to_string(n.velocity) + "}";
            }
            expected += "]}";
        }
        expected += "]}";
    }
    expected += "]}\n";
    EXPECT_EQ(out.bytes[kFileJson], expected);
}

// "mm:ss.xx" of a tick, as the .lrc stamps it.
std::string Stamp(uint64_t tick)
{
    // Rounds to the nearest hundredth: tick 350 is 1458333 microseconds, so 146, stamped 00:01.46.
    const int64_t cs = (Us(tick) + 5000) / 10000;
    char s[16];
    std::snprintf(s, sizeof s, "%02d:%02d.%02d", static_cast<int>(cs / 6000), static_cast<int>(cs / 100 % 60),
                  static_cast<int>(cs % 100));
    return s;
}

// Must round as Stamp() does.
int64_t Cs(uint64_t tick)
{
    return (Us(tick) + 5000) / 10000;
}

TEST(Melody, TheTimedFormsEndEachSyllableWithItsNotes)
{
    SongOutputs out = Make(FALSE);
    std::string lrc;
    std::string sweeps;
    for (const auto& line : kLines) {
        lrc += "[" + Stamp(line[0].tick) + "]";
        std::string dialogue;
        for (size_t i = 0; i < line.size(); i++) {
            const Syllable& s = line[i];
            lrc += "<" + Stamp(s.tick) + ">" + s.text;
            // The last syllable has no successor in its line, so its own end stands in and no
            // pause follows it.
            const int64_t next = i + 1 < line.size() ? Cs(line[i + 1].tick) : Cs(s.end);
            // Lengths are differences of rounded times, so rounding errors do not add up along the
            // line. "Nel " runs from 100 to 146 and gives \kf46; "blu " starts at 150, so a pause
            // of \k4 fills the gap. "vo" ends just where "la" starts and gets none.
            dialogue += "{\\kf" + std::to_string(Cs(s.end) - Cs(s.tick)) + "}" + s.text;
            if (next > Cs(s.end))
                dialogue += "{\\k" + std::to_string(next - Cs(s.end)) + "}";
        }
        lrc += "<" + Stamp(line.back().end) + ">\n";
        sweeps += dialogue + "\n";
    }
    EXPECT_EQ(out.bytes[kFileLrc], "[ti:Volare]\n" + lrc);
    std::string got;
    const std::string& ass = out.bytes[kFileAss];
    // The leading newline in the search keeps it to lines that begin with "Dialogue: ".
    for (size_t at = ass.find("\nDialogue: "); at != std::string::npos; at = ass.find("\nDialogue: ", at + 1)) {
        size_t text = ass.find(",,", ass.find("Karaoke", at)) + 2;
        // Skips whatever stands between the empty fields after the style name and the first sweep,
        // so only the sweeps and their text are compared.
        text = ass.find("{\\kf", text);
        got += ass.substr(text, ass.find('\n', text) - text) + "\n";
    }
    EXPECT_EQ(got, sweeps);
}

// Songs whose melody the first syllables do not show, or whose words come
// twice: the sung words on tracks of their own, as lyrics or as marked text
// events; the melody on the track after them, channel 1, a note on each sung
// syllable; chords on channel 2 on every other one.
enum WordsKind { kAsLyrics, kAsText };

struct WordsCase {
    const char* name;
    int nCredits;                    // syllables at tick 0 before the sung ones, on the first words track
    std::vector<WordsKind> copies;   // the sung words, each copy on a track of its own
};

// Short syllables, so that the scan does not stop at the end of the first
// words track (it stops there once a text has enough characters).
const int kSung = 24;
const int kSungPerLine = 6;
const char* const kCredits[] = {"(c) ", "2003 ", "by ", "Edizioni ", "Versaro\r"};

uint64_t SungTick(int i)
{
    return 480 + 120 * static_cast<uint64_t>(i);
}

int SungPitch(int i)
{
    return 60 + i % 12;
}

std::string WordsSong(const WordsCase& c)
{
    File file(Header(1, static_cast<int>(c.copies.size()) + 3, kPpqn));
    file.Add(Build({{0, Meta(0x51, smf::Be(500000, 3))}}));
    for (size_t k = 0; k < c.copies.size(); k++) {
        std::vector<Event> words;
        for (int i = 0; k == 0 && i < c.nCredits; i++)
            words.push_back({0, Meta(0x05, kCredits[i % 5])});
        for (int i = 0; i < kSung; i++) {
            const std::string syllable = i % 2 ? "la" : "vo";
            if (c.copies[k] == kAsLyrics)
                words.push_back({SungTick(i), Meta(0x05, syllable + (i % kSungPerLine == kSungPerLine - 1 ? "\r" : ""))});
            else
                words.push_back({SungTick(i), Meta(0x01, (i == 0 ? "\\" : i % kSungPerLine == 0 ? "/" : "") + syllable)});
        }
        file.Add(Build(words));
    }
    std::vector<Event> melody;
    std::vector<Event> chords;
    for (int i = 0; i < kSung; i++) {
        melody.push_back({SungTick(i), NoteOn(0, SungPitch(i), 90)});
        melody.push_back({SungTick(i) + 100, NoteOff(0, SungPitch(i))});
        for (int key = 48; i % 2 == 0 && key < 56; key += 4) {
            chords.push_back({SungTick(i), NoteOn(1, key, 70)});
            chords.push_back({SungTick(i) + 100, NoteOff(1, key)});
        }
    }
    return file.Add(Build(melody)).Add(Build(chords)).Bytes();
}

TEST(Melody, FoundAfterCreditsAndPairedWithWordsGivenTwice)
{
    const std::vector<WordsCase> cases = {
        {"twenty credits at the start, none on a note", 20, {kAsLyrics}},
        {"the words as lyrics and as marked text", 0, {kAsText, kAsLyrics}},
        {"the words on two tracks", 0, {kAsLyrics, kAsLyrics}},
    };
    const TempoMap tempos = TempoMap(kPpqn).Change(0, 500000);
    for (const WordsCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = WordsSong(c);
        const unsigned char* data = reinterpret_cast<const unsigned char*>(file.data());
        CSongText text;
        ScanLyrics(data, file.size(), text, kScanBytes);
        CSmfTiming timing;
        ASSERT_TRUE(text.TimeLines(data, file.size(), timing));
        TimedLyrics timed;
        text.MakeTimedLyrics(data, timing, nullptr, "song.kar", timed);
        EXPECT_EQ(timed.nMelodyTrack, static_cast<int>(c.copies.size()) + 1);
        EXPECT_EQ(timed.nMelodyChannel, 0);
        // The credits at the start; the words, each on its note; the words
        // again, held back to the time of the last before them, on none but
        // the last, which is sung at that time (the one before it then ends
        // where they begin).
        ASSERT_EQ(timed.syllables.size(), static_cast<size_t>(c.nCredits) + kSung * c.copies.size());
        for (size_t k = 0; k < timed.syllables.size(); k++) {
            const TimedSyllable& s = timed.syllables[k];
            const int word = static_cast<int>(k) - c.nCredits;
            const int i = word % kSung;
            if (word < 0 || (word >= kSung && i + 1 < kSung)) {
                EXPECT_EQ(s.nTime, word < 0 ? 0 : tempos.Us(SungTick(kSung - 1))) << "syllable " << k;
                EXPECT_EQ(s.nNotes, 0u) << "syllable " << k;
                continue;
            }
            EXPECT_EQ(s.nTime, tempos.Us(SungTick(i))) << "syllable " << k;
            ASSERT_EQ(s.nNotes, 1u) << "syllable " << k;
            const TimedNote& note = timed.notes[s.nFirstNote];
            EXPECT_EQ(note.nPitch, SungPitch(i)) << "syllable " << k;
            EXPECT_EQ(note.nStart, s.nTime) << "syllable " << k;
            const BOOL bHeldAfter = word == kSung - 1 && c.copies.size() > 1;
            EXPECT_EQ(s.nEnd, bHeldAfter ? s.nTime : tempos.Us(SungTick(i) + 100)) << "syllable " << k;
        }
    }
}

}  // namespace
