// The song executor (song_executor.h).
#include "runner/song_executor.h"

#include <algorithm>

#include "platform/processors.h"
#include "platform/quiet_thread.h"

namespace {

// Songs handed and not yet taken up before a sleeping thread is woken for
// them: woken for each song, the threads would cost the run two switches a
// song. Whoever waits for a song wakes them at once.
const unsigned kWakeBatch = 16;

// Room for a form's bytes and for a song that a slot keeps for the next song;
// what a big one took is let go, so that the slots hold little.
const size_t kMadeRoomKept = 64 << 10;
const size_t kSongRoomKept = 256 << 10;

void Clear(SongTask& task)
{
    task.strFolder.Empty();
    task.strName.Empty();
    task.in = nullptr;
    task.nSize = -1;
    task.pCommitter = nullptr;
    task.bMayStop = FALSE;
    task.policy = kPolicyAsk;
    task.bTextLeft = FALSE;
    for (int i = 0; i < kSongFiles; i++) {
        task.names[i].Empty();
        task.folded[i].clear();
        task.plans[i] = kPlanNone;
        task.refused[i] = kOutcomeNotAsked;
        task.outs[i].Discard();
        if (task.made[i].capacity() > kMadeRoomKept)
            std::string().swap(task.made[i]);
        else
            task.made[i].clear();
    }
    task.result = ExtractResult();
    task.pWork.reset();
    // The room of a song read whole serves the next, unless a big one took it.
    if (task.song.capacity() > kSongRoomKept)
        std::vector<unsigned char>().swap(task.song);
    else
        task.song.clear();
    task.bTimed = FALSE;
    task.timed.Clear();
}

}  // namespace

CSongExecutor::CSongExecutor(const SongOptions& options, int nThreads, CStopCheck& inTurnStop)
    : m_options(options), m_inTurnStop(inTurnStop)
{
    for (int i = 0; i < nThreads; i++) {
        std::thread thread = StartQuietThread([this] { Work(); });
        if (!thread.joinable())
            break;
        m_threads.push_back(std::move(thread));
    }
    if (m_threads.empty())
        m_pInTurnJob.reset(new CExtractionJob(m_options));
}

CSongExecutor::~CSongExecutor()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bQuit = true;
    }
    m_workerWakes.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

int CSongExecutor::ThreadsForMachine()
{
    return std::max(1, std::min(UsableProcessors() - 1, 8));
}

SongTask& CSongExecutor::NextTask()
{
    SongTask& task = m_tasks[m_nHanded % kSlots];
    Clear(task);
    return task;
}

void CSongExecutor::Hand()
{
    const unsigned i = m_nHanded % kSlots;
    if (m_pInTurnJob) {
        // In turn, every song asks the run's own stop request, as a scan on its thread does.
        m_pInTurnJob->Run(m_tasks[i], m_bGiveUp ? static_cast<CStopCheck&>(*this) : m_inTurnStop, FALSE);
        m_nHanded++;
        m_state[i] = kSlotDone;
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    // A song decided as it was handed needs no thread.
    m_state[i] = m_tasks[i].IsDecided() ? kSlotDone : kSlotWaits;
    m_nHanded++;
    WakeWorkers(false);
}

void CSongExecutor::WakeWorkers(bool bNow)
{
    const unsigned nWaiting = m_nHanded - m_nStarted;
    if (m_nSleeping > 0 && nWaiting > 0 && (bNow || nWaiting >= kWakeBatch))
        m_workerWakes.notify_all();
}

void CSongExecutor::Work()
{
    CExtractionJob job(m_options);
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        // Songs handed are made before the threads end.
        if (m_nStarted == m_nHanded && !m_bQuit) {
            m_nSleeping++;
            m_workerWakes.wait(lock, [this] { return m_nStarted != m_nHanded || m_bQuit; });
            m_nSleeping--;
        }
        if (m_nStarted == m_nHanded)
            return;
        // The slot is this worker's until it is done.
        const unsigned i = m_nStarted++ % kSlots;
        if (m_state[i] != kSlotWaits)
            continue;
        m_state[i] = kSlotMaking;
        lock.unlock();
        job.Run(m_tasks[i], *this, TRUE);
        lock.lock();
        m_state[i] = kSlotDone;
        if (m_bOwnerWaits && OwnerMayWake())
            m_ownerWakes.notify_one();
    }
}

BOOL CSongExecutor::FirstDone()
{
    if (m_nTaken == m_nHanded)
        return FALSE;
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state[m_nTaken % kSlots] == kSlotDone;
}

bool CSongExecutor::OwnerMayWake() const
{
    return m_state[m_nTaken % kSlots] == kSlotDone && m_state[m_nOwnerWake % kSlots] == kSlotDone;
}

bool CSongExecutor::MakeOneHere(std::unique_lock<std::mutex>& lock)
{
    for (unsigned n = m_nTaken; n != m_nHanded; n++) {
        const unsigned i = n % kSlots;
        SongTask& task = m_tasks[i];
        // A song folder's render is the threads' own; so is a long song
        // behind the first, whose results would wait while it is made.
        const bool bFirst = n == m_nTaken;
        if (m_state[i] != kSlotWaits || task.pWork || (!bFirst && task.bMayStop))
            continue;
        m_state[i] = kSlotMaking;
        lock.unlock();
        if (!m_pOwnerJob)
            m_pOwnerJob.reset(new CExtractionJob(m_options));
        m_pOwnerJob->Plan(task);
        const bool bPutBack = !bFirst && task.bMayStop;
        if (!bPutBack)
            m_pOwnerJob->Run(task, m_bGiveUp ? static_cast<CStopCheck&>(*this) : m_inTurnStop, TRUE);
        lock.lock();
        m_state[i] = bPutBack ? kSlotWaits : kSlotDone;
        return true;
    }
    return false;
}

bool CSongExecutor::WaitForOwner(std::unique_lock<std::mutex>& lock, std::chrono::milliseconds wait)
{
    const unsigned i = m_nTaken % kSlots;
    // Rather than sleep, the owner makes the songs that wait for a thread itself.
    while (m_state[i] != kSlotDone && MakeOneHere(lock))
        continue;
    if (m_state[i] == kSlotDone)
        return true;
    WakeWorkers(true);
    // Woken for each song, the owner would cost the threads a switch a song:
    // it sleeps until half of the songs in flight are made.
    m_nOwnerWake = m_nTaken + std::min(m_nHanded - m_nTaken, static_cast<unsigned>(kSlots) / 2) - 1;
    m_bOwnerWaits = true;
    const bool bDone = m_ownerWakes.wait_for(lock, wait, [this] { return OwnerMayWake(); });
    m_bOwnerWaits = false;
    return bDone || m_state[i] == kSlotDone;
}

BOOL CSongExecutor::WaitFirst(std::chrono::milliseconds wait)
{
    if (m_nTaken == m_nHanded)
        return FALSE;
    std::unique_lock<std::mutex> lock(m_mutex);
    return WaitForOwner(lock, wait);
}

SongTask& CSongExecutor::TakeResult()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // However long the first song takes, its result is taken once it is made.
    while (!WaitForOwner(lock, std::chrono::seconds(1)))
        continue;
    const unsigned i = m_nTaken % kSlots;
    m_nTaken++;
    return m_tasks[i];
}
