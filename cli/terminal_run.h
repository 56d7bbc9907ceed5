// A run shown on a terminal: kept text files on standard output, messages and a
// status line on standard error, the overwrite question asked on standard input.
#pragma once

#include <chrono>

#include "cli/status_line.h"
#include "platform/console.h"
#include "runner/lyrics_run.h"

// Asks the overwrite question `question` on the terminal until a letter
// answers it; the end of input answers No, Ctrl-C Cancel.
OverwriteAnswer AskOnTerminal(const CString& question);

class CTerminalRun : public RunView {
public:
    explicit CTerminalRun(const RunSettings& settings) : m_run(*this, settings) {}
    CTerminalRun(const CTerminalRun&) = delete;
    CTerminalRun& operator=(const CTerminalRun&) = delete;

    // The run this terminal shows.
    CLyricsRun& Run() { return m_run; }
    // Removes the status line, so that what follows starts on a clean line.
    void ClearStatus() { m_status.Clear(); }

private:
    void UpdateBoxes(const RunProgress& progress) override;
    OverwriteAnswer AskOverwrite(const CString& outputName) override;
    void ShowRunError(const CString& text) override;
    void AddFoundLyric(const CString& entry) override;
    void StillWorking() override;
    void ResetFoundLyrics() override {}
    void ShowFolder(const CString& folder) override;
    // No timer: the command line ticks the run while it runs. At its end the
    // list goes out.
    void StartTimer() override {}
    void StopTimer() override;
    void ShowMessage(const CString& text, RunText caption, MessageIcon icon) override;

    void ShowLine(const char* text);
    // Writes out the entries listed since the last time; reports a failure once.
    void FlushList();
    // Writes them out unless they may wait still.
    void FlushListIfDue();
    CLyricsRun m_run;
    const BOOL m_bListOnTerminal = IsTerminal(stdout);
    // Where nobody reads the list as it comes, it goes out once a folder, not
    // once a file, and at the latest a second after an entry was listed.
    const BOOL m_bListHeld = MayHoldOutput(stdout);
    CStandardOutput m_list;       // the kept texts, one a line
    BOOL m_bListFailed = FALSE;   // writing the list failed once; said once
    BOOL m_bListPending = FALSE;  // entries listed and not yet flushed
    std::chrono::steady_clock::time_point m_firstPending;   // when the oldest of them was listed
    CString m_strShownFolder;
    CStatusLine m_status;
};
