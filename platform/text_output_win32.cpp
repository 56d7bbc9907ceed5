// Text files on Windows (implements text_output.h and the naming of
// committer.h): a temporary file in the folder of the final name, moved onto
// it once kept; a new name is taken without replacing, and a read-only text
// file is not replaced. Every name is given from the full path of its folder,
// never from the working directory.
#include "platform/text_output.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/committer.h"
#include "platform/fs.h"
#include "platform/machine_tag.h"
#include "platform/temp_name.h"

// What a committer's texts share, whatever their folder.
struct CommitNaming {
    const std::string tag = MachineTag();
    const unsigned long nPid = GetCurrentProcessId();
    std::atomic<unsigned long> nNextTemp{0};
    CHeldTemps held;   // the temporary files this committer has open
};

// A folder that texts go to, by its full path.
struct CommitFolder {
    std::shared_ptr<CommitNaming> naming;
    std::string prefix;       // the full path, ending with a separator
    std::once_flag cleared;   // of left-over temporary files, before its first text
};

std::shared_ptr<CommitNaming> MakeCommitNaming()
{
    return std::make_shared<CommitNaming>();
}

std::shared_ptr<CommitFolder> OpenCommitFolder(const std::shared_ptr<CommitNaming>& naming, const char* path)
{
    char full[MAX_PATH + 1];
    DWORD n = GetFullPathNameA(path, sizeof full, full, nullptr);
    if (n == 0 || n >= sizeof full)
        return nullptr;
    DWORD attributes = GetFileAttributesA(full);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return nullptr;
    auto folder = std::make_shared<CommitFolder>();
    folder->naming = naming;
    folder->prefix = full;
    if (folder->prefix.back() != '\\' && folder->prefix.back() != '/')
        folder->prefix += '\\';
    return folder;
}

namespace {

// The folder part of a path, with its separator; empty for a bare name.
std::string FolderPart(const std::string& path)
{
    size_t sep = path.find_last_of("\\/");
    return sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
}

long long SecondsSince(const FILETIME& time)
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER a, b;
    a.LowPart = now.dwLowDateTime;
    a.HighPart = now.dwHighDateTime;
    b.LowPart = time.dwLowDateTime;
    b.HighPart = time.dwHighDateTime;
    return (static_cast<long long>(a.QuadPart) - static_cast<long long>(b.QuadPart)) / 10000000;
}

// Removes the temporary files that killed runs left in the folder (a full
// path ending with a separator). Another run's open file would not go
// anyway: it is open without leave to delete it.
void RemoveLeftOverTemps(CommitNaming& naming, const std::string& prefix)
{
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((prefix + ".versaro-*.tmp").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        auto isHeld = [&naming](const char* name) { return naming.held.IsHeld(name); };
        if (IsLeftOverTemp(entry.cFileName, naming.tag, naming.nPid, isHeld, ProcessGone,
                           [&] { return SecondsSince(entry.ftLastWriteTime); }))
            DeleteFileA((prefix + entry.cFileName).c_str());
    } while (FindNextFileA(search, &entry));
    FindClose(search);
}

// A new file under a name of this program's own, open for writing; only
// reading is shared, so no other run can delete it while it is written.
FILE* CreateTemp(CommitNaming& naming, const std::string& prefix, std::string* name, unsigned long long* volume,
                 unsigned long long* index)
{
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; attempt++) {
        *name = MakeTempName(prefix, naming.tag, naming.nPid, naming.nNextTemp++);
        file = CreateFileA(name->c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS
            && GetLastError() != ERROR_ALREADY_EXISTS)
            return nullptr;
    }
    if (file == INVALID_HANDLE_VALUE)
        return nullptr;
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file, &info)) {
        CloseHandle(file);
        DeleteFileA(name->c_str());
        return nullptr;
    }
    *volume = info.dwVolumeSerialNumber;
    *index = (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(file);
        DeleteFileA(name->c_str());
        return nullptr;
    }
    FILE* stream = _fdopen(fd, "wb");
    if (!stream) {
        _close(fd);
        DeleteFileA(name->c_str());
    }
    return stream;
}

}  // namespace

TextOpenResult CTextOutput::Open(CCommitter& committer, const char* name, BOOL bReplace)
{
    Discard();
    m_nError = 0;
    m_folder = committer.Folder();
    if (!m_folder)
        return kTextOpenFailed;
    CommitNaming& naming = *m_folder->naming;
    // A name that is a full path is taken as it is.
    std::string path = name;
    if (!(path.size() > 1 && path[1] == ':') && !(path.size() > 0 && (path[0] == '\\' || path[0] == '/')))
        path = m_folder->prefix + path;
    const char* finalName = path.c_str();
    DWORD attributes = bReplace ? GetFileAttributesA(finalName) : INVALID_FILE_ATTRIBUTES;
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) {
        // What Windows itself says of a write to a read-only file.
        m_nError = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : ERROR_ACCESS_DENIED;
        return kTextNotWritable;
    }
    // Nothing to replace: the text takes the name only if it is still free then.
    m_bReplace = attributes != INVALID_FILE_ATTRIBUTES;
    std::string prefix = FolderPart(path);
    if (prefix == m_folder->prefix) {
        CommitFolder& folder = *m_folder;
        std::call_once(folder.cleared, [&folder] { RemoveLeftOverTemps(*folder.naming, folder.prefix); });
    } else {
        RemoveLeftOverTemps(naming, prefix);
    }
    std::string temp;
    m_pStream = CreateTemp(naming, prefix, &temp, &m_nTempVolume, &m_nTempIndex);
    if (!m_pStream) {
        m_nError = static_cast<int>(GetLastError());
        return kTextOpenFailed;
    }
    m_strTemp = temp.c_str();
    naming.held.Hold(temp);
    std::setvbuf(m_pStream, m_buffer, _IOFBF, sizeof m_buffer);
    m_strTarget = finalName;
    return kTextOpened;
}
void CTextOutput::Write(const char* bytes, size_t n)
{
    // A failed write sets the stream's error indicator, which Keep reads.
    if (m_pStream)
        std::fwrite(bytes, 1, n, m_pStream);
}

TextKeepResult CTextOutput::Keep()
{
    if (!m_pStream)
        return kTextKeepFailed;
    BOOL bWritten = std::fflush(m_pStream) == 0 && !std::ferror(m_pStream);
    // The runtime's failed write leaves the system's error behind it.
    if (!bWritten)
        m_nError = static_cast<int>(GetLastError());
    if (std::fclose(m_pStream) != 0 && bWritten) {
        m_nError = static_cast<int>(GetLastError());
        bWritten = FALSE;
    }
    m_pStream = nullptr;
    // Another run may have taken the temporary file for a left-over once it
    // was closed, and made its own under the same name: that one is not this
    // text, and is neither named nor removed.
    if (bWritten && !TempIsOurs()) {
        m_folder->naming->held.Release(static_cast<const char*>(m_strTemp));
        m_strTemp.Empty();
        bWritten = FALSE;
    }
    if (!bWritten) {
        Discard();
        return kTextKeepFailed;
    }
    if (MoveFileExA(m_strTemp, m_strTarget, m_bReplace ? MOVEFILE_REPLACE_EXISTING : 0)) {
        m_folder->naming->held.Release(static_cast<const char*>(m_strTemp));
        m_strTemp.Empty();
        return kTextKept;
    }
    DWORD error = GetLastError();
    Discard();
    m_nError = static_cast<int>(error);
    BOOL bTaken = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
    return bTaken && !m_bReplace ? kTextNameTaken : kTextKeepFailed;
}

BOOL CTextOutput::TempIsOurs() const
{
    fs::FolderId id;
    return fs::GetFolderId(m_strTemp, &id) && id.volume == m_nTempVolume && id.index == m_nTempIndex;
}

void CTextOutput::Discard()
{
    if (m_pStream) {
        std::fclose(m_pStream);
        m_pStream = nullptr;
    }
    if (!m_strTemp.IsEmpty()) {
        if (TempIsOurs())
            DeleteFileA(m_strTemp);
        m_folder->naming->held.Release(static_cast<const char*>(m_strTemp));
        m_strTemp.Empty();
    }
}
