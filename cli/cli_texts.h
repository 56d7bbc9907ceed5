// The command line's own texts, beside the run's (scan/run_texts.h): one table
// per language, indexed by the same ids, in the language the run speaks.
#pragma once

#include "platform/user_language.h"

enum CliText {
    kCliUsage,              // the short usage, some lines
    kCliHelp,               // what follows the usage for --help
    kCliUnknownOption,      // bad usage, one line each; %s the option
    kCliExtraArgument,      // %s the name too many
    kCliNotWithPrint,       // %s the option that only a run takes
    kCliPrintWithoutFile,
    kCliUnknownCode,        // %s the code
    kCliBadOffset,          // %s the seconds
    kCliTotalExamined,      // the totals at the end of a run; %d the count
    kCliTotalFound,
    kCliStatus,             // the status line: %s "..." or nothing, %s the folder's end, %d and %d the counts
    kCliAnswerLetters,      // the letters that answer the overwrite question: yes, yes to all, no, no to all
    kCliTexts,
};

// A text of a language's table, in UTF-8 as written.
const char* CliTextIn(Language language, CliText id);
// The text in the run's language, in the code in force.
const char* CliTextOf(CliText id);
