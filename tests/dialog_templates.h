// The dialogs of a program's resource script, found in its resources and made
// hidden from their templates in a chosen language, for the tests that read
// every dialog in every language.
#pragma once

#include <windows.h>

#include <set>
#include <vector>

struct ScriptDialog {
    int id;
    std::set<LANGID> languages;  // each language the script writes the dialog in
};

// Every dialog template of the module (an executable loaded as data will do).
std::vector<ScriptDialog> DialogsOf(HMODULE module);
// The dialog made from the module's template in that language, not shown even
// where the template says WS_VISIBLE; null without that template. Its
// procedure does nothing: what it holds is what the template describes.
HWND CreateHiddenDialog(HMODULE module, int id, LANGID language);
