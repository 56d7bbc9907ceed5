// The languages the program speaks, and how the user's is chosen.
#pragma once

enum Language {
    kLanguageEnglish,   // the language of every user who is not Italian
    kLanguageItalian,
    kLanguages,
};
