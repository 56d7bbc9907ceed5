// The song executor: every song of a run is a task made on it. With threads,
// each runs an extraction job of its own over the next song handed while the
// run's thread walks the folders and decides what may be written; without,
// each song is made as it is handed, on the run's thread. Either way the
// results come back in the order the songs were handed, through TakeResult.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "base/types.h"
#include "forms/song_options.h"
#include "midi/lyric_scanner.h"
#include "runner/extraction_job.h"
#include "runner/song_task.h"

class CSongExecutor final : private CStopCheck {
public:
    // The options hold for every song; nThreads threads, as many as the
    // system starts. A song made on the run's thread asks inTurnStop.
    CSongExecutor(const SongOptions& options, int nThreads, CStopCheck& inTurnStop);
    // Makes and keeps the songs handed over, then ends the threads.
    ~CSongExecutor();
    CSongExecutor(const CSongExecutor&) = delete;
    CSongExecutor& operator=(const CSongExecutor&) = delete;

    // Whether another song fits.
    BOOL HasRoom() const { return m_nHanded - m_nTaken < static_cast<unsigned>(kSlots); }
    // The task to fill for the next song, when HasRoom: empty, its files closed.
    SongTask& NextTask();
    // Hands over the task NextTask gave: without threads it is made now.
    void Hand();
    // The songs handed whose results are not taken, the first of them first;
    // their run's part is the run's to read.
    int InFlight() const { return static_cast<int>(m_nHanded - m_nTaken); }
    const SongTask& InFlightTask(int k) const { return m_tasks[(m_nTaken + k) % kSlots]; }
    // Whether the first song in flight is made.
    BOOL FirstDone();
    // Waits at most `wait` for the first song in flight to be made; TRUE when it is.
    BOOL WaitFirst(std::chrono::milliseconds wait);
    // The first song in flight, once it is made. Its task is the owner's to
    // read until NextTask.
    SongTask& TakeResult();
    // Long songs under way are given up, and so are those handed after.
    void GiveUp() { m_bGiveUp = true; }

    static constexpr int kSlots = 32;
    // The threads a run takes: one a usable processor, at most eight; past
    // that they mostly wait on each other in the file system's locks.
    static int ThreadsForMachine();

private:
    BOOL StopRequested() override { return m_bGiveUp; }
    void Work();
    // Under the lock: wakes a sleeping thread for the songs waiting, when
    // bNow or enough of them wait that a wake-up pays for itself.
    void WakeWorkers(bool bNow);
    // Under the lock: waits until the first song in flight is made, and with
    // it half of those in flight, for at most `wait`; whether the first is made.
    bool WaitForOwner(std::unique_lock<std::mutex>& lock, std::chrono::milliseconds wait);
    bool OwnerMayWake() const;

    const SongOptions m_options;
    CStopCheck& m_inTurnStop;
    std::unique_ptr<CExtractionJob> m_pInTurnJob;   // without threads
    std::atomic<bool> m_bGiveUp{false};
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_workerWakes;
    std::condition_variable m_ownerWakes;
    bool m_bQuit = false;
    int m_nSleeping = 0;   // threads waiting for a song; under the lock
    // Counted by the owner; a worker reads m_nHanded under the lock.
    unsigned m_nHanded = 0;    // songs handed over so far
    unsigned m_nTaken = 0;     // ... and their results taken
    unsigned m_nStarted = 0;   // ... taken up by a worker; under the lock
    bool m_bOwnerWaits = false;
    unsigned m_nOwnerWake = 0;   // the song whose making the owner waits for, with the first; under the lock
    SongTask m_tasks[kSlots];
    // Each slot's task, under the lock. A worker takes a slot that waits
    // whichever song count it reaches it by: a song decided as it was handed
    // lets the workers' count fall behind the results taken.
    enum SlotState : unsigned char { kSlotWaits, kSlotMaking, kSlotDone };
    SlotState m_state[kSlots] = {};
};
