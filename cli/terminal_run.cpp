// The window operations of a run, served on a terminal.
#include "cli/terminal_run.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "cli/cli_texts.h"
#include "midi/utf8.h"
#include "platform/console.h"

namespace {

const size_t kStatusFolderWidth = 48;
const std::chrono::seconds kListHoldTime(1);

// The answers in the order of their letters (kCliAnswerLetters).
const OverwriteAnswer kLetterAnswers[] = {kAnswerYes, kAnswerYesAll, kAnswerNo, kAnswerNoAll};

// The answer a typed letter, small or capital, gives; FALSE for none.
BOOL AnswerOf(char c, OverwriteAnswer* pAnswer)
{
    const char* letters = CliTextOf(kCliAnswerLetters);
    const char* found = c ? std::strchr(letters, std::tolower(static_cast<unsigned char>(c))) : nullptr;
    if (!found)
        return FALSE;
    *pAnswer = kLetterAnswers[found - letters];
    return TRUE;
}

}  // namespace

// The list goes out at most once per examined file, not once per entry: a
// song with timed lyrics gives two entries, and every write costs a system
// call. It goes out before every message, so that the two keep their order
// where they go to one file, and when the run ends or is stopped.
void CTerminalRun::FlushList()
{
    if (!m_bListPending)
        return;
    m_bListPending = FALSE;
    if (!m_list.Flush() && !m_bListFailed) {
        // The run goes on: the text files are written all the same.
        m_bListFailed = TRUE;
        m_run.ReportError(RunTextOf(kTextCannotWriteList));
    }
}

void CTerminalRun::StopTimer()
{
    FlushList();
}

void CTerminalRun::ShowLine(const char* text)
{
    FlushList();
    ClearStatus();
    std::fprintf(stderr, "%s\n", text);
}

// A list held back waits for the end of the folder, or a second: a kill that
// nothing can catch (SIGKILL) loses no more of it than that.
void CTerminalRun::FlushListIfDue()
{
    if (m_bListPending && (!m_bListHeld || std::chrono::steady_clock::now() - m_firstPending >= kListHoldTime))
        FlushList();
}

// A long scan writes out a list that has waited long enough.
void CTerminalRun::StillWorking()
{
    FlushListIfDue();
}

// Called when a folder is finished, as the next one is taken or the run ends.
void CTerminalRun::ShowFolder(const CString& folder)
{
    FlushList();
    m_strShownFolder = folder;
}

// The boxes of the window become one line, redrawn in place on a terminal.
void CTerminalRun::UpdateBoxes(const RunProgress& progress)
{
    FlushListIfDue();
    if (!m_status.IsShown())
        return;
    const char* folder = m_strShownFolder.IsEmpty() ? static_cast<const char*>(progress.strStartFolder)
                                                     : static_cast<const char*>(m_strShownFolder);
    size_t len = std::strlen(folder);
    const char* shown = len > kStatusFolderWidth ? folder + (len - kStatusFolderWidth) : folder;
    // Cut where a character begins: the name is UTF-8.
    while (shown != folder && IsUtf8Continuation(static_cast<unsigned char>(*shown)))
        shown++;
    char line[160];
    if (std::snprintf(line, sizeof line, CliTextOf(kCliStatus), len > kStatusFolderWidth ? "..." : "", shown,
                      progress.nExamined, progress.nFound) < 0)
        line[0] = '\0';
    m_status.Show(line);
}

OverwriteAnswer AskOnTerminal(const CString& question)
{
    const char* letters = CliTextOf(kCliAnswerLetters);
    for (;;) {
        std::fprintf(stderr, "%s [%c/%c/%c/%c] ", static_cast<const char*>(question), letters[0], letters[1], letters[2],
                     letters[3]);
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
        OverwriteAnswer answer;
        if (nChars == 1 && AnswerOf(static_cast<char>(first), &answer))
            return answer;
    }
}

OverwriteAnswer CTerminalRun::AskOverwrite(const CString& outputName)
{
    FlushList();
    ClearStatus();
    return AskOnTerminal(FormatRunText(kTextOverwrite, outputName));
}

void CTerminalRun::ShowRunError(const CString& text)
{
    ShowLine(text);
}

void CTerminalRun::ShowMessage(const CString& text, RunText, MessageIcon)
{
    ShowLine(text);
}

void CTerminalRun::AddFoundLyric(const CString& entry)
{
    // The list shares the screen with the status line only on a terminal.
    if (m_bListOnTerminal)
        ClearStatus();
    m_list.PutLine(entry);
    if (!m_bListPending && m_bListHeld)
        m_firstPending = std::chrono::steady_clock::now();
    m_bListPending = TRUE;
}
