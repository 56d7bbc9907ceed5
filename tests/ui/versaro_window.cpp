// The program under test as its own process (versaro_window.h).
#include "tests/ui/versaro_window.h"

bool CVersaroWindow::Start(const std::wstring& exe, const std::wstring& currentDir)
{
    if (!m_process.Start(exe, currentDir))
        return false;
    // The poll also stops when the process ends, so a program that dies at start fails at once
    // rather than after the full timeout. The handle then tells the two cases apart.
    return remote::WaitFor([&] {
        m_hMain = remote::FindTopWindow(m_process.Id(), L"#32770", captions::kMain);
        return m_hMain != nullptr || m_process.HasEnded();
    }) && m_hMain != nullptr;
}

int CVersaroWindow::FocusId() const
{
    HWND focus = remote::Focus(m_hMain);
    // Gives 0 when nothing has the focus or when it lies outside the main window's direct
    // children, as in an open box.
    return focus && GetParent(focus) == m_hMain ? GetDlgCtrlID(focus) : 0;
}

bool CVersaroWindow::WaitIdle() const
{
    // The button reads the same before a run begins, so this also holds at once if the run has not
    // started yet.
    return remote::WaitFor([&] { return Text(IDCANCEL) == captions::kExit; });
}

bool CVersaroWindow::WaitEnded() const
{
    return remote::WaitFor([&] { return m_process.HasEnded(); });
}

HWND CVersaroWindow::WaitBox(const wchar_t* caption) const
{
    HWND box = nullptr;
    remote::WaitFor([&] {
        box = remote::FindTopWindow(m_process.Id(), L"#32770", caption);
        return box != nullptr;
    });
    return box;
}

bool CVersaroWindow::WaitBoxGone(HWND box) const
{
    // A box that is hidden but not yet destroyed counts as gone.
    return remote::WaitFor([&] { return !IsWindow(box) || !IsWindowVisible(box); });
}

std::wstring CVersaroWindow::OpenBoxes() const
{
    std::wstring description;
    // Empty when no box is open, which WaitRunEnd relies on. The prompt for a.txt gives "[Conferma
    // sovrascrittura file: Sovrascrive il file a.txt?] ".
    for (HWND box : remote::OtherDialogs(m_process.Id(), m_hMain)) {
        description += L"[" + remote::Text(box) + L":";
        for (HWND child : remote::Children(box))
            if (remote::ClassOf(child) == L"Static")
                description += L" " + remote::Text(child);
        description += L"] ";
    }
    return description;
}

std::wstring CVersaroWindow::Acknowledge(HWND box) const
{
    // The text is read first, since the control goes with the box.
    std::wstring text = remote::ItemText(box, ids::kBoxText);
    remote::ClickItem(box, IDOK);
    WaitBoxGone(box);
    return text;
}
