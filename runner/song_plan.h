// A song planned before it is made: the song opened, and each of its files
// decided under the overwrite policy and opened. On the run's thread where a
// question may be asked; on a thread of the executor where the policy no
// longer asks, so that the run's thread only walks and names.
#pragma once

#include "base/cstring.h"
#include "forms/song_options.h"
#include "platform/committer.h"
#include "runner/song_task.h"

// What the policy makes of a file name.
enum FileDecision {
    kFileNew,        // nothing bears the name, or the policy does not look: written under a new name
    kFileReplaced,   // whatever bears the name is replaced
    kFileLeft,       // a file bears the name and is left alone
    kFileAsked,      // a file bears the name, and the user is asked
};

// What the policy makes of the file at `path`; its existence is looked at
// only where the policy needs it: by the name alone, for a text file we
// cannot read is still the user's.
FileDecision DecideFile(OverwritePolicy policy, const CString& path);

// The policy a song is planned under, and the question where it asks.
class CFilePolicy {
public:
    virtual OverwritePolicy Policy() const = 0;
    // The answer to the question whether the file `name` that is there may
    // be replaced: kFileReplaced or kFileLeft.
    virtual FileDecision Ask(const CString& name) = 0;

protected:
    ~CFilePolicy() = default;
};

// Opens the song of `task` in its folder and plans each of its files: the
// text as the policy says, asking where it asks; a form whose name is taken
// under "ask" waits for its question until the song's text is listed. The
// files to write are opened through the committer. A song that cannot be
// opened, or whose text is left and that gives nothing else, is decided.
void PlanSong(SongTask& task, CCommitter& committer, const SongOptions& options, CFilePolicy& policy);
