// What became of a song and of each file it gives: the values that the song
// pipeline and the extraction job report, and that every front end words.
#pragma once

#include "base/cstring.h"
#include "base/types.h"
#include "forms/song_file.h"

// What became of a text file, or of a timed form beside it.
enum ExtractOutcome {
    kOutcomeKept,             // written under its name and listed; from the song pipeline: complete, to be kept
    kOutcomeTooShort,         // too little text to keep; nothing written
    kOutcomeSkipped,          // a file bears the name and is left alone, as the user asked
    kOutcomeStopped,          // the stop request gave the file up; nothing written
    kOutcomeCannotOpen,       // the input cannot be opened, or is no plain file
    kOutcomeCannotRead,       // reading the input failed part-way
    kOutcomeCannotWrite,      // the output cannot be written, or what bears its name may not be replaced
    kOutcomeNameTaken,        // another program gave a file the output's name meanwhile
    kOutcomeNoTimes,          // timed forms: the song file has no readable track
    kOutcomeTooBigForTimes,   // timed forms: the song file is too big to be held for them
    kOutcomeNotAsked,         // timed forms: not asked for, or no text file kept to go with
    kOutcomePending,          // complete, and given its name in the background: ReportResult tells
    kOutcomeNameOfEarlier,    // the text: a song of the folder examined before wrote its own under this
                              // name in this run (song.mid before song.kar); nothing written
};

// What the job did with one file: with each of the files it gives (SongFile),
// its text file first.
struct ExtractResult {
    ExtractOutcome outcomes[kSongFiles] = {kOutcomeNotAsked, kOutcomeNotAsked, kOutcomeNotAsked, kOutcomeNotAsked};
    CString names[kSongFiles];   // each one's name; empty when it was not made
    // Why a file could not be written (kOutcomeCannotWrite): the system's
    // error, as fs::LastError gives it; 0 when none is known.
    int errors[kSongFiles] = {};
    CString strFile;             // the file examined
    CString strEarlier;          // of kOutcomeNameOfEarlier: the song whose text bears the name

    BOOL IsKept() const { return outcomes[kFileText] == kOutcomeKept; }
};
