// versaro-cli --print: runs the scanner with standard output as the text file.
#include "cli/print_command.h"

#include <cstdio>

#include "extract/extraction_job.h"
#include "extract/lyric_scanner.h"
#include "platform/console.h"
#include "platform/fs.h"

namespace {

void Print(const std::string& bytes)
{
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

void PrintForms(FILE* in, const char* name, CSongForms& forms)
{
    forms.Scan(in);
    if (!forms.m_bLrc) {
        Print(forms.Text());
    } else if (forms.MakeLrc()) {
        Print(forms.Lrc());
    } else {
        std::fflush(stdout);
        std::fprintf(stderr, kNoTimes, name);
        std::fputc('\n', stderr);
    }
}

}  // namespace

int PrintLyrics(int nFiles, char** files, CSongForms* pForms)
{
    SetBinaryOutput(stdout);
    int status = 0;
    for (int i = 0; i < nFiles; i++) {
        FILE* in = fs::OpenForReading(files[i]);
        if (!in) {
            std::fflush(stdout);
            std::fprintf(stderr, "ERRORE: impossibile aprire il file %s\n", files[i]);
            status = 1;
            continue;
        }
        if (pForms)
            PrintForms(in, files[i], *pForms);
        else
            ScanLyrics(in, stdout);
        std::fclose(in);
    }
    std::fflush(stdout);
    return status;
}
