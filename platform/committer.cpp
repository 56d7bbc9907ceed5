// The committer (see committer.h).
#include "platform/committer.h"

CCommitter::CCommitter() : m_naming(MakeCommitNaming()) {}

BOOL CCommitter::EnterFolder(const char* path)
{
    // A folder that cannot be opened takes no texts: none may go to the one before.
    m_folder = OpenCommitFolder(m_naming, path);
    return m_folder != nullptr;
}
