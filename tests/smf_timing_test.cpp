// Standard MIDI File timing: event structure, tempo maps, divisions, broken
// files, and byte offsets matched to events. Expected times are worked out by
// hand in the rows, or computed here from the fixture's own deltas and tempos.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "midi/smf_timing.h"
#include "tests/case_name.h"
#include "tests/smf_bytes.h"

using smf::File;
using smf::Header;
using smf::Track;

namespace {

// With 100 ticks per quarter note and the default 500,000 us per quarter note,
// one tick lasts 5,000 us.
const uint32_t kPpqn = 100;
const int64_t kTickUs = 5000;

std::string Repeat(char c, size_t n) { return std::string(n, c); }

// Rows with bTimed false have their expected times left uncompared, so the {-1} they carry is not
// read. In the other rows the times stand in the order in which the marks were added to the file.
struct TimingCase {
    const char* name;
    File file;
    std::vector<int64_t> expected;   // one time per mark, in microseconds
    bool bTimed;
};

// A failing row reads as its name.
void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

// Runs TimeOffsets on the fixture's own marks. The object is the caller's, so what it keeps beyond
// the times, such as the titles, can be looked at afterwards, and one object can be handed several
// files.
std::vector<int64_t> Time(const File& file, bool* pbTimed, CSmfTiming& timing)
{
    const std::vector<uint64_t>& marks = file.Marks();
    // Filled with -1, so an entry that is not written shows up as a wrong time and not as a
    // believable zero.
    std::vector<int64_t> times(marks.size(), -1);
    const std::string& bytes = file.Bytes();
    *pbTimed = timing.TimeOffsets(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), marks.data(),
                                  marks.size(), times.data());
    return times;
}

std::vector<TimingCase> Cases()
{
    std::vector<TimingCase> cases;
    // The tempo changes at tick 200 and the second lyric stands at tick 300: 200 ticks of 5,000 us
    // and 100 of 2,500 us make 1,250,000 us.
    cases.push_back({"default tempo until the first change",
                     File(Header(0, 1, kPpqn)).Add(Track().Lyric(100, "a").Tempo(100, 250000).Lyric(100, "b").End()),
                     {100 * kTickUs, 200 * kTickUs + 250000}, true});
    // Notes carry two data bytes and program changes one, so a wrong count would shift every later
    // delta. The deltas 150, 50, 20 and 30 add up to tick 250. The second event gives its length
    // because a plain literal would end at its zero byte.
    cases.push_back({"running status with one and two data bytes",
                     File(Header(0, 1, kPpqn))
                         .Add(Track()
                                  .Event(0, "\x90\x40\x7F")
                                  .Event(150, std::string("\x40\x00", 2))
                                  .Event(50, "\xC0\x05")
                                  .Event(20, "\x07")
                                  .Lyric(30, "a")
                                  .End()),
                     {250 * kTickUs}, true});
    // The 200-byte meta event needs a length of two bytes (81 48), and the deltas 200 and 300 take
    // two bytes as well. Skipping any of these events by a wrong length would lose the lyric at
    // tick 200 + 300.
    cases.push_back({"sysex, escapes and long metas with long deltas",
                     File(Header(0, 1, kPpqn))
                         .Add(Track()
                                  .Event(0, "\xF0\x03\x7E\x09\xF7")
                                  .Event(200, "\xF7\x02\xF3\x01")
                                  .Meta(0, 0x03, Repeat('n', 200))
                                  .Event(0, "\x91\x40\x7F")
                                  .Lyric(300, "a")
                                  .End()),
                     {500 * kTickUs}, true});
    {
        // Seventeen of the longest deltas pass the limit, where ticks stop:
        // the notes' and a meta event's both.
        const uint32_t kLongest = 0x0FFFFFFF;
        // Sixteen of the longest deltas reach 0xFFFFFFF0, fifteen short of the limit, and the
        // seventeenth passes it. The limit in microseconds is 21,474,836,475,000, which needs 64
        // bits.
        const int64_t kLimitUs = 0xFFFFFFFFll * kTickUs;
        Track notes;
        for (int i = 0; i < 17; i++)
            notes.Event(kLongest, "\x90\x40\x7F");
        // The second mark stands on the delta of an event five ticks after the lyric, yet expects
        // the same time, since the count may neither grow past the limit nor wrap round to a small
        // number.
        cases.push_back({"ticks stop growing at the limit",
                         File(Header(0, 1, kPpqn)).Add(notes.Lyric(kLongest, "a").Mark().Event(5, "\x80\x40\x00").End()),
                         {kLimitUs, kLimitUs}, true});
    }
    // The mark stands behind the end event, on an event that would be at tick 650 if it were read.
    // It takes tick 100 instead, the last time the track reached.
    cases.push_back({"nothing after the end of the track is read",
                     File(Header(0, 1, kPpqn))
                         .Add(Track().Lyric(100, "a").End().Event(500, "\x90\x40\x7F").Mark().Event(50, "\x80\x40\x00")),
                     {100 * kTickUs, 100 * kTickUs}, true});
    // The tempo change at tick 300 comes later in the file than the lyric at tick 400 that it
    // governs, so no lyric's time is final until the tempos of all tracks are known. From tick 300
    // a tick lasts 10,000 us, which gives 2,500,000 us for the second lyric.
    cases.push_back({"tempo of a later track holds for all",
                     File(Header(1, 3, kPpqn))
                         .Add(Track().Lyric(200, "a").Lyric(200, "b").End())
                         .Add(Track().Event(0, "\x90\x40\x7F").Tempo(300, 1000000).End())
                         .Add(Track().Meta(0, 0x03, "Piano").Event(0, "\x92\x40\x7F").Event(900, "\x40\x00").End()),
                     {200 * kTickUs, 300 * kTickUs + 100 * 10000}, true});
    // The first track's tempo must not reach the second, which runs at the default: 400 ticks of
    // 2,500 us make one second, 600 of 5,000 us make three. The second track does not start where
    // the first one ended.
    cases.push_back({"format 2 tracks each from their own start",
                     File(Header(2, 2, kPpqn))
                         .Add(Track().Tempo(0, 250000).Lyric(400, "a").End())
                         .Add(Track().Lyric(600, "b").End()),
                     {400 * 2500, 600 * kTickUs}, true});
    // 25 frames of 40 ticks are 1,000 ticks per second, so tick 1,500 is at 1.5 seconds, whatever
    // the tempo event says.
    cases.push_back({"SMPTE 25 frames of 40 ticks ignores tempo",
                     File(Header(1, 1, smf::Smpte(25, 40))).Add(Track().Tempo(0, 250000).Lyric(1500, "a").End()),
                     {1500000}, true});
    // 3,000 ticks of 100 per frame are 30 frames, and at 30000/1001 frames per second those last
    // 1.001 seconds. A plain 29 or 30 would miss the expected time.
    cases.push_back({"SMPTE 29 is drop-frame 29.97 per second",
                     File(Header(1, 1, smf::Smpte(29, 100))).Add(Track().Lyric(3000, "a").End()),
                     {1001000}, true});
    // Both marks stand on the first byte of a delta. Such an offset belongs to the event the delta
    // leads to, so the marks get ticks 100 and 150 and not 0 and 100.
    cases.push_back({"offset inside a note event and before any event",
                     File(Header(0, 1, kPpqn)).Add(Track().Mark().Event(100, "\x90\x40\x7F").Mark().Event(50, "\x40\x00").End()),
                     {100 * kTickUs, 150 * kTickUs}, true});
    // The second lyric's own time is tick 100, but its offset comes after that of the lyric at
    // tick 400. Times follow the order of the offsets, so it is raised to the time before it.
    cases.push_back({"times never go backwards",
                     File(Header(1, 2, kPpqn)).Add(Track().Lyric(400, "a").End()).Add(Track().Lyric(100, "b").End()),
                     {400 * kTickUs, 400 * kTickUs}, true});
    {
        // The file ends inside the second lyric: it takes the time of the last
        // complete event, the note at tick 200.
        File f(Header(0, 1, kPpqn));
        f.Add(Track().Lyric(100, "a").Event(100, "\x90\x40\x7F").Lyric(100, "hello").End());
        // Two bytes of "hello" are left, so the mark is still inside the file while its event,
        // which would be at tick 300, is incomplete.
        f.Truncate(f.Marks()[1] + 2);
        cases.push_back({"truncated track", f, {100 * kTickUs, 200 * kTickUs}, true});
    }
    {
        // The first track's length ends inside its second event: nothing after is read.
        Track first;
        first.Lyric(100, "a").Event(100, "\x90\x40\x7F").End();
        File f(Header(1, 2, kPpqn));
        // The body has 13 bytes: five for the lyric, four for the note and four for the end. A
        // declared length of 8 cuts the note before its last byte, so tick 100 is the last one
        // reached, and the lyric of the second track takes it too.
        f.Add(first, static_cast<int64_t>(first.Body().size()) - 5).Add(Track().Lyric(300, "b").End());
        cases.push_back({"chunk length too short", f, {100 * kTickUs, 100 * kTickUs}, true});
    }
    {
        // The first track's length runs into the second track.
        Track first;
        first.Lyric(100, "a").End(100);
        File f(Header(1, 2, kPpqn));
        // The six extra bytes cover the next track's "MTrk" and half of its length field, so that
        // track is not found as a chunk. Its lyric gets tick 200, where the first track ended, and
        // not its own 300.
        f.Add(first, static_cast<int64_t>(first.Body().size()) + 6).Add(Track().Lyric(300, "b").End());
        cases.push_back({"chunk length too long", f, {100 * kTickUs, 200 * kTickUs}, true});
    }
    // A delta holds at most four bytes: a fifth means the track is not what it
    // says, and nothing after it is read.
    cases.push_back({"a delta of five bytes ends the track",
                     File(Header(0, 1, kPpqn)).Add(Track().Lyric(100, "a").Lyric(0x10000000, "b").End()),
                     {100 * kTickUs, 100 * kTickUs}, true});
    // The chunk has an odd length and "MTrk" follows it directly, so it must be passed over by its
    // exact length, with no padding byte.
    cases.push_back({"unknown chunks are passed over",
                     File(Header(1, 1, kPpqn)).Append("XFIH" + smf::Be(3, 4) + "abc").Add(Track().Lyric(100, "a").End()),
                     {100 * kTickUs}, true});
    // "MThd" starts at offset 20, after the four bytes of "RIFF" and the 16 written here, whose
    // count is given because they hold zeros. The marks count from the start of the wrapper, as
    // the offsets handed to TimeOffsets do.
    cases.push_back({"RIFF MIDI wrapper",
                     File(std::string("RIFF") + std::string("\x40\0\0\0" "RMID" "data" "\x30\0\0\0", 16) + Header(0, 1, kPpqn))
                         .Add(Track().Lyric(100, "a").End()),
                     {100 * kTickUs}, true});
    {
        TimingCase c{"no MThd gives no times", File("MTrd" + smf::Be(6, 4) + std::string(6, '\0')), {-1}, false};
        c.file.Add(Track().Lyric(100, "a").End());
        cases.push_back(c);
    }
    {
        // No Track is added, so the file has no marks and the row checks the returned flag alone.
        TimingCase c{"header without a track gives no times", File(Header(0, 1, kPpqn) + "\x01\x02"), {-1}, false};
        c.file.Append(std::string(1, 'a'));
        cases.push_back(c);
    }
    {
        // A data byte with no status before it: the only track has no event.
        TimingCase c{"unreadable only track gives no times", File(Header(0, 1, kPpqn)), {-1}, false};
        c.file.Add(Track().Event(0, "\x40\x00").Lyric(0, "a"));
        cases.push_back(c);
    }
    // A tick lasts the tempo divided by the division, so a division of zero leaves it without a
    // length.
    cases.push_back({"zero division gives no times", File(Header(0, 1, 0)).Add(Track().Lyric(100, "a").End()), {-1},
                     false});
    return cases;
}

class TimingTable : public ::testing::TestWithParam<TimingCase> {};

TEST_P(TimingTable, GivesEachOffsetItsEventsTime)
{
    const TimingCase& c = GetParam();
    // A new object for each row, so that no row depends on the one before;
    // OneObjectServesManyFiles covers reuse.
    CSmfTiming timing;
    bool bTimed = false;
    std::vector<int64_t> times = Time(c.file, &bTimed, timing);
    EXPECT_EQ(bTimed, c.bTimed);
    if (c.bTimed) {
        EXPECT_EQ(times, c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(SmfTiming, TimingTable, ::testing::ValuesIn(Cases()),
                         CaseName());

// A song told as events per track: notes (with running status), tempo changes and lyrics.
struct SongEvent {
    // Ticks since the event before it in the same track, not since the start of the song.
    uint32_t nDelta;
    enum { kNote, kTempo, kLyric } kind;
    // The key for a note, microseconds per quarter note for a tempo change, and unused for a
    // lyric.
    uint32_t nValue;
};

// Lyrics are marked track by track, in the order in which ExpectedSeconds collects their ticks, so
// the two results can be compared by index.
File BuildSong(uint32_t division, const std::vector<std::vector<SongEvent>>& tracks)
{
    File file(Header(1, static_cast<int>(tracks.size()), division));
    for (const auto& events : tracks) {
        Track t;
        // True while the last event written was a note, so that the next one may leave out its
        // status byte. A meta event ends running status, hence the resets below. Keys 60 and 62 in
        // a row give 90 3C 64 and then 3E 64.
        bool bRunning = false;
        for (const SongEvent& e : events) {
            if (e.kind == SongEvent::kTempo) {
                t.Tempo(e.nDelta, e.nValue);
                bRunning = false;
            } else if (e.kind == SongEvent::kLyric) {
                t.Lyric(e.nDelta, "la");
                bRunning = false;
            } else {
                // A data byte must stay below 0x80, or it would be read as a status byte.
                std::string note(1, static_cast<char>(e.nValue & 0x7F));
                note += '\x64';
                t.Event(e.nDelta, bRunning ? note : "\x90" + note);
                bRunning = true;
            }
        }
        file.Add(t.End());
    }
    return file;
}

// The times of the lyrics, worked out from absolute ticks and the tempo map of
// all tracks, in floating point.
std::vector<double> ExpectedSeconds(uint32_t division, const std::vector<std::vector<SongEvent>>& tracks)
{
    // Absolute tick and microseconds per quarter note.
    std::vector<std::pair<uint64_t, uint32_t>> tempos;
    std::vector<uint64_t> lyricTicks;
    for (const auto& events : tracks) {
        uint64_t tick = 0;
        for (const SongEvent& e : events) {
            tick += e.nDelta;
            if (e.kind == SongEvent::kTempo)
                tempos.push_back({tick, e.nValue});
            else if (e.kind == SongEvent::kLyric)
                lyricTicks.push_back(tick);
        }
    }
    // Each track is in order by itself, but the tracks follow one another here. The sort is
    // stable, so of two changes on one tick the later track's comes last and holds.
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<double> seconds;
    for (uint64_t tick : lyricTicks) {
        if (division & 0x8000) {
            // The high byte is 256 less the frame rate: 0xE728 gives 25 frames of 40 ticks. This
            // plain rate does not fit 29, which the table above expects as 29.97, so a division of
            // that kind would need its own case here.
            double fps = 256.0 - (division >> 8);
            seconds.push_back(static_cast<double>(tick) / (fps * (division & 0xFF)));
            continue;
        }
        double s = 0;
        uint64_t from = 0;
        double usPerQuarter = 500000;
        for (const auto& t : tempos) {
            if (t.first > tick)
                break;
            // Adds the stretch before this change at the tempo that held until then. At 480 ticks
            // per quarter note the lyric at tick 1,060 gets 960 ticks at 652,173 us (1.304346 s),
            // then 100 at 428,571 us after the loop, 1.393632 s in all.
            s += static_cast<double>(t.first - from) * usPerQuarter / division / 1e6;
            from = t.first;
            usPerQuarter = t.second;
        }
        s += static_cast<double>(tick - from) * usPerQuarter / division / 1e6;
        seconds.push_back(s);
    }
    return seconds;
}

// Tempo changes in the conductor track and in the lyric track itself, notes
// with running status around the lyrics, a note track after them.
std::vector<std::vector<SongEvent>> TwoTrackTempoSong()
{
    using E = SongEvent;
    // The merged tempo changes fall at ticks 0, 960, 1365, 1960, 4460 and 8715, the lyrics at 360,
    // 1060, 1698, 2715, 4715 and 8716. Each lyric thus lies under a different tempo, and a change
    // that is missed or misplaced shows. The lyrics rise in time, so the rule that times never go
    // backwards does not alter them.
    return {
        {{0, E::kTempo, 652173}, {960, E::kTempo, 428571}, {1000, E::kTempo, 750000}, {2500, E::kTempo, 333333}},
        {{0, E::kNote, 60}, {120, E::kNote, 62}, {240, E::kLyric, 0}, {700, E::kLyric, 0}, {5, E::kNote, 64},
         {300, E::kTempo, 600000}, {333, E::kLyric, 0}, {1000, E::kNote, 65}, {17, E::kLyric, 0},
         {2000, E::kLyric, 0}, {4000, E::kTempo, 480000}, {1, E::kLyric, 0}},
        {{0, E::kNote, 40}, {5000, E::kNote, 41}, {3000, E::kNote, 42}},
    };
}

TEST(SmfTiming, SeveralTempoChangesAcrossTwoTracks)
{
    const uint32_t divisions[] = {480, 96, smf::Smpte(25, 40), smf::Smpte(30, 80), smf::Smpte(24, 4)};
    for (uint32_t division : divisions) {
        SCOPED_TRACE("division " + std::to_string(division));
        auto song = TwoTrackTempoSong();
        File file = BuildSong(division, song);
        std::vector<double> expected = ExpectedSeconds(division, song);
        CSmfTiming timing;
        bool bTimed = false;
        std::vector<int64_t> times = Time(file, &bTimed, timing);
        ASSERT_TRUE(bTimed);
        ASSERT_EQ(times.size(), expected.size());
        // The times are whole microseconds and the expected ones are not, so one microsecond of
        // difference is allowed, also after several tempo changes.
        for (size_t i = 0; i < times.size(); i++)
            EXPECT_NEAR(static_cast<double>(times[i]), expected[i] * 1e6, 1.0) << "lyric " << i;
    }
}

TEST(SmfTiming, TitleLinesOfAKaraokeFile)
{
    Track words;
    words.Text(0, "@KMIDI KARAOKE FILE").Text(0, "@TVolare").Text(0, "@TDomenico Modugno").Text(0, "@LITAL");
    // With the two titles above, this makes two more "@T" lines than there is room for. Line i
    // lands in slot i + 2, so the last slot holds number kMaxTitleLines - 3 and the final two are
    // dropped.
    for (int i = 0; i < kMaxTitleLines; i++)
        words.Text(0, "@TSequenced by " + std::to_string(i));
    File file(Header(1, 2, kPpqn));
    file.Add(Track().Tempo(0, 500000).End()).Add(words.Text(100, "\\Pen").End());
    CSmfTiming timing;
    bool bTimed = false;
    Time(file, &bTimed, timing);
    ASSERT_TRUE(bTimed);
    ASSERT_EQ(timing.m_nTitles, kMaxTitleLines);
    // A title is kept as a span of the file's bytes, without its "@T", so it can be read only
    // against the bytes that were timed.
    const std::string& bytes = file.Bytes();
    EXPECT_EQ(bytes.substr(timing.m_titles[0].nStart, timing.m_titles[0].nLen), "Volare");
    EXPECT_EQ(bytes.substr(timing.m_titles[1].nStart, timing.m_titles[1].nLen), "Domenico Modugno");
    const SmfTextSpan& last = timing.m_titles[kMaxTitleLines - 1];
    EXPECT_EQ(bytes.substr(last.nStart, last.nLen), "Sequenced by " + std::to_string(kMaxTitleLines - 3));
}

// The music's end: the last note event of any track, drums included, on the
// tempo map, however long a track goes on after it.
TEST(SmfTiming, LastNoteTimeOfAnyTrackDrumsIncluded)
{
    const std::string on("\x90\x40\x64", 3), off("\x80\x40\x00", 3), drum("\x99\x24\x64", 3);
    File file(Header(1, 3, kPpqn));
    // A tick lasts 10,000 us here, twice kTickUs. The last note event is the drum at 50 + 50 + 200
    // = tick 300, so three seconds are expected, though the tracks end as late as tick 100,000.
    file.Add(Track().Tempo(0, 1000000).End(100000))
        .Add(Track().Event(100, on).Event(100, off).End())
        .Add(Track().Event(50, on).Event(50, off).Event(200, drum).End(5000));
    CSmfTiming timing;
    std::vector<SmfNote> room;
    const std::string& bytes = file.Bytes();
    // No offsets are asked for, yet the call must come first: LastNoteTime is given neither a size
    // nor a tempo map and works from what the object kept of these same bytes.
    ASSERT_TRUE(timing.TimeOffsets(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), nullptr, 0,
                                   nullptr));
    EXPECT_EQ(timing.LastNoteTime(reinterpret_cast<const unsigned char*>(bytes.data()), room), 300 * 2 * kTickUs);
}

// The first file leaves a slower tempo and a title in the object. If the tempo stayed, the second
// file's lyric would come at 1,000,000 us and not at 500,000, and a title that stayed would be
// counted.
TEST(SmfTiming, OneObjectServesManyFiles)
{
    CSmfTiming timing;
    bool bTimed = false;
    File tempoSong(Header(0, 1, kPpqn));
    tempoSong.Add(Track().Tempo(0, 1000000).Text(0, "@Tuno").Lyric(100, "a").End());
    Time(tempoSong, &bTimed, timing);
    File plain(Header(0, 1, kPpqn));
    plain.Add(Track().Lyric(100, "a").End());
    std::vector<int64_t> times = Time(plain, &bTimed, timing);
    EXPECT_TRUE(bTimed);
    EXPECT_EQ(times, std::vector<int64_t>{100 * kTickUs});
    EXPECT_EQ(timing.m_nTitles, 0);
}

}  // namespace
