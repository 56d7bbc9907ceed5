// Every message a run shows and the captions of its boxes: one table per
// language, indexed by the same ids, that the window and the command line both
// format from.
#pragma once

#include <cstddef>

#include "base/cstring.h"
#include "forms/extract_result.h"
#include "platform/text_code.h"
#include "platform/user_language.h"

enum RunText {
    kTextCannotOpen,        // an input file cannot be opened; %s its name
    kTextCannotRead,        // an input file cannot be read to its end; %s its name
    kTextCannotWrite,       // an output file cannot be written; %s its name
    kTextNoTimes,           // a song file without times gets no timed forms; %s its name, %s the files
    kTextTooBigForTimes,    // nor does one too big to be held for them; the same
    kTextBoth,              // two of those files, %s and %s
    kTextBadSubfolder,      // a folder cannot be entered or listed; %s its path
    kTextNoSongs,           // a run found nothing to examine
    kTextOpticalDrive,      // a run refused on an optical drive
    kTextBadPath,           // a run refused: the folder cannot be entered; %s the folder
    kTextOverwrite,         // the question before an existing text file is replaced; %s its name
    kTextCannotWriteList,   // the command line's list of texts cannot be written
    kTextNameOfEarlier,     // a song's text name is an earlier song's: %s the text, %s that song, %s this one
    kTextBecause,           // a message and its reason: %s the message, %s the reason
    // The reasons, each a kind of the system's errors (fs::ErrorKind).
    kReasonNotFound,
    kReasonNotFolder,
    kReasonIsFolder,
    kReasonDenied,
    kReasonReadOnly,
    kReasonDiskFull,
    kReasonNameTooLong,
    kReasonSongBehindLink,
    kCaptionError,
    kCaptionNotice,
    kCaptionProgram,
    kCaptionHelp,
    kTextSinger,            // a singer of a duet whom the song does not name; %d the singer's number
    kRunTexts,
};

// Chooses the language of every text that follows: once, as a program starts,
// before any run. Until then the texts are English.
void SetRunLanguage(Language language);
// The language chosen.
Language RunLanguage();

// The program's texts are tables, a row a language across the same ids (the
// run's here, the command line's and the window's beside their code): one
// rule reads each. A text as written, in UTF-8:
template <size_t N>
const char* TableTextIn(const char* const (&table)[kLanguages][N], Language language, int id)
{
    return table[language][id];
}
// and in the language chosen, in the code in force.
template <size_t N>
const char* TableTextOf(const char* const (&table)[kLanguages][N], int id)
{
    return ProgramText(TableTextIn(table, RunLanguage(), id));
}

// A text of a language's table, in UTF-8 as written.
const char* RunTextIn(Language language, RunText id);
// The text in the language chosen, in the code in force.
const char* RunTextOf(RunText id);
// A text with one %s, formatted with `arg`.
CString FormatRunText(RunText id, const char* arg);
// A text with two.
CString FormatRunText(RunText id, const char* arg, const char* arg2);
// A text with three.
CString FormatRunText(RunText id, const char* arg, const char* arg2, const char* arg3);

// The reason of the system's error nError (fs::LastError): the text of its
// kind, or the system's own words.
CString ReasonOf(int nError);
// The message with the reason of the error, as kTextBecause joins them; the
// message alone when nError is 0.
CString WithReason(const CString& message, int nError);

// The one notice for a song's timed files that it does not get, naming them.
CString MissingTimedFiles(const ExtractResult& result, const char* song);
// The notice for a song whose text name an earlier song's text bears
// (kOutcomeNameOfEarlier): which song's words the text holds.
CString EarlierSongNotice(const ExtractResult& result);

// How the message of an outcome is shown.
enum MessageKind {
    kMessageNone,
    kMessageError,    // the run goes on after it, but it counts as failed
    kMessageNotice,   // no error
};

// The message that an outcome of the file `file` calls for, whose output is
// named `output`, into *pText; kMessageNone, and no text, when it calls for none.
// nError is the system's error of an output that could not be written.
// For the timed forms' kOutcomeNoTimes and kOutcomeTooBigForTimes, `output`
// is the notice already made (MissingTimedFiles), and for the text's
// kOutcomeNameOfEarlier too (EarlierSongNotice).
MessageKind DescribeOutcome(ExtractOutcome outcome, const char* file, const char* output, int nError, CString* pText);
