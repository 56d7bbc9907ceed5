// The main window driven as a user drives it: start-up, a run over a tree, the
// end message, stopping and closing, refused folders, help, names in any script.
#include <algorithm>

#include "tests/ui/window_test.h"

namespace {

const char* const kOldBytes = "vecchio\r\n";

std::vector<std::wstring> Sorted(std::vector<std::wstring> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

class MainWindow : public WindowTest {
protected:
    // Every control but the folder box, with whether it is enabled while idle and while running.
    struct ControlState {
        int id;
        bool bEnabledRunning;
    };
    void ExpectIdle() const
    {
        for (int id : {ids::kExtract, ids::kSubfolders, ids::kBrowse, ids::kHelp, IDCANCEL, ids::kFolder})
            EXPECT_TRUE(app.IsEnabled(id)) << "control " << id;
        EXPECT_FALSE(remote::IsReadOnly(app.Item(ids::kFolder)));
        EXPECT_EQ(app.Text(IDCANCEL), captions::kExit);
    }
    void ExpectRunning() const
    {
        const ControlState states[] = {
            {ids::kExtract, false}, {ids::kSubfolders, false}, {ids::kBrowse, false},
            {ids::kHelp, true},     {IDCANCEL, true},          {ids::kFolder, true},
        };
        for (const auto& s : states)
            EXPECT_EQ(app.IsEnabled(s.id), s.bEnabledRunning) << "control " << s.id;
        EXPECT_TRUE(remote::IsReadOnly(app.Item(ids::kFolder)));
        EXPECT_EQ(app.Text(IDCANCEL), captions::kStop);
    }
};

TEST_F(MainWindow, StartsIdleInItsCurrentDirectory)
{
    ASSERT_NO_FATAL_FAILURE(StartInRoot());
    EXPECT_EQ(app.Text(ids::kFolder), Root());
    EXPECT_EQ(app.Text(ids::kCurFile), L"");
    EXPECT_EQ(app.Text(ids::kExamined), L"0");
    EXPECT_EQ(app.Text(ids::kFound), L"0");
    EXPECT_TRUE(app.List().empty());
    EXPECT_FALSE(remote::IsChecked(app.Item(ids::kSubfolders)));
    EXPECT_EQ(app.Text(ids::kExtract), L"E&strai testi");
    EXPECT_EQ(app.Text(ids::kHelp), L"&Aiuto");
    EXPECT_EQ(app.Text(ids::kSubfolders), L"&Ricerca nelle Sottocartelle");
    ExpectIdle();
    EXPECT_TRUE(remote::WaitFor([&] { return app.FocusId() == ids::kFolder; })) << "focus on " << app.FocusId();
}

// A tree whose last folder holds a text file already there: the question stops
// the run half-way, where the window shows the run going on.
TEST_F(MainWindow, RunsOverATreeAndListsTheTextsSorted)
{
    Put(L"b.kar", songs::Kept('b'));
    Put(L"a.mid", songs::Kept('a'));
    Put(L"corto.kar", songs::Short());
    Put(L"Rock\\c.kar", songs::Kept('c'));
    Put(L"Rock\\c.txt", kOldBytes);
    Put(L"Rock\\Lento\\d.mid", songs::Kept('d'));
    ASSERT_NO_FATAL_FAILURE(StartInRoot());
    app.Click(ids::kSubfolders);
    ASSERT_TRUE(remote::WaitFor([&] { return remote::IsChecked(app.Item(ids::kSubfolders)); }));
    app.Click(ids::kExtract);

    // Scanned so far: the start folder (a.mid, then b.kar and corto.kar), then Rock\Lento.
    HWND prompt = WaitBox(captions::kOverwrite);
    ASSERT_TRUE(prompt) << app.OpenBoxes();
    EXPECT_EQ(remote::ItemText(prompt, ids::kQuestion), L"Sovrascrive il file c.txt?");
    EXPECT_EQ(app.Text(ids::kFolder), Root() + L"\\Rock");
    EXPECT_EQ(app.Text(ids::kCurFile), L"c.kar");
    EXPECT_EQ(app.Text(ids::kExamined), L"4");
    EXPECT_EQ(app.Text(ids::kFound), L"3");
    EXPECT_EQ(app.List(), (std::vector<std::wstring>{L"a.txt", L"b.txt", L"Rock\\Lento\\d.txt"}));
    EXPECT_EQ(remote::ListSelection(app.Item(ids::kList)), 2);
    ExpectRunning();
    remote::ClickItem(prompt, ids::kOverwrite);
    ASSERT_TRUE(app.WaitBoxGone(prompt));

    ASSERT_TRUE(WaitRunEnd(L"5")) << app.OpenBoxes();
    EXPECT_EQ(app.Text(ids::kFound), L"4");
    EXPECT_EQ(app.List(), (std::vector<std::wstring>{L"a.txt", L"b.txt", L"Rock\\c.txt", L"Rock\\Lento\\d.txt"}));
    EXPECT_EQ(remote::ListSelection(app.Item(ids::kList)), 2);
    EXPECT_EQ(app.Text(ids::kCurFile), L"c.kar");
    EXPECT_EQ(app.Text(ids::kFolder), Root() + L"\\");
    EXPECT_TRUE(remote::IsChecked(app.Item(ids::kSubfolders)));
    ExpectIdle();
    EXPECT_TRUE(remote::WaitFor([&] { return app.FocusId() == ids::kExtract; })) << "focus on " << app.FocusId();
    EXPECT_EQ(Read(L"a.txt"), songs::KeptText('a'));
    EXPECT_EQ(Read(L"Rock\\c.txt"), songs::KeptText('c'));
    EXPECT_EQ(Read(L"Rock\\Lento\\d.txt"), songs::KeptText('d'));
    EXPECT_FALSE(Exists(L"corto.txt"));
}

TEST_F(MainWindow, SaysSoWhenNothingMatches)
{
    Put(L"leggimi.txt", kOldBytes);
    Put(L"Vuota\\note.txt", kOldBytes);
    ASSERT_NO_FATAL_FAILURE(StartInRoot());
    app.Click(ids::kExtract);
    HWND box = WaitBox(captions::kProgram);
    ASSERT_TRUE(box) << app.OpenBoxes();
    EXPECT_EQ(app.Acknowledge(box), L"Nessun file midi o kar trovato!");
    ASSERT_TRUE(WaitRunEnd(L"0")) << app.OpenBoxes();
    EXPECT_EQ(app.Text(ids::kFound), L"0");
    EXPECT_TRUE(app.List().empty());
    EXPECT_EQ(app.Text(ids::kFolder), Root() + L"\\");
    ExpectIdle();
}

// "..." opens the folder chooser on the first fixed drive, C:. Escape leaves the
// folder box alone; OK puts the drive into it, and the next run starts there.
TEST_F(MainWindow, FolderChooserGivesTheFolderOfTheNextRun)
{
    ASSERT_NO_FATAL_FAILURE(StartInRoot());
    app.Click(ids::kBrowse);
    HWND chooser = WaitBox(captions::kChooser);
    ASSERT_TRUE(chooser) << app.OpenBoxes();
    remote::PressKey(GetDlgItem(chooser, ids::kTree), VK_ESCAPE);
    ASSERT_TRUE(app.WaitBoxGone(chooser));
    EXPECT_EQ(app.Text(ids::kFolder), Root());

    app.Click(ids::kBrowse);
    chooser = WaitBox(captions::kChooser);
    ASSERT_TRUE(chooser) << app.OpenBoxes();
    ASSERT_TRUE(remote::WaitFor([&] { return IsWindowEnabled(GetDlgItem(chooser, IDOK)) != 0; }));
    remote::ClickItem(chooser, IDOK);
    ASSERT_TRUE(app.WaitBoxGone(chooser));
    EXPECT_EQ(app.Text(ids::kFolder), L"C:");

    app.Click(ids::kExtract);
    HWND box = WaitBox(captions::kProgram);
    ASSERT_TRUE(box) << app.OpenBoxes();
    EXPECT_EQ(app.Acknowledge(box), L"Nessun file midi o kar trovato!");
    EXPECT_EQ(app.Text(ids::kFolder), L"C:\\");
}

enum class Gesture { kButton, kEscape, kCloseBox };

void Perform(const CVersaroWindow& app, Gesture gesture)
{
    switch (gesture) {
    case Gesture::kButton: app.Click(IDCANCEL); break;
    case Gesture::kEscape: remote::PressKey(app.Main(), VK_ESCAPE); break;
    case Gesture::kCloseBox: remote::SysCommand(app.Main(), SC_CLOSE); break;
    }
}

struct StopCase {
    const char* name;
    Gesture gesture;
    bool bRunning;
};

// Idle, each gesture closes the window. During a run it stops the run, and the
// same gesture again closes the window.
TEST_F(MainWindow, StopsARunOrCloses)
{
    const StopCase cases[] = {
        {"button, idle", Gesture::kButton, false},     {"Escape, idle", Gesture::kEscape, false},
        {"close box, idle", Gesture::kCloseBox, false}, {"button, running", Gesture::kButton, true},
        {"Escape, running", Gesture::kEscape, true},   {"close box, running", Gesture::kCloseBox, true},
    };
    // x.mid comes first and its text is there already: the question holds the run.
    Put(L"x.mid", songs::Kept('x'));
    Put(L"x.txt", kOldBytes);
    Put(L"a.kar", songs::Kept('a'));
    Put(L"b.kar", songs::Kept('b'));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CVersaroWindow window;
        ASSERT_TRUE(window.Start(VersaroExe(), Root()));
        if (c.bRunning) {
            window.Click(ids::kExtract);
            HWND prompt = window.WaitBox(captions::kOverwrite);
            ASSERT_TRUE(prompt) << window.OpenBoxes();
            remote::ClickItem(prompt, ids::kSkip);
            // A user takes a moment: the timer message that asked has used up
            // its time, so the gesture comes before any further file.
            Sleep(100);
            Perform(window, c.gesture);
            ASSERT_TRUE(window.WaitBoxGone(prompt));
            ASSERT_TRUE(window.WaitIdle());
            EXPECT_FALSE(window.HasEnded());
            EXPECT_EQ(window.Text(ids::kExamined), L"1");
            EXPECT_EQ(window.Text(ids::kFound), L"0");
            EXPECT_TRUE(window.List().empty());
            EXPECT_EQ(window.Text(ids::kFolder), Root());
            EXPECT_TRUE(remote::WaitFor([&] { return window.FocusId() == IDCANCEL; })) << "focus on " << window.FocusId();
            EXPECT_TRUE(window.OpenBoxes().empty()) << window.OpenBoxes();
            EXPECT_EQ(Read(L"x.txt"), kOldBytes);
            EXPECT_FALSE(Exists(L"a.txt"));
        }
        Perform(window, c.gesture);
        EXPECT_TRUE(window.WaitEnded()) << window.OpenBoxes();
    }
}

struct RefusalCase {
    const char* name;
    std::wstring folder;
    const wchar_t* caption;
    std::wstring message;
    bool bResultsKept;
};

// A first run leaves one text listed; the refused folder then either leaves it
// all alone (CD-ROM) or has emptied the list and the counters (missing path,
// with the system's reason).
TEST_F(MainWindow, RefusesACdRomAndAMissingFolder)
{
    const std::wstring missing = Root() + L"\\manca";
    const RefusalCase cases[] = {
        {"CD-ROM drive", L"R:\\Musica", captions::kNotice, L"Impossibile creare i file di testo nel CDROM!", true},
        {"missing folder", missing, captions::kProgram,
         L"Il percorso \"" + missing + L"\\\" non \u00e8 valido! (file o cartella inesistente)", false},
    };
    Put(L"a.kar", songs::Kept('a'));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveTexts();
        CVersaroWindow window;
        ASSERT_TRUE(window.Start(VersaroExe(), Root()));
        window.Click(ids::kExtract);
        ASSERT_TRUE(remote::WaitFor([&] { return window.Text(ids::kFound) == L"1" && !window.IsRunning(); }))
            << window.OpenBoxes();
        remote::SetText(window.Item(ids::kFolder), c.folder);
        window.Click(ids::kExtract);
        HWND box = window.WaitBox(c.caption);
        ASSERT_TRUE(box) << window.OpenBoxes();
        EXPECT_EQ(window.Acknowledge(box), c.message);
        EXPECT_EQ(window.Text(IDCANCEL), captions::kExit);
        EXPECT_TRUE(window.IsEnabled(ids::kExtract));
        EXPECT_EQ(window.Text(ids::kFolder), c.folder);
        const std::wstring count = c.bResultsKept ? L"1" : L"0";
        EXPECT_EQ(window.Text(ids::kExamined), count);
        EXPECT_EQ(window.Text(ids::kFound), count);
        EXPECT_EQ(window.List().size(), c.bResultsKept ? 1u : 0u);
    }
}

// The help box during a run: the run goes on behind it and ends while it is open.
TEST_F(MainWindow, HelpTextWhileARunGoesOn)
{
    const std::wstring fixedText =
        std::wstring(18, L' ') + L"Informazioni su Versaro 2.0\n\n"
        L"Versaro \u00e8 un programma che permette l'estrazione del testo della canzone dai file .mid e/o .kar "
        L"(quando questo \u00e8 presente).\n\n"
        L"Indicare nella casella \"Cartella corrente\" la cartella che contiene i file da cui si vuole estrarre il "
        L"testo. Se \"Ricerca nelle Sottocartelle\" \u00e8 spuntata, la ricerca verr\u00e0 effettuata in tutte le "
        L"cartelle sottostanti.\n\n"
        L"Per ogni testo trovato, viene creato un file .txt con lo stesso nome del file .mid o .kar da cui \u00e8 "
        L"stato estratto.\n\n"
        L"Con \"Opzioni\u2026\" nel menu di sistema della finestra si sceglie se scrivere il testo (.txt) in UTF-8 "
        L"e, accanto, i testi sincronizzati (.lrc) e i sottotitoli karaoke (.ass), sempre in UTF-8.\n\n";
    for (char letter : {'a', 'b', 'c'})
        Put(Widen(std::string(1, letter) + ".kar"), songs::Kept(letter));
    ASSERT_NO_FATAL_FAILURE(StartInRoot());
    // Both clicks wait in the queue ahead of the first timer message.
    app.Click(ids::kExtract);
    app.Click(ids::kHelp);
    HWND box = WaitBox(captions::kHelp);
    ASSERT_TRUE(box) << app.OpenBoxes();
    EXPECT_TRUE(remote::WaitFor([&] { return app.Text(ids::kExamined) == L"3" && !app.IsRunning(); }));
    EXPECT_TRUE(IsWindowVisible(box));
    EXPECT_EQ(app.Text(ids::kFound), L"3");

    const std::wstring text = app.Acknowledge(box);
    ASSERT_EQ(text.substr(0, fixedText.size()), fixedText);
    const std::wstring credits = text.substr(fixedText.size());
    const size_t firstBreak = credits.find(L'\n');
    const size_t secondBreak = credits.find(L'\n', firstBreak + 1);
    ASSERT_NE(secondBreak, std::wstring::npos) << credits;
    EXPECT_EQ(credits.substr(0, firstBreak), L"Il team di Versaro");
    const std::wstring address = credits.substr(firstBreak + 1, secondBreak - firstBreak - 1);
    const std::wstring site = credits.substr(secondBreak + 1);
    EXPECT_NE(address.find(L"@example.org"), std::wstring::npos) << address;
    EXPECT_NE(site.find(L"example.org"), std::wstring::npos) << site;
    EXPECT_EQ(site.find(L'\n'), std::wstring::npos) << site;
}

// Names outside Windows-1252 are opened, their texts named after them, and
// listed as they are.
TEST_F(MainWindow, NamesInAnyScript)
{
    Put(L"\u6771\u4eac.kar", songs::Kept('t'));
    Put(L"\u03a9mega.mid", songs::Kept('o'));
    Put(L"citt\u00e0.kar", songs::Kept('c'));
    ASSERT_NO_FATAL_FAILURE(StartInRoot());
    app.Click(ids::kExtract);
    ASSERT_TRUE(WaitRunEnd(L"3")) << app.OpenBoxes();
    EXPECT_EQ(app.Text(ids::kFound), L"3");
    EXPECT_EQ(Sorted(app.List()), Sorted({L"\u6771\u4eac.txt", L"\u03a9mega.txt", L"citt\u00e0.txt"}));
    EXPECT_EQ(Read(L"\u6771\u4eac.txt"), songs::KeptText('t'));
    EXPECT_EQ(Read(L"\u03a9mega.txt"), songs::KeptText('o'));
    EXPECT_EQ(Read(L"citt\u00e0.txt"), songs::KeptText('c'));
}

}  // namespace
