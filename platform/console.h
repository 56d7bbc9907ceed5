// Terminal services of the command-line tool (implemented in console_win32.cpp
// and console_posix.cpp).
#pragma once

#include <cstddef>
#include <cstdio>

#include "base/types.h"

// Standard output carries lyric bytes exactly: no line-end translation.
void SetBinaryOutput(FILE* stream);

// TRUE when the stream is attached to a terminal.
BOOL IsTerminal(FILE* stream);

// Makes a console show the program's texts and names in the process's code
// (see text_code.h).
void UseProgramTextCode();

// Ctrl-C only raises a flag, read between two steps of a run; so does, on
// POSIX systems, a request to end (SIGTERM, and SIGHUP when the terminal
// goes), unless the process was started with it ignored.
void CatchInterrupt();
BOOL InterruptRequested();
// Called last by a run that the flag stopped: a request to end ends the
// process as the signal would have without the flag, so that whoever sent it
// sees it did; after Ctrl-C it returns.
void EndAsRequested();

// TRUE when lines written to the stream may wait in the program's buffer:
// nobody reads them as they come (a file, or a device that is no terminal),
// and every stop that the program sees writes them out first. FALSE for a
// terminal, a pipe or a socket.
BOOL MayHoldOutput(FILE* stream);

// Standard output through the program's own buffer, written with the system's
// own write call when full or flushed. On Windows the runtime's stream asks
// for the console's mode at every byte it writes, a round trip to the system
// each; there a line ends in CR LF, as the runtime's text mode ends it.
class CStandardOutput {
public:
    // Appends a line and its line end.
    void PutLine(const char* text);
    // Writes out what is held; FALSE when a write failed since the last flush.
    BOOL Flush();

private:
    void Put(const char* bytes, size_t n);
    BOOL WriteOut(const char* bytes, size_t n);

    static const char kLineEnd[];   // "\n", or "\r\n" on Windows

    char m_buffer[4096];
    size_t m_nHeld = 0;
    BOOL m_bFailed = FALSE;
};
