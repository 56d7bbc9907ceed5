// Threads that leave the signals which stop a run to the thread that started them.
#pragma once

#include <functional>
#include <thread>

// Starts `body` on a thread with every signal blocked; a thread that is not
// joinable when the system refused one.
std::thread StartQuietThread(std::function<void()> body);
