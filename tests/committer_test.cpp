// The committer: texts handed to its thread come out as texts kept in turn do,
// file by file, with their results in the order they were handed; a file that
// goes with a text not kept is thrown away; a committer destroyed with texts
// still handed keeps them first.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/committer.h"
#include "tests/temp_tree.h"

namespace {

struct CommitStep {
    const char* name;
    std::string bytes;
    BOOL bReplace;
    BOOL bWithLast;            // goes with the text before it
    const char* taken;         // written under the name between Open and Keep; null: nothing
};

// Every file of the tree, by its path, with its bytes.
std::map<std::string, std::string> FilesOf(const TempTree& tree)
{
    std::map<std::string, std::string> files;
    const std::filesystem::path root(tree.Path(""));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[entry.path().lexically_relative(root).generic_string()] = tree.Read(entry.path().lexically_relative(root).string());
    return files;
}

void MakeFolder(TempTree& tree)
{
    tree.Folder("sub");
    tree.File("vecchio.txt", "vecchio");
}

const std::vector<CommitStep>& Steps()
{
    static const std::vector<CommitStep> steps = {
        {"a.txt", "uno", FALSE, FALSE, nullptr},
        {"a.lrc", "[00:00.00]uno", FALSE, TRUE, nullptr},
        {"preso.txt", "due", FALSE, FALSE, "altrui"},
        {"preso.lrc", "[00:00.00]due", FALSE, TRUE, nullptr},
        {"preso.ass", "Dialogue", FALSE, TRUE, nullptr},
        {"vecchio.txt", "nuovo", TRUE, FALSE, nullptr},
        {"sub/b.txt", "tre", FALSE, FALSE, nullptr},
        {"grande.txt", std::string(70000, 'g'), FALSE, FALSE, nullptr},
        {"grande.ass", std::string(9000, 'a'), FALSE, TRUE, nullptr},
    };
    return steps;
}

// Each step kept where it is made, as a run without the thread keeps it.
std::vector<TextKeepResult> KeepInTurn(TempTree& tree)
{
    CCommitter committer;
    EXPECT_TRUE(committer.EnterFolder(tree.Root().c_str()));
    std::vector<TextKeepResult> results;
    TextKeepResult last = kTextKept;
    for (const CommitStep& step : Steps()) {
        CTextOutput out;
        EXPECT_EQ(out.Open(committer, step.name, step.bReplace), kTextOpened) << step.name;
        if (step.taken)
            tree.File(step.name, step.taken);
        TextKeepResult result = kTextNotKept;
        if (step.bWithLast && last != kTextKept) {
            out.Discard();
        } else {
            out.Write(step.bytes.data(), step.bytes.size());
            result = out.Keep();
        }
        if (!step.bWithLast)
            last = result;
        results.push_back(result);
    }
    return results;
}

#if !defined(_WIN32)
// Each step handed to the thread, and the results taken at the end. (Windows
// makes a text's file when it is opened, and keeps every text in turn.)
std::vector<TextKeepResult> KeepOnTheThread(TempTree& tree)
{
    CCommitter committer(TRUE);
    EXPECT_TRUE(committer.EnterFolder(tree.Root().c_str()));
    for (const CommitStep& step : Steps()) {
        CTextOutput out;
        EXPECT_EQ(out.Open(committer, step.name, step.bReplace), kTextOpened) << step.name;
        if (step.taken)
            tree.File(step.name, step.taken);
        EXPECT_TRUE(committer.Hand(out, step.bytes.data(), step.bytes.size(), step.bWithLast)) << step.name;
    }
    std::vector<TextKeepResult> results;
    while (committer.Handed() > 0)
        results.push_back(committer.TakeResult());
    return results;
}
#endif

TEST(Committer, OnItsThreadKeepsWhatItKeepsInTurn)
{
    TempTree inTurn, threaded;
    MakeFolder(inTurn);
    MakeFolder(threaded);
    const std::vector<TextKeepResult> expected = {kTextKept,  kTextKept, kTextNameTaken, kTextNotKept, kTextNotKept,
                                                  kTextKept, kTextKept, kTextKept,      kTextKept};
    EXPECT_EQ(KeepInTurn(inTurn), expected);
    const std::map<std::string, std::string> files = FilesOf(inTurn);
#if !defined(_WIN32)
    EXPECT_EQ(KeepOnTheThread(threaded), expected);
    EXPECT_EQ(FilesOf(threaded), files);
#endif
    EXPECT_EQ(files.at("preso.txt"), "altrui");
    EXPECT_EQ(files.count("preso.lrc"), 0u);
    EXPECT_EQ(files.at("vecchio.txt"), "nuovo");
    EXPECT_EQ(files.at("grande.txt").size(), 70000u);
}

#if !defined(_WIN32)
TEST(Committer, DestroyedWithTextsHandedKeepsThemFirst)
{
    TempTree tree;
    {
        CCommitter committer(TRUE);
        ASSERT_TRUE(committer.EnterFolder(tree.Root().c_str()));
        for (int i = 0; i < CCommitter::kSlots; i++) {
            CTextOutput out;
            std::string name = "t" + std::to_string(i) + ".txt";
            ASSERT_EQ(out.Open(committer, name.c_str(), FALSE), kTextOpened);
            ASSERT_TRUE(committer.Hand(out, name.data(), name.size(), FALSE));
        }
        // Every slot is taken until a result is.
        CTextOutput more;
        ASSERT_EQ(more.Open(committer, "oltre.txt", FALSE), kTextOpened);
        EXPECT_FALSE(committer.Hand(more, "x", 1, FALSE));
    }
    EXPECT_EQ(tree.CountEntries(""), CCommitter::kSlots);
    EXPECT_EQ(tree.Read("t31.txt"), "t31.txt");
}

TEST(Committer, TextsGoToTheFolderTheyWereOpenedIn)
{
    // The working directory plays no part: each text keeps the folder the
    // committer was in when it was opened.
    TempTree tree;
    tree.Folder("uno");
    tree.Folder("due");
    CCommitter committer(TRUE);
    ASSERT_TRUE(committer.EnterFolder(tree.Path("uno").c_str()));
    CTextOutput first;
    ASSERT_EQ(first.Open(committer, "song.txt", FALSE), kTextOpened);
    ASSERT_TRUE(committer.EnterFolder(tree.Path("due").c_str()));
    ASSERT_TRUE(fs::SetCurrentDir(tree.Path("due").c_str()));
    CTextOutput second;
    ASSERT_EQ(second.Open(committer, "song.txt", FALSE), kTextOpened);
    ASSERT_TRUE(committer.Hand(first, "primo", 5, FALSE));
    ASSERT_TRUE(committer.Hand(second, "secondo", 7, FALSE));
    EXPECT_EQ(committer.TakeResult(), kTextKept);
    EXPECT_EQ(committer.TakeResult(), kTextKept);
    EXPECT_EQ(tree.Read("uno/song.txt"), "primo");
    EXPECT_EQ(tree.Read("due/song.txt"), "secondo");
    // A folder that cannot be opened takes no texts, and they go to no other.
    EXPECT_FALSE(committer.EnterFolder(tree.Path("nessuna").c_str()));
    CTextOutput lost;
    EXPECT_EQ(lost.Open(committer, "song.txt", FALSE), kTextOpenFailed);
}

#endif

}  // namespace
