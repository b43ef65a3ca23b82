#include "tests/shared/sleeps_counted.h"

#include <gtest/gtest.h>

#include <time.h>

#include <chrono>
#include <thread>

// The count the "waits for nothing" checks rely on sees both ways a pause is
// taken, and only the calling thread's.
TEST(PausesCounted, SeesTheLibrarysAndTheSystemsPausesOfThisThreadOnly)
{
    const long before = testing_support::pausesOfThisThread();
    std::this_thread::sleep_for(std::chrono::microseconds(1));
    const struct timespec pause {0, 1000};
    ::nanosleep(&pause, nullptr);
    std::thread([] { std::this_thread::sleep_for(std::chrono::microseconds(1)); }).join();
    EXPECT_EQ(testing_support::pausesOfThisThread(), before + 2);
}
