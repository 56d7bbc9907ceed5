// The song workers (song_workers.h): each takes the next song handed, makes
// its files with a pipeline of its own and keeps them, the text first and the
// forms only beside a text that got its name, or one left as it was.
#include "runner/song_workers.h"

#include <algorithm>
#include <string>

#include "forms/song_pipeline.h"
#include "platform/processors.h"
#include "platform/quiet_thread.h"

namespace {

// Room for a song that a slot keeps for the next; most songs are far smaller,
// and what a big one took is let go, so that the slots hold little.
const size_t kSongRoomKept = 256 << 10;

void Keep(SongTask& task, int i, const std::string& bytes)
{
    task.outs[i].Write(bytes.data(), bytes.size());
    task.kept[i] = task.outs[i].Keep();
    task.bKeepTried[i] = TRUE;
}

void MakeSong(CSongPipeline& pipeline, SongOutputs& made, SongTask& task)
{
    pipeline.Run(task.song.data(), task.nSong, task.strName, made);
    for (int i = 0; i < kSongFiles; i++) {
        task.outcomes[i] = made.outcomes[i];
        task.bKeepTried[i] = FALSE;
        if (made.outcomes[i] == kOutcomeKept)
            task.names[i] = made.names[i];
        else
            task.names[i].Empty();
    }
    if (made.outcomes[kFileText] == kOutcomeKept && !task.bTextLeft)
        Keep(task, kFileText, made.bytes[kFileText]);
    const BOOL bTextKept = task.bTextLeft ? made.outcomes[kFileText] == kOutcomeKept
                                          : task.bKeepTried[kFileText] && task.kept[kFileText] == kTextKept;
    for (int i = kFileText + 1; i < kSongFiles; i++) {
        if (made.outcomes[i] != kOutcomeKept)
            continue;
        // Without its text, or the words for one beside a text left, a song has no other file.
        if (!bTextKept)
            task.outcomes[i] = kOutcomeNotAsked;
        else if (task.bOpened[i])
            Keep(task, i, made.bytes[i]);
        else
            task.outcomes[i] = task.refused[i];
    }
    for (CTextOutput& out : task.outs)
        out.Discard();
    if (task.song.capacity() > kSongRoomKept)
        std::vector<unsigned char>().swap(task.song);
}

}  // namespace

CSongWorkers::CSongWorkers(const SongOptions& options, int nThreads) : m_options(options)
{
    for (int i = 0; i < nThreads; i++) {
        std::thread thread = StartQuietThread([this] { Work(); });
        if (!thread.joinable())
            break;
        m_threads.push_back(std::move(thread));
    }
}

CSongWorkers::~CSongWorkers()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bQuit = true;
    }
    m_workerWakes.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

int CSongWorkers::ThreadsForMachine()
{
    // With two processors the run's thread and the committer's keep both
    // busy already. The run's thread takes a processor of its own; past six,
    // the workers mostly wait on each other in the file system's locks.
    int n = UsableProcessors();
    return n < 3 ? 0 : std::min(n - 1, 6);
}

void CSongWorkers::Work()
{
    CSongPipeline pipeline(m_options);
    SongOutputs made;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        // Songs handed are made before the threads end.
        m_workerWakes.wait(lock, [this] { return m_nStarted != m_nHanded || m_bQuit; });
        if (m_nStarted == m_nHanded)
            return;
        // The slot is this worker's until it is done.
        unsigned i = m_nStarted++ % kSlots;
        lock.unlock();
        MakeSong(pipeline, made, m_tasks[i]);
        lock.lock();
        m_bDone[i] = true;
        if (m_bOwnerWaits && OwnerMayWake())
            m_ownerWakes.notify_one();
    }
}

BOOL CSongWorkers::HasRoom() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nHanded - m_nTaken < static_cast<unsigned>(kSlots);
}

SongTask& CSongWorkers::NextTask()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_tasks[m_nHanded % kSlots];
}

void CSongWorkers::Hand()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bDone[m_nHanded % kSlots] = false;
        m_nHanded++;
    }
    m_workerWakes.notify_one();
}

BOOL CSongWorkers::FirstReady() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nTaken != m_nHanded && m_bDone[m_nTaken % kSlots];
}

bool CSongWorkers::OwnerMayWake() const
{
    return m_bDone[m_nTaken % kSlots] && m_bDone[m_nOwnerWake % kSlots];
}

SongTask& CSongWorkers::TakeResult()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    unsigned i = m_nTaken % kSlots;
    if (!m_bDone[i]) {
        // Woken for each song, the owner would cost the workers a switch a
        // song: it sleeps until half of the songs handed are made.
        m_nOwnerWake = m_nTaken + std::min(m_nHanded - m_nTaken, static_cast<unsigned>(kSlots) / 2) - 1;
        m_bOwnerWaits = true;
        m_ownerWakes.wait(lock, [this] { return OwnerMayWake(); });
        m_bOwnerWaits = false;
    }
    m_nTaken++;
    return m_tasks[i];
}
