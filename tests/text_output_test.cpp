// Text files written beside their name: what a kept, discarded or refused text
// leaves behind, names that appear meanwhile, what a replaced file keeps, file
// systems that refuse ways of naming a file, and what killed runs left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/committer.h"
#include "platform/machine_tag.h"
#include "platform/temp_name.h"
#include "platform/text_output.h"
#include "tests/temp_tree.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/naming_calls.h"
#include "tests/file_size_limit.h"
#endif

namespace {

class TextOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs::SetCurrentDir(tree.Root().c_str()));
        ASSERT_TRUE(committer.EnterFolder(tree.Root().c_str()));
    }
    TempTree tree;
    CCommitter committer;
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
            ASSERT_EQ(out.Open(committer, "song.txt", c.bReplace), kTextOpened) << c.name;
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
    ASSERT_EQ(out.Open(committer, "sub/song.txt", FALSE), kTextOpened);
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
    EXPECT_EQ(out.Open(committer, "song.txt", TRUE), kTextNotWritable);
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
        ASSERT_EQ(out.Open(committer, "song.txt", TRUE), kTextOpened);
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

unsigned long OurPid()
{
#if defined(_WIN32)
    return GetCurrentProcessId();
#else
    return static_cast<unsigned long>(getpid());
#endif
}

// A process number no system hands out: a multiple of four, as Windows
// numbers, and far above Linux's highest.
const unsigned long kNoProcess = 2147483644UL;

struct LeftOverCase {
    const char* name;
    std::string file;
    int nAgeHours;
    bool bRemoved;
};

TEST_F(TextOutput, LeftOverTemporaryFilesGoWhenTheirRunIsOver)
{
    const std::string& host = MachineTag();
    const LeftOverCase cases[] = {
        {"this machine, process gone", MakeTempName("", host, kNoProcess, 3), 0, true},
        {"this process, a file it does not hold: its number was used before", MakeTempName("", host, OurPid(), 999999), 0,
         true},
#if !defined(_WIN32)
        {"this machine, process alive", MakeTempName("", host, static_cast<unsigned long>(getppid()), 0), 0, false},
#endif
        {"another machine, new", MakeTempName("", "altro", kNoProcess, 0), 0, false},
        {"another machine, two days old", MakeTempName("", "altro", kNoProcess, 1), 48, true},
#if !defined(_WIN32)
        {"this machine, alive but two days old", MakeTempName("", host, static_cast<unsigned long>(getppid()), 1), 48,
         true},
#endif
        {"not our pattern", ".versaro-x.tmp", 48, false},
        {"not our pattern either", ".versaro-" + host + "-12-3.txt", 48, false},
        {"somebody's own temporary file", "appunti.tmp", 48, false},
    };
    for (const LeftOverCase& c : cases) {
        tree.File("cartella/" + c.file, "x");
        auto when = std::filesystem::file_time_type::clock::now() - std::chrono::hours(c.nAgeHours);
        std::filesystem::last_write_time(tree.Path("cartella/" + c.file), when);
    }
    CTextOutput out;
    ASSERT_EQ(out.Open(committer, "cartella/song.txt", FALSE), kTextOpened);
    out.Write("nuovo", 5);
    ASSERT_EQ(out.Keep(), kTextKept);
    for (const LeftOverCase& c : cases)
        EXPECT_EQ(tree.Exists("cartella/" + c.file), !c.bRemoved) << c.name << ": " << c.file;
}

TEST_F(TextOutput, TemporaryNamesAreReadBack)
{
    struct NameCase {
        const char* name;
        const char* file;
        bool bOurs;
        const char* host;
        unsigned long pid;
    };
    const NameCase cases[] = {
        {"made here", ".versaro-studio7-4242-17.tmp", true, "studio7", 4242},
        {"no host", ".versaro--4242-17.tmp", false, "", 0},
        {"no count", ".versaro-studio7-4242.tmp", false, "", 0},
        {"a host with a dash", ".versaro-stu-dio-4242-17.tmp", false, "", 0},
        {"a number too long", ".versaro-studio7-42424242424-1.tmp", false, "", 0},
        {"a number past 32 bits, which is nobody's", ".versaro-studio7-4294967297-1.tmp", false, "", 0},
        {"a tag as this version makes it", ".versaro-0123456789abcdef-1-0.tmp", true, "0123456789abcdef", 1},
        {"another ending", ".versaro-studio7-4242-17.tmpx", false, "", 0},
        {"not hidden", "versaro-studio7-4242-17.tmp", false, "", 0},
    };
    for (const NameCase& c : cases) {
        std::string host;
        unsigned long pid = 0;
        ASSERT_EQ(ReadTempName(c.file, &host, &pid), c.bOurs) << c.name;
        if (c.bOurs) {
            EXPECT_EQ(host, c.host) << c.name;
            EXPECT_EQ(pid, c.pid) << c.name;
        }
    }
}

TEST_F(TextOutput, NoTwoMachinesShareATag)
{
    // Host names alike in their first 15 letters and digits, containers that
    // share a host name, a machine without an id.
    const char* const machines[][2] = {
        {"build-server-east-1", "6f1d0c2a9b7e4d3c8a5b2e1f0d9c8b7a"},
        {"build-server-east-2", "6f1d0c2a9b7e4d3c8a5b2e1f0d9c8b7a"},
        {"build-server-east-1", "0a1b2c3d4e5f60718293a4b5c6d7e8f9"},
        {"buildservereast1", "6f1d0c2a9b7e4d3c8a5b2e1f0d9c8b7a"},
        {"build-server-east-1", ""},
        {"", ""},
    };
    std::vector<std::string> tags;
    for (const auto& m : machines) {
        std::string tag = TempHostTag(m[0], m[1]);
        EXPECT_EQ(std::find(tags.begin(), tags.end(), tag), tags.end()) << m[0] << " " << m[1] << ": " << tag;
        tags.push_back(tag);
        std::string host;
        unsigned long pid = 0;
        ASSERT_TRUE(ReadTempName(MakeTempName("", tag, 1, 0).c_str(), &host, &pid)) << tag;
        EXPECT_EQ(host, tag);
    }
    EXPECT_EQ(TempHostTag("pc", "id"), TempHostTag("pc", "id"));
    EXPECT_EQ(MachineTag(), MachineTag());
}

TEST_F(TextOutput, FolderBearingTheNameIsNotReplaced)
{
    tree.Folder("song.txt");
    CTextOutput out;
    EXPECT_EQ(out.Open(committer, "song.txt", TRUE), kTextNotWritable);
}

#if !defined(_WIN32)
TEST_F(TextOutput, UnkeptTextHasNoName)
{
    // Until it is kept the text has no name at all, so a kill leaves nothing.
    CTextOutput out;
    ASSERT_EQ(out.Open(committer, "song.txt", FALSE), kTextOpened);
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
            ASSERT_EQ(out.Open(committer, "song.txt", TRUE), kTextOpened);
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
        ASSERT_EQ(out.Open(committer, "song.txt", TRUE), kTextOpened) << c.name;
        out.Write("nuovo", 5);
        ASSERT_EQ(out.Keep(), kTextKept) << c.name;
        struct stat st;
        ASSERT_EQ(stat("song.txt", &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.mode) << c.name;
        EXPECT_EQ(tree.Read("song.txt"), "nuovo") << c.name;
    }
}

// A file system that refuses some of the ways of naming a file, as FAT and
// exFAT through FUSE refuse all three; it counts how often each is tried.
struct Refusals {
    bool bUnnamed;
    bool bRenameNoReplace;
    bool bLink;
};
Refusals g_refuse;
int g_nUnnamedTries, g_nRenameTries, g_nLinkTries;

int RefusingOpenUnnamed(int dir, const char* folder, mode_t mode)
{
    g_nUnnamedTries++;
    if (g_refuse.bUnnamed) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return openat(dir, folder, O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

int RefusingRenameNoReplace(int dir, const char* from, const char* to)
{
    g_nRenameTries++;
    if (g_refuse.bRenameNoReplace) {
        errno = EINVAL;
        return -1;
    }
    return renameat2(dir, from, dir, to, RENAME_NOREPLACE);
}

int RefusingLink(int dir, const char* from, const char* to)
{
    g_nLinkTries++;
    if (g_refuse.bLink) {
        errno = EPERM;
        return -1;
    }
    return linkat(dir, from, dir, to, 0);
}

class RefusingFileSystem : public TextOutput {
protected:
    void SetUp() override
    {
        TextOutput::SetUp();
        committer.SetNamingCalls({RefusingOpenUnnamed, RefusingRenameNoReplace, RefusingLink});
    }
};

struct RefusalCase {
    const char* name;
    Refusals refuse;
};

TEST_F(RefusingFileSystem, EveryTextGetsItsNameAndNoOtherFileIsReplaced)
{
    const RefusalCase cases[] = {
        {"nothing refused", {false, false, false}},
        {"no unnamed files", {true, false, false}},
        {"no unnamed files, no rename that keeps a name (NTFS through ntfs-3g)", {true, true, false}},
        {"none of the three (FAT and exFAT through FUSE)", {true, true, true}},
        {"no rename that keeps a name, no link", {false, true, true}},
    };
    int nCase = 0;
    for (const RefusalCase& c : cases) {
        g_refuse = c.refuse;
        g_nUnnamedTries = g_nRenameTries = g_nLinkTries = 0;
        const std::string folder = "fs" + std::to_string(nCase++) + "/";
        tree.Folder(folder);
        tree.File(folder + "vecchio.txt", "vecchio");
        ASSERT_TRUE(committer.EnterFolder(tree.Path(folder).c_str()));
        // Open, maybe a file appearing under the name meanwhile, then Keep.
        struct Step {
            const char* file;
            BOOL bReplace;
            const char* appears;
            TextKeepResult result;
            const char* after;
        };
        const Step steps[] = {
            {"a.txt", FALSE, nullptr, kTextKept, "nuovo"},
            {"b.txt", FALSE, nullptr, kTextKept, "nuovo"},
            {"c.txt", FALSE, "altrui", kTextNameTaken, "altrui"},
            {"vecchio.txt", TRUE, nullptr, kTextKept, "nuovo"},
            {"d.txt", FALSE, nullptr, kTextKept, "nuovo"},
        };
        for (const Step& step : steps) {
            std::string name = folder + step.file;
            CTextOutput out;
            ASSERT_EQ(out.Open(committer, step.file, step.bReplace), kTextOpened) << c.name << ": " << step.file;
            out.Write("nuovo", 5);
            if (step.appears)
                tree.File(name, step.appears);
            EXPECT_EQ(out.Keep(), step.result) << c.name << ": " << step.file;
            EXPECT_EQ(tree.Read(name), step.after) << c.name << ": " << step.file;
        }
        EXPECT_EQ(tree.CountEntries(folder), 5) << c.name << ": nothing else is left";
        // A refused way costs its call once in a folder, not once a text.
        EXPECT_EQ(g_nUnnamedTries, c.refuse.bUnnamed ? 1 : 5) << c.name;
        if (c.refuse.bUnnamed) {
            EXPECT_EQ(g_nRenameTries, c.refuse.bRenameNoReplace ? 1 : 4) << c.name;
        }
        if (c.refuse.bUnnamed && c.refuse.bRenameNoReplace) {
            EXPECT_EQ(g_nLinkTries, c.refuse.bLink ? 1 : 4) << c.name;
        }
    }
}

TEST_F(RefusingFileSystem, TemporaryFileOfAnOpenTextStays)
{
    // Another text made in the folder meanwhile looks for left-over files
    // there; the first text's file is this process's and open. Each text is
    // longer than what is held back, so its file is made as it is written.
    g_refuse = {true, true, true};
    tree.Folder("cartella");
    const std::string primo(5000, 'p'), secondo(5000, 's');
    CTextOutput first;
    ASSERT_EQ(first.Open(committer, "cartella/primo.txt", FALSE), kTextOpened);
    first.Write(primo.data(), primo.size());
    ASSERT_TRUE(fs::SetCurrentDir(tree.Root().c_str()));
    CTextOutput second;
    ASSERT_EQ(second.Open(committer, "cartella/secondo.txt", FALSE), kTextOpened);
    second.Write(secondo.data(), secondo.size());
    EXPECT_EQ(first.Keep(), kTextKept);
    EXPECT_EQ(second.Keep(), kTextKept);
    EXPECT_EQ(tree.Read("cartella/primo.txt"), primo);
    EXPECT_EQ(tree.Read("cartella/secondo.txt"), secondo);
    EXPECT_EQ(tree.CountEntries("cartella"), 2);
}

TEST_F(RefusingFileSystem, TemporaryFileMadeAnewByAnotherRunIsNeitherNamedNorRemoved)
{
    // Another run took the text's temporary file for a left-over, removed it
    // and made its own under the same name: the text fails, and that file is
    // neither given the song's name nor removed.
    g_refuse = {true, true, true};
    const std::string text(5000, 't');
    for (BOOL bReplace : {FALSE, TRUE}) {
        SCOPED_TRACE(bReplace ? "replacing" : "a new name");
        tree.Folder("cartella");
        if (bReplace)
            tree.File("cartella/grande.txt", "vecchio");
        CTextOutput out;
        ASSERT_EQ(out.Open(committer, "cartella/grande.txt", bReplace), kTextOpened);
        out.Write(text.data(), text.size());
        std::string temp;
        for (const auto& entry : std::filesystem::directory_iterator(tree.Path("cartella")))
            if (entry.path().filename().string().rfind(".versaro-", 0) == 0)
                temp = entry.path().filename().string();
        ASSERT_FALSE(temp.empty());
        std::remove(tree.Path("cartella/" + temp).c_str());
        tree.File("cartella/" + temp, "altrui");
        EXPECT_EQ(out.Keep(), kTextKeepFailed);
        EXPECT_EQ(tree.Exists("cartella/grande.txt") ? tree.Read("cartella/grande.txt") : "", bReplace ? "vecchio" : "");
        EXPECT_EQ(tree.Read("cartella/" + temp), "altrui");
        std::filesystem::remove_all(tree.Path("cartella"));
    }
}

TEST_F(RefusingFileSystem, TextGivenUpWhileHeldBackMakesNoFile)
{
    // A song with too little text costs no file: its text never outgrew what
    // is held back in memory. A longer one has its file by then.
    g_refuse = {false, false, false};
    g_nUnnamedTries = 0;
    const std::string shortText(100, 'x'), longText(5000, 'x');
    for (BOOL bReplace : {FALSE, TRUE}) {
        CTextOutput out;
        ASSERT_EQ(out.Open(committer, "song.txt", bReplace), kTextOpened);
        out.Write(shortText.data(), shortText.size());
        out.Discard();
    }
    EXPECT_EQ(g_nUnnamedTries, 0);
    CTextOutput out;
    ASSERT_EQ(out.Open(committer, "song.txt", FALSE), kTextOpened);
    out.Write(longText.data(), longText.size());
    EXPECT_EQ(g_nUnnamedTries, 1);
    out.Discard();
    EXPECT_EQ(tree.CountEntries(""), 0);
}

TEST_F(TextOutput, LinkKeepsBeingALinkAndItsTargetIsReplaced)
{
    tree.File("altrove/vero.txt", "vecchio");
    ASSERT_EQ(symlink("altrove/vero.txt", "song.txt"), 0);
    CTextOutput out;
    ASSERT_EQ(out.Open(committer, "song.txt", TRUE), kTextOpened);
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
