// A program's dialog templates found and made hidden (dialog_templates.h).
#include "tests/dialog_templates.h"

#include <cstring>

namespace {

INT_PTR CALLBACK IgnoreAll(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

BOOL CALLBACK CollectName(HMODULE, LPCSTR, LPSTR name, LONG_PTR param)
{
    if (IS_INTRESOURCE(name))
        reinterpret_cast<std::vector<ScriptDialog>*>(param)->push_back(
            {static_cast<int>(reinterpret_cast<ULONG_PTR>(name)), {}});
    return TRUE;
}

BOOL CALLBACK CollectLanguage(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR param)
{
    reinterpret_cast<std::set<LANGID>*>(param)->insert(language);
    return TRUE;
}

}  // namespace

std::vector<ScriptDialog> DialogsOf(HMODULE module)
{
    std::vector<ScriptDialog> dialogs;
    EnumResourceNamesA(module, RT_DIALOG, CollectName, reinterpret_cast<LONG_PTR>(&dialogs));
    for (ScriptDialog& dialog : dialogs)
        EnumResourceLanguagesA(module, RT_DIALOG, MAKEINTRESOURCEA(dialog.id), CollectLanguage,
                               reinterpret_cast<LONG_PTR>(&dialog.languages));
    return dialogs;
}

// A copy of the template with WS_VISIBLE cleared, where DLGTEMPLATEEX (after
// its version, signature 0xFFFF, help id and extended style) or DLGTEMPLATE
// (first) keeps the style.
HWND CreateHiddenDialog(HMODULE module, int id, LANGID language)
{
    HRSRC resource = FindResourceExA(module, RT_DIALOG, MAKEINTRESOURCEA(id), language);
    if (!resource)
        return nullptr;
    const DWORD nSize = SizeofResource(module, resource);
    std::vector<DWORD> copy((nSize + sizeof(DWORD) - 1) / sizeof(DWORD));
    std::memcpy(copy.data(), LockResource(LoadResource(module, resource)), nSize);
    const WORD* words = reinterpret_cast<const WORD*>(copy.data());
    DWORD* style = words[1] == 0xFFFF ? &copy[3] : &copy[0];
    *style &= ~static_cast<DWORD>(WS_VISIBLE);
    return CreateDialogIndirectParamW(module, reinterpret_cast<const DLGTEMPLATE*>(copy.data()), nullptr, IgnoreAll,
                                      0);
}
