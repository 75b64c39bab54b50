#include "engine/thread_pool.h"

#include <gtest/gtest.h>

#ifdef __linux__
#include <sched.h>
#endif

using namespace purple;

namespace {

// "One per core" counts the cores the process may run on: a run pinned to one core (taskset,
// a container's share) gets one thread, not one for every core of the machine.
TEST(ThreadCountTest, OnePerCoreTheProcessMayRunOn) {
    EXPECT_EQ(thread_count(3), 3);
    EXPECT_GE(thread_count(0), 1);
#ifdef __linux__
    cpu_set_t allowed, one;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    int first = 0;
    while (!CPU_ISSET(first, &allowed)) ++first;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const int pinned = thread_count(0);
    ASSERT_EQ(sched_setaffinity(0, sizeof allowed, &allowed), 0);
    EXPECT_EQ(pinned, 1);
    EXPECT_EQ(thread_count(0), CPU_COUNT(&allowed));
#endif
}

}  // namespace
