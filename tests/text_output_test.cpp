// Text files written beside their name: what a kept, discarded or refused text
// leaves behind, names that appear meanwhile, and what a replaced file keeps.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/text_output.h"
#include "tests/temp_tree.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>

#include "tests/file_size_limit.h"
#endif

namespace {

class TextOutput : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fs::SetCurrentDir(tree.Root().c_str())); }
    TempTree tree;
};

BOOL IsRoot()
{
#if defined(_WIN32)
    return FALSE;
#else
    return geteuid() == 0;
#endif
}

// What a text's name holds after one life of a text: opened with or without
// leave to replace, maybe a file appearing under the name meanwhile, then kept
// or discarded.
struct LifeCase {
    const char* name;
    const char* before;     // the name's content before Open; null: nothing there
    BOOL bReplace;
    const char* appears;    // written under the name between Open and Keep; null: nothing
    BOOL bKeep;
    TextKeepResult result;
    std::string after;      // the name's content at the end; empty: nothing there
};

TEST_F(TextOutput, LifeOfAText)
{
    const LifeCase cases[] = {
        {"new name kept", nullptr, FALSE, nullptr, TRUE, kTextKept, "nuovo"},
        {"new name discarded", nullptr, FALSE, nullptr, FALSE, kTextKept, ""},
        {"name taken meanwhile is not clobbered", nullptr, FALSE, "altrui", TRUE, kTextNameTaken, "altrui"},
        {"replaced when kept", "vecchio", TRUE, nullptr, TRUE, kTextKept, "nuovo"},
        {"old file stays when discarded", "vecchio", TRUE, nullptr, FALSE, kTextKept, "vecchio"},
        {"replace of a name gone meanwhile", nullptr, TRUE, nullptr, TRUE, kTextKept, "nuovo"},
    };
    for (const LifeCase& c : cases) {
        if (c.before)
            tree.File("song.txt", c.before);
        {
            CTextOutput out;
            ASSERT_EQ(out.Open("song.txt", c.bReplace), kTextOpened) << c.name;
            out.Write("nuovo", 5);
            if (c.appears)
                tree.File("song.txt", c.appears);
            if (c.bKeep) {
                EXPECT_EQ(out.Keep(), c.result) << c.name;
            }
        }
        EXPECT_EQ(tree.Exists("song.txt") ? tree.Read("song.txt") : std::string(), c.after) << c.name;
        EXPECT_EQ(tree.CountEntries(""), c.after.empty() ? 0 : 1) << c.name << ": nothing else is left";
        std::remove("song.txt");
    }
}

TEST_F(TextOutput, TextIsWrittenInTheFolderOfItsName)
{
    tree.Folder("sub");
    CTextOutput out;
    ASSERT_EQ(out.Open("sub/song.txt", FALSE), kTextOpened);
    out.Write("testo", 5);
    EXPECT_EQ(out.Keep(), kTextKept);
    EXPECT_EQ(tree.Read("sub/song.txt"), "testo");
    EXPECT_EQ(tree.CountEntries(""), 1);
}

TEST_F(TextOutput, ReadOnlyFileIsNotReplaced)
{
    if (IsRoot())
        GTEST_SKIP() << "root may write any file";
    tree.File("song.txt", "protetto");
    std::filesystem::permissions(tree.Path("song.txt"), std::filesystem::perms::owner_read);
    CTextOutput out;
    EXPECT_EQ(out.Open("song.txt", TRUE), kTextNotWritable);
    std::filesystem::permissions(tree.Path("song.txt"), std::filesystem::perms::owner_all);
    EXPECT_EQ(tree.Read("song.txt"), "protetto");
    EXPECT_EQ(tree.CountEntries(""), 1);
}

TEST_F(TextOutput, TextIsWrittenWholeWhateverItsPieces)
{
    // Pieces smaller than, equal to and larger than what is held back at a time.
    const size_t pieces[][4] = {{1, 4095, 1, 2}, {4096, 4096, 3, 0}, {5, 9000, 4097, 7}, {70000, 0, 0, 0}};
    for (const auto& sizes : pieces) {
        CTextOutput out;
        ASSERT_EQ(out.Open("song.txt", TRUE), kTextOpened);
        std::string whole;
        char next = 'a';
        for (size_t n : sizes) {
            std::string piece(n, next);
            next = next == 'z' ? 'a' : static_cast<char>(next + 1);
            out.Write(piece.data(), piece.size());
            whole += piece;
        }
        ASSERT_EQ(out.Keep(), kTextKept);
        EXPECT_EQ(tree.Read("song.txt"), whole) << sizes[0] << " " << sizes[1];
    }
}

TEST_F(TextOutput, FolderBearingTheNameIsNotReplaced)
{
    tree.Folder("song.txt");
    CTextOutput out;
    EXPECT_EQ(out.Open("song.txt", TRUE), kTextNotWritable);
}

#if !defined(_WIN32)
TEST_F(TextOutput, UnkeptTextHasNoName)
{
    // Until it is kept the text has no name at all, so a kill leaves nothing.
    CTextOutput out;
    ASSERT_EQ(out.Open("song.txt", FALSE), kTextOpened);
    // More than is held back in memory, so the bytes are in the file.
    std::string text(20000, 'x');
    out.Write(text.data(), text.size());
    EXPECT_EQ(tree.CountEntries(""), 0);
}

TEST_F(TextOutput, FailedWriteIsNotKept)
{
    // A file size limit fails writes as a full disk does.
    tree.File("song.txt", "vecchio");
    const size_t sizes[] = {20000, 9000};   // one write past the limit; pieces crossing it
    TextKeepResult results[2];
    {
        FileSizeLimit limit(10000);
        for (int i = 0; i < 2; i++) {
            CTextOutput out;
            ASSERT_EQ(out.Open("song.txt", TRUE), kTextOpened);
            std::string piece(sizes[i], 'x');
            out.Write(piece.data(), piece.size());
            out.Write(piece.data(), piece.size());
            results[i] = out.Keep();
        }
    }
    EXPECT_EQ(results[0], kTextKeepFailed);
    EXPECT_EQ(results[1], kTextKeepFailed);
    EXPECT_EQ(tree.Read("song.txt"), "vecchio");
    EXPECT_EQ(tree.CountEntries(""), 1);
}

struct ModeCase {
    const char* name;
    mode_t mode;
};

TEST_F(TextOutput, ReplacedFileKeepsItsMode)
{
    const ModeCase cases[] = {{"private", 0600}, {"group may read", 0640}, {"all may write", 0666}};
    for (const ModeCase& c : cases) {
        tree.File("song.txt", "vecchio");
        ASSERT_EQ(chmod("song.txt", c.mode), 0);
        CTextOutput out;
        ASSERT_EQ(out.Open("song.txt", TRUE), kTextOpened) << c.name;
        out.Write("nuovo", 5);
        ASSERT_EQ(out.Keep(), kTextKept) << c.name;
        struct stat st;
        ASSERT_EQ(stat("song.txt", &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.mode) << c.name;
        EXPECT_EQ(tree.Read("song.txt"), "nuovo") << c.name;
    }
}

TEST_F(TextOutput, LinkKeepsBeingALinkAndItsTargetIsReplaced)
{
    tree.File("altrove/vero.txt", "vecchio");
    ASSERT_EQ(symlink("altrove/vero.txt", "song.txt"), 0);
    CTextOutput out;
    ASSERT_EQ(out.Open("song.txt", TRUE), kTextOpened);
    out.Write("nuovo", 5);
    ASSERT_EQ(out.Keep(), kTextKept);
    struct stat st;
    ASSERT_EQ(lstat("song.txt", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(tree.Read("altrove/vero.txt"), "nuovo");
    EXPECT_EQ(tree.CountEntries(""), 2);
    EXPECT_EQ(tree.CountEntries("altrove"), 1);
}
#endif

}  // namespace
