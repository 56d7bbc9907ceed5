// Threads that leave the signals which stop a run to the thread that started
// them (quiet_thread_posix.cpp, quiet_thread_win32.cpp).
#pragma once

#include <functional>
#include <thread>

// Starts `body` on a thread with every signal blocked, where the system has
// signals; a thread that is not joinable when the system refused one.
std::thread StartQuietThread(std::function<void()> body);
