// Text files on Windows (implements text_output.h): a temporary file in the
// folder of the final name, moved onto it once kept; a new name is taken
// without replacing, and a read-only text file is not replaced.
#include "platform/text_output.h"

#include <windows.h>

#include <cstdio>

namespace {

CString FolderOf(const CString& path)
{
    int last = -1;
    for (int i = 0; i < path.GetLength(); i++)
        if (path.GetAt(i) == '\\' || path.GetAt(i) == '/')
            last = i;
    return last < 0 ? CString(".") : path.Left(last + 1);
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
    char name[MAX_PATH];
    if (!GetTempFileNameA(FolderOf(finalName), "vsr", 0, name))
        return kTextOpenFailed;
    m_strTemp = name;
    m_pStream = std::fopen(name, "wb");
    if (!m_pStream) {
        Discard();
        return kTextOpenFailed;
    }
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
    if (!bWritten) {
        Discard();
        return kTextKeepFailed;
    }
    if (MoveFileExA(m_strTemp, m_strTarget, m_bReplace ? MOVEFILE_REPLACE_EXISTING : 0)) {
        m_strTemp.Empty();
        return kTextKept;
    }
    DWORD error = GetLastError();
    Discard();
    BOOL bTaken = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
    return bTaken && !m_bReplace ? kTextNameTaken : kTextKeepFailed;
}

void CTextOutput::Discard()
{
    if (m_pStream) {
        std::fclose(m_pStream);
        m_pStream = nullptr;
    }
    if (!m_strTemp.IsEmpty()) {
        DeleteFileA(m_strTemp);
        m_strTemp.Empty();
    }
}
