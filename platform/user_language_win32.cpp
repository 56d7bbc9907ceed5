// The user's language on Windows (implements user_language.h): the language
// the user chose for Windows' own menus and dialogs.
#include "platform/user_language.h"

#include <windows.h>

Language UserLanguage()
{
    return LanguageFromUiLanguage(GetUserDefaultUILanguage());
}
