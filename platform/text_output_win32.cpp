// Text files on Windows (implements text_output.h): a temporary file in the
// folder of the final name, moved onto it once kept; a new name is taken
// without replacing, and a read-only text file is not replaced.
#include "platform/text_output.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/fs.h"
#include "platform/machine_tag.h"
#include "platform/temp_name.h"

namespace {

CString FolderOf(const CString& path)
{
    int last = -1;
    for (int i = 0; i < path.GetLength(); i++)
        if (path.GetAt(i) == '\\' || path.GetAt(i) == '/')
            last = i;
    return last < 0 ? CString(".") : path.Left(last + 1);
}

bool ProcessGone(unsigned long pid)
{
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (!process)
        return GetLastError() == ERROR_INVALID_PARAMETER;
    bool bGone = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    CloseHandle(process);
    return bGone;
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

// Removes the temporary files that killed runs left in the folder ("." or
// ending with a separator). Another run's open file would not go anyway:
// it is open without leave to delete it.
void RemoveLeftOverTemps(const std::string& prefix)
{
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((prefix + ".versaro-*.tmp").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        if (IsLeftOverTemp(entry.cFileName, MachineTag(), GetCurrentProcessId(), ProcessGone,
                           [&] { return SecondsSince(entry.ftLastWriteTime); }))
            DeleteFileA((prefix + entry.cFileName).c_str());
    } while (FindNextFileA(search, &entry));
    FindClose(search);
}

// Called for every text: when it goes to another folder than the last one,
// clears that folder of left-over temporary files.
void VisitFolder(const std::string& prefix)
{
    static bool s_bKnown = false;
    static std::string s_prefix;
    static unsigned long s_nDirChanges = 0;
    unsigned long nDirChanges = fs::CurrentDirChanges();
    if (s_bKnown && s_nDirChanges == nDirChanges && s_prefix == prefix)
        return;
    s_bKnown = true;
    s_prefix = prefix;
    s_nDirChanges = nDirChanges;
    RemoveLeftOverTemps(prefix);
}

// The volume and the index of the file that bears `name`; FALSE when none does.
BOOL FileIdentity(const char* name, unsigned long* volume, unsigned long long* index)
{
    HANDLE file = CreateFileA(name, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    BY_HANDLE_FILE_INFORMATION info;
    BOOL bKnown = GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    if (!bKnown)
        return FALSE;
    *volume = info.dwVolumeSerialNumber;
    *index = (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return TRUE;
}

// A new file under a name of this program's own, open for writing; only
// reading is shared, so no other run can delete it while it is written.
FILE* CreateTemp(const std::string& prefix, std::string* name, unsigned long* volume, unsigned long long* index)
{
    static unsigned long s_nNext = 0;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; attempt++) {
        *name = MakeTempName(prefix, MachineTag(), GetCurrentProcessId(), s_nNext++);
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

TextOpenResult CTextOutput::Open(const char* finalName, BOOL bReplace)
{
    Discard();
    DWORD attributes = bReplace ? GetFileAttributesA(finalName) : INVALID_FILE_ATTRIBUTES;
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        return kTextNotWritable;
    // Nothing to replace: the text takes the name only if it is still free then.
    m_bReplace = attributes != INVALID_FILE_ATTRIBUTES;
    CString folder = FolderOf(finalName);
    std::string prefix = folder == CString(".") ? std::string() : std::string(folder);
    VisitFolder(prefix);
    std::string name;
    m_pStream = CreateTemp(prefix, &name, &m_nTempVolume, &m_nTempIndex);
    if (!m_pStream)
        return kTextOpenFailed;
    m_strTemp = name.c_str();
    HoldTemp(name);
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
    if (std::fclose(m_pStream) != 0)
        bWritten = FALSE;
    m_pStream = nullptr;
    // Another run may have taken the temporary file for a left-over once it
    // was closed, and made its own under the same name: that one is not this
    // text, and is neither named nor removed.
    if (bWritten && !TempIsOurs()) {
        ReleaseTemp(static_cast<const char*>(m_strTemp));
        m_strTemp.Empty();
        bWritten = FALSE;
    }
    if (!bWritten) {
        Discard();
        return kTextKeepFailed;
    }
    if (MoveFileExA(m_strTemp, m_strTarget, m_bReplace ? MOVEFILE_REPLACE_EXISTING : 0)) {
        ReleaseTemp(static_cast<const char*>(m_strTemp));
        m_strTemp.Empty();
        return kTextKept;
    }
    DWORD error = GetLastError();
    Discard();
    BOOL bTaken = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
    return bTaken && !m_bReplace ? kTextNameTaken : kTextKeepFailed;
}

BOOL CTextOutput::TempIsOurs() const
{
    unsigned long volume = 0;
    unsigned long long index = 0;
    return FileIdentity(m_strTemp, &volume, &index) && volume == m_nTempVolume && index == m_nTempIndex;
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
        ReleaseTemp(static_cast<const char*>(m_strTemp));
        m_strTemp.Empty();
    }
}

// Windows keeps every text where it is asked to: the window's run and the
// command line's make each in turn.
BOOL CTextOutput::KeepInBackground(const char*, size_t)
{
    return FALSE;
}

TextKeepResult CTextOutput::FinishBackground()
{
    return kTextKeepFailed;
}

BOOL CTextOutput::BackgroundKept()
{
    return FALSE;
}
