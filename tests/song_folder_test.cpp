// UltraStar song folders: written whole under their name or not at all, a
// whole folder left or replaced as the run says, and the temporary folders
// of killed runs cleared.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/machine_tag.h"
#include "platform/temp_name.h"
#include "render/song_folder.h"
#include "tests/smf_bytes.h"
#include "tests/temp_tree.h"

namespace {

// These tests write song folders into a temporary tree and check the outcome, the files and what
// is left beside them. The fixture holds the tree and the options, and Write() sends the same song
// text with whatever MIDI bytes and options the test has set by then. Because GoogleTest builds a
// new fixture for each test, the entry counts start from an empty tree.
const char kName[] = "Domenico Modugno - Volare";

// A song of two seconds with one note on channel 0, or one whose note is
// held `noteTicks`, 960 to a second.
std::string Midi(uint32_t noteTicks = 480)
{
    smf::Track track;
    track.Tempo(0, 500000).Event(480, std::string("\x90\x48\x64", 3)).Event(noteTicks, std::string("\x80\x48\x00", 3)).End(960);
    return smf::File(smf::Header(0, 1, 480)).Add(track).Bytes();
}

UltraStarSong Song()
{
    // The note agrees with Midi(): 500000 to 1000000 us, and pitch 72 is the 0x48 of its events.
    return {"Volare", "Domenico Modugno", "", {{500000, 1000000, 72, "Vo", true}}};
}

class SongFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Rendering needs a real SoundFont; without one, the skip returns from SetUp and
        // GoogleTest does not run the test body.
        if (!std::filesystem::exists(VERSARO_TEST_SOUNDFONT))
            GTEST_SKIP() << "no SoundFont at " VERSARO_TEST_SOUNDFONT " (timgm6mb-soundfont)";
        m_options.strSoundFont = VERSARO_TEST_SOUNDFONT;
        // Channel 0 is where Midi() puts its note, status byte 0x90.
        m_options.track.nMelodyChannel = 0;
    }

    // m_options is read at each call, so a test can change it between writes to the same folders.
    SongFolderResult Write(CSongFolders& folders, const std::string& midi)
    {
        return folders.Write(kName, Song(), reinterpret_cast<const unsigned char*>(midi.data()), midi.size(),
                             m_options);
    }
    std::string Txt() const { return m_tree.Read(std::string(kName) + "/" + kName + ".txt"); }

    TempTree m_tree;
    SongFolderOptions m_options;
};

TEST_F(SongFolder, HoldsTheTextAndItsAudioAndNothingElseIsLeft)
{
    CSongFolders folders(m_tree.Path(""));
    EXPECT_FALSE(folders.IsComplete(kName));
    EXPECT_EQ(Write(folders, Midi()).outcome, kSongWritten);
    UltraStarSong expected = Song();
    // Song() names no audio, so the expected text gets the name of the .ogg that Write puts beside
    // it. As the expected text comes from WriteUltraStar too, this checks what is written, not the
    // format itself.
    expected.strAudio = std::string(kName) + ".ogg";
    std::string text;
    WriteUltraStar(expected, text);
    EXPECT_EQ(Txt(), text);
    EXPECT_GT(std::filesystem::file_size(m_tree.Path(std::string(kName) + "/" + kName + ".ogg")), 0u);
    EXPECT_TRUE(folders.IsComplete(kName));
    // One entry at the top means no temporary folder remains; the two inside are the text and the
    // audio.
    EXPECT_EQ(m_tree.CountEntries(""), 1);
    EXPECT_EQ(m_tree.CountEntries(kName), 2);
}

TEST_F(SongFolder, WholeFolderIsLeftOrReplacedWholeAsTheRunSays)
{
    CSongFolders folders(m_tree.Path(""));
    m_tree.File(std::string(kName) + "/" + kName + ".txt", "#TITLE:older\n");
    EXPECT_FALSE(folders.IsComplete(kName)) << "no audio";
    m_tree.File(std::string(kName) + "/" + kName + ".ogg", "OggS");
    EXPECT_FALSE(folders.IsComplete(kName)) << "a text without its closing E";
    // Without bReplace, a folder already there is left alone even though IsComplete has just
    // called it incomplete.
    EXPECT_EQ(Write(folders, Midi()).outcome, kSongExists);
    EXPECT_EQ(Txt(), "#TITLE:older\n");
    m_options.bReplace = true;
    EXPECT_EQ(Write(folders, Midi()).outcome, kSongWritten);
    EXPECT_TRUE(folders.IsComplete(kName));
    EXPECT_EQ(m_tree.CountEntries(""), 1);
}

TEST_F(SongFolder, StoppedOrFailedSongLeavesNothing)
{
    CSongFolders folders(m_tree.Path(""));
    // The flag is up before the write starts, so the outcome does not depend on timing.
    std::atomic<bool> stop(true);
    m_options.track.pStop = &stop;
    EXPECT_EQ(Write(folders, Midi()).outcome, kSongStopped);
    // Each cause is put right before the next is tried; with the flag still up, the bad song could
    // come back as stopped.
    m_options.track.pStop = nullptr;
    EXPECT_EQ(Write(folders, "not a song").outcome, kSongBadSong);
    m_options.strSoundFont = m_tree.Path("none.sf2");
    EXPECT_EQ(Write(folders, Midi()).outcome, kSongNoSoundFont);
    // One count at the end covers all three writes, since anything one of them left would still be
    // here.
    EXPECT_EQ(m_tree.CountEntries(""), 0);
}

// A song whose backing track would end before its last sung note: the MIDI
// plays less than the notes say, or the note comes after the longest track.
TEST_F(SongFolder, SongCutBeforeItsLastSungNoteLeavesNothing)
{
    CSongFolders folders(m_tree.Path(""));
    const std::string midi = Midi();
    for (int64_t sungEnd : {int64_t(10000000), kMaxTrackUs + 1}) {
        UltraStarSong song = Song();
        song.notes.back().nEnd = sungEnd;
        const SongFolderResult result = folders.Write(kName, song, reinterpret_cast<const unsigned char*>(midi.data()),
                                                      midi.size(), m_options);
        EXPECT_EQ(result.outcome, kSongCut);
        EXPECT_EQ(result.nSungUs, sungEnd);
        EXPECT_GT(result.nTrackUs, 0);
        EXPECT_LT(result.nTrackUs, sungEnd);
        EXPECT_EQ(m_tree.CountEntries(""), 0);
    }
}

// Someone who may write in DIR moves the temporary folder away while the song
// renders and puts a link to another folder under its name: nothing is
// written where the link leads, the song's files go from the folder moved,
// and the song is not written.
TEST_F(SongFolder, FolderSwappedForALinkGetsNothingWrittenThrough)
{
    m_tree.Folder("dir");
    const std::string victim = std::string("outside/") + kName + ".ogg";
    m_tree.File(victim, "victim");
    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, m_tree.Path("dir").c_str(), IN_CREATE | IN_ONLYDIR), 0);
    CSongFolders folders(m_tree.Path("dir"));
    const std::string midi = Midi(480 * 2 * 60);   // a minute, which takes a while to render
    SongFolderResult result = {kSongWritten, 0};
    std::thread writer([&] { result = Write(folders, midi); });
    std::string temp;
    alignas(inotify_event) char events[4096];
    while (temp.empty()) {
        const ssize_t n = read(watch, events, sizeof events);
        ASSERT_GT(n, 0);
        for (ssize_t at = 0; at < n;) {
            const inotify_event* event = reinterpret_cast<const inotify_event*>(events + at);
            if ((event->mask & IN_ISDIR) && event->len > 0 && std::string(event->name).rfind(".versaro-", 0) == 0)
                temp = event->name;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    EXPECT_EQ(std::rename(m_tree.Path("dir/" + temp).c_str(), m_tree.Path("moved").c_str()), 0);
    EXPECT_EQ(symlink(m_tree.Path("outside").c_str(), m_tree.Path("dir/" + temp).c_str()), 0);
    writer.join();
    close(watch);
    EXPECT_EQ(result.outcome, kSongFolderMoved);
    EXPECT_EQ(m_tree.CountEntries("outside"), 1);
    EXPECT_EQ(m_tree.Read(victim), "victim");
    EXPECT_EQ(m_tree.CountEntries("moved"), 0) << "the song's files go from the folder moved";
    EXPECT_FALSE(m_tree.Exists(std::string("dir/") + kName));
}

TEST_F(SongFolder, KilledRunsFoldersGoBeforeTheFirstSong)
{
    // A process number above the kernel's largest is no running process.
    const std::string dead = MakeTempName("", MachineTag(), 4194305, 0);
    // Same process number, different machine tag: only the tag sets this folder apart from the
    // dead one by name, as a process number means nothing on another machine.
    const std::string otherMachine = MakeTempName("", "0123456789abcdef", 4194305, 0);
    // The dead folder holds a file, so clearing it takes more than removing an empty directory.
    m_tree.File(dead + "/" + kName + ".txt", "#TITLE:half\n");
    m_tree.Folder(otherMachine);
    CSongFolders folders(m_tree.Path(""));
    EXPECT_EQ(Write(folders, Midi()).outcome, kSongWritten);
    EXPECT_FALSE(m_tree.Exists(dead));
    EXPECT_TRUE(m_tree.Exists(otherMachine)) << "another machine's folder goes only when a day old";
}

}  // namespace
