// A run shown by no window: records what a window would show, answers the
// overwrite prompt from a script, and ticks its timer by hand.
#pragma once

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "runner/lyrics_run.h"

// What a window would show of a run.
class CFakeView : public RunView {
public:
    std::deque<OverwriteAnswer> answers;   // prompt answers in turn; No when none is left
    std::vector<std::string> prompts;    // output names asked about
    std::vector<std::string> errors;     // run errors
    std::vector<std::string> messages;   // "caption: text" of the other message boxes
    std::vector<std::string> kept;       // list entries in the order they were reported
    std::vector<std::string> list;       // the list as shown: sorted
    std::vector<std::string> folders;    // folder box texts in turn
    // "file examined found" as the run had told them when each message box opened.
    std::vector<std::string> boxesAtMessages;
    RunProgress told;
    BOOL bTimer = FALSE;
    BOOL bIdle = TRUE;

    void UpdateBoxes(const RunProgress& progress) override { told = progress; }
    void SongCounted(const RunProgress& progress) override { told = progress; }
    OverwriteAnswer AskOverwrite(const CString& outputName) override
    {
        prompts.push_back(static_cast<const char*>(outputName));
        if (answers.empty())
            return kAnswerNo;
        OverwriteAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    void ShowRunError(const CString& text) override
    {
        NoteBoxes();
        errors.push_back(static_cast<const char*>(text));
    }
    void AddFoundLyric(const CString& entry) override
    {
        std::string e = static_cast<const char*>(entry);
        kept.push_back(e);
        list.insert(std::upper_bound(list.begin(), list.end(), e), e);
    }
    void ResetFoundLyrics() override { list.clear(); }
    void ShowFolder(const CString& folder) override { folders.push_back(static_cast<const char*>(folder)); }
    void SetIdleState(BOOL bIdleState) override { bIdle = bIdleState; }
    void StartTimer() override { bTimer = TRUE; }
    void StopTimer() override { bTimer = FALSE; }
    void ShowMessage(const CString& text, RunText caption, MessageIcon) override
    {
        NoteBoxes();
        messages.push_back(std::string(RunTextOf(caption)) + ": " + static_cast<const char*>(text));
    }

private:
    void NoteBoxes()
    {
        boxesAtMessages.push_back(std::string(told.strCurFile) + " " + std::to_string(told.nExamined) + " "
                                  + std::to_string(told.nFound));
    }
};

// Settings whose stop request is pfnStop, asked between the blocks of every
// scan: the songs are made in turn.
inline RunSettings StopSettings(StopRequest pfnStop)
{
    RunSettings settings;
    settings.pfnStopRequested = pfnStop;
    settings.nThreads = 0;
    return settings;
}

// A run shown by a fake view, which the tests drive as its timer would.
class CFakeRun : public CFakeView, public CLyricsRun {
public:
    explicit CFakeRun(const RunSettings& settings = RunSettings())
        : CLyricsRun(static_cast<RunView&>(*this), settings)
    {
    }

    // Ticks until the run stops its timer; returns the number of ticks.
    int RunToEnd(int maxTicks = 100000)
    {
        int n = 0;
        while (bTimer && n < maxTicks) {
            ScanTick();
            n++;
        }
        return n;
    }
};
