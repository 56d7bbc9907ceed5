// versaro-cli [FOLDER]: ticks the run until it ends or Ctrl-C stops it.
#include "cli/run_command.h"

#include <cstdio>

#include "cli/cli_texts.h"
#include "cli/terminal_run.h"
#include "platform/console.h"

int RunExtraction(const char* folder, BOOL bSubfolders, OverwritePolicy policy, const SongOptions& options)
{
    CatchInterrupt();
    CTerminalRun terminal;
    CLyricsRun& run = terminal.Run();
    run.SetSongOptions(options);
    // Texts are kept in the background only where the list may wait anyway:
    // on a terminal, into a pipe or a socket each is listed as soon as it is named.
    run.m_bKeepInBackground = MayHoldOutput(stdout);
    CString start = folder ? CString(folder) : fs::GetCurrentDir();
    if (!run.StartRun(start, bSubfolders, policy))
        return 2;

    BOOL bInterrupted = FALSE;
    while (run.IsRunning()) {
        if (InterruptRequested()) {
            run.StopRun();
            bInterrupted = TRUE;
            break;
        }
        run.ScanTick();
    }

    terminal.ClearStatus();
    std::fprintf(stderr, CliTextOf(kCliTotalExamined), run.FilesExamined());
    std::fprintf(stderr, CliTextOf(kCliTotalFound), run.LyricsFound());
    if (bInterrupted) {
        EndAsRequested();
        return 130;
    }
    return run.ErrorShown() ? 1 : 0;
}
