// The window's own texts (its button captions, its help, the options' lists
// and messages): one table per language, indexed by the same ids. The window
// speaks the language of the run's texts (SetRunLanguage).
#pragma once

#include "platform/user_language.h"

enum WindowText {
    kWindowExit,            // the main window's last button while no run goes on
    kWindowStop,            // the same button while a run goes on
    kWindowHelp,            // the help; %s the release's version, as "2.0"
    kWindowCodeAuto,        // the options' text codes, in the order of the dialog's list
    kWindowCode1252,
    kWindowCode1250,
    kWindowCode1251,
    kWindowCode1253,
    kWindowCode1254,
    kWindowCode1257,
    kWindowCode932,
    kWindowCode936,
    kWindowCode949,
    kWindowCode950,
    kWindowCodeUtf8,
    kWindowTimedNone,       // the options' timed lyrics, in the order of TimedLyricsChoice
    kWindowTimedLines,
    kWindowTimedWords,
    kWindowBadOffset,       // an offset that is not a number of seconds; %s as typed
    kWindowCannotSave,      // the options cannot be kept in the registry
    kWindowTexts,
};

// A text of a language's table, in UTF-8 as written.
const char* WindowTextIn(Language language, WindowText id);
// The text in the run's language, in the code in force.
const char* WindowTextOf(WindowText id);
