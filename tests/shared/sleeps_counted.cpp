/*
 * Counts the pauses of each thread by defining nanosleep in place of the system's: every call
 * raises a per-thread counter, then returns at once or is passed on, as a process-wide switch
 * says.
 */
#include "tests/shared/sleeps_counted.h"

#include <dlfcn.h>
#include <time.h>

#include <atomic>

namespace {
thread_local long pausesCounted = 0;
std::atomic<bool> pausesInstant{false};
}

long testing_support::pausesOfThisThread() { return pausesCounted; }

void testing_support::setPausesInstant(bool instant) { pausesInstant = instant; }

// std::this_thread::sleep_for and the file code's own pauses call it.
extern "C" int nanosleep(const struct timespec* wanted, struct timespec* left)
{
    using Nanosleep = int (*)(const struct timespec*, struct timespec*);
    // RTLD_NEXT looks for the definition after this one; calling nanosleep by name would come back
    // here without end.
    static const auto systemNanosleep = reinterpret_cast<Nanosleep>(::dlsym(RTLD_NEXT, "nanosleep"));
    ++pausesCounted;
    if (pausesInstant.load()) return 0;
    return systemNanosleep(wanted, left);
}
