// The window for a user whose language is not Italian: the main window, the
// help, About, the options, the folder chooser and a run with its question, in
// English and without a word of the window's Italian. Run with
// LANG=en_US.UTF-8 (tests/ui/CMakeLists.txt).
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/dialog_templates.h"
#include "tests/text_tables.h"
#include "tests/ui/window_test.h"
#include "tests/wide_text.h"
#include "texts/run_texts.h"
#include "ui/window_texts.h"

namespace {

namespace english {
const wchar_t* const kExit = L"E&xit";
const wchar_t* const kStop = L"S&top";
const wchar_t* const kHelp = L"Help";
const wchar_t* const kAbout = L"About Versaro";
const wchar_t* const kOptions = L"Options";
const wchar_t* const kChooser = L"Choose a folder";
const wchar_t* const kOverwrite = L"Confirm file overwrite";
}  // namespace english

// The words of a text as shown: a caption's '&' marks its mnemonic.
std::set<std::string> WordsShown(const std::wstring& text)
{
    std::wstring shown;
    for (wchar_t ch : text)
        if (ch != L'&')
            shown += ch;
    return WordsOf(Utf8(shown).c_str());
}

// The words of everything the program shows in a language: its tables of
// texts, and the captions of its dialogs read from versaro.exe's own templates.
std::set<std::string> VocabularyOf(Language language, HMODULE exe)
{
    std::set<std::string> words;
    auto add = [&](const std::wstring& text) {
        for (const std::string& word : WordsShown(text))
            words.insert(word);
    };
    for (int id = 0; id < kRunTexts; id++)
        for (const std::string& word : WordsOf(RunTextIn(language, static_cast<RunText>(id))))
            words.insert(word);
    for (int id = 0; id < kWindowTexts; id++)
        for (const std::string& word : WordsOf(WindowTextIn(language, static_cast<WindowText>(id))))
            words.insert(word);
    const LANGID langId = language == kLanguageItalian ? MAKELANGID(LANG_ITALIAN, SUBLANG_ITALIAN)
                                                       : MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
    for (const ScriptDialog& dialog : DialogsOf(exe)) {
        HWND hDlg = CreateHiddenDialog(exe, dialog.id, langId);
        if (!hDlg)
            continue;
        add(remote::Text(hDlg));
        // The tree's template text is never shown.
        for (HWND child : remote::Children(hDlg))
            if (remote::ClassOf(child) != WC_TREEVIEWW)
                add(remote::Text(child));
        DestroyWindow(hDlg);
    }
    return words;
}

// The words of the window's Italian but those English writes alike: names,
// technical terms, and the few words the two languages share.
const std::set<std::string>& ItalianWords()
{
    static const std::set<std::string> words = [] {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TREEVIEW_CLASSES};
        InitCommonControlsEx(&controls);
        HMODULE exe = LoadLibraryExW(VersaroExe().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        std::set<std::string> italian = VocabularyOf(kLanguageItalian, exe);
        FreeLibrary(exe);
        for (const char* shared : {"versaro", "utf", "windows", "mid", "kar", "txt", "lrc", "ass", "karaoke", "http",
                                   "www", "example", "org", "file", "system", "menu", "team", "in", "ok", "no"})
            italian.erase(shared);
        return italian;
    }();
    return words;
}

void ExpectNoItalian(const std::wstring& text, const char* where)
{
    for (const std::string& word : WordsShown(text))
        EXPECT_EQ(ItalianWords().count(word), 0u) << where << ": \"" << word << "\" in \"" << Utf8(text) << "\"";
}

// A window's caption and its controls' texts, checked for Italian; the texts, in order.
std::vector<std::wstring> ExpectEnglishWindow(HWND window, const char* where)
{
    std::vector<std::wstring> texts;
    ExpectNoItalian(remote::Text(window), where);
    for (HWND child : remote::Children(window)) {
        texts.push_back(remote::Text(child));
        ExpectNoItalian(texts.back(), where);
    }
    return texts;
}

bool Holds(const std::vector<std::wstring>& texts, const std::wstring& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Every choice of a drop-down list, each read as the list shows it once chosen.
std::vector<std::wstring> ComboChoices(HWND combo)
{
    std::vector<std::wstring> choices;
    const int n = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; i++) {
        remote::SelectComboItem(combo, i);
        choices.push_back(remote::Text(combo));
    }
    return choices;
}

class EnglishWindow : public WindowTest {
protected:
    bool WaitIdle(const std::wstring& examined) const
    {
        remote::WaitFor([&] {
            return (app.Text(IDCANCEL) == english::kExit && app.Text(ids::kExamined) == examined) ||
                   !app.OpenBoxes().empty();
        });
        return app.Text(IDCANCEL) == english::kExit && app.Text(ids::kExamined) == examined &&
               app.OpenBoxes().empty();
    }
};

TEST_F(EnglishWindow, TheItalianWordsAreKnown)
{
    for (const char* word : {"esci", "cartella", "sovrascrive", "opzioni", "annulla", "ritardo", "aiuto"})
        EXPECT_EQ(ItalianWords().count(word), 1u) << word;
}

TEST_F(EnglishWindow, ShowsItsCaptionsAndMessagesInEnglish)
{
    ASSERT_NO_FATAL_FAILURE(StartInRoot());
    const struct {
        int id;
        const wchar_t* text;
    } rows[] = {
        {ids::kExtract, L"&Extract lyrics"},
        {ids::kHelp, L"&Help"},
        {IDCANCEL, english::kExit},
        {ids::kSubfolders, L"Search in &subfolders"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(app.Text(row.id), row.text) << "control " << row.id;
    ExpectEnglishWindow(app.Main(), "main window");

    // A run over an empty folder: its message, and the button's caption set
    // again at its end.
    app.Click(ids::kExtract);
    HWND box = WaitBox(captions::kProgram);
    ASSERT_TRUE(box) << app.OpenBoxes();
    EXPECT_EQ(app.Acknowledge(box), L"No midi or kar files found!");
    EXPECT_TRUE(WaitIdle(L"0")) << app.OpenBoxes();
}

// The help, About, the options with their lists and the chooser, each opened
// and closed as a user does; then a run whose question is answered Yes.
TEST_F(EnglishWindow, EveryDialogAndARunWithItsQuestion)
{
    Put(L"a.kar", songs::Kept('a'));
    Put(L"a.txt", "old\r\n");
    ASSERT_NO_FATAL_FAILURE(StartInRoot());

    app.Click(ids::kHelp);
    HWND help = WaitBox(english::kHelp);
    ASSERT_TRUE(help) << app.OpenBoxes();
    const std::wstring helpText = app.Acknowledge(help);
    EXPECT_NE(helpText.find(L"About Versaro 2.0"), std::wstring::npos) << Utf8(helpText);
    ExpectNoItalian(helpText, "help");

    remote::SysCommand(app.Main(), 16);
    HWND about = WaitBox(english::kAbout);
    ASSERT_TRUE(about) << app.OpenBoxes();
    const std::vector<std::wstring> aboutTexts = ExpectEnglishWindow(about, "About");
    EXPECT_TRUE(Holds(aboutTexts, L"Versaro Version 2.0 - Jan 2000"));
    EXPECT_TRUE(Holds(aboutTexts, L"The Versaro team"));
    remote::ClickItem(about, IDOK);
    ASSERT_TRUE(app.WaitBoxGone(about));

    remote::SysCommand(app.Main(), kOptionsCommand);
    HWND options = WaitBox(english::kOptions);
    ASSERT_TRUE(options) << app.OpenBoxes();
    const std::vector<std::wstring> optionTexts = ExpectEnglishWindow(options, "options");
    for (const wchar_t* caption : {L"&Code of the texts", L"Timed &lyrics (.lrc)", L"&Karaoke subtitles (.ass)",
                                   L"&Delay (seconds)", L"OK", L"Cancel"})
        EXPECT_TRUE(Holds(optionTexts, caption)) << Utf8(caption);
    const std::vector<std::wstring> codes = ComboChoices(GetDlgItem(options, ids::kCode));
    ASSERT_EQ(codes.size(), 12u);
    EXPECT_EQ(codes[0], L"Automatic");
    EXPECT_EQ(codes[1], L"Windows-1252 (Western European)");
    EXPECT_EQ(ComboChoices(GetDlgItem(options, ids::kTimed)),
              (std::vector<std::wstring>{L"None", L"By line", L"By word"}));
    for (const std::wstring& choice : codes)
        ExpectNoItalian(choice, "options' codes");
    remote::ClickItem(options, IDCANCEL);
    ASSERT_TRUE(app.WaitBoxGone(options));

    app.Click(ids::kBrowse);
    HWND chooser = WaitBox(english::kChooser);
    ASSERT_TRUE(chooser) << app.OpenBoxes();
    const std::vector<std::wstring> chooserTexts = ExpectEnglishWindow(chooser, "chooser");
    EXPECT_TRUE(Holds(chooserTexts, L"OK"));
    EXPECT_TRUE(Holds(chooserTexts, L"Cancel"));
    remote::PressKey(GetDlgItem(chooser, ids::kTree), VK_ESCAPE);
    ASSERT_TRUE(app.WaitBoxGone(chooser));

    app.Click(ids::kExtract);
    HWND prompt = WaitBox(english::kOverwrite);
    ASSERT_TRUE(prompt) << app.OpenBoxes();
    EXPECT_EQ(app.Text(IDCANCEL), english::kStop);
    const std::vector<std::wstring> promptTexts = ExpectEnglishWindow(prompt, "overwrite prompt");
    EXPECT_EQ(promptTexts,
              (std::vector<std::wstring>{L"&Yes", L"Yes to &all", L"&No", L"N&o to all", L"Overwrite the file a.txt?"}));
    remote::ClickItem(prompt, ids::kOverwrite);
    ASSERT_TRUE(app.WaitBoxGone(prompt));
    EXPECT_TRUE(WaitIdle(L"1")) << app.OpenBoxes();
    EXPECT_EQ(Read(L"a.txt"), songs::KeptText('a'));
    EXPECT_EQ(app.List(), std::vector<std::wstring>{L"a.txt"});
    EXPECT_EQ(app.Text(ids::kFound), L"1");
    ExpectEnglishWindow(app.Main(), "main window after the run");
}

}  // namespace
