// Driving another process's windows (remote_window.h).
#include "tests/ui/remote_window.h"

#include <cstdio>

namespace remote {

namespace {

// Sent messages cross the process boundary; a hung program must not hang the test.
LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR result = 0;
    // Zero means failure or time-out, and -1 then stands for both. It suits the callers: Text()
    // takes a length of 0 or less as empty, ListItems() loops zero times on a count of -1, and the
    // selection getters already use -1 for "nothing selected".
    if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, kTimeoutMs, &result))
        return -1;
    return static_cast<LRESULT>(result);
}

// Lives on the stack of TopWindows() and reaches the callback through EnumWindows' LPARAM. That
// works because EnumWindows returns only after the last callback.
struct WindowSearch {
    DWORD pid;
    std::function<bool(HWND)> match;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<WindowSearch*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    // The order matters: match may send messages to the window, so windows of other processes and
    // hidden ones are ruled out first.
    if (pid == search->pid && IsWindowVisible(window) && search->match(window))
        search->found.push_back(window);
    // FALSE would stop the enumeration at this window.
    return TRUE;
}

std::vector<HWND> TopWindows(DWORD pid, std::function<bool(HWND)> match)
{
    WindowSearch search{pid, std::move(match), {}};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

// The condition is tested before the clock, so it runs at least once even with a timeout of 0. The
// time limit is looked at only between calls: a condition that itself waits in Send() can make the
// whole wait longer.
bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs)
{
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    for (;;) {
        if (condition())
            return true;
        if (GetTickCount64() > end)
            return false;
        Sleep(10);
    }
}

CProcess::~CProcess()
{
    if (!m_info.hProcess)
        return;
    if (!HasEnded()) {
        TerminateProcess(m_info.hProcess, 1);
        // TerminateProcess only starts the ending. Waiting here lets go of the program's current
        // directory before the caller removes that folder.
        WaitForSingleObject(m_info.hProcess, kTimeoutMs);
    }
    CloseHandle(m_info.hThread);
    CloseHandle(m_info.hProcess);
}

bool CProcess::Start(const std::wstring& exe, const std::wstring& currentDir)
{
    // The quotes keep a path with spaces together as the program's first argument. CreateProcessW
    // may write into the command line, so it gets this local, writable string.
    std::wstring commandLine = L"\"" + exe + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, currentDir.c_str(),
                       &startup, &m_info))
        return true;
    // Read at once, before another system call can overwrite it; Why() reports it later.
    m_nStartError = GetLastError();
    return false;
}

std::string CProcess::Why() const
{
    if (!m_info.hProcess)
        return "not started, error " + std::to_string(m_nStartError);
    DWORD code = 0;
    // HasEnded() comes first because GetExitCodeProcess also succeeds for a live process, giving
    // STILL_ACTIVE (259) as if it were an exit code.
    if (!HasEnded() || !GetExitCodeProcess(m_info.hProcess, &code))
        return "running";
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08lx", static_cast<unsigned long>(code));
    return std::string("ended with exit code ") + hex;
}

// A wait of 0 ms only polls. On an object that was not started the null handle makes the wait
// fail, so the answer is false.
bool CProcess::HasEnded() const { return WaitForSingleObject(m_info.hProcess, 0) == WAIT_OBJECT_0; }

HWND FindTopWindow(DWORD pid, const wchar_t* className, const std::wstring& caption)
{
    // The class is compared first because it is read without a message, while Text() has to wait
    // for the other program to answer.
    auto found = TopWindows(pid, [&](HWND w) { return ClassOf(w) == className && Text(w) == caption; });
    return found.empty() ? nullptr : found.front();
}

std::vector<HWND> OtherDialogs(DWORD pid, HWND except)
{
    // #32770 is the system's window class for dialogs, message boxes included.
    return TopWindows(pid, [&](HWND w) { return w != except && ClassOf(w) == L"#32770"; });
}

std::vector<HWND> Children(HWND parent)
{
    std::vector<HWND> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[256] = L"";
    GetClassNameW(window, name, 256);
    return name;
}

std::wstring Text(HWND window)
{
    LRESULT length = Send(window, WM_GETTEXTLENGTH, 0, 0);
    if (length <= 0)
        return L"";
    // One more character for the terminator, which WM_GETTEXT counts in the buffer size but not in
    // its result: "Errore" gives length 6, a buffer of 7 and 6 copied. The length may be an
    // overestimate, so the string is cut to what was really copied.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    LRESULT got = Send(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return text;
}

std::wstring ItemText(HWND dialog, int id) { return Text(GetDlgItem(dialog, id)); }

// LB_GETTEXT in its wide form: Wine 8 carries only that one across processes.
std::vector<std::wstring> ListItems(HWND list)
{
    std::vector<std::wstring> items;
    LRESULT count = Send(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; i++) {
        LRESULT length = Send(list, LB_GETTEXTLEN, i, 0);
        std::wstring item(length > 0 ? static_cast<size_t>(length) + 1 : 1, L'\0');
        LRESULT got = Send(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(&item[0]));
        item.resize(got > 0 ? static_cast<size_t>(got) : 0);
        // An item that could not be read is still added, as an empty string, so positions here
        // match those in the list box.
        items.push_back(item);
    }
    return items;
}

int ListSelection(HWND list) { return static_cast<int>(Send(list, LB_GETCURSEL, 0, 0)); }

int ComboSelection(HWND combo) { return static_cast<int>(Send(combo, CB_GETCURSEL, 0, 0)); }

void SelectComboItem(HWND combo, int index) { Send(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0); }

bool IsChecked(HWND button) { return Send(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }

bool IsReadOnly(HWND edit) { return (GetWindowLongW(edit, GWL_STYLE) & ES_READONLY) != 0; }

HWND Focus(HWND window)
{
    GUITHREADINFO info{};
    // GetGUIThreadInfo fails unless the size is set. It is used because GetFocus sees only the
    // calling thread's own windows.
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info))
        return nullptr;
    return info.hwndFocus;
}

void Click(HWND button) { PostMessageW(button, BM_CLICK, 0, 0); }

void ClickItem(HWND dialog, int id) { Click(GetDlgItem(dialog, id)); }

void PressKey(HWND window, UINT virtualKey)
{
    // Bits 16 to 23 of a key message's lParam hold the scan code and the low bits the repeat
    // count. Key up also sets bit 30 (was down) and bit 31 (being released). Escape has scan code
    // 1, so it goes down as 0x00010001 and up as 0xC0010001. Posting matters too: a dialog's
    // message loop turns Escape into Cancel only for messages it takes from the queue.
    const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC)) << 16;
    PostMessageW(window, WM_KEYDOWN, virtualKey, 1 | scan);
    PostMessageW(window, WM_KEYUP, virtualKey, 1 | scan | (1LL << 30) | (1LL << 31));
}

void SysCommand(HWND window, WPARAM command) { PostMessageW(window, WM_SYSCOMMAND, command, 0); }

void SetText(HWND window, const std::wstring& text)
{
    // Sent, not posted: the system copies the string into the other process only for a sent
    // message, and the text is in place when the call returns.
    Send(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

}  // namespace remote
