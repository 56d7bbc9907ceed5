// The scan driver, the subfolder collector and the run's set-up: ticks per
// folder, the order of a nested tree, the failures, interruption.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "platform/text_code.h"
#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif
#include "tests/fake_window.h"
#include "tests/songs.h"
#include "tests/temp_tree.h"

namespace {

const std::string kSep(1, fs::kSep);

// Subfolder names of a folder in the order the platform's search returns them.
std::vector<std::string> PlatformOrder(const std::string& folder)
{
    // The names are left unsorted: the collector's order depends on the platform's search, so the
    // tests take it from the same search instead of assuming an alphabetical one.
    std::vector<std::string> names;
    fs::FindData d;
    fs::FindHandle h = fs::FindFirst((folder + kSep + "*.*").c_str(), &d);
    // A failed search has no handle to close, so this returns before FindClose and the folder
    // counts as having no subfolders.
    if (h == fs::kNoSearch)
        return names;
    // FindFirst has already filled `d` with the first entry, so the body must run once before
    // FindNext is asked for another.
    do {
        // PreOrder goes down into each name returned here, so the entries "." and ".." must not
        // pass this filter or its recursion would not end.
        if (fs::IsSubfolder(d))
            names.push_back(d.cFileName);
    } while (fs::FindNext(h, &d));
    fs::FindClose(h);
    return names;
}

// Depth first, each folder before the folders below it.
void PreOrder(const std::string& folder, const std::string& rel, std::vector<std::string>& out)
{
    // With A holding A1 and A2, and B beside it, `out` becomes A, A/A1, A/A2, B, provided the
    // platform lists them in that order. Nothing here detects a loop, so the tree must hold no
    // folder links back to a parent.
    for (const std::string& name : PlatformOrder(folder)) {
        // The top level has an empty `rel`; joining it like the others would put a separator in
        // front of the name.
        std::string childRel = rel.empty() ? name : rel + kSep + name;
        out.push_back(childRel);
        PreOrder(folder + kSep + name, childRel, out);
    }
}

// `ticks` is the count RunToEnd returns for the whole run, and `examined` the number of entries
// whose names match the patterns.
struct TickCase {
    const char* name;
    std::vector<std::string> files;
    int ticks;
    int examined;
};

TEST(ScanDriver, TicksPerFolder)
{
    // The expected ticks are one per matching file plus two, and one more where a .kar file is
    // present. "mid and kar" has five files: 5 + 2 + 1 = 8. "three mid" has no .kar: 3 + 2 = 5.
    // The first row holds near misses, such as a name without a dot and longer extensions, and
    // still takes 2 ticks.
    const TickCase cases[] = {
        {"nothing that matches", {"note.txt", "a.mid.bak", "kar", "b.middle", "c.kara", "d.midi.txt", "midi"}, 2, 0},
        {"one mid", {"a.mid"}, 3, 1},
        {"three mid", {"a.mid", "b.MID", "c.Mid"}, 5, 3},
        {"two kar only", {"a.kar", "b.KAR"}, 5, 2},
        {"mid and kar", {"a.mid", "b.mid", "c.kar", "d.kar", "e.kar"}, 8, 5},
        // As Windows finds them through their short names (A~1.MID), with the .mid files.
        {"midi with the mid", {"a.midi", "b.MIDI", "c.mid"}, 5, 3},
        {"midi, then kar", {"a.Midi", "d.kar"}, 5, 2},
    };
    // The trees have no subfolders, so asking for them must change neither the ticks nor the
    // messages.
    for (BOOL bSubfolders : {FALSE, TRUE}) {
        for (const TickCase& c : cases) {
            TempTree tree;
            for (const std::string& f : c.files)
                tree.File(f, songs::Short());
            CFakeRun run;
            ASSERT_TRUE(run.StartRun(tree.Root().c_str(), bSubfolders, kPolicyAsk));
            EXPECT_EQ(run.RunToEnd(), c.ticks) << c.name;
            EXPECT_EQ(run.FilesExamined(), c.examined) << c.name;
            EXPECT_TRUE(run.bIdle);
            EXPECT_EQ(run.folders.back(), tree.Root()) << "the folder box shows the start folder again";
            // The closing message is expected just when no file was examined. A run that examined
            // files ends without one, even if it kept no text.
            std::vector<std::string> endMessage;
            if (c.examined == 0)
                endMessage.push_back("Versaro: Nessun file midi o kar trovato!");
            EXPECT_EQ(run.messages, endMessage) << c.name;
        }
    }
}

TEST(ScanDriver, NestedTreeIsScannedDeepestLastCollectedFirst)
{
    TempTree tree;
    // Each song is named after its folder.
    for (const char* rel : {"s.kar", "A/A.mid", "A/A1/A1.kar", "A/A2/A2.mid", "B/B.kar", "B/B1/B1.mid", ".nascosta/.nascosta.mid"})
        tree.File(rel, songs::Kept());
    // This name contains .mid but ends in .txt, so it must add nothing to the seven files
    // examined, nor to the six folders.
    tree.File("B/file.mid.txt", "not a folder");
    CFakeRun run;
    // StartRun collects the subfolders itself, so the list can be checked before the first tick.
    ASSERT_TRUE(run.StartRun(tree.Root().c_str(), TRUE, kPolicyAsk));

    std::vector<std::string> collected;
    // Recorded before the run writes its text files, from the same untouched tree that StartRun
    // walked.
    PreOrder(tree.Path(""), "", collected);
    // The sizes are asserted, not just expected, because the loop below indexes both lists up to
    // 5.
    ASSERT_EQ(collected.size(), 6u);
    ASSERT_EQ(run.Subfolders().GetSize(), 6);
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(std::string(run.Subfolders()[i]), tree.Root() + collected[static_cast<size_t>(i)]);

    run.RunToEnd();
    // Start folder first, then the collected folders from the last to the first.
    std::vector<std::string> expected = {"s.txt"};
    // Were the folders collected as A, A/A1, A/A2, B, B/B1, the files would come from B/B1, B,
    // A/A2, A/A1 and then A. filename() takes the last part of the path, so A/A1 gives
    // A/A1/A1.txt, and .nascosta keeps its dot.
    for (auto it = collected.rbegin(); it != collected.rend(); ++it)
        expected.push_back(*it + kSep + std::filesystem::path(*it).filename().string() + ".txt");
    EXPECT_EQ(run.kept, expected);
    EXPECT_EQ(run.FilesExamined(), 7);
    EXPECT_EQ(run.LyricsFound(), 7);
    // `run.kept` holds the order of the work, whereas `run.list` holds the same names sorted, so
    // one expectation is turned into the other here.
    std::vector<std::string> sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(run.list, sorted);
    EXPECT_TRUE(run.errors.empty());
}

TEST(ScanDriver, SubfolderGoneAfterCollectionIsReportedAndSkipped)
{
    TempTree tree;
    tree.File("uno/a.mid", songs::Kept());
    tree.File("due/b.mid", songs::Kept());
    CFakeRun run;
    ASSERT_TRUE(run.StartRun(tree.Root().c_str(), TRUE, kPolicyAsk));
    ASSERT_EQ(run.Subfolders().GetSize(), 2);
    // Index 1 was collected last and is therefore visited first. Removing that folder shows that
    // the run reports it and still goes on to index 0.
    std::string gone = static_cast<const char*>(run.Subfolders()[1]);
    std::string other = static_cast<const char*>(run.Subfolders()[0]);
    std::filesystem::remove_all(gone);

    run.RunToEnd();
    EXPECT_EQ(run.errors, std::vector<std::string>{"ERRORE: Sottocartella \"" + gone + "\" non valida!"});
    // The folder box shows the missing folder as well, before the error stops the work on it, and
    // returns to the start folder at the end.
    EXPECT_EQ(run.folders, (std::vector<std::string>{gone, other, tree.Root()}));
    EXPECT_EQ(run.FilesExamined(), 1);
}

TEST(ScanDriver, LastSubfolderGoneEndsTheRunOnTheNextTick)
{
    // "via" is the one subfolder, so after its failure no other folder is left to take and the run
    // has to end from there.
    TempTree tree;
    tree.Folder("via");
    CFakeRun run;
    ASSERT_TRUE(run.StartRun(tree.Root().c_str(), TRUE, kPolicyAsk));
    std::filesystem::remove_all(tree.Path("via"));
    // Two ticks for the empty start folder (the second takes "via"), one more to end.
    EXPECT_EQ(run.RunToEnd(), 3);
    EXPECT_EQ(run.errors.size(), 1u);
    EXPECT_EQ(run.folders.back(), tree.Root());
}

TEST(ScanDriver, FolderMatchingAPatternIsExaminedAndReported)
{
    TempTree tree;
    // The search matches names, not kinds, so this folder is handled like a song and fails when it
    // is opened.
    tree.Folder("cartella.mid");
    CFakeRun run;
    ASSERT_TRUE(run.StartRun(tree.Root().c_str(), FALSE, kPolicyAsk));
    run.RunToEnd();
    EXPECT_EQ(run.FilesExamined(), 1);
    EXPECT_EQ(run.errors, std::vector<std::string>{"ERRORE: impossibile aprire il file cartella.mid"});
    // The entry counted as examined, so the message that no midi or kar file was found must not
    // appear, although no song was read.
    EXPECT_TRUE(run.messages.empty());
}

TEST(SubfolderCollector, FolderThatCannotBeEnteredIsReported)
{
    TempTree tree;
    CFakeRun run;
    std::string missing = tree.Path("manca");
    // Calls the collector directly, without StartRun, so the error is the collector's own and no
    // check of the start folder can answer first.
    run.CollectSubfolders(missing.c_str());
    EXPECT_EQ(run.errors, std::vector<std::string>{"ERRORE: Sottocartella \"" + missing + "\" non valida!"});
    EXPECT_TRUE(run.Subfolders().IsEmpty());
}

TEST(SubfolderCollector, JoinsWithOneSeparator)
{
    TempTree tree;
    tree.Folder("Rock/Live");
    CFakeRun run;
    // tree.Root() ends in a separator, while the folders below are stored without one. The first
    // join must therefore not add a second separator, and the join for Live must supply the
    // missing one.
    run.CollectSubfolders(tree.Root().c_str());
    ASSERT_EQ(run.Subfolders().GetSize(), 2);
    EXPECT_EQ(std::string(run.Subfolders()[0]), tree.Root() + "Rock");
    EXPECT_EQ(std::string(run.Subfolders()[1]), tree.Root() + "Rock" + kSep + "Live");
}

// The identity of a folder, as a string to compare.
std::string FolderKey(const std::string& path)
{
    // A volume and an index identify the folder itself, so two paths that reach it, one of them
    // through a link, give equal keys.
    fs::FolderId id;
    // The key of a folder that cannot be identified keeps its path behind a question mark, so it
    // cannot equal a real key, which starts with a number.
    if (!fs::GetFolderId(path.c_str(), &id))
        return "?" + path;
    return std::to_string(id.volume) + ":" + std::to_string(id.index);
}

TEST(SubfolderCollector, EachRealFolderIsCollectedOnce)
{
    TempTree tree;
    tree.Folder("A/B");
    tree.Folder("C");
    // With an error code the link calls report failure instead of throwing. The second link is
    // tried only if the first was made, so `ec` still holds the first failure at the check below.
    std::error_code ec;
    std::filesystem::create_directory_symlink(tree.Path(""), tree.Path("A/B/su"), ec);
    if (!ec)
        std::filesystem::create_directory_symlink(tree.Path("C"), tree.Path("A/verso-C"), ec);
    if (ec)
        GTEST_SKIP() << "folder links cannot be made here: " << ec.message();

    CFakeRun run;
    run.CollectSubfolders(tree.Root().c_str());
    // The link back to the start is not followed; C is reached through the
    // link or by its own name, whichever the walk meets first, but only once.
    std::vector<std::string> got;
    for (int i = 0; i < run.Subfolders().GetSize(); i++)
        got.push_back(FolderKey(static_cast<const char*>(run.Subfolders()[i])));
    std::sort(got.begin(), got.end());
    // Keys are compared instead of paths because C may be listed as A/verso-C. Both sides are
    // sorted but keep duplicates, so a folder collected twice would make the lists differ.
    std::vector<std::string> expected = {FolderKey(tree.Path("A")), FolderKey(tree.Path("A/B")),
                                         FolderKey(tree.Path("C"))};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);
}

TEST(SubfolderCollector, LinksDoNotMultiplyTheWalk)
{
    // Twelve folders, each with two links to the next: 2^12 walk paths, 12 folders.
    TempTree tree;
    const int kFolders = 12;
    for (int i = 0; i < kFolders; i++)
        tree.Folder("f" + std::to_string(i));
    std::error_code ec;
    // f0 to f10 get links a and b to the following folder; f11 has no next one. The loop ends at
    // the first link that cannot be made.
    for (int i = 0; i + 1 < kFolders && !ec; i++) {
        std::string next = tree.Path("f" + std::to_string(i + 1));
        std::filesystem::create_directory_symlink(next, tree.Path("f" + std::to_string(i) + "/a"), ec);
        if (!ec)
            std::filesystem::create_directory_symlink(next, tree.Path("f" + std::to_string(i) + "/b"), ec);
    }
    if (ec)
        GTEST_SKIP() << "folder links cannot be made here: " << ec.message();
    CFakeRun run;
    run.CollectSubfolders(tree.Root().c_str());
    std::vector<std::string> keys;
    for (int i = 0; i < run.Subfolders().GetSize(); i++)
        keys.push_back(FolderKey(static_cast<const char*>(run.Subfolders()[i])));
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys.size(), static_cast<size_t>(kFolders));
    // std::unique finds equal neighbours only, which is why the keys are sorted first. It returns
    // the end when no key is repeated.
    EXPECT_EQ(std::unique(keys.begin(), keys.end()), keys.end());
}

BOOL StopAlways()
{
    return TRUE;
}

TEST(SubfolderCollector, StopRequestEndsTheCollection)
{
    TempTree tree;
    tree.Folder("A/A1");
    tree.Folder("B");
    // The request to stop is already there when the collector first asks, so even A and B must be
    // missing from the list.
    CFakeRun run(StopSettings(StopAlways));
    run.CollectSubfolders(tree.Root().c_str());
    EXPECT_TRUE(run.Subfolders().IsEmpty());
    EXPECT_TRUE(run.messages.empty());
}

#if !defined(_WIN32)
// `mode` holds the permission bits put on the folder; a case is a way of closing it.
struct ClosedCase {
    const char* name;
    mode_t mode;
};

TEST(SubfolderCollector, FolderThatCannotBeEnteredOrListedIsReportedTwice)
{
    // The superuser is not held back by permission bits, so neither case would produce an error.
    if (geteuid() == 0)
        GTEST_SKIP() << "root enters and lists any folder";
    // 0600 gives the owner read and write but no search, so the folder cannot be entered. 0300
    // gives write and search but no read, so it can be entered while its names cannot be listed.
    const ClosedCase cases[] = {{"cannot be entered", 0600}, {"can be entered, not listed", 0300}};
    for (const ClosedCase& c : cases) {
        TempTree tree;
        tree.File("chiusa/dentro/a.mid", songs::Kept());
        tree.File("aperta/b.mid", songs::Kept());
        std::string closed = tree.Root() + "chiusa";
        // The bits change after the files are made, as nothing could be created below the folder
        // afterwards in the first case.
        ASSERT_EQ(chmod(closed.c_str(), c.mode), 0);
        CFakeRun run;
        ASSERT_TRUE(run.StartRun(tree.Root().c_str(), TRUE, kPolicyAsk)) << c.name;
        std::string text = "ERRORE: Sottocartella \"" + closed + "\" non valida!";
        EXPECT_EQ(run.errors, std::vector<std::string>{text}) << c.name << ": during the collection";
        std::vector<std::string> listed;
        for (int i = 0; i < run.Subfolders().GetSize(); i++)
            listed.push_back(static_cast<const char*>(run.Subfolders()[i]));
        std::sort(listed.begin(), listed.end());
        // The closed folder itself stays on the list, which is why the scan meets it again and
        // reports it a second time; "dentro" below it is absent.
        EXPECT_EQ(listed, (std::vector<std::string>{tree.Root() + "aperta", closed})) << c.name << ": no children";
        run.RunToEnd();
        EXPECT_EQ(run.errors, (std::vector<std::string>{text, text})) << c.name << ": again in its turn";
        EXPECT_EQ(run.list, std::vector<std::string>{"aperta/b.txt"}) << c.name;
        EXPECT_TRUE(run.ErrorShown()) << c.name;
        // The bits go back before `tree` leaves its scope, because a folder without them cannot be
        // emptied by an ordinary user.
        chmod(closed.c_str(), 0755);
    }
}
#endif

TEST(RunSetup, FolderThatIsNotValidIsRefusedAfterTheReset)
{
    TempTree tree;
    tree.File("vecchio.mid", songs::Kept());
    CFakeRun run;
    ASSERT_TRUE(run.StartRun(tree.Root().c_str(), FALSE, kPolicyAsk));
    run.RunToEnd();
    // The earlier run must leave something behind, or the zeros and the empty list checked below
    // would not show that a reset took place.
    ASSERT_EQ(run.LyricsFound(), 1);
    std::string missing = tree.Path("manca");
    EXPECT_FALSE(run.StartRun(missing.c_str(), TRUE, kPolicyAsk));
    EXPECT_FALSE(run.bTimer);
    EXPECT_TRUE(run.list.empty());
    EXPECT_EQ(run.LyricsFound(), 0);
    EXPECT_EQ(run.FilesExamined(), 0);
    // The new folder is stored even though the start is refused, and with its closing separator
    // added.
    EXPECT_EQ(std::string(run.m_strStartFolder), missing + kSep);
}

// A refused start says why, from the system's error, and names the folder
// as the window completed it, or as it was typed.
TEST(RunSetup, FolderThatIsNotValidIsRefusedWithTheReason)
{
    TempTree tree;
    tree.File("canzone.kar", "MThd");
    // `named` is the path the message must quote. "missing" gets a separator at its end, "missing,
    // as typed" does not, and the empty folder stays empty although bAsTyped is FALSE.
    const struct {
        const char* name;
        std::string folder;
        BOOL bAsTyped;
        std::string named;
        fs::ErrorKind kind;
    } rows[] = {
        {"missing", tree.Path("manca"), FALSE, tree.Path("manca") + kSep, fs::kErrorNotFound},
        {"missing, as typed", tree.Path("manca"), TRUE, tree.Path("manca"), fs::kErrorNotFound},
        {"a file", tree.Path("canzone.kar"), TRUE, tree.Path("canzone.kar"), fs::kErrorNotFolder},
        {"empty", "", FALSE, "", fs::kErrorOther},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        RunSettings settings;
        settings.bNameAsTyped = row.bAsTyped;
        CFakeRun run(settings);
        EXPECT_FALSE(run.StartRun(row.folder.c_str(), FALSE, kPolicyAsk));
        ASSERT_NE(run.StartError(), 0);
        // For the empty folder the system's code is left open; that row asks just for one that is
        // not 0.
        if (row.kind != fs::kErrorOther) {
            EXPECT_EQ(fs::KindOfError(run.StartError()), row.kind);
        }
        // The sentence is converted before the reason is added, because ReasonOf returns text
        // already in the program's form and must not be converted twice.
        std::string text = ProgramText(("Il percorso \"" + row.named + "\" non è valido!").c_str());
        text += " (" + std::string(ReasonOf(run.StartError())) + ")";
        EXPECT_EQ(run.messages, std::vector<std::string>{"Versaro: " + text});
    }
    CFakeRun run;
    ASSERT_TRUE(run.StartRun(tree.Root().c_str(), FALSE, kPolicyAsk));
    EXPECT_EQ(run.StartError(), 0);
}

TEST(RunSetup, FolderOnAnOpticalDriveIsRefusedBeforeAnyReset)
{
    // The Windows test prefix has a CD-ROM drive R:.
    const char* cdrom = "R:\\Musica";
    if (fs::GetFolderDriveType(cdrom) != fs::kDriveCdrom)
        GTEST_SKIP() << "no CD-ROM drive R: here";
    TempTree tree;
    tree.File("vecchio.mid", songs::Kept());
    CFakeRun run;
    ASSERT_TRUE(run.StartRun(tree.Root().c_str(), FALSE, kPolicyAsk));
    run.RunToEnd();
    EXPECT_FALSE(run.StartRun(cdrom, FALSE, kPolicyAsk));
    EXPECT_EQ(run.messages, std::vector<std::string>{"Avviso: Impossibile creare i file di testo nel CDROM!"});
    // The list and the count of the earlier run survive, since this refusal comes before the
    // reset. A folder that is not valid is refused after it and leaves both empty.
    EXPECT_EQ(run.list, std::vector<std::string>{"vecchio.txt"});
    EXPECT_EQ(run.LyricsFound(), 1);
    EXPECT_FALSE(run.bTimer);
}

TEST(RunSetup, InterruptedRunRestartsFromScratch)
{
    TempTree tree;
    tree.File("a.mid", songs::Kept());
    tree.File("a.txt", "old");
    tree.File("sub/b.mid", songs::Kept());
    tree.File("sub/b.txt", "old");
    CFakeRun run;
    // The single answer does two things: it leaves a.txt alone and turns the policy from asking
    // into skipping, which the second start must undo.
    run.answers = {kAnswerNoAll};
    ASSERT_TRUE(run.StartRun(tree.Root().c_str(), TRUE, kPolicyAsk));
    run.ScanTick();   // the first "*.mid" entry: a.mid, its text file left alone
    EXPECT_EQ(run.m_policy, kPolicySkipAll);
    run.StopRun();
    EXPECT_FALSE(run.bTimer);
    EXPECT_TRUE(run.bIdle);
    EXPECT_FALSE(run.IsRunning());
    // Stopping keeps the collected folders and the count of files; it is the next start that
    // clears them.
    EXPECT_EQ(run.Subfolders().GetSize(), 1);
    EXPECT_EQ(run.FilesExamined(), 1);

    run.answers = {kAnswerYes, kAnswerYes};
    ASSERT_TRUE(run.StartRun(tree.Root().c_str(), TRUE, kPolicyAsk));
    EXPECT_EQ(run.m_policy, kPolicyAsk);
    EXPECT_EQ(run.FilesExamined(), 0);
    // One and not two: the folders are collected afresh, not added to those of the stopped run.
    EXPECT_EQ(run.Subfolders().GetSize(), 1);
    run.RunToEnd();
    // The prompts of both runs add up here. The first a.txt belongs to the stopped run; the other
    // two show that the new run asks again.
    EXPECT_EQ(run.prompts, (std::vector<std::string>{"a.txt", "a.txt", "b.txt"}));
    EXPECT_EQ(run.list, (std::vector<std::string>{"a.txt", "sub" + kSep + "b.txt"}));
    EXPECT_EQ(run.FilesExamined(), 2);
}

// Under the leak checker: the search of the folder being listed goes with the run.
TEST(RunSetup, RunDroppedPartWayLetsGoOfItsFolder)
{
    TempTree tree;
    tree.File("a.mid", songs::Kept());
    tree.File("b.mid", songs::Kept());
    // Held by pointer so the object can be destroyed at a chosen moment, in the middle of its
    // work.
    auto run = std::make_unique<CFakeRun>();
    ASSERT_TRUE(run->StartRun(tree.Root().c_str(), FALSE, kPolicyReplaceAll));
    // One tick takes a.mid and leaves b.mid waiting, so the search is still open when the object
    // goes, without a StopRun before it.
    run->ScanTick();
    EXPECT_TRUE(run->IsRunning());
    run.reset();
}

// `after` is what a.txt must hold at the end; null stands for the song's own text.
struct PolicyStartCase {
    const char* name;
    OverwritePolicy policy;
    std::vector<std::string> prompts;
    const char* after;
};

TEST(RunSetup, OverwritePolicyIsGivenAtTheStart)
{
    // No answer is queued for "ask", and the old file must then survive the prompt. The other two
    // rows must not prompt at all.
    const PolicyStartCase cases[] = {
        {"ask", kPolicyAsk, {"a.txt"}, "old"},
        {"replace all", kPolicyReplaceAll, {}, nullptr},
        {"skip all", kPolicySkipAll, {}, "old"},
    };
    for (const PolicyStartCase& c : cases) {
        TempTree tree;
        tree.File("a.mid", songs::Kept());
        tree.File("a.txt", "old");
        CFakeRun run;
        ASSERT_TRUE(run.StartRun(tree.Root().c_str(), FALSE, c.policy)) << c.name;
        EXPECT_EQ(run.m_policy, c.policy) << c.name;
        run.RunToEnd();
        EXPECT_EQ(run.prompts, c.prompts) << c.name;
        EXPECT_EQ(tree.Read("a.txt"), c.after ? std::string(c.after) : songs::KeptText()) << c.name;
    }
}

TEST(RunSetup, InterruptionLeavesTheFolderBoxOnTheSubfolder)
{
    TempTree tree;
    tree.File("sub/b.mid", songs::Kept());
    CFakeRun run;
    ASSERT_TRUE(run.StartRun(tree.Root().c_str(), TRUE, kPolicyAsk));
    std::string sub = tree.Root() + "sub";
    // Two ticks finish the empty start folder and take "sub"; the third examines b.mid.
    for (int i = 0; i < 3; i++)
        run.ScanTick();
    ASSERT_EQ(run.FilesExamined(), 1);
    run.StopRun();
    // A run that reaches its end puts the start folder back in the box; a stopped one leaves the
    // folder it was working on.
    EXPECT_EQ(run.folders.back(), sub);
    EXPECT_TRUE(run.messages.empty());
    EXPECT_TRUE(run.errors.empty());
    EXPECT_TRUE(run.bIdle);
    EXPECT_FALSE(run.bTimer);
}

TEST(RunSetup, RelativeFolderIsMadeAbsolute)
{
    TempTree tree;
    tree.File("musica/a.mid", songs::Kept());
    tree.File("musica/sub/b.mid", songs::Kept());
    // The relative name is resolved against the current directory, so that has to be the tree
    // before StartRun is called.
    ASSERT_TRUE(fs::SetCurrentDir(tree.Path("").c_str()));
    CFakeRun run;
    ASSERT_TRUE(run.StartRun("musica", TRUE, kPolicyAsk));
    EXPECT_EQ(std::string(run.m_strStartFolder), tree.Root() + "musica" + kSep);
    run.RunToEnd();
    EXPECT_TRUE(run.errors.empty());
    // Listed names are relative to the start folder, so "musica" does not appear in them.
    EXPECT_EQ(run.list, (std::vector<std::string>{"a.txt", "sub" + kSep + "b.txt"}));
}

}  // namespace
