// versaro-cli --print: runs the song pipeline with standard output as the text file.
#include "cli/print_command.h"

#include <cstdio>
#include <string>

#include "forms/song_pipeline.h"
#include "platform/console.h"
#include "platform/fs.h"
#include "texts/run_texts.h"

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

// Prints the text of one song, unless it went to standard output as it was
// read, or the timed forms asked for one after the other, or the notice that
// they cannot be.
void PrintSong(const SongOutputs& song, const SongOptions& options, const char* name)
{
    if (!options.WantsTimes()) {
        Print(song.bytes[kFileText]);
        return;
    }
    if (song.scan.bReadError)
        return;
    ExtractResult missing;
    BOOL bMissing = FALSE;
    for (int i = kFileText + 1; i < kSongFiles; i++) {
        if (song.outcomes[i] == kOutcomeNoTimes || song.outcomes[i] == kOutcomeTooBigForTimes) {
            missing.outcomes[i] = song.outcomes[i];
            bMissing = TRUE;
        }
    }
    if (bMissing) {
        // The same notice as a run gives.
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", static_cast<const char*>(MissingTimedFiles(missing, name)));
        return;
    }
    for (int i = kFileText + 1; i < kSongFiles; i++)
        Print(song.bytes[i]);
}

}  // namespace

int PrintLyrics(int nFiles, char** files, const SongOptions& options)
{
    SetBinaryOutput(stdout);
    // The timed forms of every song, as a run's would be beside a text kept.
    SongOptions printed = options;
    printed.bShortTexts = TRUE;
    CSongPipeline pipeline(printed);
    SongOutputs song;
    int status = 0;
    for (int i = 0; i < nFiles; i++) {
        FILE* in = fs::OpenForReading(files[i]);
        if (!in) {
            ShowFileError(kTextCannotOpen, files[i]);
            status = 1;
            continue;
        }
        std::setvbuf(in, nullptr, _IONBF, 0);
        CStreamSink sink(stdout);
        pipeline.Run(in, files[i], song, &sink);
        std::fclose(in);
        PrintSong(song, options, files[i]);
        if (song.scan.bReadError) {
            ShowFileError(kTextCannotRead, files[i]);
            status = 1;
        }
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        status = 1;
    return status;
}
