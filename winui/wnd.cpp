// CWnd's operations, each one call of the window manager (implements wnd.h).
#include "winui/wnd.h"

#include <vector>

// Forwards each operation to the window manager for m_hWnd, using the ANSI calls where text is
// involved. The object holds just the handle, so results reflect the window's state at the time of
// the call.
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::EnableWindow(BOOL bEnable) const
{
    return ::EnableWindow(m_hWnd, bEnable);
}

void CWnd::SetWindowText(const char* text) const
{
    ::SetWindowTextA(m_hWnd, text);
}

void CWnd::GetWindowText(CString& text) const
{
    int len = ::GetWindowTextLengthA(m_hWnd);
    // The extra byte holds the terminator; a length of 0 still leaves a valid empty string.
    std::vector<char> buffer(static_cast<size_t>(len) + 1, '\0');
    ::GetWindowTextA(m_hWnd, buffer.data(), len + 1);
    text = buffer.data();
}

BOOL CWnd::IsIconic() const
{
    return ::IsIconic(m_hWnd);
}

HMENU CWnd::GetSystemMenu(BOOL bRevert) const
{
    return ::GetSystemMenu(m_hWnd, bRevert);
}

int CWnd::MessageBox(const char* text, const char* caption, UINT type) const
{
    return ::MessageBoxA(m_hWnd, text, caption, type);
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse) const
{
    // With no callback, ticks arrive as WM_TIMER messages carrying nIDEvent, the same number
    // KillTimer needs.
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, nullptr);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) const
{
    return ::KillTimer(m_hWnd, nIDEvent);
}
