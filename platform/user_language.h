// The languages the program speaks, and how the user's is chosen (implemented
// in user_language.cpp, and in user_language_posix.cpp and
// user_language_win32.cpp for the user's own).
#pragma once

enum Language {
    kLanguageEnglish,   // the language of every user who is not Italian
    kLanguageItalian,
    kLanguages,
};

// gettext's rule: the first of LC_ALL, LC_MESSAGES and LANG that is set and not
// empty names the locale (nullptr where a variable is unset). A locale that
// begins with "it" is Italian; any other, "C" among them, and none, English.
Language LanguageFromLocale(const char* lcAll, const char* lcMessages, const char* lang);
// Windows' rule for a user interface language (a LANGID): Italian when its
// primary language is, English otherwise.
Language LanguageFromUiLanguage(unsigned short langId);

// The language of the process's environment by gettext's rule: the command
// line's on every system.
Language EnvironmentLanguage();
// The language of the user's desktop: on Windows the user's interface
// language, elsewhere the environment's.
Language UserLanguage();
