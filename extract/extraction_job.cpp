// The extraction job: names the text file, applies the overwrite policy, scans,
// and keeps and lists the text file or removes it.
//
// A text file that is there already is replaced through a temporary file beside
// it, put in its place only once the new text is kept and completely written: a
// replaced text file is never lost to a scan that yields too little or a full disk.
#include "extract/extraction_job.h"

#include <cstdio>
#include <cstring>

#include "extract/lyric_scanner.h"
#include "platform/fs.h"

namespace {

const char kCannotOpen[] = "ERRORE: impossibile aprire il file %s";
const char kCannotWrite[] = "ERRORE: impossibile scrivere il file %s";

// Stream buffers of the one file read and the one file written at a time; set
// by hand, they spare the library a query of each file's block size.
char s_readBuffer[16384];
char s_writeBuffer[4096];

}  // namespace

const char kNoTimes[] = "AVVISO: nessuna traccia leggibile nel file %s, nessun file .lrc";

CString CExtractionJob::MakeOutputName(const char* name)
{
    const char* dot = std::strrchr(name, '.');
    if (!dot)
        return CString("Error.txt");
    CString output = CString(name).Left(static_cast<int>(dot - name));
    output += ".txt";
    return output;
}

CString CExtractionJob::MakeLrcName(const char* name)
{
    CString output = MakeOutputName(name);
    CString lrc = output.Left(output.GetLength() - 4);
    lrc += ".lrc";
    return lrc;
}

void CExtractionJob::ShowFileError(const char* format, const char* name)
{
    CString text;
    text.Format(format, name);
    ShowRunError(text);
}

void CExtractionJob::ShowCurrentFile(const char* name)
{
    m_strCurFile = name;
    UpdateBoxes();
}

BOOL CExtractionJob::MayWrite(const CString& outputName)
{
    if (!m_bAskOverwrite && !m_bSkipExisting)
        return TRUE;
    // Existence by the name alone: a text file we cannot read is still the user's.
    if (!fs::Exists(outputName))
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

    FILE* in = fs::OpenForReading(name);
    if (!in) {
        ShowFileError(kCannotOpen, name);
        return FALSE;
    }

    CString outputName = MakeOutputName(name);
    if (!MayWrite(outputName)) {
        std::fclose(in);
        return FALSE;
    }

    CString tempName;
    FILE* out = OpenOutput(outputName, tempName);
    if (!out) {
        std::fclose(in);
        ShowFileError(kCannotWrite, outputName);
        return FALSE;
    }

    std::setvbuf(in, s_readBuffer, _IOFBF, sizeof s_readBuffer);
    ScanResult result;
    if (m_pForms) {
        result = m_pForms->Scan(in);
        std::fwrite(m_pForms->Text().data(), 1, m_pForms->Text().size(), out);
    } else {
        result = ScanLyrics(in, out);
    }
    std::fclose(in);

    BOOL bKeep = result.bLineWritten && result.nCharsWritten >= kMinChars;
    if (!CloseOutput(out, outputName, tempName, bKeep))
        return FALSE;
    ReportKeptFile(outputName);
    if (m_pForms && m_pForms->m_bLrc)
        WriteLrc(name);
    return TRUE;
}

FILE* CExtractionJob::OpenOutput(const CString& outputName, CString& tempName)
{
    BOOL bExists = FALSE;
    tempName.Empty();
    FILE* out = fs::CreateNewFile(outputName, &bExists);
    if (!out && bExists)
        out = fs::CreateTempFile(tempName);
    if (out)
        std::setvbuf(out, s_writeBuffer, _IOFBF, sizeof s_writeBuffer);
    return out;
}

BOOL CExtractionJob::CloseOutput(FILE* out, const CString& outputName, const CString& tempName, BOOL bKeep)
{
    const char* written = tempName.IsEmpty() ? static_cast<const char*>(outputName) : static_cast<const char*>(tempName);
    BOOL bWriteFailed = std::ferror(out) != 0;
    if (std::fclose(out) != 0)
        bWriteFailed = TRUE;
    BOOL bInPlace = bKeep && !bWriteFailed && (tempName.IsEmpty() || fs::PutInPlace(tempName, outputName));
    if (!bInPlace) {
        std::remove(written);
        if (bWriteFailed || bKeep)
            ShowFileError(kCannotWrite, outputName);
        return FALSE;
    }
    return TRUE;
}

// Timed lyrics go through the same overwrite policy and the same writing as
// the text file they come with.
void CExtractionJob::WriteLrc(const char* name)
{
    if (!m_pForms->MakeLrc()) {
        CString text;
        text.Format(kNoTimes, name);
        ShowNotice(text);
        return;
    }
    CString lrcName = MakeLrcName(name);
    if (!MayWrite(lrcName))
        return;
    CString tempName;
    FILE* out = OpenOutput(lrcName, tempName);
    if (!out) {
        ShowFileError(kCannotWrite, lrcName);
        return;
    }
    std::fwrite(m_pForms->Lrc().data(), 1, m_pForms->Lrc().size(), out);
    if (CloseOutput(out, lrcName, tempName, TRUE))
        ReportKeptFile(lrcName);
}

void CExtractionJob::ReportKeptFile(const CString& outputName)
{
    CString path = fs::JoinPath(m_strCurFolder, outputName);
    // Only the lengths are compared: the entry is what follows the start folder.
    CString entry = path.GetLength() > m_strStartFolder.GetLength() ? path.Mid(m_strStartFolder.GetLength()) : path;
    m_strLyricsFound.Format("%d", AddFoundLyric(entry));
}
