// What shows a run: the window, the command line and the tests each implement
// it, and a run reports to it. The run holds every state; a view only shows.
#pragma once

#include "base/cstring.h"
#include "base/types.h"
#include "runner/song_task.h"
#include "texts/run_texts.h"

// Icons of the message boxes a run shows.
enum MessageIcon {
    kIconWarning,
    kIconInformation,
};

// Where a run stands, as its boxes show it: values, which a view keeps for
// as long as it shows them.
struct RunProgress {
    CString strCurFile;       // the file being examined
    CString strStartFolder;   // the folder the run started from
    int nExamined = 0;        // directory entries examined
    int nFound = 0;           // songs whose words were kept
};

class RunView {
public:
    virtual ~RunView() = default;
    // Asks whether the existing file `outputName` may be replaced.
    virtual OverwriteAnswer AskOverwrite(const CString& outputName) = 0;
    // Adds an entry to the sorted found-lyrics list and selects it.
    virtual void AddFoundLyric(const CString& entry) = 0;
    // Called as the stop request is asked, before each block a scan on the
    // run's thread reads, each folder the subfolder collection enters and
    // while the run waits for its songs: nothing new is to be shown, and a
    // view may write out what has waited long enough.
    virtual void StillWorking() {}
    // Shows where the run stands: as it starts, and as each file is taken and done.
    virtual void UpdateBoxes(const RunProgress& progress) = 0;
    // Where the run stands once a song is counted, before what became of it
    // is told: a view shows it with whatever it shows next, not now.
    virtual void SongCounted(const RunProgress&) {}
    // Empties the found-lyrics list.
    virtual void ResetFoundLyrics() = 0;
    // The folder box's text.
    virtual void ShowFolder(const CString& folder) = 0;
    // The run scans `folder` from now on: the start folder, then each
    // subfolder as it is taken. The run itself never needs it as the
    // working directory; the window makes it that, as it always has.
    virtual void EnterFolder(const CString&) {}
    // Shows an error met during a run; the run goes on after it.
    virtual void ShowRunError(const CString& text) = 0;
    virtual void ShowMessage(const CString& text, RunText caption, MessageIcon icon) = 0;
    // The run's ticks: a window's timer; the command line ticks the run itself.
    virtual void StartTimer() = 0;
    virtual void StopTimer() = 0;
    // Those a view without controls may leave as they are.
    virtual void SetIdleState(BOOL) {}      // controls idle, or running
    virtual void SetCollecting(BOOL) {}     // stop and help buttons off while collecting
    virtual void FocusExtractButton() {}
    virtual void FocusStopButton() {}
};
