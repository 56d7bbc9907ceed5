// The processors a run counts are those its affinity mask lets it use, as
// taskset or a container's cpuset leaves them, and the executor's threads follow.
#include <gtest/gtest.h>

#include "platform/processors.h"
#include "runner/song_executor.h"

#if !defined(_WIN32)
#include <sched.h>

namespace {

// The calling thread held to the first `n` processors of its mask for as long as the object lives.
class HeldToProcessors {
public:
    explicit HeldToProcessors(int n)
    {
        sched_getaffinity(0, sizeof m_saved, &m_saved);
        cpu_set_t fewer;
        CPU_ZERO(&fewer);
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < n; cpu++) {
            if (CPU_ISSET(cpu, &m_saved)) {
                CPU_SET(cpu, &fewer);
                taken++;
            }
        }
        sched_setaffinity(0, sizeof fewer, &fewer);
    }
    ~HeldToProcessors() { sched_setaffinity(0, sizeof m_saved, &m_saved); }
    HeldToProcessors(const HeldToProcessors&) = delete;
    HeldToProcessors& operator=(const HeldToProcessors&) = delete;

private:
    cpu_set_t m_saved;
};

TEST(UsableProcessors, AreThoseOfTheAffinityMask)
{
    const int all = UsableProcessors();
    ASSERT_GE(all, 1);
    const struct {
        int held;
        int threads;   // one a processor
    } cases[] = {{1, 1}, {2, 2}, {3, 3}, {9, 8}};
    for (const auto& c : cases) {
        if (c.held > all)
            continue;
        HeldToProcessors held(c.held);
        EXPECT_EQ(UsableProcessors(), c.held);
        EXPECT_EQ(CSongExecutor::ThreadsForMachine(), c.threads) << c.held;
    }
    EXPECT_EQ(UsableProcessors(), all);
}

}  // namespace
#endif
