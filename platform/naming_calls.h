// The system calls that give a text on Linux its name and that file systems
// differ in allowing (used by text_output_posix.cpp). Tests put their own in
// place to play a file system that refuses some of them.
#pragma once

#include <sys/types.h>

struct NamingCalls {
    int (*pfnOpenUnnamed)(const char* folder, mode_t mode);        // an O_TMPFILE in the folder
    int (*pfnRenameNoReplace)(const char* from, const char* to);  // fails with EEXIST when taken
    int (*pfnLink)(const char* from, const char* to);
};

extern NamingCalls g_namingCalls;
