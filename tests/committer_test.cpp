// The committer: each text keeps the folder the committer was in when it was
// opened, whatever the working directory, and a folder that cannot be opened
// takes no texts.
#include <gtest/gtest.h>

#include "platform/committer.h"
#include "platform/fs.h"
#include "platform/text_output.h"
#include "tests/temp_tree.h"

namespace {

TEST(Committer, TextsGoToTheFolderTheyWereOpenedIn)
{
    TempTree tree;
    tree.Folder("uno");
    tree.Folder("due");
    CCommitter committer;
    ASSERT_TRUE(committer.EnterFolder(tree.Path("uno").c_str()));
    CTextOutput first;
    ASSERT_EQ(first.Open(committer, "song.txt", FALSE), kTextOpened);
    ASSERT_TRUE(committer.EnterFolder(tree.Path("due").c_str()));
    ASSERT_TRUE(fs::SetCurrentDir(tree.Path("uno").c_str()));
    CTextOutput second;
    ASSERT_EQ(second.Open(committer, "song.txt", FALSE), kTextOpened);
    second.Write("secondo", 7);
    first.Write("primo", 5);
    EXPECT_EQ(second.Keep(), kTextKept);
    EXPECT_EQ(first.Keep(), kTextKept);
    EXPECT_EQ(tree.Read("uno/song.txt"), "primo");
    EXPECT_EQ(tree.Read("due/song.txt"), "secondo");
    // A folder that cannot be opened takes no texts, and they go to no other.
    EXPECT_FALSE(committer.EnterFolder(tree.Path("nessuna").c_str()));
    CTextOutput lost;
    EXPECT_EQ(lost.Open(committer, "song.txt", FALSE), kTextOpenFailed);
}

}  // namespace
