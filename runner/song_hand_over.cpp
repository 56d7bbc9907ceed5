// A song's side on the run's thread: its names, the songs in flight that may
// take them, the question of the overwrite policy, and the task handed to
// the executor. Nothing here reads the working directory: every name is
// found in the folder the run scans.
#include "runner/lyrics_run.h"

#include "platform/fs.h"
#include "song/case_fold.h"

CSongExecutor& CLyricsRun::Executor()
{
    if (!m_pExecutor)
        m_pExecutor.reset(new CSongExecutor(m_settings.songOptions, m_settings.nThreads, *this));
    return *m_pExecutor;
}

OverwritePolicy CLyricsRun::Policy() const
{
    return m_policy;
}

FileDecision CLyricsRun::Ask(const CString& name)
{
    // The question comes after everything of the files before.
    Settle();
    switch (m_view.AskOverwrite(name)) {
    case kAnswerYes:
        return kFileReplaced;
    case kAnswerYesAll:
        m_policy = kPolicyReplaceAll;
        return kFileReplaced;
    case kAnswerNoAll:
        m_policy = kPolicySkipAll;
        return kFileLeft;
    default:
        return kFileLeft;
    }
}

BOOL CLyricsRun::InFlightMayName(const SongTask& song) const
{
    if (!m_pExecutor)
        return FALSE;
    for (int k = 0; k < m_pExecutor->InFlight(); k++) {
        const SongTask& task = m_pExecutor->InFlightTask(k);
        if (task.strFolder != m_strCurFolder)
            continue;
        // Each kind of file has an extension of its own: only names of one kind can meet.
        for (int i = 0; i < kSongFiles; i++) {
            if (!task.names[i].IsEmpty() && !song.names[i].IsEmpty() && task.folded[i] == song.folded[i])
                return TRUE;
        }
    }
    return FALSE;
}

void CLyricsRun::HandSong(const char* name)
{
    m_strCurFile = name;
    ProgressChanged();
    CSongExecutor& executor = Executor();
    while (!executor.HasRoom())
        TakeFirst();
    SongTask& task = executor.NextTask();
    task.strFolder = m_strCurFolder;
    task.strName = name;
    task.result.strFile = name;
    const SongOptions& options = m_settings.songOptions;
    for (int i = kFileText; i < kSongFiles; i++) {
        if (i == kFileText || (options.WantsTimes() && options.Wants(static_cast<SongFile>(i)))) {
            SetSongFileName(task.names[i], name, static_cast<SongFile>(i));
            task.folded[i] = FoldCase(static_cast<const char*>(task.names[i]));
        }
    }
    task.result.names[kFileText] = task.names[kFileText];
    // A song in flight that may take one of these names bears it before this
    // one's policy looks, and tells whether it wrote its text.
    if (InFlightMayName(task))
        Settle();
    m_written.EnterFolder(m_strCurFolder);
    if (const CString* pEarlier = m_written.EarlierSongOf(name, task.names[kFileText])) {
        task.plans[kFileText] = kPlanRefused;
        task.refused[kFileText] = kOutcomeNameOfEarlier;
        task.result.strEarlier = *pEarlier;
    }
    // Texts go to the folder being scanned. It changes only while no song is
    // in flight: a folder is settled before the next is taken.
    if (m_strCommitFolder != m_strCurFolder) {
        m_strCommitFolder = m_strCurFolder;
        m_committer.EnterFolder(m_strCurFolder);
    }
    // A policy that asks is applied here, where the question can be asked,
    // and in the order of the songs; any other where the song is made.
    BOOL bAsks = FALSE;
    if (m_policy == kPolicyAsk) {
        PlanSong(task, m_committer, options, *this);
        for (FilePlan plan : task.plans)
            bAsks = bAsks || plan == kPlanAsk;
    } else {
        task.pCommitter = &m_committer;
        task.policy = m_policy;
    }
    executor.Hand();
    if (bAsks)
        Settle();
}
