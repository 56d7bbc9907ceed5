// Songs made into their files on threads of their own. Each worker runs a
// song pipeline of its own over a song read whole, and keeps the files it
// gives, while the run's thread walks the folders, reads the next songs and
// decides what may be written. The results come back in the order the songs
// were handed, for the run to list and report.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

#include "base/cstring.h"
#include "base/types.h"
#include "forms/extract_result.h"
#include "forms/song_options.h"
#include "platform/text_output.h"

// One song, from its hand-over until its result is taken. The owner fills it
// before the hand-over; the worker's part follows.
struct SongTask {
    CString strName;                   // the song's file name
    std::vector<unsigned char> song;   // its bytes, read whole
    size_t nSong = 0;
    // The text, and each form that may be written, opened; a form that may
    // not be written has what becomes of it when the song makes it.
    CTextOutput outs[kSongFiles];
    BOOL bOpened[kSongFiles] = {};
    ExtractOutcome refused[kSongFiles] = {kOutcomeNotAsked, kOutcomeNotAsked, kOutcomeNotAsked, kOutcomeNotAsked};
    // The text is there already and left as it is: none is written, and the
    // forms go with the song's words where they are enough for a text.
    BOOL bTextLeft = FALSE;

    // What the pipeline made of each file, and its name when it made it.
    ExtractOutcome outcomes[kSongFiles] = {kOutcomeNotAsked, kOutcomeNotAsked, kOutcomeNotAsked, kOutcomeNotAsked};
    CString names[kSongFiles];
    // For each file whose keeping was tried, what became of it.
    BOOL bKeepTried[kSongFiles] = {};
    TextKeepResult kept[kSongFiles] = {};
};

class CSongWorkers {
public:
    // The options hold for every song; nThreads workers, as many as the system starts.
    CSongWorkers(const SongOptions& options, int nThreads);
    // Makes and keeps the songs handed over, then ends the threads.
    ~CSongWorkers();
    CSongWorkers(const CSongWorkers&) = delete;
    CSongWorkers& operator=(const CSongWorkers&) = delete;

    // Whether any worker runs: without, songs are made in turn.
    BOOL Works() const { return !m_threads.empty(); }
    // Whether another song fits.
    BOOL HasRoom() const;
    // The task to fill for the next song, when HasRoom; it is as the song
    // before left it but for its outputs, which nothing holds open.
    SongTask& NextTask();
    // Hands over the task NextTask gave.
    void Hand();
    // Whether the first song handed whose result is not taken is made.
    BOOL FirstReady() const;
    // Waits for it. Its task is the owner's to read until NextTask.
    SongTask& TakeResult();

    static constexpr int kSlots = 16;
    // The workers a run takes: none on fewer than three usable processors,
    // else one a processor but the run's own, at most six.
    static int ThreadsForMachine();

private:
    void Work();
    // Under the lock: whether the first song not taken, and the one the owner waits for, are made.
    bool OwnerMayWake() const;

    const SongOptions m_options;
    std::vector<std::thread> m_threads;
    mutable std::mutex m_mutex;
    std::condition_variable m_workerWakes;
    std::condition_variable m_ownerWakes;
    bool m_bQuit = false;
    unsigned m_nHanded = 0;    // songs handed over so far
    unsigned m_nStarted = 0;   // ... taken up by a worker
    unsigned m_nTaken = 0;     // ... and their results taken
    bool m_bOwnerWaits = false;
    unsigned m_nOwnerWake = 0;   // the song the owner waits for
    SongTask m_tasks[kSlots];
    bool m_bDone[kSlots] = {};
};
