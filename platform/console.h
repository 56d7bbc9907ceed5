// Terminal services of the command-line tool (implemented in console_win32.cpp
// and console_posix.cpp).
#pragma once

#include <cstdio>

#include "base/types.h"

// Standard output carries lyric bytes exactly: no line-end translation.
void SetBinaryOutput(FILE* stream);

// TRUE when the stream is attached to a terminal.
BOOL IsTerminal(FILE* stream);

// Makes a console show the program's texts and names in the process's code
// (see text_code.h).
void UseProgramTextCode();

// Ctrl-C only raises a flag, read between two steps of a run.
void CatchInterrupt();
BOOL InterruptRequested();
