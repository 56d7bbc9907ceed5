// A song's side on the run's thread: its names, the overwrite policy, the
// files it may write opened in the folder being scanned, and the task handed
// to the executor. Nothing here reads the working directory: every name is
// found in the folder the run scans.
#include "runner/lyrics_run.h"

#include <cctype>
#include <cstdio>

#include "platform/fs.h"

namespace {

// Songs larger than this may take a while to scan, and may be given up meanwhile.
const long long kLongScan = 1 << 20;

// Names that a file system blind to case may take for one: equal but for
// the case of ASCII letters, or holding other letters, whose case is not told here.
bool MaySameName(const char* a, const char* b)
{
    for (; *a && *b; a++, b++) {
        unsigned char x = static_cast<unsigned char>(*a);
        unsigned char y = static_cast<unsigned char>(*b);
        if (x >= 0x80 || y >= 0x80)
            return true;
        if (x != y && std::tolower(x) != std::tolower(y))
            return false;
    }
    return *a == *b;
}

}  // namespace

CSongExecutor& CLyricsRun::Executor()
{
    if (!m_pExecutor)
        m_pExecutor.reset(new CSongExecutor(m_settings.songOptions, m_settings.nThreads, *this));
    return *m_pExecutor;
}

BOOL CLyricsRun::MayWrite(const CString& folder, const CString& outputName, BOOL* pbReplace)
{
    // Replacing all: whatever bears the name is replaced, and the text output
    // finds out itself whether anything does.
    *pbReplace = TRUE;
    if (m_policy == kPolicyReplaceAll)
        return TRUE;
    // Existence by the name alone: a text file we cannot read is still the user's.
    *pbReplace = fs::Exists(fs::JoinPath(folder, outputName));
    if (!*pbReplace)
        return TRUE;
    if (m_policy == kPolicySkipAll)
        return FALSE;
    // The question comes after everything of the files before.
    Settle();
    switch (m_view.AskOverwrite(outputName)) {
    case kAnswerYes:
        return TRUE;
    case kAnswerYesAll:
        m_policy = kPolicyReplaceAll;
        return TRUE;
    case kAnswerNoAll:
        m_policy = kPolicySkipAll;
        return FALSE;
    default:
        return FALSE;
    }
}

BOOL CLyricsRun::InFlightMayName(const CString (&names)[kSongFiles]) const
{
    if (!m_pExecutor)
        return FALSE;
    for (int k = 0; k < m_pExecutor->InFlight(); k++) {
        const SongTask& task = m_pExecutor->InFlightTask(k);
        if (task.strFolder != m_strCurFolder)
            continue;
        for (int i = 0; i < kSongFiles; i++) {
            for (int j = 0; j < kSongFiles; j++) {
                if (task.plans[i] != kPlanNone && !names[j].IsEmpty() && MaySameName(names[j], task.names[i]))
                    return TRUE;
            }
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
    ExtractResult& r = task.result;
    r.strFile = name;

    long long nSize = -1;
    FILE* in = fs::OpenForReading(fs::JoinPath(m_strCurFolder, name), &nSize);
    if (!in) {
        r.outcomes[kFileText] = kOutcomeCannotOpen;
        executor.Hand();
        return;
    }
    task.in = in;
    task.nSize = nSize;
    task.bMayStop = nSize < 0 || nSize > kLongScan;

    const SongOptions& options = m_settings.songOptions;
    SetSongFileName(task.names[kFileText], name, kFileText);
    for (int i = kFileText + 1; i < kSongFiles; i++) {
        if (options.WantsTimes() && options.Wants(static_cast<SongFile>(i)))
            SetSongFileName(task.names[i], name, static_cast<SongFile>(i));
    }
    r.names[kFileText] = task.names[kFileText];
    // A song in flight that may take one of these names bears it before this
    // one's policy looks, and tells whether it wrote its text.
    if (InFlightMayName(task.names))
        Settle();
    m_written.EnterFolder(m_strCurFolder);
    if (const CString* pEarlier = m_written.EarlierSongOf(name, task.names[kFileText])) {
        task.plans[kFileText] = kPlanRefused;
        task.refused[kFileText] = kOutcomeNameOfEarlier;
        r.strEarlier = *pEarlier;
        executor.Hand();
        return;
    }
    BOOL bReplace = FALSE;
    task.bTextLeft = !MayWrite(m_strCurFolder, task.names[kFileText], &bReplace);
    if (task.bTextLeft && !options.WantsTimes()) {
        std::fclose(in);
        task.in = nullptr;
        r.outcomes[kFileText] = kOutcomeSkipped;
        executor.Hand();
        return;
    }

    // Texts go to the folder being scanned.
    if (m_strCommitFolder != m_strCurFolder) {
        m_strCommitFolder = m_strCurFolder;
        m_committer.EnterFolder(m_strCurFolder);
    }
    if (!task.bTextLeft) {
        if (task.outs[kFileText].Open(m_committer, task.names[kFileText], bReplace) != kTextOpened) {
            std::fclose(in);
            task.in = nullptr;
            r.outcomes[kFileText] = kOutcomeCannotWrite;
            r.errors[kFileText] = task.outs[kFileText].Error();
            executor.Hand();
            return;
        }
        task.plans[kFileText] = kPlanWrite;
    }
    BOOL bAsks = FALSE;
    for (int i = kFileText + 1; i < kSongFiles; i++) {
        if (task.names[i].IsEmpty())
            continue;
        // A form whose name is taken is asked about once the song's text is listed, and only if it has one.
        if (m_policy == kPolicyAsk && fs::Exists(fs::JoinPath(m_strCurFolder, task.names[i]))) {
            task.plans[i] = kPlanAsk;
            bAsks = TRUE;
        } else if (!MayWrite(m_strCurFolder, task.names[i], &bReplace)) {
            task.plans[i] = kPlanRefused;
            task.refused[i] = kOutcomeSkipped;
        } else if (task.outs[i].Open(m_committer, task.names[i], bReplace) != kTextOpened) {
            task.plans[i] = kPlanRefused;
            task.refused[i] = kOutcomeCannotWrite;
            r.errors[i] = task.outs[i].Error();
        } else {
            task.plans[i] = kPlanWrite;
        }
    }
    task.policy = m_policy;
    executor.Hand();
    if (bAsks)
        Settle();
}
