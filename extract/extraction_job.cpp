// The extraction job: names the text file, applies the overwrite policy, scans,
// and keeps and lists the text file or throws it away.
//
// Every text, new or replacing, is written beside its final name first and
// given that name only when it is kept and completely written (text_output.h):
// a kill, a full disk or a scan that yields too little never costs the user a
// text file, and a name that another program takes meanwhile is not clobbered.
#include "extract/extraction_job.h"

#include <cstdio>
#include <cstring>

#include "platform/fs.h"
#include "platform/text_code.h"
#include "platform/text_output.h"

const char kCannotOpen[] = "ERRORE: impossibile aprire il file %s";
const char kCannotRead[] = "ERRORE: impossibile leggere il file %s";
const char kCannotWrite[] = "ERRORE: impossibile scrivere il file %s";
const char kNoTimes[] = "AVVISO: nessuna traccia leggibile nel file %s, nessun file %s";
const char kTooBigForTimes[] = "AVVISO: file %s troppo grande per i tempi, nessun file %s";

CString NoTimedFilesNotice(const CSongForms& forms, const char* name)
{
    const char* files = !forms.m_bAss ? ".lrc" : forms.m_bLrc ? ProgramText(".lrc né .ass") : ".ass";
    CString text;
    text.Format(forms.IsTooBigForTimes() ? kTooBigForTimes : kNoTimes, name, files);
    return text;
}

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

}  // namespace

CString CExtractionJob::MakeOutputName(const char* name, SongFile file)
{
    const char* dot = std::strrchr(name, '.');
    CString output = dot ? CString(name).Left(static_cast<int>(dot - name)) : CString("Error");
    output += kSongFileExtensions[file];
    return output;
}

void CExtractionJob::ReportError(const CString& text)
{
    m_bErrorShown = TRUE;
    ShowRunError(text);
}

void CExtractionJob::ShowFileError(const char* format, const char* name)
{
    CString text;
    text.Format(format, name);
    ReportError(text);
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
    if (!m_bAskOverwrite && !m_bSkipExisting)
        return TRUE;
    // Existence by the name alone: a text file we cannot read is still the user's.
    *pbReplace = fs::Exists(outputName);
    if (!*pbReplace)
        return TRUE;
    if (!m_bAskOverwrite)
        return FALSE;
    switch (AskOverwrite(outputName)) {
    case kAnswerYes:
        return TRUE;
    case kAnswerYesAll:
        m_bAskOverwrite = FALSE;
        return TRUE;
    case kAnswerNoAll:
        m_bAskOverwrite = FALSE;
        m_bSkipExisting = TRUE;
        return FALSE;
    default:
        return FALSE;
    }
}

BOOL CExtractionJob::ExtractLyrics(const char* name)
{
    ShowCurrentFile(name);

    long long nSize = -1;
    FILE* in = fs::OpenForReading(name, &nSize);
    if (!in) {
        ShowFileError(kCannotOpen, name);
        return FALSE;
    }

    CString outputName = MakeOutputName(name);
    BOOL bReplace = FALSE;
    if (!MayWrite(outputName, &bReplace)) {
        std::fclose(in);
        return FALSE;
    }

    CTextOutput out;
    if (out.Open(outputName, bReplace) != kTextOpened) {
        std::fclose(in);
        ShowFileError(kCannotWrite, outputName);
        return FALSE;
    }

    // The scanner reads in blocks of its own; a stream buffer would only copy them.
    std::setvbuf(in, nullptr, _IONBF, 0);
    ScanResult result;
    if (m_pForms) {
        result = m_pForms->Scan(in, m_pfnStopRequested, nSize);
    } else {
        CTextOutputSink sink(out);
        result = ScanLyrics(in, sink, kScanBytes, m_pfnStopRequested);
    }
    std::fclose(in);
    if (result.bStopped)
        return FALSE;
    if (result.bReadError) {
        ShowFileError(kCannotRead, name);
        return FALSE;
    }
    if (!result.bLineWritten || result.nCharsWritten < kMinChars)
        return FALSE;

    if (m_pForms)
        out.Write(m_pForms->Text().data(), m_pForms->Text().size());
    if (!KeepOutput(out, outputName))
        return FALSE;
    if (m_pForms && m_pForms->WantsTimes())
        WriteTimedFiles(name);
    return TRUE;
}

BOOL CExtractionJob::KeepOutput(CTextOutput& out, const CString& outputName)
{
    switch (out.Keep()) {
    case kTextKept:
        ReportKeptFile(outputName);
        return TRUE;
    case kTextNameTaken:
        // Another program wrote this text file meanwhile. It stays; under
        // "leave existing files alone" that is what the user asked for anyway.
        if (!m_bSkipExisting)
            ShowFileError(kCannotWrite, outputName);
        return FALSE;
    default:
        ShowFileError(kCannotWrite, outputName);
        return FALSE;
    }
}

// The timed forms of the song just kept as text, each through the same
// overwrite policy and the same writing as the text file.
void CExtractionJob::WriteTimedFiles(const char* name)
{
    if (!m_pForms->TimeSong()) {
        ShowNotice(NoTimedFilesNotice(*m_pForms, name));
        return;
    }
    for (int i = kFileText + 1; i < kSongFiles; i++) {
        SongFile file = static_cast<SongFile>(i);
        if (m_pForms->Wants(file))
            WriteSongFile(name, file);
    }
}

void CExtractionJob::WriteSongFile(const char* name, SongFile file)
{
    CString outputName = MakeOutputName(name, file);
    BOOL bReplace = FALSE;
    if (!MayWrite(outputName, &bReplace))
        return;
    CTextOutput out;
    if (out.Open(outputName, bReplace) != kTextOpened) {
        ShowFileError(kCannotWrite, outputName);
        return;
    }
    const std::string& bytes = m_pForms->Make(file);
    out.Write(bytes.data(), bytes.size());
    KeepOutput(out, outputName);
}

void CExtractionJob::ReportKeptFile(const CString& outputName)
{
    CString path = fs::JoinPath(m_strCurFolder, outputName);
    // Only the lengths are compared: the entry is what follows the start folder.
    CString entry = path.GetLength() > m_strStartFolder.GetLength() ? path.Mid(m_strStartFolder.GetLength()) : path;
    m_strLyricsFound.Format("%d", AddFoundLyric(entry));
}
