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

// Prints the text of one song, or the timed forms asked for one after the
// other, and gives the scan's result.
ScanResult PrintForms(FILE* in, const char* name, CSongForms& forms)
{
    ScanResult result = forms.Scan(in);
    if (result.bReadError)
        return result;
    if (!forms.WantsTimes()) {
        Print(forms.Text());
    } else if (!forms.TimeSong()) {
        // The same notice as a run gives.
        ExtractResult missing;
        for (int i = kFileText + 1; i < kSongFiles; i++)
            if (forms.Wants(static_cast<SongFile>(i)))
                missing.outcomes[i] = forms.IsTooBigForTimes() ? kOutcomeTooBigForTimes : kOutcomeNoTimes;
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", static_cast<const char*>(MissingTimedFiles(missing, name)));
    } else {
        for (int i = kFileText + 1; i < kSongFiles; i++)
            if (forms.Wants(static_cast<SongFile>(i)))
                Print(forms.Make(static_cast<SongFile>(i)));
    }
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
