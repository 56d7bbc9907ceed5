// The song executor (song_executor.h).
#include "runner/song_executor.h"

#include <algorithm>

#include "platform/processors.h"
#include "platform/quiet_thread.h"

namespace {

// Room for a form's bytes that a slot keeps for the next song; what a big one
// took is let go, so that the slots hold little.
const size_t kMadeRoomKept = 64 << 10;

void Clear(SongTask& task)
{
    task.strFolder.Empty();
    task.strName.Empty();
    task.in = nullptr;
    task.nSize = -1;
    task.bMayStop = FALSE;
    task.policy = kPolicyAsk;
    task.bTextLeft = FALSE;
    for (int i = 0; i < kSongFiles; i++) {
        task.names[i].Empty();
        task.plans[i] = kPlanNone;
        task.refused[i] = kOutcomeNotAsked;
        task.outs[i].Discard();
        if (task.made[i].capacity() > kMadeRoomKept)
            std::string().swap(task.made[i]);
        else
            task.made[i].clear();
    }
    task.result = ExtractResult();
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
    return std::min(UsableProcessors(), 8);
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
        m_pInTurnJob->Run(m_tasks[i], m_bGiveUp ? static_cast<CStopCheck*>(this) : &m_inTurnStop);
        m_nHanded++;
        m_state[i] = kSlotDone;
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A song decided as it was handed needs no thread.
        m_state[i] = m_tasks[i].in ? kSlotWaits : kSlotDone;
        m_nHanded++;
    }
    m_workerWakes.notify_one();
}

void CSongExecutor::Work()
{
    CExtractionJob job(m_options);
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        // Songs handed are made before the threads end.
        m_workerWakes.wait(lock, [this] { return m_nStarted != m_nHanded || m_bQuit; });
        if (m_nStarted == m_nHanded)
            return;
        // The slot is this worker's until it is done.
        const unsigned i = m_nStarted++ % kSlots;
        if (m_state[i] != kSlotWaits)
            continue;
        m_state[i] = kSlotMaking;
        lock.unlock();
        job.Run(m_tasks[i], m_tasks[i].bMayStop ? this : nullptr);
        lock.lock();
        m_state[i] = kSlotDone;
        if (m_bOwnerWaits && i == m_nTaken % kSlots)
            m_ownerWakes.notify_one();
    }
}

BOOL CSongExecutor::WaitFirst(std::chrono::milliseconds wait)
{
    if (m_nTaken == m_nHanded)
        return FALSE;
    std::unique_lock<std::mutex> lock(m_mutex);
    const unsigned i = m_nTaken % kSlots;
    m_bOwnerWaits = true;
    const bool bDone = m_ownerWakes.wait_for(lock, wait, [this, i] { return m_state[i] == kSlotDone; });
    m_bOwnerWaits = false;
    return bDone;
}

SongTask& CSongExecutor::TakeResult()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const unsigned i = m_nTaken % kSlots;
    m_bOwnerWaits = true;
    m_ownerWakes.wait(lock, [this, i] { return m_state[i] == kSlotDone; });
    m_bOwnerWaits = false;
    m_nTaken++;
    return m_tasks[i];
}
