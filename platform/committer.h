// The committer: the folders a run's text files go to and the naming they
// share, for the run that owns it (committer.cpp; the naming itself in
// text_output_posix.cpp and text_output_win32.cpp). Texts opened through it
// may be written and kept on any thread.
#pragma once

#include <memory>

#include "base/types.h"

#if !defined(_WIN32)
#include "platform/naming_calls.h"
#endif

struct CommitFolder;
struct CommitNaming;

class CCommitter {
public:
    CCommitter();
    CCommitter(const CCommitter&) = delete;
    CCommitter& operator=(const CCommitter&) = delete;

    // The folder that the texts opened from now on go to, found now by its
    // full path. Texts opened before keep going to theirs. FALSE when it
    // cannot be opened, and texts opened until another folder is entered
    // then fail to open.
    BOOL EnterFolder(const char* path);

#if !defined(_WIN32)
    // The calls that name texts; before the first text only.
    void SetNamingCalls(const NamingCalls& calls);
#endif

private:
    friend class CTextOutput;
    // The folder that texts opened now go to; null before a folder is entered.
    const std::shared_ptr<CommitFolder>& Folder() const { return m_folder; }

    std::shared_ptr<CommitNaming> m_naming;
    std::shared_ptr<CommitFolder> m_folder;
};

// What a folder's texts need of the system (text_output_posix.cpp, text_output_win32.cpp).
std::shared_ptr<CommitNaming> MakeCommitNaming();
std::shared_ptr<CommitFolder> OpenCommitFolder(const std::shared_ptr<CommitNaming>& naming, const char* path);
