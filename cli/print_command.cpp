// versaro-cli --print: runs the scanner with standard output as the text file.
#include "cli/print_command.h"

#include <cstdio>

#include "extract/extraction_job.h"
#include "platform/console.h"
#include "platform/fs.h"

namespace {

void ShowFileError(const char* format, const char* name)
{
    std::fflush(stdout);
    std::fprintf(stderr, format, name);
    std::fputc('\n', stderr);
}

}  // namespace

int PrintLyrics(int nFiles, char** files)
{
    SetBinaryOutput(stdout);
    int status = 0;
    for (int i = 0; i < nFiles; i++) {
        FILE* in = fs::OpenForReading(files[i]);
        if (!in) {
            ShowFileError(kCannotOpen, files[i]);
            status = 1;
            continue;
        }
        std::setvbuf(in, nullptr, _IONBF, 0);
        ScanResult result = ScanLyrics(in, stdout);
        std::fclose(in);
        if (result.bReadError) {
            ShowFileError(kCannotRead, files[i]);
            status = 1;
        }
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        status = 1;
    return status;
}
