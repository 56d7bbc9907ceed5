// The extraction job: names the text file, applies the overwrite policy, scans,
// and keeps and lists the text file or throws it away.
//
// Every text, new or replacing, is written beside its final name first and
// given that name only when it is kept and completely written (text_output.h):
// a kill, a full disk or a scan that yields too little never costs the user a
// text file, and a name that another program takes meanwhile is not clobbered.
#include "runner/extraction_job.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/fs.h"
#include "platform/text_output.h"

namespace {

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

// The name with its ASCII letters small: the names that a file system blind
// to their case takes for one are among those that give the same.
std::string SmallAscii(const char* name)
{
    std::string small = name;
    for (char& c : small) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return small;
}

// Whether the working directory holds one file under two names that differ
// but in the case of their ASCII letters, the first of them on disk: the
// second leads to a file, and the folder lists one entry alone under either.
// The files' ids cannot tell: through FUSE each name may get a node of its own.
bool OneFileUnderBoth(const char* written, const char* other)
{
    if (!fs::Exists(other))
        return false;
    const std::string key = SmallAscii(written);
    fs::FindData entry;
    fs::FindHandle search = fs::FindFirst("*", &entry);
    if (search == fs::kNoSearch)
        return false;
    int nEntries = 0;
    do {
        nEntries += SmallAscii(entry.cFileName) == key ? 1 : 0;
    } while (fs::FindNext(search, &entry));
    fs::FindClose(search);
    return nEntries == 1;
}

// Songs larger than this may take a while to scan.
const long long kLongScan = 1 << 20;

}  // namespace

CExtractionJob::CExtractionJob(CJobView& view, const JobSettings& settings)
    : m_jobView(view), m_settings(settings), m_pPipeline(new CSongPipeline(settings.songOptions))
{
}

// A job dropped part-way lets its committer finish the files handed over.
CExtractionJob::~CExtractionJob() = default;

CCommitter& CExtractionJob::Committer()
{
    if (!m_pCommitter)
        m_pCommitter.reset(new CCommitter(m_settings.bKeepInBackground));
    return *m_pCommitter;
}

BOOL CExtractionJob::StopRequested()
{
    m_jobView.StillWorking();
    return m_settings.pfnStopRequested && m_settings.pfnStopRequested();
}

CSongWorkers& CExtractionJob::Workers()
{
    if (!m_pWorkers)
        m_pWorkers.reset(new CSongWorkers(m_pPipeline->Options(), m_settings.nSongWorkers));
    return *m_pWorkers;
}

void CExtractionJob::ShowCurrentFile(const char* name)
{
    m_strCurFile = name;
    ProgressChanged();
}

BOOL CExtractionJob::MayWrite(const CString& outputName, BOOL* pbReplace)
{
    // Replacing all: whatever bears the name is replaced, and the text output
    // finds out itself whether anything does.
    *pbReplace = TRUE;
    if (m_policy == kPolicyReplaceAll)
        return TRUE;
    // Existence by the name alone: a text file we cannot read is still the user's.
    *pbReplace = fs::Exists(outputName);
    if (!*pbReplace)
        return TRUE;
    if (m_policy == kPolicySkipAll)
        return FALSE;
    // The question comes after everything of the files before.
    FinishPending();
    switch (m_jobView.AskOverwrite(outputName)) {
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

ExtractResult CExtractionJob::ExtractLyrics(const char* name)
{
    ExtractResult r = ExtractSong(name);
    // A song kept in the background is counted once it is done.
    if (r.outcomes[kFileText] != kOutcomePending)
        CountSong(r, m_strCurFolder);
    return r;
}

void CExtractionJob::CountSong(const ExtractResult& r, const CString& folder)
{
    BOOL bKept = FALSE;
    for (ExtractOutcome outcome : r.outcomes) {
        bKept = bKept || outcome == kOutcomeKept;
        m_nFilesLeft += outcome == kOutcomeSkipped ? 1 : 0;
    }
    m_nLyricsFound += bKept ? 1 : 0;
    if (bKept && folder == m_strWrittenFolder) {
        const CString text = SongFileName(r.strFile);
        m_written.insert({SmallAscii(text), {text, r.strFile}});
    }
    SongCounted();
}

const CString* CExtractionJob::EarlierSongOf(const char* name, const CString& textName) const
{
    const auto range = m_written.equal_range(SmallAscii(textName));
    for (auto it = range.first; it != range.second; ++it) {
        const WrittenSong& song = it->second;
        // A song examined again is no other song.
        if (std::strcmp(song.strSong, name) == 0)
            continue;
        if (song.strText == textName)
            return &song.strSong;
        // Names that differ but for their case are one file where the file
        // system is blind to case, and two elsewhere.
        if (OneFileUnderBoth(song.strText, textName))
            return &song.strSong;
    }
    return nullptr;
}

ExtractResult CExtractionJob::ExtractSong(const char* name)
{
    ExtractResult r;
    r.strFile = name;
    ShowCurrentFile(name);

    long long nSize = -1;
    FILE* in = fs::OpenForReading(name, &nSize);
    if (!in) {
        r.outcomes[kFileText] = kOutcomeCannotOpen;
        return r;
    }

    // A long scan does not keep the texts before it waiting for their names and the list.
    if (nSize > kLongScan)
        FinishPending();

    r.names[kFileText] = SongFileName(name);
    // A text kept in the background under this name must bear it before
    // this one's overwrite policy looks.
    if (MayBePending(r.names[kFileText]))
        FinishPending();
    if (m_strWrittenFolder != m_strCurFolder) {
        m_written.clear();
        m_strWrittenFolder = m_strCurFolder;
    }
    if (const CString* pEarlier = EarlierSongOf(name, r.names[kFileText])) {
        // Its words are read all the same, to tell whether any are lost.
        m_pPipeline->Run(in, name, m_outputs, nullptr, this, nSize);
        std::fclose(in);
        const ExtractOutcome made = m_outputs.outcomes[kFileText];
        r.outcomes[kFileText] = made == kOutcomeKept ? kOutcomeNameOfEarlier : made;
        r.strEarlier = *pEarlier;
        return r;
    }
    const SongOptions& options = m_pPipeline->Options();
    BOOL bReplace = FALSE;
    const BOOL bTextLeft = !MayWrite(r.names[kFileText], &bReplace);
    if (bTextLeft && !options.WantsTimes()) {
        std::fclose(in);
        r.outcomes[kFileText] = kOutcomeSkipped;
        return r;
    }

    // Texts go to the folder being scanned, whatever the working directory
    // is by the time they get their names.
    CCommitter& committer = Committer();
    if (m_strCommitFolder != m_strCurFolder || m_strCommitFolder.IsEmpty()) {
        m_strCommitFolder = m_strCurFolder;
        committer.EnterFolder(m_strCurFolder.IsEmpty() ? "." : static_cast<const char*>(m_strCurFolder));
    }
    // The scanner reads in blocks of its own; a stream buffer would only copy them.
    std::setvbuf(in, nullptr, _IONBF, 0);
    // Timed forms take the song's own work, which the workers share out; a
    // long scan is made in turn, so that it can be stopped.
    if (m_settings.bKeepInBackground && m_settings.nSongWorkers > 0 && options.WantsTimes() && nSize >= 0
        && nSize <= kLongScan && HandToWorkers(r, in, name, nSize, bReplace, bTextLeft))
        return r;
    if (bTextLeft) {
        m_pPipeline->Run(in, name, m_outputs, nullptr, this, nSize);
        std::fclose(in);
        r.outcomes[kFileText] = LeftTextOutcome(m_outputs.outcomes[kFileText]);
        // The forms of a song with words that does not get its text again:
        // one that is not there yet replaces nothing, and is written.
        if (m_outputs.outcomes[kFileText] == kOutcomeKept)
            WriteForms(r);
        return r;
    }
    CTextOutput out;
    if (out.Open(committer, r.names[kFileText], bReplace) != kTextOpened) {
        std::fclose(in);
        r.outcomes[kFileText] = kOutcomeCannotWrite;
        r.errors[kFileText] = out.Error();
        return r;
    }

    // A text in the song's bytes is written as it is scanned; any other is made whole first.
    CTextOutputSink sink(out);
    m_pPipeline->Run(in, name, m_outputs, &sink, this, nSize);
    std::fclose(in);
    r.outcomes[kFileText] = m_outputs.outcomes[kFileText];
    if (!r.IsKept())
        return r;

    if (m_settings.bKeepInBackground && HandSong(r, out, name))
        return r;
    const std::string& text = m_outputs.bytes[kFileText];
    out.Write(text.data(), text.size());
    r.outcomes[kFileText] = KeepOutput(out, r.names[kFileText], &r.errors[kFileText]);
    if (r.IsKept())
        WriteForms(r);
    return r;
}

void CExtractionJob::WriteForms(ExtractResult& r)
{
    // The timed forms, from one timing of the song.
    const SongOptions& options = m_pPipeline->Options();
    for (int i = kFileText + 1; i < kSongFiles && options.WantsTimes(); i++) {
        SongFile file = static_cast<SongFile>(i);
        if (!options.Wants(file))
            continue;
        if (m_outputs.outcomes[file] != kOutcomeKept) {
            r.outcomes[file] = m_outputs.outcomes[file];
        } else {
            r.names[file] = m_outputs.names[file];
            r.outcomes[file] = WriteSongFile(r.names[file], file, &r.errors[file]);
        }
    }
}

ExtractOutcome CExtractionJob::KeepOutput(CTextOutput& out, const CString& outputName, int* pnError)
{
    // The list keeps the order of the files.
    FinishPending();
    ExtractOutcome outcome = OutcomeOfKeep(out.Keep(), m_policy);
    *pnError = outcome == kOutcomeCannotWrite ? out.Error() : 0;
    if (outcome == kOutcomeKept)
        ReportKeptFile(m_strCurFolder, outputName);
    return outcome;
}

BOOL CExtractionJob::FormWaitsForItsText(const char* name, CString (&formNames)[kSongFiles])
{
    const SongOptions& options = m_pPipeline->Options();
    for (int i = kFileText + 1; i < kSongFiles; i++) {
        SongFile file = static_cast<SongFile>(i);
        formNames[i].Empty();
        if (!options.WantsTimes() || !options.Wants(file))
            continue;
        formNames[i] = SongFileName(name, file);
        if (MayBePending(formNames[i]))
            FinishPending();
        if (m_policy == kPolicyAsk && fs::Exists(formNames[i]))
            return TRUE;
    }
    return FALSE;
}

BOOL CExtractionJob::HandSong(ExtractResult& r, CTextOutput& out, const char* name)
{
    CCommitter& committer = Committer();
    CString formNames[kSongFiles];
    if (FormWaitsForItsText(name, formNames))
        return FALSE;
    SongFile files[kSongFiles];
    int nFiles = 0;
    files[nFiles++] = kFileText;
    for (int i = kFileText + 1; i < kSongFiles; i++) {
        if (!formNames[i].IsEmpty())
            files[nFiles++] = static_cast<SongFile>(i);
    }
    while (committer.Room() < nFiles && !m_pending.empty())
        FinishFirstPending();
    const std::string& text = m_outputs.bytes[kFileText];
    if (!committer.Hand(out, text.data(), text.size(), FALSE))
        return FALSE;
    PendingSong song;
    song.strFolder = m_strCurFolder;
    song.bHanded[kFileText] = TRUE;
    r.outcomes[kFileText] = kOutcomePending;
    // The timed forms go with the text.
    for (int k = 1; k < nFiles; k++) {
        SongFile file = files[k];
        if (m_outputs.outcomes[file] != kOutcomeKept) {
            r.outcomes[file] = m_outputs.outcomes[file];
            continue;
        }
        r.names[file] = m_outputs.names[file];
        BOOL bReplace = FALSE;
        if (!MayWrite(r.names[file], &bReplace)) {
            r.outcomes[file] = kOutcomeSkipped;
            continue;
        }
        CTextOutput form;
        if (form.Open(committer, r.names[file], bReplace) != kTextOpened) {
            r.outcomes[file] = kOutcomeCannotWrite;
            r.errors[file] = form.Error();
            continue;
        }
        const std::string& bytes = m_outputs.bytes[file];
        song.bHanded[file] = committer.Hand(form, bytes.data(), bytes.size(), TRUE);
        r.outcomes[file] = song.bHanded[file] ? kOutcomePending : kOutcomeCannotWrite;
    }
    song.result = r;
    m_pending.push_back(song);
    return TRUE;
}

BOOL CExtractionJob::HandToWorkers(ExtractResult& r, FILE* in, const char* name, long long nSize, BOOL bReplaceText,
                                   BOOL bTextLeft)
{
    CString formNames[kSongFiles];
    if (FormWaitsForItsText(name, formNames))
        return FALSE;
    CSongWorkers& workers = Workers();
    if (!workers.Works())
        return FALSE;
    while (!workers.HasRoom())
        FinishFirstPending();
    SongTask& task = workers.NextTask();
    task.bTextLeft = bTextLeft;
    CCommitter& committer = Committer();
    if (!bTextLeft && task.outs[kFileText].Open(committer, r.names[kFileText], bReplaceText) != kTextOpened) {
        std::fclose(in);
        r.outcomes[kFileText] = kOutcomeCannotWrite;
        r.errors[kFileText] = task.outs[kFileText].Error();
        return TRUE;
    }
    // Read as a scan in turn reads it; a stop or a failure there is met again in turn.
    ScanResult read = {0, FALSE, FALSE, FALSE, FALSE};
    BOOL bTooBig = FALSE;
    task.nSong = ReadWholeSong(in, this, nSize, task.song, read, bTooBig);
    if (read.bStopped || read.bReadError || bTooBig) {
        task.outs[kFileText].Discard();
        std::rewind(in);
        return FALSE;
    }
    std::fclose(in);
    task.strName = name;

    PendingSong song;
    song.strFolder = m_strCurFolder;
    song.bOnWorkers = TRUE;
    song.bHanded[kFileText] = !bTextLeft;
    for (int i = kFileText + 1; i < kSongFiles; i++) {
        task.bOpened[i] = FALSE;
        task.refused[i] = kOutcomeNotAsked;
        if (formNames[i].IsEmpty())
            continue;
        BOOL bReplace = FALSE;
        if (!MayWrite(formNames[i], &bReplace))
            task.refused[i] = kOutcomeSkipped;
        else if (task.outs[i].Open(committer, formNames[i], bReplace) != kTextOpened)
            task.refused[i] = kOutcomeCannotWrite;
        else
            task.bOpened[i] = TRUE;
        // A later song's files may meet these names before they bear them.
        song.bHanded[i] = task.bOpened[i];
        r.names[i] = formNames[i];
    }
    workers.Hand();
    r.outcomes[kFileText] = kOutcomePending;
    song.result = r;
    m_pending.push_back(song);
    return TRUE;
}

void CExtractionJob::FinishPending()
{
    while (!m_pending.empty())
        FinishFirstPending();
}

void CExtractionJob::FinishKeptPending()
{
    while (!m_pending.empty()) {
        const PendingSong& first = m_pending.front();
        if (first.bOnWorkers) {
            if (!m_pWorkers->FirstReady())
                break;
        } else {
            int nHanded = 0;
            for (BOOL bHanded : first.bHanded)
                nHanded += bHanded ? 1 : 0;
            if (Committer().KeptReady() < nHanded)
                break;
        }
        FinishFirstPending();
    }
}

void CExtractionJob::FinishFirstPending()
{
    PendingSong song = m_pending.front();
    m_pending.pop_front();
    ExtractResult& done = song.result;
    BOOL bTextLeft = FALSE;
    if (song.bOnWorkers) {
        const SongTask& task = m_pWorkers->TakeResult();
        bTextLeft = task.bTextLeft;
        for (int i = 0; i < kSongFiles; i++) {
            done.outcomes[i] = task.bKeepTried[i] ? OutcomeOfKeep(task.kept[i], m_policy) : task.outcomes[i];
            if (i == kFileText && bTextLeft)
                done.outcomes[i] = LeftTextOutcome(task.outcomes[i]);
            done.errors[i] = done.outcomes[i] == kOutcomeCannotWrite ? task.outs[i].Error() : 0;
            if (i != kFileText)
                done.names[i] = task.names[i];
            if (done.outcomes[i] == kOutcomeKept)
                ReportKeptFile(song.strFolder, done.names[i]);
        }
    } else {
        for (int i = 0; i < kSongFiles; i++) {
            if (!song.bHanded[i])
                continue;
            done.outcomes[i] = OutcomeOfKeep(Committer().TakeResult(&done.errors[i]), m_policy);
            if (done.outcomes[i] == kOutcomeKept)
                ReportKeptFile(song.strFolder, done.names[i]);
        }
    }
    // Without its text a song has no other file, and nothing to say of them;
    // beside a text left, the workers kept what its words gave.
    if (!done.IsKept() && !bTextLeft) {
        for (int i = kFileText + 1; i < kSongFiles; i++)
            done.outcomes[i] = kOutcomeNotAsked;
    }
    CountSong(done, song.strFolder);
    ReportResult(done);
}

BOOL CExtractionJob::MayBePending(const CString& outputName) const
{
    for (const PendingSong& song : m_pending) {
        for (int i = 0; i < kSongFiles; i++) {
            if (song.bHanded[i] && MaySameName(outputName, song.result.names[i]))
                return TRUE;
        }
    }
    return FALSE;
}

// Timed forms go through the same overwrite policy and the same writing as
// the text file they come with.
ExtractOutcome CExtractionJob::WriteSongFile(const CString& outputName, SongFile file, int* pnError)
{
    BOOL bReplace = FALSE;
    if (!MayWrite(outputName, &bReplace))
        return kOutcomeSkipped;
    CTextOutput out;
    if (out.Open(Committer(), outputName, bReplace) != kTextOpened) {
        *pnError = out.Error();
        return kOutcomeCannotWrite;
    }
    out.Write(m_outputs.bytes[file].data(), m_outputs.bytes[file].size());
    return KeepOutput(out, outputName, pnError);
}

void CExtractionJob::ReportKeptFile(const CString& folder, const CString& outputName)
{
    CString path = fs::JoinPath(folder, outputName);
    // Only the lengths are compared: the entry is what follows the start folder.
    CString entry = path.GetLength() > m_strStartFolder.GetLength() ? path.Mid(m_strStartFolder.GetLength()) : path;
    m_nFilesWritten++;
    m_jobView.AddFoundLyric(entry);
}
