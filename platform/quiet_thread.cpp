// Threads started with every signal blocked (quiet_thread.h).
#include "platform/quiet_thread.h"

#include <system_error>

#if !defined(_WIN32)
#include <signal.h>
#endif

std::thread StartQuietThread(std::function<void()> body)
{
    std::thread thread;
#if defined(_WIN32)
    try {
        thread = std::thread(std::move(body));
    } catch (const std::system_error&) {
    }
#else
    sigset_t all;
    sigset_t old;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);
    try {
        thread = std::thread(std::move(body));
    } catch (const std::system_error&) {
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
#endif
    return thread;
}
