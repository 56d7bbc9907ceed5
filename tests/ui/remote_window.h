// Drives the windows of another process as a user does, through window
// messages: finding its windows, reading its controls, clicks and keys, and
// waiting for what the program does in its own time.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace remote {

// Generous: a first start of a Wine prefix or a loaded machine may take long.
const DWORD kTimeoutMs = 60000;

// Polls until the condition holds; false when the time is up.
bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs = kTimeoutMs);

// A program started in a chosen current directory; ended when the object goes
// if it has not ended by itself.
class CProcess {
public:
    CProcess() = default;
    CProcess(const CProcess&) = delete;
    CProcess& operator=(const CProcess&) = delete;
    ~CProcess();

    bool Start(const std::wstring& exe, const std::wstring& currentDir);
    bool HasEnded() const;
    DWORD Id() const { return m_info.dwProcessId; }
    // Why it is not running, for a test's message: the system's error where it
    // did not start, the exit code where it ended.
    std::string Why() const;

private:
    PROCESS_INFORMATION m_info{};
    DWORD m_nStartError = 0;
};

// The visible top-level window of that process with that class and caption, or null.
HWND FindTopWindow(DWORD pid, const wchar_t* className, const std::wstring& caption);
// Every visible top-level dialog of the process but the given one (the boxes it has open).
std::vector<HWND> OtherDialogs(DWORD pid, HWND except);

// The children in template order, which is their z-order.
std::vector<HWND> Children(HWND parent);
std::wstring ClassOf(HWND window);

std::wstring Text(HWND window);
std::wstring ItemText(HWND dialog, int id);
std::vector<std::wstring> ListItems(HWND list);
int ListSelection(HWND list);
// The selected item of a drop-down list, or -1; its text is the control's text.
int ComboSelection(HWND combo);
// Selects an item of a drop-down list, as picking it from the list does.
void SelectComboItem(HWND combo, int index);
bool IsChecked(HWND button);
bool IsReadOnly(HWND edit);
// The window with the keyboard focus in the thread that owns the given window.
HWND Focus(HWND window);

// Clicks and keys are posted, so a click that opens a modal box returns at once.
void Click(HWND button);
void ClickItem(HWND dialog, int id);
void PressKey(HWND window, UINT virtualKey);
void SysCommand(HWND window, WPARAM command);
void SetText(HWND window, const std::wstring& text);

}  // namespace remote
