// The extraction job: names the text file, applies the overwrite policy, scans,
// and keeps and lists the text file or throws it away.
//
// Every text, new or replacing, is written beside its final name first and
// given that name only when it is kept and completely written (text_output.h):
// a kill, a full disk or a scan that yields too little never costs the user a
// text file, and a name that another program takes meanwhile is not clobbered.
#include "extract/extraction_job.h"

#include <cctype>
#include <cstdio>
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
    default:
        return kOutcomeCannotWrite;
    }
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

// Songs larger than this may take a while to scan.
const long long kLongScan = 1 << 20;

}  // namespace

static_assert(kPendingFiles == CTextOutput::kBackgroundTexts, "a pending file for each text kept in the background");

CExtractionJob::CExtractionJob() : m_pPipeline(new CSongPipeline(SongOptions())) {}

CExtractionJob::~CExtractionJob()
{
    for (; m_nPending > 0; m_nPending--)
        CTextOutput::FinishBackground();
}

void CExtractionJob::SetSongOptions(const SongOptions& options)
{
    m_pPipeline.reset(new CSongPipeline(options));
}

void CExtractionJob::ShowCurrentFile(const char* name)
{
    m_strCurFile = name;
    UpdateBoxes();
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
    switch (AskOverwrite(outputName)) {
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
    BOOL bReplace = FALSE;
    if (!MayWrite(r.names[kFileText], &bReplace)) {
        std::fclose(in);
        r.outcomes[kFileText] = kOutcomeSkipped;
        return r;
    }

    CTextOutput out;
    if (out.Open(r.names[kFileText], bReplace) != kTextOpened) {
        std::fclose(in);
        r.outcomes[kFileText] = kOutcomeCannotWrite;
        return r;
    }

    // The scanner reads in blocks of its own; a stream buffer would only copy them.
    std::setvbuf(in, nullptr, _IONBF, 0);
    // A text in the song's bytes is written as it is scanned; any other is made whole first.
    CTextOutputSink sink(out);
    m_pPipeline->Run(in, name, m_outputs, &sink, m_pfnStopRequested, nSize);
    std::fclose(in);
    r.outcomes[kFileText] = m_outputs.outcomes[kFileText];
    if (!r.IsKept())
        return r;

    // Timed forms go only with a text file known to be kept: with them, the
    // song is kept in turn.
    const SongOptions& options = m_pPipeline->Options();
    const std::string& text = m_outputs.bytes[kFileText];
    if (m_bKeepInBackground && !options.WantsTimes()) {
        if (m_nPending == kPendingFiles)
            FinishFirstPending();
        if (out.KeepInBackground(text.data(), text.size())) {
            r.outcomes[kFileText] = kOutcomePending;
            m_pending[(m_nFirstPending + m_nPending) % kPendingFiles] = r;
            m_nPending++;
            return r;
        }
    }
    out.Write(text.data(), text.size());
    r.outcomes[kFileText] = KeepOutput(out, r.names[kFileText]);
    if (!r.IsKept() || !options.WantsTimes())
        return r;
    // The timed forms, from one timing of the song.
    for (int i = kFileText + 1; i < kSongFiles; i++) {
        SongFile file = static_cast<SongFile>(i);
        if (!options.Wants(file))
            continue;
        if (m_outputs.outcomes[file] != kOutcomeKept) {
            r.outcomes[file] = m_outputs.outcomes[file];
        } else {
            r.names[file] = m_outputs.names[file];
            r.outcomes[file] = WriteSongFile(r.names[file], file);
        }
    }
    return r;
}

ExtractOutcome CExtractionJob::KeepOutput(CTextOutput& out, const CString& outputName)
{
    // The list keeps the order of the files.
    FinishPending();
    ExtractOutcome outcome = OutcomeOfKeep(out.Keep(), m_policy);
    if (outcome == kOutcomeKept)
        ReportKeptFile(outputName);
    return outcome;
}

void CExtractionJob::FinishPending()
{
    while (m_nPending > 0)
        FinishFirstPending();
}

void CExtractionJob::FinishKeptPending()
{
    while (m_nPending > 0 && CTextOutput::BackgroundKept())
        FinishFirstPending();
}

void CExtractionJob::FinishFirstPending()
{
    ExtractResult& done = m_pending[m_nFirstPending];
    m_nFirstPending = (m_nFirstPending + 1) % kPendingFiles;
    m_nPending--;
    done.outcomes[kFileText] = OutcomeOfKeep(CTextOutput::FinishBackground(), m_policy);
    if (done.IsKept())
        ReportKeptFile(done.names[kFileText]);
    ReportResult(done);
}

BOOL CExtractionJob::MayBePending(const CString& outputName) const
{
    for (int i = 0; i < m_nPending; i++) {
        if (MaySameName(outputName, m_pending[(m_nFirstPending + i) % kPendingFiles].names[kFileText]))
            return TRUE;
    }
    return FALSE;
}

// Timed forms go through the same overwrite policy and the same writing as
// the text file they come with.
ExtractOutcome CExtractionJob::WriteSongFile(const CString& outputName, SongFile file)
{
    BOOL bReplace = FALSE;
    if (!MayWrite(outputName, &bReplace))
        return kOutcomeSkipped;
    CTextOutput out;
    if (out.Open(outputName, bReplace) != kTextOpened)
        return kOutcomeCannotWrite;
    out.Write(m_outputs.bytes[file].data(), m_outputs.bytes[file].size());
    return KeepOutput(out, outputName);
}

void CExtractionJob::ReportKeptFile(const CString& outputName)
{
    CString path = fs::JoinPath(m_strCurFolder, outputName);
    // Only the lengths are compared: the entry is what follows the start folder.
    CString entry = path.GetLength() > m_strStartFolder.GetLength() ? path.Mid(m_strStartFolder.GetLength()) : path;
    m_nLyricsFound++;
    AddFoundLyric(entry);
}
