// A text file written beside its final name and given that name only once it
// is complete and kept (implemented in text_output_posix.cpp and text_output_win32.cpp).
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>

#if !defined(_WIN32)
#include <sys/types.h>
#endif

#include "base/cstring.h"
#include "base/types.h"

class CCommitter;
struct CommitFolder;

enum TextOpenResult {
    kTextOpened,
    kTextNotWritable,   // the file that bears the name may not be written
    kTextOpenFailed,    // no temporary file could be made beside it
};

enum TextKeepResult {
    kTextKept,
    kTextNameTaken,     // a new name was wanted and something took it meanwhile
    kTextKeepFailed,    // a write failed, or the name could not be given
    kTextNotKept,       // it went with a text that was not kept, and was thrown away
};

// Until Keep the text lives in a temporary file in the folder of its final
// name (on Linux one without a name, where the file system allows it), so a
// kill or a failed write never leaves a partial text under the final name. A
// named temporary file that a killed run left behind is removed when a later
// text goes to its folder, once its process is gone or it is a day old.
class CTextOutput {
public:
    CTextOutput() = default;
    ~CTextOutput() { Discard(); }
    CTextOutput(const CTextOutput&) = delete;
    CTextOutput& operator=(const CTextOutput&) = delete;

    // Starts the text for `name`, in the committer's folder (a name may lead
    // into a folder below it). With bReplace a file that bears the name may
    // be replaced: it keeps its permission bits, and its owner where the
    // process may set it; a link keeps being a link and its target is
    // replaced. Otherwise, and when nothing bears the name yet, the text only
    // ever takes a name that nothing bears. On Linux the file is made only
    // when the text first needs one, so that a text given up while it is
    // still held in memory costs no file: a failure to make it shows at Keep.
    TextOpenResult Open(CCommitter& committer, const char* name, BOOL bReplace);

    // Appends raw bytes to the text; a failure to write shows at Keep.
    void Write(const char* bytes, size_t n);

    // Completes the text and gives it its final name. Afterwards nothing is
    // open, and on failure nothing of the text is left.
    TextKeepResult Keep();

    // Throws the text away; the final name is not touched.
    void Discard();

    // Why the text could not be opened, written or kept: the system's error
    // (as fs::LastError gives it), 0 when none is known. Open clears it.
    int Error() const { return m_nError; }

private:
    BOOL TempIsOurs() const;

    std::shared_ptr<CommitFolder> m_folder;   // where the name is, and what its file system allows
#if defined(_WIN32)
    FILE* m_pStream = nullptr;
    char m_buffer[4096];     // the stream's buffer, spared a query of the file's block size
    // The temporary file's identity, to tell it from a file another run may
    // have made under the same name since.
    unsigned long long m_nTempVolume = 0;
    unsigned long long m_nTempIndex = 0;
#else
    // Written with plain system calls: a stream would cost a query of the
    // descriptor's flags for every text, and a text held whole is one write.
    // The file is made on the first write out, or at Keep.
    TextOpenResult Create();
    BOOL WriteOut(const char* bytes, size_t n);
    BOOL Flush();
    // The temporary file is known by its inode as well as its name: whether
    // the file under its name is still the one this text made.
    void NoteTemp(int fd);
    BOOL m_bOpen = FALSE;        // between Open and Keep or Discard
    int m_fd = -1;
    // The owner and permission bits of the file replaced.
    uid_t m_nReplacedUid = 0;
    gid_t m_nReplacedGid = 0;
    mode_t m_nReplacedMode = 0;
    BOOL m_bWriteFailed = FALSE;
    BOOL m_bTempKnown = FALSE;
    dev_t m_nTempDev = 0;
    ino_t m_nTempIno = 0;
    size_t m_nBuffered = 0;
    char m_buffer[4096];
#endif
    int m_nError = 0;
    CString m_strTarget;     // the name the text gets: the final name or, for a link, its target
    CString m_strTemp;       // the temporary file's name; empty while it has none
    BOOL m_bReplace = FALSE;
};
