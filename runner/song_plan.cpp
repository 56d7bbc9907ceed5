// A song planned before it is made (song_plan.h).
#include "runner/song_plan.h"

#include <cstdio>

#include "platform/fs.h"

namespace {

// Songs larger than this may take a while to scan, and may be given up meanwhile.
const long long kLongScan = 1 << 20;

// A song decided before it is made: its song, if open, goes.
void Decide(SongTask& task, ExtractOutcome outcome)
{
    if (task.in)
        std::fclose(task.in);
    task.in = nullptr;
    task.result.outcomes[kFileText] = outcome;
}

}  // namespace

FileDecision DecideFile(OverwritePolicy policy, const CString& path)
{
    // Replacing all: whatever bears the name is replaced, and the text output
    // finds out itself whether anything does.
    if (policy == kPolicyReplaceAll)
        return kFileReplaced;
    if (!fs::Exists(path))
        return kFileNew;
    return policy == kPolicySkipAll ? kFileLeft : kFileAsked;
}

void PlanSong(SongTask& task, CCommitter& committer, const SongOptions& options, CFilePolicy& policy)
{
    ExtractResult& r = task.result;
    task.in = fs::OpenForReading(fs::JoinPath(task.strFolder, task.strName), &task.nSize);
    if (!task.in) {
        // A song that does not open gives no file, and none is named.
        r.names[kFileText].Empty();
        Decide(task, kOutcomeCannotOpen);
        return;
    }
    task.bMayStop = task.nSize < 0 || task.nSize > kLongScan;
    // A song whose text an earlier song wrote is read only.
    if (task.plans[kFileText] == kPlanRefused)
        return;

    FileDecision text = DecideFile(policy.Policy(), fs::JoinPath(task.strFolder, task.names[kFileText]));
    if (text == kFileAsked)
        text = policy.Ask(task.names[kFileText]);
    task.bTextLeft = text == kFileLeft;
    if (task.bTextLeft && !options.WantsTimes()) {
        Decide(task, kOutcomeSkipped);
        return;
    }
    if (!task.bTextLeft) {
        CTextOutput& out = task.outs[kFileText];
        if (out.Open(committer, task.names[kFileText], text == kFileReplaced) != kTextOpened) {
            r.errors[kFileText] = out.Error();
            Decide(task, kOutcomeCannotWrite);
            return;
        }
        task.plans[kFileText] = kPlanWrite;
    }
    for (int i = kFileText + 1; i < kSongFiles; i++) {
        if (task.names[i].IsEmpty())
            continue;
        const FileDecision form = DecideFile(policy.Policy(), fs::JoinPath(task.strFolder, task.names[i]));
        if (form == kFileAsked) {
            task.plans[i] = kPlanAsk;
        } else if (form == kFileLeft) {
            task.plans[i] = kPlanRefused;
            task.refused[i] = kOutcomeSkipped;
        } else if (task.outs[i].Open(committer, task.names[i], form == kFileReplaced) != kTextOpened) {
            task.plans[i] = kPlanRefused;
            task.refused[i] = kOutcomeCannotWrite;
            r.errors[i] = task.outs[i].Error();
        } else {
            task.plans[i] = kPlanWrite;
        }
    }
    task.policy = policy.Policy();
}
