// The program under test, started as its own process: its main window, the
// ids of its controls, the texts it shows, and the boxes it opens.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tests/ui/remote_window.h"

namespace ids {
const int kList = 1000;
const int kCurFile = 1001;
const int kExtract = 1002;
const int kExamined = 1003;
const int kFound = 1004;
const int kFolder = 1005;
const int kSubfolders = 1011;
const int kHelp = 1012;
const int kBrowse = 1014;
const int kTree = 1013;
const int kOverwrite = 1006;
const int kOverwriteAll = 1007;
const int kSkip = 1008;
const int kSkipAll = 1009;
const int kQuestion = 1010;
const int kUtf8 = 1015;
const int kCode = 1016;
const int kTimed = 1017;
const int kSubtitles = 1018;
const int kOffset = 1019;
// The text of a message box.
const int kBoxText = 0xFFFF;
}  // namespace ids

// The options' entry on the system menu.
const WPARAM kOptionsCommand = 32;

namespace captions {
const wchar_t* const kMain = L"Versaro 2.0";
const wchar_t* const kExit = L"&Esci";
const wchar_t* const kStop = L"&Interrompi";
const wchar_t* const kError = L"Errore";
const wchar_t* const kNotice = L"Avviso";
const wchar_t* const kProgram = L"Versaro";
const wchar_t* const kHelp = L"Aiuto";
const wchar_t* const kOverwrite = L"Conferma sovrascrittura file";
const wchar_t* const kAbout = L"Informazioni su Versaro";
const wchar_t* const kChooser = L"Scelta cartella";
const wchar_t* const kOptions = L"Opzioni";
}  // namespace captions

class CVersaroWindow {
public:
    // Starts the program in the folder and waits for its main window; false if it never shows.
    bool Start(const std::wstring& exe, const std::wstring& currentDir);

    HWND Main() const { return m_hMain; }
    HWND Item(int id) const { return GetDlgItem(m_hMain, id); }
    std::wstring Text(int id) const { return remote::ItemText(m_hMain, id); }
    std::vector<std::wstring> List() const { return remote::ListItems(Item(ids::kList)); }
    bool IsEnabled(int id) const { return IsWindowEnabled(Item(id)) != 0; }
    int FocusId() const;

    void Click(int id) const { remote::ClickItem(m_hMain, id); }
    bool IsRunning() const { return Text(IDCANCEL) == captions::kStop; }
    // The run is over when the IDCANCEL button reads "&Esci" again.
    bool WaitIdle() const;
    bool HasEnded() const { return m_process.HasEnded(); }
    bool WaitEnded() const;

    // A message box or dialog of the program with that caption, once it shows; null if it never does.
    HWND WaitBox(const wchar_t* caption) const;
    bool WaitBoxGone(HWND box) const;
    // Caption and text of every box the program has open, to explain a failed wait.
    std::wstring OpenBoxes() const;
    // Reads a message box's text and closes it with its OK button.
    std::wstring Acknowledge(HWND box) const;

private:
    remote::CProcess m_process;
    HWND m_hMain = nullptr;
};
