// Backing tracks: a small song rendered with a General MIDI SoundFont, read
// back through libsndfile as Ogg Vorbis or MP3 (and the MP3 by ffprobe),
// ending with its last note and the notes' release however long its tracks
// go on, sound where notes are and silence before them, and the melody's
// channel at its volume.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "render/backing_track.h"
#include "tests/smf_bytes.h"
#include "tests/temp_tree.h"

namespace {

const uint32_t kPpqn = 480;   // at 120 beats a minute, a quarter note is 0.5 s

std::string NoteOn(int channel, int key) { return {static_cast<char>(0x90 | channel), static_cast<char>(key), 100}; }
std::string NoteOff(int channel, int key) { return {static_cast<char>(0x80 | channel), static_cast<char>(key), 0}; }
// Reset All Controllers, which songs often send as they start.
std::string ResetControllers(int channel) { return {static_cast<char>(0xB0 | channel), 121, 0}; }

// The song's tempo track ends 20 minutes after its last note, as a track
// of some karaoke files does.
const uint32_t kLongEnd = 20 * 60 * 2 * kPpqn;
// The time of the song's last note.
const double kLastNote = 3.5;

// A song whose melody (channel 0) plays from 1.0 to 1.5 s and from 3.0 to
// 3.5 s, with a reset of its controllers before each note, and, unless
// `bMelodyOnly`, a chord on channel 1 from 2.0 to 2.5 s; its tempo track
// goes on for kLongEnd ticks.
std::string Song(bool bMelodyOnly)
{
    smf::Track tempo;
    tempo.Tempo(0, 500000).End(kLongEnd);
    smf::Track melody;
    melody.Event(0, ResetControllers(0))
        .Event(2 * kPpqn, NoteOn(0, 72))
        .Event(kPpqn, NoteOff(0, 72))
        .Event(2 * kPpqn, ResetControllers(0))
        .Event(kPpqn, NoteOn(0, 74))
        .Event(kPpqn, NoteOff(0, 74))
        .End();
    smf::File file(smf::Header(1, bMelodyOnly ? 2 : 3, kPpqn));
    file.Add(tempo).Add(melody);
    if (!bMelodyOnly) {
        smf::Track chords;
        chords.Event(4 * kPpqn, NoteOn(1, 48)).Event(0, NoteOn(1, 52)).Event(kPpqn, NoteOff(1, 48)).Event(0, NoteOff(1, 52));
        file.Add(chords.End());
    }
    return file.Bytes();
}

// An .ogg read back: its format, and its samples as one channel.
struct Decoded {
    int nFormat = 0;
    int nRate = 0;
    std::vector<float> samples;

    double Seconds() const { return nRate ? static_cast<double>(samples.size()) / nRate : 0; }
    // The root mean square of the samples from `from` to `to` seconds.
    double Level(double from, double to) const
    {
        size_t a = static_cast<size_t>(from * nRate), b = std::min(samples.size(), static_cast<size_t>(to * nRate));
        double sum = 0;
        for (size_t i = a; i < b; i++)
            sum += static_cast<double>(samples[i]) * samples[i];
        return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0;
    }
};

Decoded Decode(const std::string& path)
{
    Decoded d;
    SF_INFO info = {};
    SNDFILE* in = sf_open(path.c_str(), SFM_READ, &info);
    if (!in)
        return d;
    d.nFormat = info.format;
    d.nRate = info.samplerate;
    std::vector<float> frame(static_cast<size_t>(info.channels));
    while (sf_readf_float(in, frame.data(), 1) == 1) {
        float mono = 0;
        for (float f : frame)
            mono += f / static_cast<float>(info.channels);
        d.samples.push_back(mono);
    }
    sf_close(in);
    return d;
}

class BackingTrack : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(VERSARO_TEST_SOUNDFONT))
            GTEST_SKIP() << "no SoundFont at " VERSARO_TEST_SOUNDFONT " (timgm6mb-soundfont)";
        ASSERT_TRUE(SoundFontLoads(VERSARO_TEST_SOUNDFONT));
    }

    Decoded Render(const std::string& song, int percent, int channel = 0,
                   BackingTrackFormat format = kTrackOggVorbis)
    {
        m_strLast = m_tree.Path("song" + std::to_string(m_nRenders++) + (format == kTrackMp3 ? ".mp3" : ".ogg"));
        const std::string& path = m_strLast;
        BackingTrackOptions options;
        options.nMelodyChannel = channel;
        options.nMelodyPercent = percent;
        options.nFormat = format;
        EXPECT_EQ(RenderBackingTrack(VERSARO_TEST_SOUNDFONT, reinterpret_cast<const unsigned char*>(song.data()),
                                     song.size(), options, path.c_str()),
                  kTrackWritten);
        return Decode(path);
    }

    TempTree m_tree;
    int m_nRenders = 0;
    std::string m_strLast;   // the file rendered last
};

// What ffprobe reads of a file: its streams' codecs and its duration, one a line.
std::string Probe(const std::string& path)
{
    std::string out;
    FILE* p = popen(("ffprobe -v error -show_entries stream=codec_name,sample_rate,channels:format=duration "
                     "-of default=noprint_wrappers=1 '" + path + "' 2>&1").c_str(), "r");
    if (!p)
        return out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, p))
        out += buffer;
    pclose(p);
    return out;
}

TEST_F(BackingTrack, IsOggVorbisEndingWithItsLastNoteWithSoundWhereTheNotesAreAndSilenceBefore)
{
    const Decoded d = Render(Song(true), 100);
    EXPECT_EQ(d.nFormat, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    EXPECT_GE(d.Seconds(), kLastNote) << "the last note is cut";
    EXPECT_LE(d.Seconds(), kLastNote + static_cast<double>(kMaxReleaseUs) / 1e6)
        << "the track goes on after the notes' release";
    const double note = d.Level(1.05, 1.45);
    EXPECT_GT(note, 0.003);
    EXPECT_GT(d.Level(3.05, 3.45), 0.003);
    EXPECT_LT(d.Level(0, 0.95), note / 1000) << "sound before the first note";
    EXPECT_LT(d.Level(2.6, 2.95), note / 50) << "sound between the notes";
}

// The MP3 of an MP3+G pair: MPEG layer III that libsndfile and ffprobe read,
// as long as the Ogg Vorbis track, with its sound where the notes are.
TEST_F(BackingTrack, IsMp3AsLongAsTheSongWhenAskedFor)
{
    if (std::system("command -v ffprobe >/dev/null") != 0)
        GTEST_SKIP() << "no ffprobe (ffmpeg)";
    const Decoded d = Render(Song(true), 100, 0, kTrackMp3);
    EXPECT_EQ(d.nFormat, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III);
    EXPECT_GE(d.Seconds(), kLastNote);
    EXPECT_LE(d.Seconds(), kLastNote + static_cast<double>(kMaxReleaseUs) / 1e6 + 0.1);
    const double note = d.Level(1.05, 1.45);
    EXPECT_GT(note, 0.003);
    EXPECT_LT(d.Level(0.1, 0.9), note / 100) << "sound before the first note";
    const std::string probed = Probe(m_strLast);
    EXPECT_NE(probed.find("codec_name=mp3\n"), std::string::npos) << probed;
    EXPECT_NE(probed.find("sample_rate=44100\n"), std::string::npos) << probed;
    EXPECT_NE(probed.find("channels=2\n"), std::string::npos) << probed;
    const size_t at = probed.find("duration=");
    ASSERT_NE(at, std::string::npos) << probed;
    EXPECT_NEAR(std::stod(probed.substr(at + 9)), d.Seconds(), 0.1) << probed;
}

TEST_F(BackingTrack, MelodyChannelPlaysAtItsPercentOfItsVolume)
{
    const std::string song = Song(false);
    const Decoded full = Render(song, 100);
    const Decoded half = Render(song, 50);
    const Decoded none = Render(song, 0);
    const double melody = full.Level(1.05, 1.45);
    // Amplitude, after a reset of the channel's controllers too.
    EXPECT_NEAR(half.Level(1.05, 1.45) / melody, 0.5, 0.05);
    EXPECT_NEAR(half.Level(3.05, 3.45) / full.Level(3.05, 3.45), 0.5, 0.05);
    EXPECT_LT(none.Level(1.05, 1.45), melody / 1000);
    // The other channel keeps its volume.
    EXPECT_NEAR(none.Level(2.05, 2.45) / full.Level(2.05, 2.45), 1.0, 0.1);
}

TEST_F(BackingTrack, SameSongGivesTheSameSamplesWhateverWasRenderedBefore)
{
    const std::string song = Song(true);
    const Decoded first = Render(song, 100);
    const Decoded loud = Render(Song(false), 100);
    const Decoded again = Render(song, 100);
    EXPECT_GT(loud.Level(3.3, 3.5), 0) << "the song before ends with sound";
    EXPECT_EQ(first.samples, again.samples);
}

// Files that lack their last byte, the length of their End of Track, are
// common: FluidSynth reads none of such a song by itself.
TEST_F(BackingTrack, SongWithoutItsLastByteSoundsAsTheWholeOne)
{
    const std::string song = Song(false);
    ASSERT_EQ(song.substr(song.size() - 3), std::string("\xFF\x2F\x00", 3));
    const Decoded whole = Render(song, 100);
    const Decoded cut = Render(song.substr(0, song.size() - 1), 100);
    EXPECT_GE(cut.Seconds(), kLastNote);
    EXPECT_EQ(cut.samples, whole.samples);
}

TEST_F(BackingTrack, FailuresAreTold)
{
    const std::string song = Song(true);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(song.data());
    const char* font = VERSARO_TEST_SOUNDFONT;
    BackingTrackOptions options;
    EXPECT_EQ(RenderBackingTrack(font, reinterpret_cast<const unsigned char*>("not a song"), 10, options,
                                 m_tree.Path("bad.ogg").c_str()),
              kTrackBadSong);
    EXPECT_EQ(RenderBackingTrack(font, bytes, song.size(), options, m_tree.Path("no/such/folder.ogg").c_str()),
              kTrackWriteFailed);
    // Not a SoundFont, and one cut in half that keeps its header: refused
    // at once, without a word of FluidSynth's or its libraries' own.
    std::ifstream whole(font, std::ios::binary);
    const std::string fontBytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
    m_tree.File("none.sf2", "RIFF");
    m_tree.File("cut.sf2", fontBytes.substr(0, fontBytes.size() / 2));
    for (const char* name : {"none.sf2", "cut.sf2"}) {
        SCOPED_TRACE(name);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(SoundFontLoads(m_tree.Path(name).c_str()));
        EXPECT_EQ(RenderBackingTrack(m_tree.Path(name).c_str(), bytes, song.size(), options,
                                     m_tree.Path("x.ogg").c_str()),
                  kTrackNoSoundFont);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
    std::atomic<bool> stop(true);
    options.pStop = &stop;
    EXPECT_EQ(RenderBackingTrack(font, bytes, song.size(), options, m_tree.Path("stopped.ogg").c_str()),
              kTrackStopped);
}

}  // namespace
