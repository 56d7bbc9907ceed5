// The extraction job: makes one song handed over as a task into its files and
// keeps those the run let it write, on whatever thread runs it. It decides
// nothing of the policy and shows nothing: what became of the song comes back
// in the task, as values.
#pragma once

#include "forms/song_options.h"
#include "forms/song_pipeline.h"
#include "midi/lyric_scanner.h"
#include "runner/song_task.h"

class CExtractionJob {
public:
    explicit CExtractionJob(const SongOptions& options) : m_pipeline(options) {}
    CExtractionJob(const CExtractionJob&) = delete;
    CExtractionJob& operator=(const CExtractionJob&) = delete;

    // Reads the song of `task` and closes it, makes its files and keeps each
    // that its plan lets it write: the text first, and the forms only beside
    // a text that got its name, or beside one left that its words would
    // make. pStop is asked between the blocks read, with bLongOnly only by
    // a long song. A task handed decided is done as it is.
    void Run(SongTask& task, CStopCheck& stop, BOOL bLongOnly);

    // Writes `bytes` into the opened `out`, gives it its name, and says what
    // became of it under `policy`; *pnError tells why it failed.
    static ExtractOutcome Keep(CTextOutput& out, const std::string& bytes, OverwritePolicy policy, int* pnError);

private:
    CSongPipeline m_pipeline;
    SongOutputs m_made;   // of the song made last; its room serves the next
};
