// The committer: gives finished text files their names, in turn or on a
// thread of its own, for the run that owns it (committer.cpp; the naming
// itself in text_output_posix.cpp and text_output_win32.cpp).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "base/types.h"
#include "platform/text_output.h"

#if !defined(_WIN32)
#include "platform/naming_calls.h"
#endif

struct CommitFolder;
struct CommitNaming;

class CCommitter {
public:
    // With bThreaded, texts held whole may be kept on a thread of the
    // committer's own while its owner goes on.
    explicit CCommitter(BOOL bThreaded = FALSE);
    // Waits for the texts handed over, and ends the thread.
    ~CCommitter();
    CCommitter(const CCommitter&) = delete;
    CCommitter& operator=(const CCommitter&) = delete;

    // The folder that the texts opened from now on go to, found now: a full
    // path, or one relative to the working directory of this moment. Texts
    // opened before keep going to theirs. FALSE when it cannot be opened, and
    // texts opened until another folder is entered then fail to open.
    BOOL EnterFolder(const char* path);

    // Keeps the text `out` holds whole on the thread, followed by the `nMore`
    // bytes at `more` (copied). With bWithLast it goes with the text handed
    // just before, and is kept only if that one is: kTextNotKept otherwise.
    // FALSE when it cannot (no thread, a text with a file made already, or
    // kSlots texts handed and not taken), and `out` is then as it was.
    BOOL Hand(CTextOutput& out, const char* more, size_t nMore, BOOL bWithLast);
    // Texts handed whose result is not taken yet, and whether another fits.
    int Handed() const;
    int Room() const { return kSlots - Handed(); }
    // How many of them, from the first, are kept already: TakeResult would not wait for those.
    int KeptReady() const;
    // Waits for the first text handed whose result is not taken, and tells
    // what became of it, with the system's error in *pnError when given
    // (CTextOutput::Error). Results come in the order the texts were handed.
    TextKeepResult TakeResult(int* pnError = nullptr);

#if !defined(_WIN32)
    // The calls that name texts; before the first text only.
    void SetNamingCalls(const NamingCalls& calls);
#endif

    static constexpr int kSlots = 32;

private:
    friend class CTextOutput;
    // The folder that texts opened now go to.
    const std::shared_ptr<CommitFolder>& Folder();
    void KeepInTurn();
    // Under the lock: waits until the first `nWanted` texts handed are kept.
    void WaitUntilKept(std::unique_lock<std::mutex>& lock, unsigned nWanted);

    std::shared_ptr<CommitNaming> m_naming;
    std::shared_ptr<CommitFolder> m_folder;
    bool m_bEntered = false;   // without a folder entered, texts go to the working directory's
    const BOOL m_bThreaded;

    // The texts handed over, each in its slot until its result is taken.
    // Each side wakes the other only when it sleeps; the owner, when it must
    // wait for a result, sleeps until half of the texts are kept.
    mutable std::mutex m_mutex;
    std::condition_variable m_keeperWakes;
    std::condition_variable m_ownerWakes;
    std::thread m_thread;
    bool m_bQuit = false;
    unsigned m_nHanded = 0;       // texts handed over so far
    unsigned m_nKept = 0;         // ... and kept
    unsigned m_nTaken = 0;        // ... and their results taken
    bool m_bKeeperWaits = false;  // the thread sleeps until a text is handed over
    bool m_bOwnerWaits = false;   // the owner sleeps until m_nKept reaches m_nOwnerWake
    unsigned m_nOwnerWake = 0;
    CTextOutput m_texts[kSlots];
    std::string m_more[kSlots];   // bytes that follow each text's own
    bool m_bWithLast[kSlots] = {};
    TextKeepResult m_results[kSlots] = {};
    int m_errors[kSlots] = {};
};

// What a folder's texts need of the system (text_output_posix.cpp, text_output_win32.cpp).
std::shared_ptr<CommitNaming> MakeCommitNaming();
std::shared_ptr<CommitFolder> OpenCommitFolder(const std::shared_ptr<CommitNaming>& naming, const char* path);
