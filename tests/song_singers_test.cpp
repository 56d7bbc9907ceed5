// The singers of generated songs, through the song pipeline: a duet on two
// word tracks each with its melody, lines alternating and one sung together;
// an XF song whose cue points mark the parts; a duet marked "(BOY)" and
// "(GIRL)" in its words; backing vocals in parentheses sung over the lead's
// held notes. Each is checked syllable by syllable, its singers, pitch, start
// and end against times worked out here from the ticks, then in the forms.
// With VERSARO_SINGER_SONGS naming a folder, each song is written there too,
// for tests/json_test.sh (mido, the schema) and tests/performous_test.sh.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "forms/song_pipeline.h"
#include "forms/ultrastar_format.h"
#include "forms/ultrastar_song.h"
#include "tests/smf_bytes.h"
#include "tests/tempo_map.h"

namespace {

const uint32_t kPpqn = 120;
const uint64_t kBeat = 120;   // a syllable's place
const uint64_t kSung = 100;   // a note's length

smf::TempoMap Tempos()
{
    return smf::TempoMap(kPpqn).Change(0, 500000).Change(2400, 400000);
}

// How the file tells its singers apart.
enum Carrier {
    kWordTracks,   // a word track and a melody track for each singer
    kXfCues,       // one word track, "&m", "&f" and "&c" cue points before the lines
    kMarks,        // one word track, "(BOY)", "(GIRL)" and "(BOTH)" before the lines
    kBacking,      // one word track; the backing vocals in parentheses
    kWordsTwice,   // one voice, its words on a second track again, as text at the same times
};

// A syllable as sung: by the singers of `singers` (bit 0 the first), on a
// note of `pitch` of each one's melody channel (a line of both: the first's
// pitch, the second a third above).
struct Sung {
    std::string text;
    uint64_t tick;
    unsigned singers;
    int pitch;
    uint64_t length;   // the note's ticks
    bool bLineEnd;
};

struct SingerSong {
    const char* name;
    Carrier carrier;
    std::vector<Sung> syllables;   // in the order sung
    size_t nSingers;
    const char* names[2];          // as the song names them; "" for none

    friend std::ostream& operator<<(std::ostream& os, const SingerSong& s) { return os << s.name; }
};

// Lines of `n` syllables from `tick` for `singers`, pitches rising from `pitch`.
void AddLine(std::vector<Sung>& out, uint64_t tick, unsigned singers, int pitch,
             const std::vector<std::string>& words)
{
    for (size_t i = 0; i < words.size(); i++)
        out.push_back({words[i], tick + i * kBeat, singers, pitch + static_cast<int>(i), kSung, i + 1 == words.size()});
}

// A duet of `nVerses` verses (two: the words of a song a singing game
// takes; four: a first singer's track long enough that the scan of the text
// stops after it): the first singer's lines of five syllables and the
// second's of four, in turn, and a last line of three that both sing.
std::vector<Sung> Duet(uint64_t nVerses)
{
    std::vector<Sung> s;
    for (uint64_t verse = 0; verse < nVerses; verse++) {
        const uint64_t t = verse * 4320;
        AddLine(s, t + 480, 1, 60, {"Vo", "la", "re ", "oh ", "oh"});
        AddLine(s, t + 1320, 2, 67, {"can", "ta", "re ", "oh"});
        AddLine(s, t + 2040, 1, 62, {"nel ", "blu ", "di", "pin", "to"});
        AddLine(s, t + 2880, 2, 69, {"di ", "blu ", "fe", "lice"});
        AddLine(s, t + 3600, 3, 64, {"la ", "su ", "su"});
    }
    return s;
}

// The lead's lines each hold a note two beats, over which the backing
// vocals echo in parentheses, on notes of their own.
std::vector<Sung> Backing()
{
    std::vector<Sung> s;
    for (uint64_t line = 0; line < 6; line++) {
        const uint64_t t = 480 + line * 960;
        s.push_back({"I ", t, 1, 60, kSung, false});
        s.push_back({"hold ", t + kBeat, 1, 62, 3 * kBeat + kSung, false});
        s.push_back({"(ooh ", t + 2 * kBeat, 2, 67, kSung, false});
        s.push_back({"ooh) ", t + 3 * kBeat, 2, 69, kSung, false});
        s.push_back({"on ", t + 5 * kBeat, 1, 64, kSung, false});
        s.push_back({"to ", t + 6 * kBeat, 1, 65, kSung, false});
        s.push_back({"you", t + 7 * kBeat, 1, 64, kSung, true});
    }
    return s;
}

const SingerSong kSongs[] = {
    {"WordTracks", kWordTracks, Duet(2), 2, {"", ""}},
    {"LongWordTracks", kWordTracks, Duet(4), 2, {"", ""}},
    {"XfCues", kXfCues, Duet(2), 2, {"", ""}},
    {"Marks", kMarks, Duet(2), 2, {"BOY", "GIRL"}},
    {"Backing", kBacking, Backing(), 2, {"", ""}},
};

struct Event {
    uint64_t tick;
    std::string bytes;
};

smf::Track Build(std::vector<Event> events)
{
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.tick < b.tick; });
    smf::Track track;
    uint64_t last = 0;
    for (const Event& e : events) {
        track.Event(static_cast<uint32_t>(e.tick - last), e.bytes);
        last = e.tick;
    }
    return track.End();
}

std::string Meta(int type, const std::string& data)
{
    return std::string("\xFF", 1) + static_cast<char>(type) + static_cast<char>(data.size()) + data;
}

std::string Note(int on, int channel, int pitch)
{
    return {static_cast<char>((on ? 0x90 : 0x80) | channel), static_cast<char>(pitch), static_cast<char>(on ? 90 : 0)};
}

// The pitch that singer `n` sings a syllable on.
int PitchOf(const Sung& s, int n)
{
    return s.pitch + (n == 1 && s.singers == 3 ? 4 : 0);
}

// The song's first syllable of a line for the marks: "(BOY)", "&m"...
std::string MarkBefore(const SingerSong& song, size_t i)
{
    const Sung& s = song.syllables[i];
    const bool bLineStart = i == 0 || song.syllables[i - 1].bLineEnd;
    if (!bLineStart)
        return "";
    static const char* const kMarkWords[] = {"", "(BOY)", "(GIRL)", "(BOTH)"};
    static const char* const kCueWords[] = {"", "&m", "&f", "&c"};
    return song.carrier == kMarks ? kMarkWords[s.singers] : song.carrier == kXfCues ? kCueWords[s.singers] : "";
}

// The song's file: a conductor track, the word tracks, a melody track per
// singer (singer n on channel n), and an accompaniment of chords on the
// beat, which the melody finder must pass over.
std::string SongFile(const SingerSong& song)
{
    const size_t nWordTracks = song.carrier == kWordTracks || song.carrier == kWordsTwice ? 2 : 1;
    std::vector<Event> conductor = {{0, Meta(0x51, smf::Be(500000, 3))}, {2400, Meta(0x51, smf::Be(400000, 3))}};
    std::vector<std::vector<Event>> words(nWordTracks), melodies(2);
    words[0].push_back({0, Meta(0x01, std::string("@T") + song.name)});
    words[0].push_back({0, Meta(0x01, "@TVersaro")});
    std::vector<Event> chords;
    for (size_t i = 0; i < song.syllables.size(); i++) {
        const Sung& s = song.syllables[i];
        const std::string mark = MarkBefore(song, i);
        for (int n = 0; n < 2; n++) {
            if (!(s.singers & (1u << n)))
                continue;
            const std::string text = (song.carrier == kMarks ? mark : "") + s.text + (s.bLineEnd ? "\r" : "");
            std::vector<Event>& track = words[nWordTracks == 2 ? static_cast<size_t>(n) : 0];
            if (nWordTracks == 2 || n == 0 || !(s.singers & 1)) {
                if (song.carrier == kXfCues && !mark.empty())
                    track.push_back({s.tick - 10, Meta(0x07, mark)});
                track.push_back({s.tick, Meta(0x05, text)});
            }
            if (song.carrier == kWordsTwice)
                words[1].push_back({s.tick, Meta(0x01, (i == 0 || song.syllables[i - 1].bLineEnd ? "/" : "") + s.text)});
            melodies[static_cast<size_t>(n)].push_back({s.tick, Note(1, n, PitchOf(s, n))});
            melodies[static_cast<size_t>(n)].push_back({s.tick + s.length, Note(0, n, PitchOf(s, n))});
        }
    }
    for (uint64_t t = 0; t < 19200; t += 2 * kBeat) {
        for (int k : {48, 52, 55}) {
            chords.push_back({t, Note(1, 4, k)});
            chords.push_back({t + 200, Note(0, 4, k)});
        }
    }
    smf::File file(smf::Header(1, static_cast<int>(2 + nWordTracks + 2), kPpqn));
    file.Add(Build(conductor));
    for (const std::vector<Event>& w : words)
        file.Add(Build(w));
    file.Add(Build(chords));
    for (const std::vector<Event>& m : melodies)
        file.Add(Build(m));
    return file.Bytes();
}

SongOptions AllForms()
{
    SongOptions options;
    EXPECT_TRUE(options.SetFromCode("windows-1252"));
    options.bUtf8 = TRUE;
    options.bLrc = TRUE;
    options.lrcForm = kLrcWords;
    options.bAss = TRUE;
    options.bJson = TRUE;
    options.bShortTexts = TRUE;
    return options;
}

// The song written for the real readers, where asked.
void KeepSong(const SingerSong& song, const std::string& bytes)
{
    const char* dir = std::getenv("VERSARO_SINGER_SONGS");
    if (!dir)
        return;
    const std::string path = std::string(dir) + "/" + song.name + ".kar";
    FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}

class Singers : public ::testing::TestWithParam<SingerSong> {
protected:
    void SetUp() override
    {
        const std::string bytes = SongFile(GetParam());
        KeepSong(GetParam(), bytes);
        m_pipeline.Run(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), "song.kar", m_out);
        ASSERT_EQ(m_out.outcomes[kFileJson], kOutcomeKept);
    }

    CSongPipeline m_pipeline{AllForms()};
    SongOutputs m_out;
};

TEST_P(Singers, EverySyllableOnItsSingerAndNotes)
{
    const SingerSong& song = GetParam();
    const TimedLyrics& timed = m_pipeline.Timed();
    ASSERT_EQ(timed.singers.size(), song.nSingers);
    for (size_t n = 0; n < song.nSingers; n++) {
        EXPECT_EQ(timed.singers[n].strName, song.names[n]) << n;
        EXPECT_EQ(timed.singers[n].nChannel, static_cast<int>(n)) << n;
    }
    std::vector<const TimedSyllable*> sung;
    std::vector<std::string> texts;
    for (const TimedLine& line : timed.lines) {
        for (size_t i = 0; i < line.nCount; i++) {
            const TimedSyllable& s = timed.syllables[line.nFirst + i];
            const size_t end = i + 1 < line.nCount ? timed.syllables[line.nFirst + i + 1].nStart : line.nLen;
            sung.push_back(&s);
            texts.push_back(timed.strText.substr(line.nText + s.nStart, end - s.nStart));
        }
    }
    ASSERT_EQ(sung.size(), song.syllables.size());
    const smf::TempoMap tempos = Tempos();
    for (size_t i = 0; i < sung.size(); i++) {
        const Sung& want = song.syllables[i];
        const TimedSyllable& got = *sung[i];
        EXPECT_EQ(texts[i], (song.carrier == kMarks ? MarkBefore(song, i) : "") + want.text) << i;
        EXPECT_EQ(got.nSingers, want.singers) << i << " " << want.text;
        EXPECT_EQ(got.nTime, tempos.Us(want.tick)) << i << " " << want.text;
        EXPECT_EQ(got.nEnd, tempos.Us(want.tick + want.length)) << i << " " << want.text;
        ASSERT_EQ(got.nNotes, 1u) << i << " " << want.text;
        EXPECT_EQ(timed.notes[got.nFirstNote].nPitch, want.pitch) << i << " " << want.text;
    }
}

// The .ass gives each singer a style and the lines sung together one more;
// the .lrc, the lead's lines and those sung together; the JSON, the singers.
TEST_P(Singers, TheFormsTellTheSingers)
{
    const std::string& ass = m_out.bytes[kFileAss];
    EXPECT_NE(ass.find("\nStyle: Singer1,"), std::string::npos);
    EXPECT_NE(ass.find("\nStyle: Singer2,"), std::string::npos);
    EXPECT_NE(ass.find("\nStyle: Together,"), std::string::npos);
    EXPECT_EQ(ass.find("Karaoke,"), std::string::npos);
    // Backing vocals within the lead's line sing in their own colour, sky blue.
    if (GetParam().carrier == kBacking) {
        EXPECT_NE(ass.find(",Together,,0,0,141,,{\\k200}{\\1c&H0000D7FF&}{\\kf42}I {\\k8}{\\kf50}hold "
                           "{\\1c&H00FFBF00&}{\\kf42}(ooh "),
                  std::string::npos);
    }
    const TimedLyrics& timed = m_pipeline.Timed();
    size_t nLead = 0;
    for (const TimedLine& line : timed.lines)
        nLead += line.nSingers & 1 ? 1 : 0;
    const std::string& lrc = m_out.bytes[kFileLrc];
    size_t nStamped = 0;
    for (size_t at = lrc.find("\n[00:"); at != std::string::npos; at = lrc.find("\n[00:", at + 1))
        nStamped++;
    EXPECT_EQ(nStamped, nLead);   // after the tags, a stamped line for each of the lead's
    const std::string& json = m_out.bytes[kFileJson];
    EXPECT_NE(json.find("\"singers\":[{\"name\":"), std::string::npos);
    EXPECT_NE(json.find("\"singer\":1"), std::string::npos);
}

// The UltraStar song is a duet: a part for each singer, the line they sing
// together in both, the names from the song or the words given.
TEST_P(Singers, TheUltraStarSongIsADuet)
{
    UltraStarSong us;
    ASSERT_TRUE(MakeUltraStarNotes(m_pipeline.Timed(), "Singer %d", us));
    ASSERT_EQ(us.singers.size(), 2u);
    for (size_t n = 0; n < 2; n++)
        EXPECT_EQ(us.singers[n], *GetParam().names[n] ? GetParam().names[n] : "Singer " + std::to_string(n + 1));
    size_t counts[2] = {0, 0};
    for (const UltraStarNote& note : us.notes)
        counts[note.nPart]++;
    size_t want[2] = {0, 0};
    for (const Sung& s : GetParam().syllables) {
        for (int n = 0; n < 2; n++)
            want[n] += (s.singers >> n) & 1;
    }
    EXPECT_EQ(counts[0], want[0]);
    EXPECT_EQ(counts[1], want[1]);
    std::string text;
    WriteUltraStar(us, text);
    EXPECT_NE(text.find("\n#P1:" + us.singers[0] + "\n#P2:" + us.singers[1] + "\n#DUETSINGERP1:"), std::string::npos);
    EXPECT_NE(text.find("\nP1\n: "), std::string::npos);
    EXPECT_NE(text.find("\nP2\n: "), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Songs, Singers, ::testing::ValuesIn(kSongs),
                         [](const ::testing::TestParamInfo<SingerSong>& info) { return info.param.name; });

// --singers=lead keeps the lead's lines alone, as a song of one voice.
TEST(Singers, TheLeadAlone)
{
    SongOptions options = AllForms();
    options.bLeadOnly = TRUE;
    const std::string bytes = SongFile(kSongs[0]);
    SongOutputs out;
    CSongPipeline pipeline(options);
    pipeline.Run(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), "song.kar", out);
    const TimedLyrics& timed = pipeline.Timed();
    ASSERT_EQ(timed.singers.size(), 1u);
    size_t n = 0;
    for (const TimedLine& line : timed.lines)
        n += line.nCount;
    EXPECT_EQ(n, 26u);   // in each verse, two lines of five and the one of three both sing
    EXPECT_NE(out.bytes[kFileAss].find(",Karaoke,"), std::string::npos);
}

// Words in parentheses that the lead sings in turn, over no held note of
// theirs (a "(Chorus)", an echo after the line), stay the lead's: one voice.
TEST(Singers, ParenthesesOverNoHeldNote)
{
    SingerSong song = kSongs[4];
    for (Sung& s : song.syllables) {
        if (s.text == "hold ")
            s.length = kSung;
    }
    const std::string bytes = SongFile(song);
    SongOutputs out;
    CSongPipeline pipeline(AllForms());
    pipeline.Run(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), "song.kar", out);
    const TimedLyrics& timed = pipeline.Timed();
    EXPECT_EQ(timed.singers.size(), 1u);
    for (const TimedSyllable& s : timed.syllables)
        EXPECT_EQ(s.nSingers, 1u);
    EXPECT_NE(out.bytes[kFileAss].find("Style: Karaoke,"), std::string::npos);
}

// A song of one voice whose words come again on a later track, after a
// first track long enough that the scan of the text stops: the later track
// is the same voice, and the timed forms are those of the song without it.
TEST(Singers, TheSameWordsOnALaterTrack)
{
    SingerSong song = kSongs[1];
    for (Sung& s : song.syllables)
        s.singers = 1;
    std::string forms[2][kSongFiles];
    for (Carrier carrier : {kWordsTwice, kBacking}) {
        song.carrier = carrier;
        const std::string bytes = SongFile(song);
        SongOutputs out;
        CSongPipeline pipeline(AllForms());
        pipeline.Run(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), "song.kar", out);
        EXPECT_EQ(pipeline.Timed().singers.size(), 1u);
        for (int i = 0; i < kSongFiles; i++)
            forms[carrier == kBacking][i] = out.bytes[i];
    }
    EXPECT_EQ(forms[0][kFileText], forms[1][kFileText]);
    EXPECT_EQ(forms[0][kFileLrc], forms[1][kFileLrc]);
    EXPECT_EQ(forms[0][kFileAss], forms[1][kFileAss]);
}

}  // namespace
