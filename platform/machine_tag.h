// What tells this machine apart from every other that may write to the same
// folder (implemented in machine_tag_posix.cpp and machine_tag_win32.cpp).
#pragma once

#include <string>

// The tag that this machine's temporary file names carry: a hash of its whole
// host name and its machine id. Two machines whose names begin alike, or
// containers that share a host name, still get tags of their own. Read once.
const std::string& MachineTag();

// Whether the process of this number on this machine has ended, so that the
// temporary files its name carries are left over. Unsure answers are false.
bool ProcessGone(unsigned long pid);
