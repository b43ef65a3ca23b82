#include "tests/shared/sleeps_counted.h"

#include <dlfcn.h>
#include <time.h>

namespace {
thread_local long pausesCounted = 0;
}

long testing_support::pausesOfThisThread() { return pausesCounted; }

// std::this_thread::sleep_for and the file code's own pauses call it.
extern "C" int nanosleep(const struct timespec* wanted, struct timespec* left)
{
    using Nanosleep = int (*)(const struct timespec*, struct timespec*);
    static const auto systemNanosleep = reinterpret_cast<Nanosleep>(::dlsym(RTLD_NEXT, "nanosleep"));
    ++pausesCounted;
    return systemNanosleep(wanted, left);
}
