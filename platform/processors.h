// How many processors this process may run on (processors_posix.cpp, processors_win32.cpp).
#pragma once

// Those the system lets the process use, which a processor mask or a
// container may make fewer than the machine has; at least 1.
int UsableProcessors();
