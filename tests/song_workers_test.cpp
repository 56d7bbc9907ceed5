// The song workers: songs made and kept on threads of their own come back in
// the order they were handed, whichever is made first; each file bears the
// bytes a pipeline in turn gives it, a form only beside a text that got its
// name; what was handed is kept when the workers are dropped.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "forms/song_pipeline.h"
#include "platform/committer.h"
#include "runner/song_workers.h"
#include "tests/smf_bytes.h"
#include "tests/temp_tree.h"

namespace {

// A karaoke song of `nLines` lines of the letter: a long one takes a while
// longer to make than a short one.
std::string TimedSong(int nLines, char letter)
{
    smf::Track words;
    words.Text(0, "@KMIDI KARAOKE FILE");
    for (int i = 0; i < nLines; i++)
        words.Text(120, std::string(i == 0 ? "\\" : "/") + std::string(19, letter));
    words.Text(120, "/").End();
    smf::File f(smf::Header(1, 2, 480));
    f.Add(smf::Track().Tempo(0, 500000).End()).Add(words);
    return f.Bytes();
}

SongOptions WithLrc()
{
    SongOptions options;
    options.bLrc = TRUE;
    return options;
}

// Fills the next task with the song `name` of `song`, its text and .lrc to be
// written in the committer's folder, or the .lrc refused.
void HandSong(CSongWorkers& workers, CCommitter& committer, const std::string& name, const std::string& song,
              bool bLrcAllowed = true)
{
    ASSERT_TRUE(workers.HasRoom());
    SongTask& task = workers.NextTask();
    task.strName = name.c_str();
    task.song.assign(song.begin(), song.end());
    task.nSong = song.size();
    const std::string stem = name.substr(0, name.rfind('.'));
    ASSERT_EQ(task.outs[kFileText].Open(committer, (stem + ".txt").c_str(), FALSE), kTextOpened);
    task.bOpened[kFileLrc] = FALSE;
    task.refused[kFileLrc] = kOutcomeSkipped;
    if (bLrcAllowed) {
        ASSERT_EQ(task.outs[kFileLrc].Open(committer, (stem + ".lrc").c_str(), FALSE), kTextOpened);
        task.bOpened[kFileLrc] = TRUE;
    }
    workers.Hand();
}

// What a pipeline in turn makes of the song.
SongOutputs InTurn(const std::string& song, const char* name)
{
    SongOutputs out;
    CSongPipeline(WithLrc()).Run(reinterpret_cast<const unsigned char*>(song.data()), song.size(), name, out);
    return out;
}

TEST(SongWorkers, ResultsComeInTheOrderSongsWereHanded)
{
    TempTree tree;
    CCommitter committer;
    ASSERT_TRUE(committer.EnterFolder(tree.Root().c_str()));
    CSongWorkers workers(WithLrc(), 3);
    ASSERT_TRUE(workers.Works());
    // The first song is long, so that the workers make the next ones first,
    // while the owner waits a moment before it takes the first result.
    std::vector<std::string> songs;
    for (int i = 0; i < CSongWorkers::kSlots; i++)
        songs.push_back(TimedSong(i == 0 ? 40000 : 6, static_cast<char>('a' + i)));
    for (size_t i = 0; i < songs.size(); i++)
        HandSong(workers, committer, "s" + std::to_string(i) + ".kar", songs[i]);
    EXPECT_FALSE(workers.HasRoom());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    for (size_t i = 0; i < songs.size(); i++) {
        const std::string name = "s" + std::to_string(i) + ".kar";
        const SongTask& task = workers.TakeResult();
        ASSERT_EQ(std::string(task.strName), name);
        const SongOutputs made = InTurn(songs[i], name.c_str());
        for (SongFile file : {kFileText, kFileLrc}) {
            ASSERT_TRUE(task.bKeepTried[file]) << name << " " << file;
            EXPECT_EQ(task.kept[file], kTextKept) << name << " " << file;
        }
        EXPECT_EQ(std::string(task.names[kFileLrc]), "s" + std::to_string(i) + ".lrc");
        EXPECT_EQ(tree.Read("s" + std::to_string(i) + ".txt"), made.bytes[kFileText]) << name;
        EXPECT_EQ(tree.Read("s" + std::to_string(i) + ".lrc"), made.bytes[kFileLrc]) << name;
    }
    EXPECT_TRUE(workers.HasRoom());
}

TEST(SongWorkers, FormGoesOnlyBesideATextThatGotItsName)
{
    TempTree tree;
    tree.Folder("held.txt");
    CCommitter committer;
    ASSERT_TRUE(committer.EnterFolder(tree.Root().c_str()));
    CSongWorkers workers(WithLrc(), 2);
    HandSong(workers, committer, "held.kar", TimedSong(6, 'a'));
    HandSong(workers, committer, "skipped.kar", TimedSong(6, 'b'), false);
    const SongTask& held = workers.TakeResult();
    EXPECT_NE(held.kept[kFileText], kTextKept);
    EXPECT_FALSE(held.bKeepTried[kFileLrc]);
    EXPECT_EQ(held.outcomes[kFileLrc], kOutcomeNotAsked);
    EXPECT_FALSE(tree.Exists("held.lrc"));
    const SongTask& skipped = workers.TakeResult();
    EXPECT_EQ(skipped.kept[kFileText], kTextKept);
    EXPECT_FALSE(skipped.bKeepTried[kFileLrc]);
    EXPECT_EQ(skipped.outcomes[kFileLrc], kOutcomeSkipped);
    EXPECT_FALSE(tree.Exists("skipped.lrc"));
}

TEST(SongWorkers, DroppedWorkersKeepWhatWasHanded)
{
    TempTree tree;
    CCommitter committer;
    ASSERT_TRUE(committer.EnterFolder(tree.Root().c_str()));
    {
        CSongWorkers workers(WithLrc(), 2);
        for (int i = 0; i < 6; i++)
            HandSong(workers, committer, "s" + std::to_string(i) + ".kar", TimedSong(200, 'a'));
    }
    for (int i = 0; i < 6; i++) {
        EXPECT_TRUE(tree.Exists("s" + std::to_string(i) + ".txt")) << i;
        EXPECT_TRUE(tree.Exists("s" + std::to_string(i) + ".lrc")) << i;
    }
}

}  // namespace
