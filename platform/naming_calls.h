// The system calls that give a text on Linux its name and that file systems
// differ in allowing (used by text_output_posix.cpp). A committer holds its
// own; tests put theirs in place to play a file system that refuses some.
#pragma once

#include <sys/types.h>

// Each works in the folder of the directory descriptor `dir`.
struct NamingCalls {
    int (*pfnOpenUnnamed)(int dir, const char* folder, mode_t mode);        // an O_TMPFILE in the folder
    int (*pfnRenameNoReplace)(int dir, const char* from, const char* to);  // fails with EEXIST when taken
    int (*pfnLink)(int dir, const char* from, const char* to);
};

// The calls as the system makes them.
extern const NamingCalls kSystemNamingCalls;
