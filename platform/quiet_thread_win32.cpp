// Threads on Windows (implements quiet_thread.h): Ctrl-C comes to a thread of
// the system's own, so there is no signal to block.
#include "platform/quiet_thread.h"

#include <system_error>

std::thread StartQuietThread(std::function<void()> body)
{
    std::thread thread;
    try {
        thread = std::thread(std::move(body));
    } catch (const std::system_error&) {
    }
    return thread;
}
