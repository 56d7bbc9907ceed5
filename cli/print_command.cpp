// versaro-cli --print: runs the scanner with standard output as the text file.
#include "cli/print_command.h"

#include <cstdio>
#include <string>

#include "platform/console.h"
#include "platform/fs.h"
#include "scan/run_texts.h"

namespace {

void ShowFileError(RunText text, const char* name)
{
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", static_cast<const char*>(FormatRunText(text, name)));
}

void Print(const std::string& bytes)
{
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

// Prints the text or the timed lyrics of one song, and gives the scan's result.
ScanResult PrintForms(FILE* in, const char* name, CSongForms& forms)
{
    ScanResult result = forms.Scan(in);
    if (result.bReadError)
        return result;
    if (!forms.m_bLrc)
        Print(forms.Text());
    else if (forms.MakeLrc())
        Print(forms.Lrc());
    else
        ShowFileError(forms.IsTooBigForTimes() ? kTextTooBigForTimes : kTextNoTimes, name);
    return result;
}

}  // namespace

int PrintLyrics(int nFiles, char** files, CSongForms* pForms)
{
    SetBinaryOutput(stdout);
    int status = 0;
    for (int i = 0; i < nFiles; i++) {
        FILE* in = fs::OpenForReading(files[i]);
        if (!in) {
            ShowFileError(kTextCannotOpen, files[i]);
            status = 1;
            continue;
        }
        std::setvbuf(in, nullptr, _IONBF, 0);
        ScanResult result = pForms ? PrintForms(in, files[i], *pForms) : ScanLyrics(in, stdout);
        std::fclose(in);
        if (result.bReadError) {
            ShowFileError(kTextCannotRead, files[i]);
            status = 1;
        }
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        status = 1;
    return status;
}
