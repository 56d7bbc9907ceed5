// The window operations of a run, served on a terminal.
#include "cli/terminal_run.h"

#include <cstdio>
#include <cstring>

#include "extract/utf8.h"
#include "platform/console.h"

namespace {

const size_t kStatusFolderWidth = 48;
const char kCannotWriteList[] = "ERRORE: impossibile scrivere l'elenco dei testi estratti";

// The answer a typed letter gives, or 0 for none.
int AnswerOf(char c)
{
    switch (c) {
    case 's': case 'S': return kAnswerYes;
    case 'i': case 'I': return kAnswerYesAll;
    case 'n': case 'N': return kAnswerNo;
    case 'o': case 'O': return kAnswerNoAll;
    default: return 0;
    }
}

}  // namespace

void CTerminalRun::ClearStatus()
{
    if (m_nStatusLen == 0)
        return;
    std::fprintf(stderr, "\r%*s\r", static_cast<int>(m_nStatusLen), "");
    m_nStatusLen = 0;
}

// The list goes out once per examined file, not once per entry: a song with
// timed lyrics gives two entries, and every write costs a system call.
void CTerminalRun::FlushList()
{
    if (!m_bListPending)
        return;
    m_bListPending = FALSE;
    if ((std::fflush(stdout) != 0 || std::ferror(stdout)) && !m_bListFailed) {
        // The run goes on: the text files are written all the same.
        m_bListFailed = TRUE;
        ReportError(kCannotWriteList);
    }
    std::clearerr(stdout);
}

void CTerminalRun::StopTimer()
{
    FlushList();
    m_bTimer = FALSE;
}

void CTerminalRun::ShowLine(const char* text)
{
    FlushList();
    ClearStatus();
    std::fprintf(stderr, "%s\n", text);
}

// The boxes of the window become one line, redrawn in place on a terminal.
void CTerminalRun::UpdateBoxes()
{
    FlushList();
    if (!m_bStatusLine)
        return;
    const char* folder = m_strShownFolder.IsEmpty() ? static_cast<const char*>(m_strStartFolder)
                                                     : static_cast<const char*>(m_strShownFolder);
    size_t len = std::strlen(folder);
    const char* shown = len > kStatusFolderWidth ? folder + (len - kStatusFolderWidth) : folder;
    // Cut where a character begins: the name is UTF-8.
    while (shown != folder && IsUtf8Continuation(static_cast<unsigned char>(*shown)))
        shown++;
    char line[160];
    int n = std::snprintf(line, sizeof line, "%s%s  esaminati: %s  estratti: %s", len > kStatusFolderWidth ? "..." : "",
                          shown, static_cast<const char*>(m_strFilesExamined),
                          static_cast<const char*>(m_strLyricsFound));
    size_t newLen = n < 0 ? 0 : std::strlen(line);
    // Spaces wipe what a longer line before left behind.
    int pad = m_nStatusLen > newLen ? static_cast<int>(m_nStatusLen - newLen) : 0;
    std::fprintf(stderr, "\r%s%*s", line, pad, "");
    if (pad > 0)
        std::fprintf(stderr, "\r%s", line);
    std::fflush(stderr);
    m_nStatusLen = newLen;
}

int CTerminalRun::AskOverwrite(const CString& outputName)
{
    FlushList();
    ClearStatus();
    for (;;) {
        std::fprintf(stderr, "Sovrascrive il file %s? [s/i/n/o] ", static_cast<const char*>(outputName));
        std::fflush(stderr);
        // The whole line is read: only a lone letter answers, whatever its length.
        int first = EOF;
        int nChars = 0;
        int c;
        while ((c = std::getchar()) != EOF && c != '\n') {
            if (c == '\r')
                continue;
            if (nChars++ == 0)
                first = c;
        }
        if (c == EOF && (nChars == 0 || InterruptRequested())) {
            // End of input answers No; an interrupted question is a closed prompt.
            std::fputc('\n', stderr);
            return InterruptRequested() ? kAnswerCancel : kAnswerNo;
        }
        int answer = nChars == 1 ? AnswerOf(static_cast<char>(first)) : 0;
        if (answer != 0)
            return answer;
    }
}

void CTerminalRun::ShowRunError(const CString& text)
{
    ShowLine(text);
}

void CTerminalRun::ShowMessage(const CString& text, const char*, MessageIcon)
{
    ShowLine(text);
}

int CTerminalRun::AddFoundLyric(const CString& entry)
{
    // The list shares the screen with the status line only on a terminal.
    if (m_bListOnTerminal)
        ClearStatus();
    std::fputs(entry, stdout);
    std::putc('\n', stdout);
    m_bListPending = TRUE;
    return ++m_nListed;
}
