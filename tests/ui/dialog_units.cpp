// Dialog units to pixels through a hidden dialog of our own (dialog_units.h).
#include "tests/ui/dialog_units.h"

#include <cstring>

namespace {

INT_PTR CALLBACK IgnoreAll(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// An empty template: style, no menu, the default class, no caption, the font.
HWND CreateHiddenDialog()
{
    alignas(DWORD) WORD buffer[64] = {};
    auto* tpl = reinterpret_cast<DLGTEMPLATE*>(buffer);
    tpl->style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;
    tpl->cx = 100;
    tpl->cy = 100;
    WORD* p = reinterpret_cast<WORD*>(tpl + 1);
    *p++ = 0;  // menu
    *p++ = 0;  // class
    *p++ = 0;  // caption
    *p++ = 8;  // point size
    const wchar_t face[] = L"MS Sans Serif";
    std::memcpy(p, face, sizeof face);
    return CreateDialogIndirectParamW(GetModuleHandleW(nullptr), tpl, nullptr, IgnoreAll, 0);
}

}  // namespace

RECT DialogUnitsToPixels(int x, int y, int width, int height)
{
    static HWND dialog = CreateHiddenDialog();
    RECT r{x, y, width, height};
    MapDialogRect(dialog, &r);
    return r;
}
