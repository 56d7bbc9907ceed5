// Each dialog's controls where its template puts them: class, id, text, tab
// stop and rectangle, the dialog units turned into pixels by the base units
// of the dialog's font.
#include "tests/ui/dialog_units.h"
#include "tests/ui/window_test.h"

namespace {

// An entry with this value skips the id check; the group box and the About box's texts use it too.
const int kNoId = -1;    // a static without an id of its own
// Only the size check is skipped; the position is still compared. Set width and height together,
// since ExpectLayout() looks at the width alone.
const int kNoSize = -1;  // an icon control takes the icon's size, a drop-down list its closed height

// Position and size are in dialog units, the position counted from the corner of the dialog's
// client area.
struct ControlLayout {
    const wchar_t* cls;
    int id;
    const wchar_t* text;  // null: the program fills it in
    int x, y, width, height;
    bool bTabStop;
};

// The controls must be listed in template order, without gaps, because ExpectLayout() pairs them
// with the window's children by index.
struct DialogLayout {
    const char* name;
    const wchar_t* caption;
    int width, height;
    std::vector<ControlLayout> controls;
};

// Template order is not reading order: the heading "Testi estratti" follows the buttons below it,
// and the group box around the upper part comes last. The label "&Cartella corrente" stands just
// before the folder's edit box because a static's access key moves the focus to the next control
// that can take it.
const DialogLayout kMain = {
    "main window", captions::kMain, 219, 186,
    {
        {L"Static", kNoId, L"&Cartella corrente", 14, 20, 57, 10, false},
        {L"Edit", ids::kFolder, nullptr, 75, 17, 119, 12, true},
        {L"Button", ids::kBrowse, L"...", 194, 18, 10, 11, true},
        {L"Button", ids::kSubfolders, L"&Ricerca nelle Sottocartelle", 76, 30, 129, 8, true},
        {L"ListBox", ids::kList, nullptr, 13, 78, 189, 50, true},
        {L"Button", ids::kExtract, L"E&strai testi", 14, 169, 80, 14, true},
        {L"Button", ids::kHelp, L"&Aiuto", 112, 169, 37, 13, true},
        {L"Button", IDCANCEL, L"&Esci", 167, 169, 37, 13, true},
        {L"Static", kNoId, L"Testi estratti", 13, 68, 81, 10, false},
        {L"Static", kNoId, L"File esaminato", 13, 49, 52, 8, false},
        {L"Edit", ids::kCurFile, nullptr, 75, 47, 128, 12, false},
        {L"Static", kNoId, L"Totale file esaminati", 13, 133, 73, 8, false},
        {L"Edit", ids::kExamined, nullptr, 13, 143, 41, 12, false},
        {L"Static", kNoId, L"Totale testi estratti", 91, 133, 66, 8, false},
        {L"Edit", ids::kFound, nullptr, 93, 143, 43, 12, false},
        {L"Button", kNoId, L"", 7, 7, 205, 156, false},
    },
};

// The question names a.txt, so this table holds only while the test's one song is a.kar with its
// text already there.
const DialogLayout kPrompt = {
    "overwrite prompt", captions::kOverwrite, 234, 55,
    {
        {L"Button", ids::kOverwrite, L"&Si", 7, 37, 50, 14, true},
        {L"Button", ids::kOverwriteAll, L"S&i tutti", 65, 37, 50, 14, true},
        {L"Button", ids::kSkip, L"&No", 121, 37, 50, 14, true},
        {L"Button", ids::kSkipAll, L"N&o Tutti", 178, 37, 50, 14, true},
        {L"Static", ids::kQuestion, L"Sovrascrive il file a.txt?", 7, 7, 221, 29, false},
    },
};

// The first static is the icon, so it has neither text nor size to compare. The other null texts
// are left unchecked, but their rectangles are not.
const DialogLayout kAbout = {
    "About box", captions::kAbout, 217, 62,
    {
        {L"Static", kNoId, nullptr, 11, 17, kNoSize, kNoSize, false},
        {L"Static", kNoId, L"Versaro Versione 2.0 - gen 2000", 40, 10, 119, 8, false},
        {L"Static", kNoId, nullptr, 40, 25, 146, 8, false},
        {L"Button", IDOK, L"OK", 178, 7, 32, 14, true},
        {L"Static", kNoId, nullptr, 39, 38, 137, 11, false},
    },
};

// Each label directly precedes the control it names, so that its access key leads there; a new row
// has to keep that pairing.
const DialogLayout kOptions = {
    "options", captions::kOptions, 238, 113,
    {
        {L"Button", ids::kUtf8, L"&Testo in UTF-8", 7, 9, 120, 10, true},
        {L"Static", kNoId, L"&Codice dei testi", 7, 27, 88, 8, false},
        {L"ComboBox", ids::kCode, nullptr, 98, 25, kNoSize, kNoSize, true},
        {L"Static", kNoId, L"Testi &sincronizzati (.lrc)", 7, 45, 88, 8, false},
        {L"ComboBox", ids::kTimed, nullptr, 98, 43, kNoSize, kNoSize, true},
        {L"Button", ids::kSubtitles, L"Sottotitoli &karaoke (.ass)", 7, 61, 120, 10, true},
        {L"Static", kNoId, L"&Ritardo (secondi)", 7, 79, 88, 8, false},
        {L"Edit", ids::kOffset, nullptr, 98, 77, 40, 12, true},
        {L"Button", IDOK, L"OK", 127, 94, 50, 14, true},
        {L"Button", IDCANCEL, L"Annulla", 181, 94, 50, 14, true},
    },
};

void ExpectLayout(HWND dialog, const DialogLayout& layout)
{
    SCOPED_TRACE(layout.name);
    RECT client{};
    GetClientRect(dialog, &client);
    // A template's width and height describe the client area, without caption and border. Client
    // coordinates start at 0, so right and bottom are the size itself.
    const RECT size = DialogUnitsToPixels(0, 0, layout.width, layout.height);
    EXPECT_EQ(client.right, size.right);
    EXPECT_EQ(client.bottom, size.bottom);

    const std::vector<HWND> children = remote::Children(dialog);
    // Fatal because the loop indexes the table by child number and would run past its end if the
    // dialog had more controls. It leaves only this function: the calling test goes on and still
    // closes the box.
    ASSERT_EQ(children.size(), layout.controls.size());
    for (size_t i = 0; i < children.size(); i++) {
        const ControlLayout& c = layout.controls[i];
        SCOPED_TRACE("control " + std::to_string(i) + " id " + std::to_string(c.id));
        HWND child = children[i];
        // Windows treats class names without regard to case, so a different casing is no failure.
        EXPECT_EQ(_wcsicmp(remote::ClassOf(child).c_str(), c.cls), 0) << remote::ClassOf(child);
        if (c.id != kNoId) {
            EXPECT_EQ(GetDlgCtrlID(child), c.id);
        }
        if (c.text) {
            EXPECT_EQ(remote::Text(child), c.text);
        }
        EXPECT_EQ((GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP) != 0, c.bTabStop);

        RECT r{};
        GetWindowRect(child, &r);
        // GetWindowRect gives screen coordinates. The RECT is passed as two points, so both
        // corners move into the dialog's client coordinates in one call.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
        // The result's right and bottom hold the converted width and height, not edges. For the
        // "E&strai testi" button at x 14 and 80 wide, expected.right is the pixels of 80, not of
        // 94, so it is compared with r.right - r.left below.
        const RECT expected = DialogUnitsToPixels(c.x, c.y, c.width, c.height);
        EXPECT_EQ(r.left, expected.left);
        EXPECT_EQ(r.top, expected.top);
        if (c.width != kNoSize) {
            EXPECT_EQ(r.right - r.left, expected.right);
            EXPECT_EQ(r.bottom - r.top, expected.bottom);
        }
    }
}

class TemplateGeometry : public WindowTest {};

TEST_F(TemplateGeometry, ControlsWhereTheTemplatesPutThem)
{
    // A song whose text exists already makes the extraction at the end stop and ask, which is the
    // only way this test gets the prompt on screen.
    Put(L"a.kar", songs::Kept('a'));
    Put(L"a.txt", "vecchio\r\n");
    // An ASSERT inside StartInRoot() leaves only that helper; this wrapper ends the test as well,
    // before it measures a null window.
    ASSERT_NO_FATAL_FAILURE(StartInRoot());
    ExpectLayout(app.Main(), kMain);

    // Windows uses the four low bits of a WM_SYSCOMMAND value itself, so a program's own entries
    // are multiples of 16, like this one and kOptionsCommand.
    remote::SysCommand(app.Main(), 16);
    HWND about = WaitBox(captions::kAbout);
    ASSERT_TRUE(about) << app.OpenBoxes();
    ExpectLayout(about, kAbout);
    remote::ClickItem(about, IDOK);
    // Each box has to be gone before the next step, so that every dialog is opened from a main
    // window with nothing else in front of it.
    ASSERT_TRUE(app.WaitBoxGone(about));

    remote::SysCommand(app.Main(), kOptionsCommand);
    HWND options = WaitBox(captions::kOptions);
    ASSERT_TRUE(options) << app.OpenBoxes();
    ExpectLayout(options, kOptions);
    remote::ClickItem(options, IDCANCEL);
    ASSERT_TRUE(app.WaitBoxGone(options));

    // Comes last because the prompt interrupts a run that is under way. With one song, a single
    // "&No" settles it. The test does not wait for the run to finish: the fixture destroys app
    // before the tree, which ends the program if it is still running.
    app.Click(ids::kExtract);
    HWND prompt = WaitBox(captions::kOverwrite);
    ASSERT_TRUE(prompt) << app.OpenBoxes();
    ExpectLayout(prompt, kPrompt);
    remote::ClickItem(prompt, ids::kSkip);
    ASSERT_TRUE(app.WaitBoxGone(prompt));
}

}  // namespace
