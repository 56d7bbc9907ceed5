// versaro-cli --print: runs the scanner with standard output as the text file.
#include "cli/print_command.h"

#include <cstdio>

#include "extract/lyric_scanner.h"
#include "platform/console.h"
#include "platform/fs.h"

int PrintLyrics(int nFiles, char** files)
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
        ScanLyrics(in, stdout);
        std::fclose(in);
    }
    std::fflush(stdout);
    return status;
}
