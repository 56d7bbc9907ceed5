// versaro-cli [FOLDER]: ticks the run until it ends or Ctrl-C stops it.
#include "cli/run_command.h"

#include <cstdio>

#include "cli/cli_texts.h"
#include "cli/terminal_run.h"
#include "platform/console.h"
#include "platform/fs.h"

int RunExtraction(const char* folder, BOOL bSubfolders, OverwritePolicy policy, const SongOptions& options)
{
    CatchInterrupt();
    RunSettings settings;
    settings.songOptions = options;
    // Songs are made on threads only where the list may wait anyway: on a
    // terminal, into a pipe or a socket each is listed as soon as it is named.
    settings.nThreads = MayHoldOutput(stdout) ? CSongExecutor::ThreadsForMachine() : 0;
    // Ctrl-C gives up a long scan or the collection.
    settings.pfnStopRequested = InterruptRequested;
    settings.bNameAsTyped = TRUE;
    CTerminalRun terminal(settings);
    CLyricsRun& run = terminal.Run();
    CString start = folder ? CString(folder) : fs::GetCurrentDir();
    if (!run.StartRun(start, bSubfolders, policy)) {
        // A song named where its folder was meant: --print shows its words.
        if (folder && fs::KindOfError(run.StartError()) == fs::kErrorNotFolder)
            std::fprintf(stderr, CliTextOf(kCliFolderIsFile), folder, folder);
        return 2;
    }

    BOOL bInterrupted = FALSE;
    while (run.IsRunning()) {
        if (InterruptRequested()) {
            run.StopRun();
            bInterrupted = TRUE;
            break;
        }
        run.ScanTick();
    }
    // A stop asked while the run waited for its last songs ended it as a stop.
    bInterrupted = bInterrupted || InterruptRequested();

    terminal.ClearStatus();
    std::fprintf(stderr, CliTextOf(kCliTotalExamined), run.FilesExamined());
    std::fprintf(stderr, CliTextOf(kCliTotalFound), run.LyricsFound());
    // A song gives several files only with the timed forms.
    if (options.WantsTimes())
        std::fprintf(stderr, CliTextOf(kCliTotalWritten), run.FilesWritten());
    if (run.FilesLeft() > 0)
        std::fprintf(stderr, CliTextOf(kCliTotalLeft), run.FilesLeft());
    if (bInterrupted) {
        EndAsRequested();
        return 130;
    }
    return run.ErrorShown() ? 1 : 0;
}
