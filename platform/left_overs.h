// The temporary files and folders that killed runs left behind, found and
// removed (implemented in left_overs_posix.cpp): one sweep for the texts'
// folders and the song folders' DIR alike.
#pragma once

#include <string>

#include "platform/temp_name.h"

// Removes the temporary entry `name` of the folder `dir` (a descriptor): a
// file or a link, or a folder with the files in it. This program puts no
// folders in its own, so one that holds a folder is none of its and stays.
void RemoveTemp(int dir, const char* name);

// Removes every temporary entry of the folder `sub` of `dir` (a descriptor,
// or AT_FDCWD) that no run writes any more (IsLeftOverTemp), as the machine
// `tag` and the process `pid`, holding `held`, see it.
void SweepLeftOverTemps(int dir, const char* sub, const std::string& tag, unsigned long pid, CHeldTemps& held);
