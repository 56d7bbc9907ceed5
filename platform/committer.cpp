// The committer (see committer.h): its thread, and the order of its results.
#include "platform/committer.h"

#include "platform/quiet_thread.h"

namespace {

const size_t kHeldMore = 65536;

}  // namespace

CCommitter::CCommitter(BOOL bThreaded) : m_naming(MakeCommitNaming()), m_bThreaded(bThreaded) {}

CCommitter::~CCommitter()
{
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        WaitUntilKept(lock, m_nHanded);
        m_bQuit = true;
        if (m_bKeeperWaits)
            m_keeperWakes.notify_one();
    }
    if (m_thread.joinable())
        m_thread.join();
}

BOOL CCommitter::EnterFolder(const char* path)
{
    // A folder that cannot be opened takes no texts: none may go to the one before.
    m_folder = OpenCommitFolder(m_naming, path);
    m_bEntered = true;
    return m_folder != nullptr;
}

const std::shared_ptr<CommitFolder>& CCommitter::Folder()
{
    if (!m_bEntered)
        EnterFolder(".");
    return m_folder;
}

void CCommitter::WaitUntilKept(std::unique_lock<std::mutex>& lock, unsigned nWanted)
{
    if (m_nKept >= nWanted)
        return;
    m_nOwnerWake = nWanted;
    m_bOwnerWaits = true;
    m_ownerWakes.wait(lock, [this] { return m_nKept >= m_nOwnerWake; });
    m_bOwnerWaits = false;
}

void CCommitter::KeepInTurn()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    TextKeepResult last = kTextKept;   // what became of the last text kept here
    for (;;) {
        if (m_nKept == m_nHanded) {
            if (m_bQuit)
                return;
            m_bKeeperWaits = true;
            m_keeperWakes.wait(lock, [this] { return m_nKept != m_nHanded || m_bQuit; });
            m_bKeeperWaits = false;
            continue;
        }
        // The slot is the thread's own until it is kept.
        unsigned i = m_nKept % kSlots;
        bool bWithLast = m_bWithLast[i];
        lock.unlock();
        CTextOutput& text = m_texts[i];
        TextKeepResult result = kTextNotKept;
        if (bWithLast && last != kTextKept) {
            text.Discard();
        } else {
            if (!m_more[i].empty())
                text.Write(m_more[i].data(), m_more[i].size());
            result = text.Keep();
        }
        if (!bWithLast)
            last = result;
        // A big text's bytes are not held on for the rest of the run.
        if (m_more[i].capacity() > kHeldMore)
            std::string().swap(m_more[i]);
        else
            m_more[i].clear();
        lock.lock();
        m_results[i] = result;
        m_errors[i] = result == kTextKeepFailed ? text.Error() : 0;
        m_nKept++;
        if (m_bOwnerWaits && m_nKept >= m_nOwnerWake)
            m_ownerWakes.notify_one();
    }
}

BOOL CCommitter::Hand(CTextOutput& out, const char* more, size_t nMore, BOOL bWithLast)
{
    if (!m_bThreaded || !out.IsHeldWhole())
        return FALSE;
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_nHanded - m_nTaken == static_cast<unsigned>(kSlots))
        return FALSE;
    if (!m_thread.joinable()) {
        m_thread = StartQuietThread([this] { KeepInTurn(); });
        if (!m_thread.joinable())
            return FALSE;
    }
    // A slot's text and bytes are the owner's again once its result is taken
    // and before it is handed; the thread touches them only in between.
    unsigned i = m_nHanded % kSlots;
    lock.unlock();
    m_texts[i].TakeOver(out);
    m_more[i].assign(more ? more : "", nMore);
    m_bWithLast[i] = bWithLast;
    lock.lock();
    m_nHanded++;
    if (m_bKeeperWaits)
        m_keeperWakes.notify_one();
    return TRUE;
}

int CCommitter::Handed() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_nHanded - m_nTaken);
}

int CCommitter::KeptReady() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_nKept - m_nTaken);
}

TextKeepResult CCommitter::TakeResult(int* pnError)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (pnError)
        *pnError = 0;
    if (m_nTaken == m_nHanded)
        return kTextKeepFailed;
    if (m_nKept == m_nTaken)
        WaitUntilKept(lock, m_nHanded - m_nTaken > kSlots / 2 ? m_nTaken + kSlots / 2 : m_nHanded);
    unsigned i = m_nTaken++ % kSlots;
    if (pnError)
        *pnError = m_errors[i];
    return m_results[i];
}
