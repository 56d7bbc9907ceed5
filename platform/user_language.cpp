// How the user's language is chosen, the same on every system (implements user_language.h).
#include "platform/user_language.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

// The primary language of a LANGID is its low ten bits; Italian is 0x10 (LANG_ITALIAN).
const unsigned short kPrimaryLanguageMask = 0x3FF;
const unsigned short kPrimaryItalian = 0x10;

}  // namespace

Language LanguageFromLocale(const char* lcAll, const char* lcMessages, const char* lang)
{
    for (const char* locale : {lcAll, lcMessages, lang}) {
        if (locale && *locale)
            return std::strncmp(locale, "it", 2) == 0 ? kLanguageItalian : kLanguageEnglish;
    }
    return kLanguageEnglish;
}

Language LanguageFromUiLanguage(unsigned short langId)
{
    return (langId & kPrimaryLanguageMask) == kPrimaryItalian ? kLanguageItalian : kLanguageEnglish;
}

Language EnvironmentLanguage()
{
    return LanguageFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}
