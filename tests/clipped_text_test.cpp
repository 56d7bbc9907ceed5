// No clipped text: every caption of every dialog of the resource script, in
// each language it is written in, measured with the dialog's own font against
// the room its control gives it; and the texts the dialogs set in their
// controls when they open or during a run, from the tables of texts.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <set>
#include <string>
#include <vector>

#include "base/cstring.h"
#include "tests/dialog_templates.h"
#include "tests/wide_text.h"
#include "texts/run_texts.h"
#include "ui/resource.h"
#include "ui/window_texts.h"

namespace {

const LANGID kItalian = MAKELANGID(LANG_ITALIAN, SUBLANG_ITALIAN);
const LANGID kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

// A caption as drawn: "&&" is one '&', and the '&' before a mnemonic is not drawn.
std::wstring WithoutMnemonics(const std::wstring& text)
{
    std::wstring drawn;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == L'&' && i + 1 < text.size())
            i++;
        drawn += text[i];
    }
    return drawn;
}

// The question before a file is replaced names the file: a long name of a
// karaoke collection, which the question must still hold whole.
const char kLongSongFile[] = "Il treno delle nove (versione karaoke con cori) - Tonalità originale.txt";

std::vector<std::wstring> ExitAndStop(Language language)
{
    return {Wide(WindowTextIn(language, kWindowExit)), Wide(WindowTextIn(language, kWindowStop))};
}

std::vector<std::wstring> OverwriteQuestion(Language language)
{
    CString question;
    question.Format(RunTextIn(language, kTextOverwrite), kLongSongFile);
    return {Wide(question)};
}

std::vector<std::wstring> WindowTextRange(Language language, WindowText first, WindowText last)
{
    std::vector<std::wstring> texts;
    for (int id = first; id <= last; id++)
        texts.push_back(Wide(WindowTextIn(language, static_cast<WindowText>(id))));
    return texts;
}

std::vector<std::wstring> CodeChoices(Language language)
{
    return WindowTextRange(language, kWindowCodeAuto, kWindowCodeUtf8);
}

std::vector<std::wstring> TimedChoices(Language language)
{
    return WindowTextRange(language, kWindowTimedNone, kWindowTimedWords);
}

// The texts a dialog's code puts in a control of its template.
struct SetText {
    int dialog;
    int control;
    std::vector<std::wstring> (*texts)(Language);
};

const SetText kSetTexts[] = {
    {IDD_VERSARO_DIALOG, IDCANCEL, ExitAndStop},
    {IDD_OVERWRITE, IDC_MESSAGE, OverwriteQuestion},
    {IDD_OPTIONS, IDC_OPTION_CODE, CodeChoices},
    {IDD_OPTIONS, IDC_OPTION_TIMED, TimedChoices},
};

// Where a control draws its text, and how.
struct Room {
    SIZE size;         // the pixels the text may take
    bool bWraps;       // a static that breaks its text into lines at spaces
    bool bPrefix;      // '&' marks a mnemonic
};

// The room a control leaves its text, from the way Windows and Wine's user32
// draw each kind; false for a control whose text is not drawn (an icon, an
// edit box, a tree).
bool RoomOf(HWND control, HDC dc, Room* pRoom)
{
    wchar_t cls[32] = L"";
    GetClassNameW(control, cls, 32);
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    RECT client{};
    GetClientRect(control, &client);
    int width = client.right;
    int height = client.bottom;
    const int edge = GetSystemMetrics(SM_CXEDGE);
    const int border = GetSystemMetrics(SM_CXBORDER);
    pRoom->bWraps = false;
    pRoom->bPrefix = true;

    if (_wcsicmp(cls, L"Static") == 0) {
        switch (style & SS_TYPEMASK) {
        case SS_LEFT:
        case SS_CENTER:
        case SS_RIGHT: pRoom->bWraps = true; break;
        case SS_LEFTNOWORDWRAP:
        case SS_SIMPLE: break;
        default: return false;
        }
        pRoom->bPrefix = !(style & SS_NOPREFIX);
    } else if (_wcsicmp(cls, L"Button") == 0) {
        switch (style & BS_TYPEMASK) {
        case BS_PUSHBUTTON:
        case BS_DEFPUSHBUTTON: {
            // The caption is centred inside the 3-D frame (SM_CXEDGE) and the
            // black line of the default button (SM_CXBORDER), which moves from
            // button to button, at each side. The font's internal leading, the
            // blank above its letters, may meet the frame; so may the focus
            // rectangle, drawn just inside it, meet the first and last letters:
            // it marks the focus and hides nothing.
            TEXTMETRICW metrics{};
            GetTextMetricsW(dc, &metrics);
            width -= 2 * (edge + border);
            height -= 2 * (GetSystemMetrics(SM_CYEDGE) + GetSystemMetrics(SM_CYBORDER));
            height += metrics.tmInternalLeading;
            break;
        }
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_RADIOBUTTON:
        case BS_3STATE:
        case BS_AUTO3STATE:
        case BS_AUTORADIOBUTTON: {
            // The box or circle (SM_CXMENUCHECK, 13 pixels at 96 dpi), the gap
            // after it of half a '0' of the font, as the button places its
            // text, and the focus rectangle drawn one pixel out at either side
            // of the text (SM_CXBORDER).
            int zero = 0;
            GetCharWidth32W(dc, L'0', L'0', &zero);
            width -= GetSystemMetrics(SM_CXMENUCHECK) + zero / 2 + 2 * border;
            break;
        }
        case BS_GROUPBOX: {
            // The caption sits in the top line of the frame, seven pixels in
            // from each side, with one pixel of background around it, as
            // user32 draws it (no system metric gives either).
            const int kIndent = 7;
            width -= 2 * (kIndent + border);
            break;
        }
        default: return false;
        }
    } else if (_wcsicmp(cls, L"ComboBox") == 0) {
        // A drop-down list shows its choice in the field beside the arrow
        // button, one pixel in from the field's edges (SM_CXBORDER), where the
        // selection's highlight is drawn.
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        if (!GetComboBoxInfo(control, &info))
            return false;
        width = info.rcItem.right - info.rcItem.left - 2 * border;
        height = info.rcItem.bottom - info.rcItem.top;
    } else {
        return false;
    }
    pRoom->size = {width, height};
    return true;
}

// The size a text takes in its control, drawn in the dialog's font: one line
// measured whole, or, for a static with room for more lines that breaks its
// text at spaces, the lines as drawn at the control's width.
SIZE SizeOf(HDC dc, const std::wstring& text, const Room& room)
{
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    if (room.bWraps && room.size.cy >= 2 * metrics.tmHeight) {
        RECT r{0, 0, room.size.cx, 0};
        DrawTextW(dc, text.c_str(), -1, &r,
                  DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | (room.bPrefix ? 0 : DT_NOPREFIX));
        return {r.right, r.bottom};
    }
    const std::wstring drawn = room.bPrefix ? WithoutMnemonics(text) : text;
    SIZE size{};
    GetTextExtentPoint32W(dc, drawn.c_str(), static_cast<int>(drawn.size()), &size);
    return size;
}

struct Dialog {
    int id;
    LANGID language;
    std::wstring caption;
};

std::string NameOf(const Dialog& dialog)
{
    return "dialog " + std::to_string(dialog.id) + " \"" + Utf8(dialog.caption) + "\" (" +
           (dialog.language == kItalian ? "Italian" : "English") + ")";
}

// A control's id as the resource script writes it: a DIALOG keeps IDC_STATIC
// as the word 0xFFFF.
int IdOf(HWND control)
{
    return static_cast<short>(GetDlgCtrlID(control));
}

void ExpectFits(const Dialog& dialog, HWND control, HDC dc, const std::wstring& text)
{
    Room room{};
    if (text.empty() || !RoomOf(control, dc, &room))
        return;
    const SIZE size = SizeOf(dc, text, room);
    EXPECT_TRUE(size.cx <= room.size.cx && size.cy <= room.size.cy)
        << NameOf(dialog) << ", control " << IdOf(control) << ": \"" << Utf8(text) << "\" takes "
        << size.cx << "x" << size.cy << " pixels, its control leaves it " << room.size.cx << "x" << room.size.cy;
}

std::wstring TextOf(HWND window)
{
    wchar_t text[512] = L"";
    GetWindowTextW(window, text, 512);
    return text;
}

TEST(ClippedText, NoTextIsWiderOrTallerThanItsControl)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&controls);

    HMODULE module = GetModuleHandleW(nullptr);
    const std::vector<ScriptDialog> dialogs = DialogsOf(module);
    ASSERT_EQ(dialogs.size(), 5u) << "the main window, the overwrite prompt, the chooser, About and the options";
    for (const auto& [id, languages] : dialogs) {
        EXPECT_EQ(languages, (std::set<LANGID>{kItalian, kEnglish})) << "dialog " << id;
        for (LANGID language : languages) {
            HWND hDlg = CreateHiddenDialog(module, id, language);
            ASSERT_TRUE(hDlg) << "dialog " << id << " in language " << language;
            const Dialog dialog{id, language, TextOf(hDlg)};
            HDC dc = GetDC(hDlg);
            HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(hDlg, WM_GETFONT, 0, 0)));

            for (HWND control = GetWindow(hDlg, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT))
                ExpectFits(dialog, control, dc, TextOf(control));
            const Language texts = language == kItalian ? kLanguageItalian : kLanguageEnglish;
            for (const SetText& set : kSetTexts) {
                if (set.dialog != id)
                    continue;
                HWND control = GetDlgItem(hDlg, set.control);
                EXPECT_TRUE(control) << NameOf(dialog) << " has no control " << set.control;
                for (const std::wstring& text : set.texts(texts))
                    ExpectFits(dialog, control, dc, text);
            }

            SelectObject(dc, old);
            ReleaseDC(hDlg, dc);
            DestroyWindow(hDlg);
        }
    }
}

}  // namespace

