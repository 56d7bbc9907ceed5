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

CString CExtractionJob::MakeOutputName(const char* name)
{
    const char* dot = std::strrchr(name, '.');
    if (!dot)
        return CString("Error.txt");
    CString output = CString(name).Left(static_cast<int>(dot - name));
    output += ".txt";
    return output;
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

    BOOL bExists = FALSE;
    CString tempName;
    FILE* out = fs::CreateNewFile(outputName, &bExists);
    if (!out && bExists)
        out = fs::CreateTempFile(tempName);
    if (!out) {
        std::fclose(in);
        ShowFileError(kCannotWrite, outputName);
        return FALSE;
    }
    const char* written = tempName.IsEmpty() ? static_cast<const char*>(outputName) : static_cast<const char*>(tempName);

    std::setvbuf(in, s_readBuffer, _IOFBF, sizeof s_readBuffer);
    std::setvbuf(out, s_writeBuffer, _IOFBF, sizeof s_writeBuffer);
    ScanResult result = ScanLyrics(in, out);
    std::fclose(in);
    BOOL bWriteFailed = std::ferror(out) != 0;
    if (std::fclose(out) != 0)
        bWriteFailed = TRUE;

    BOOL bKeep = result.bLineWritten && result.nCharsWritten >= kMinChars;
    BOOL bInPlace = bKeep && !bWriteFailed && (tempName.IsEmpty() || fs::PutInPlace(tempName, outputName));
    if (!bInPlace) {
        std::remove(written);
        if (bWriteFailed || bKeep)
            ShowFileError(kCannotWrite, outputName);
        return FALSE;
    }
    ReportKeptFile(outputName);
    return TRUE;
}

void CExtractionJob::ReportKeptFile(const CString& outputName)
{
    CString path = fs::JoinPath(m_strCurFolder, outputName);
    // Only the lengths are compared: the entry is what follows the start folder.
    CString entry = path.GetLength() > m_strStartFolder.GetLength() ? path.Mid(m_strStartFolder.GetLength()) : path;
    m_strLyricsFound.Format("%d", AddFoundLyric(entry));
}
