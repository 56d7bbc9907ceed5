// One song as a task: what the run hands over (the song open, the files it
// may write opened, the policy it was handed with) and what comes back.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/cstring.h"
#include "base/types.h"
#include "forms/extract_result.h"
#include "platform/text_output.h"
#include "runner/song_work.h"
#include "song/timed_lyrics.h"

class CCommitter;

// Answers to the question whether an existing text file may be replaced.
enum OverwriteAnswer {
    kAnswerYes,      // replace this one
    kAnswerYesAll,   // replace this one and, unasked, every further one
    kAnswerNo,       // leave this one
    kAnswerNoAll,    // leave this one and, unasked, every further one
    kAnswerCancel,   // the question was closed, or could not be asked: as No
};

// What a run does with a text file that is there already. It starts a run as
// given, and only the answers above move it.
enum OverwritePolicy {
    kPolicyAsk,
    kPolicyReplaceAll,
    kPolicySkipAll,
};

// What the run decided of one file of the song before handing it over.
enum FilePlan {
    kPlanNone,     // not asked for
    kPlanWrite,    // opened in `outs`: written and kept when the song makes it
    kPlanRefused,  // not to be written: `refused` tells what becomes of it when the song makes it
    kPlanAsk,      // a file bears the name: the run asks once the song's text is listed; the bytes wait in `made`
};

struct SongTask {
    // The run's part, set before the hand-over and only read afterwards.
    CString strFolder;    // the folder the song is listed from
    CString strName;      // the song's file name in it
    CString names[kSongFiles];   // the name of each file it may give; empty for a file not asked for
    std::string folded[kSongFiles];   // each name case-folded, as exFAT and NTFS compare names
    FILE* in = nullptr;   // the song, open; the task closes it. Null: `result` is final as handed
    long long nSize = -1;
    // Set: the song is opened and its files planned where it is made, under
    // `policy`, which asks nothing, and opened through this committer.
    CCommitter* pCommitter = nullptr;
    // The song read whole, made from memory where `in` is null.
    std::vector<unsigned char> song;
    // Set: not the song but this work is made, and holds what came of it.
    std::unique_ptr<CSongWork> pWork;
    // A long song may be given up while it is read on a thread; a short one is made whole there.
    BOOL bMayStop = FALSE;
    OverwritePolicy policy = kPolicyAsk;   // what a name taken meanwhile means
    // The text is there already and left as it is: none is written, and the
    // forms go with the song's words where they are enough for a text.
    BOOL bTextLeft = FALSE;
    FilePlan plans[kSongFiles] = {};
    ExtractOutcome refused[kSongFiles] = {kOutcomeNotAsked, kOutcomeNotAsked, kOutcomeNotAsked, kOutcomeNotAsked};
    CTextOutput outs[kSongFiles];

    // What came of it: `result`, with the names of the files the song gave,
    // and the bytes of each file planned kPlanAsk that the song made.
    ExtractResult result;
    std::string made[kSongFiles];
    // With the options' timed song, the song's timed words when it has them.
    BOOL bTimed = FALSE;
    TimedLyrics timed;

    // Whether what became of the song is known as it is handed.
    BOOL IsDecided() const { return !in && !pCommitter && song.empty() && !pWork; }
};
