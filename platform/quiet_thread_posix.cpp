// Threads started with every signal blocked (implements quiet_thread.h).
#include "platform/quiet_thread.h"

#include <signal.h>

#include <system_error>

std::thread StartQuietThread(std::function<void()> body)
{
    sigset_t all;
    sigset_t old;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);
    std::thread thread;
    try {
        thread = std::thread(std::move(body));
    } catch (const std::system_error&) {
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return thread;
}
