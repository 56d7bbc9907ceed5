// The program under test, started as its own process: its main window, the
// ids of its controls, the texts it shows, and the boxes it opens.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tests/ui/remote_window.h"
#include "ui/resource.h"

namespace ids {
const int kList = IDC_LYRICS_LIST;
const int kCurFile = IDC_CUR_FILE;
const int kExtract = IDC_EXTRACT;
const int kExamined = IDC_FILES_EXAMINED;
const int kFound = IDC_LYRICS_FOUND;
const int kFolder = IDC_FOLDER;
const int kSubfolders = IDC_SUBFOLDERS;
const int kHelp = IDC_HELP_BUTTON;
const int kBrowse = IDC_BROWSE;
const int kTree = IDC_TREE;
const int kOverwrite = IDC_ANSWER_YES;
const int kOverwriteAll = IDC_ANSWER_YES_ALL;
const int kSkip = IDC_ANSWER_NO;
const int kSkipAll = IDC_ANSWER_NO_ALL;
const int kQuestion = IDC_MESSAGE;
const int kUtf8 = IDC_OPTION_UTF8;
const int kCode = IDC_OPTION_CODE;
const int kTimed = IDC_OPTION_TIMED;
const int kSubtitles = IDC_OPTION_SUBTITLES;
const int kOffset = IDC_OPTION_OFFSET;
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
    std::string Why() const { return m_process.Why(); }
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
