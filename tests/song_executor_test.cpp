// The song executor: songs made and kept on threads of their own come back in
// the order they were handed, whichever is made first, and among songs decided
// as they were handed; each file bears the bytes a pipeline in turn gives it,
// a form only beside a text that got its name; what was handed is kept when
// the executor is dropped.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "forms/song_pipeline.h"
#include "platform/committer.h"
#include "runner/song_executor.h"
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

// Never asked to stop.
class CNoStop : public CStopCheck {
public:
    BOOL StopRequested() override { return FALSE; }
};

// Writes the song `name` of `song` into the tree and hands it, its text and
// .lrc to be written in the committer's folder, or the .lrc refused.
void HandSong(CSongExecutor& executor, CCommitter& committer, TempTree& tree, const std::string& name,
              const std::string& song, bool bLrcAllowed = true)
{
    ASSERT_TRUE(executor.HasRoom());
    tree.File(name, song);
    SongTask& task = executor.NextTask();
    task.strName = name.c_str();
    task.in = std::fopen(tree.Path(name).c_str(), "rb");
    ASSERT_NE(task.in, nullptr);
    const std::string stem = name.substr(0, name.rfind('.'));
    ASSERT_EQ(task.outs[kFileText].Open(committer, (stem + ".txt").c_str(), FALSE), kTextOpened);
    task.plans[kFileText] = kPlanWrite;
    task.plans[kFileLrc] = kPlanRefused;
    task.refused[kFileLrc] = kOutcomeSkipped;
    if (bLrcAllowed) {
        ASSERT_EQ(task.outs[kFileLrc].Open(committer, (stem + ".lrc").c_str(), FALSE), kTextOpened);
        task.plans[kFileLrc] = kPlanWrite;
    }
    executor.Hand();
}

// Hands a song decided as it was handed: it could not be opened.
void HandDecided(CSongExecutor& executor, const std::string& name)
{
    ASSERT_TRUE(executor.HasRoom());
    SongTask& task = executor.NextTask();
    task.strName = name.c_str();
    task.result.strFile = name.c_str();
    task.result.outcomes[kFileText] = kOutcomeCannotOpen;
    executor.Hand();
}

// What a pipeline in turn makes of the song.
SongOutputs InTurn(const std::string& song, const char* name)
{
    SongOutputs out;
    CSongPipeline(WithLrc()).Run(reinterpret_cast<const unsigned char*>(song.data()), song.size(), name, out);
    return out;
}

TEST(SongExecutor, ResultsComeInTheOrderSongsWereHanded)
{
    // On threads, and in turn; every third song decided as it was handed, so
    // that the results taken run ahead of the songs the threads took up.
    for (int nThreads : {3, 0}) {
        TempTree tree;
        CCommitter committer;
        ASSERT_TRUE(committer.EnterFolder(tree.Root().c_str()));
        CNoStop noStop;
        CSongExecutor executor(WithLrc(), nThreads, noStop);
        std::vector<std::string> songs;
        for (int i = 0; i < 3 * CSongExecutor::kSlots; i++)
            songs.push_back(TimedSong(i % 40 == 1 ? 40000 : 6, static_cast<char>('a' + i % 26)));
        // The first song is long, so that the threads make the next ones first.
        size_t nTaken = 0;
        for (size_t i = 0; i < songs.size(); i++) {
            const std::string name = "s" + std::to_string(i) + ".kar";
            if (!executor.HasRoom()) {
                executor.TakeResult();
                nTaken++;
            }
            if (i % 3 == 2)
                HandDecided(executor, name);
            else
                HandSong(executor, committer, tree, name, songs[i]);
        }
        for (; nTaken < songs.size(); nTaken++)
            executor.TakeResult();
        EXPECT_EQ(executor.InFlight(), 0);
        for (size_t i = 0; i < songs.size(); i++) {
            const std::string stem = "s" + std::to_string(i);
            if (i % 3 == 2) {
                EXPECT_FALSE(tree.Exists(stem + ".txt")) << stem;
                continue;
            }
            const SongOutputs made = InTurn(songs[i], (stem + ".kar").c_str());
            EXPECT_EQ(tree.Read(stem + ".txt"), made.bytes[kFileText]) << stem;
            EXPECT_EQ(tree.Read(stem + ".lrc"), made.bytes[kFileLrc]) << stem;
        }
    }
}

TEST(SongExecutor, EachResultIsItsOwnSongs)
{
    TempTree tree;
    CCommitter committer;
    ASSERT_TRUE(committer.EnterFolder(tree.Root().c_str()));
    CNoStop noStop;
    CSongExecutor executor(WithLrc(), 3, noStop);
    for (int i = 0; i < CSongExecutor::kSlots; i++) {
        const std::string name = "s" + std::to_string(i) + ".kar";
        if (i % 2)
            HandDecided(executor, name);
        else
            HandSong(executor, committer, tree, name, TimedSong(i == 0 ? 40000 : 6, 'a'));
    }
    EXPECT_FALSE(executor.HasRoom());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    for (int i = 0; i < CSongExecutor::kSlots; i++) {
        const SongTask& task = executor.TakeResult();
        ASSERT_EQ(std::string(task.strName), "s" + std::to_string(i) + ".kar");
        if (i % 2) {
            EXPECT_EQ(task.result.outcomes[kFileText], kOutcomeCannotOpen) << i;
            continue;
        }
        EXPECT_EQ(task.result.outcomes[kFileText], kOutcomeKept) << i;
        EXPECT_EQ(task.result.outcomes[kFileLrc], kOutcomeKept) << i;
        EXPECT_EQ(std::string(task.result.names[kFileLrc]), "s" + std::to_string(i) + ".lrc");
    }
    EXPECT_TRUE(executor.HasRoom());
}

TEST(SongExecutor, FormGoesOnlyBesideATextThatGotItsName)
{
    TempTree tree;
    tree.Folder("held.txt");
    CCommitter committer;
    ASSERT_TRUE(committer.EnterFolder(tree.Root().c_str()));
    CNoStop noStop;
    CSongExecutor executor(WithLrc(), 2, noStop);
    HandSong(executor, committer, tree, "held.kar", TimedSong(6, 'a'));
    HandSong(executor, committer, tree, "skipped.kar", TimedSong(6, 'b'), false);
    const SongTask& held = executor.TakeResult();
    EXPECT_NE(held.result.outcomes[kFileText], kOutcomeKept);
    EXPECT_EQ(held.result.outcomes[kFileLrc], kOutcomeNotAsked);
    EXPECT_FALSE(tree.Exists("held.lrc"));
    const SongTask& skipped = executor.TakeResult();
    EXPECT_EQ(skipped.result.outcomes[kFileText], kOutcomeKept);
    EXPECT_EQ(skipped.result.outcomes[kFileLrc], kOutcomeSkipped);
    EXPECT_FALSE(tree.Exists("skipped.lrc"));
}

TEST(SongExecutor, DroppedExecutorKeepsWhatWasHanded)
{
    TempTree tree;
    CCommitter committer;
    ASSERT_TRUE(committer.EnterFolder(tree.Root().c_str()));
    {
        CNoStop noStop;
        CSongExecutor executor(WithLrc(), 2, noStop);
        for (int i = 0; i < 6; i++)
            HandSong(executor, committer, tree, "s" + std::to_string(i) + ".kar", TimedSong(200, 'a'));
    }
    for (int i = 0; i < 6; i++) {
        EXPECT_TRUE(tree.Exists("s" + std::to_string(i) + ".txt")) << i;
        EXPECT_TRUE(tree.Exists("s" + std::to_string(i) + ".lrc")) << i;
    }
}

}  // namespace
