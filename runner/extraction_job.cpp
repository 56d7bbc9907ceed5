// The extraction job (extraction_job.h).
//
// Every text, new or replacing, is written beside its final name first and
// given that name only when it is kept and completely written (text_output.h):
// a kill, a full disk or a scan that yields too little never costs the user a
// text file, and a name that another program takes meanwhile is not clobbered.
#include "runner/extraction_job.h"

#include <cstdio>

#include "runner/song_plan.h"

namespace {

// The policy of a song planned where it is made, which never asks.
class CHandedPolicy : public CFilePolicy {
public:
    explicit CHandedPolicy(OverwritePolicy policy) : m_policy(policy) {}
    OverwritePolicy Policy() const override { return m_policy; }
    FileDecision Ask(const CString&) override { return kFileLeft; }

private:
    const OverwritePolicy m_policy;
};

// The scanner's lines written straight into a text file, each with its CR LF.
class CTextOutputSink : public CLineSink {
public:
    explicit CTextOutputSink(CTextOutput& out) : m_out(out) {}
    void PutLine(const LyricLine& line) override
    {
        m_out.Write(line.pText, static_cast<size_t>(line.nLen));
        if (line.bLineEnd)
            m_out.Write("\r\n", 2);
    }

private:
    CTextOutput& m_out;
};

// What the keeping of an output made of it.
ExtractOutcome OutcomeOfKeep(TextKeepResult kept, OverwritePolicy policy)
{
    switch (kept) {
    case kTextKept:
        return kOutcomeKept;
    case kTextNameTaken:
        // Another program wrote this file meanwhile. It stays; under "leave
        // existing files alone" that is what the user asked for anyway.
        return policy == kPolicySkipAll ? kOutcomeSkipped : kOutcomeNameTaken;
    case kTextNotKept:
        return kOutcomeNotAsked;
    default:
        return kOutcomeCannotWrite;
    }
}

// What became of a text that was there and was left as it is, from what the
// song pipeline made of the song: a read error is told all the same.
ExtractOutcome LeftTextOutcome(ExtractOutcome made)
{
    return made == kOutcomeCannotRead ? kOutcomeCannotRead : kOutcomeSkipped;
}

}  // namespace

ExtractOutcome CExtractionJob::Keep(CTextOutput& out, const std::string& bytes, OverwritePolicy policy, int* pnError)
{
    out.Write(bytes.data(), bytes.size());
    const ExtractOutcome outcome = OutcomeOfKeep(out.Keep(), policy);
    *pnError = outcome == kOutcomeCannotWrite ? out.Error() : 0;
    return outcome;
}

void CExtractionJob::Run(SongTask& task, CStopCheck& stop, BOOL bLongOnly)
{
    if (task.pCommitter) {
        CHandedPolicy policy(task.policy);
        PlanSong(task, *task.pCommitter, m_pipeline.Options(), policy);
    }
    if (!task.in)
        return;
    ExtractResult& r = task.result;
    // The scanner reads in blocks of its own; a stream buffer would only copy them.
    std::setvbuf(task.in, nullptr, _IONBF, 0);
    // A text in the song's bytes is written as it is scanned; any other is made whole first.
    CTextOutputSink sink(task.outs[kFileText]);
    const BOOL bTextWritten = task.plans[kFileText] == kPlanWrite;
    CStopCheck* pStop = !bLongOnly || task.bMayStop ? &stop : nullptr;
    m_pipeline.Run(task.in, task.strName, m_made, bTextWritten ? &sink : nullptr, pStop, task.nSize);
    std::fclose(task.in);
    task.in = nullptr;

    const ExtractOutcome made = m_made.outcomes[kFileText];
    BOOL bTextKept = made == kOutcomeKept;
    if (task.bTextLeft) {
        r.outcomes[kFileText] = LeftTextOutcome(made);
    } else if (task.plans[kFileText] == kPlanRefused) {
        // Its words are read all the same, to tell whether any are lost.
        r.outcomes[kFileText] = bTextKept ? task.refused[kFileText] : made;
        bTextKept = FALSE;
    } else if (bTextKept) {
        r.outcomes[kFileText] = Keep(task.outs[kFileText], m_made.bytes[kFileText], task.policy, &r.errors[kFileText]);
        bTextKept = r.outcomes[kFileText] == kOutcomeKept;
    } else {
        r.outcomes[kFileText] = made;
    }

    // The timed forms, from one timing of the song: a song without its text,
    // or without the words for one beside a text left, has no other file.
    for (int i = kFileText + 1; i < kSongFiles; i++) {
        if (task.plans[i] == kPlanNone || !bTextKept)
            continue;
        r.outcomes[i] = m_made.outcomes[i];
        if (m_made.outcomes[i] != kOutcomeKept)
            continue;
        r.names[i] = m_made.names[i];
        switch (task.plans[i]) {
        case kPlanWrite:
            r.outcomes[i] = Keep(task.outs[i], m_made.bytes[i], task.policy, &r.errors[i]);
            break;
        case kPlanAsk:
            r.outcomes[i] = kOutcomePending;
            task.made[i].swap(m_made.bytes[i]);
            break;
        default:
            r.outcomes[i] = task.refused[i];
            break;
        }
    }
    for (CTextOutput& out : task.outs)
        out.Discard();
}
