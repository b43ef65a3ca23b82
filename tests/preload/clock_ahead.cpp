// Preloaded into a test's child process (LD_PRELOAD), this runs the
// computer's clock RW_CLOCK_AHEAD_SECONDS ahead of the file system's, as a
// lab computer's clock may run ahead of its file server's: time(),
// gettimeofday() and clock_gettime() of the real-time clocks answer that
// much later (a negative number: earlier); the times the file system gives
// files stay the kernel's. rw_clock_skip_seconds(n), found with dlsym, moves
// the real-time and boot clocks of the process n seconds on at once, as a
// computer suspended that long finds them when it wakes (the monotonic
// clock, which a suspend stops, stays). Built without the sanitizers, so it loads into any
// process.

#include <dlfcn.h>
#include <sys/time.h>
#include <time.h>

#include <atomic>
#include <cstdlib>

namespace {

time_t secondsAhead()
{
    static const time_t ahead = [] {
        const char* value = std::getenv("RW_CLOCK_AHEAD_SECONDS");
        return value ? static_cast<time_t>(std::atol(value)) : 0;
    }();
    return ahead;
}

std::atomic<time_t>& secondsSkipped()
{
    static std::atomic<time_t> skipped{0};
    return skipped;
}

bool isRealTime(clockid_t clock)
{
    return clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE || clock == CLOCK_TAI;
}

} // namespace

extern "C" int clock_gettime(clockid_t clock, struct timespec* now) noexcept
{
    using ClockGettime = int (*)(clockid_t, struct timespec*);
    static const auto systemClockGettime = reinterpret_cast<ClockGettime>(::dlsym(RTLD_NEXT, "clock_gettime"));
    const int result = systemClockGettime(clock, now);
    if (result != 0) return result;
    if (isRealTime(clock)) now->tv_sec += secondsAhead();
    if (isRealTime(clock) || clock == CLOCK_BOOTTIME || clock == CLOCK_BOOTTIME_ALARM) now->tv_sec += secondsSkipped();
    return result;
}

extern "C" void rw_clock_skip_seconds(long seconds) { secondsSkipped() += static_cast<time_t>(seconds); }

extern "C" int gettimeofday(struct timeval* now, void* zone) noexcept
{
    struct timespec real {};
    if (clock_gettime(CLOCK_REALTIME, &real) != 0) return -1;
    *now = {real.tv_sec, real.tv_nsec / 1000};
    if (zone) *static_cast<struct timezone*>(zone) = {};
    return 0;
}

extern "C" time_t time(time_t* now) noexcept
{
    struct timespec real {};
    clock_gettime(CLOCK_REALTIME, &real);
    if (now) *now = real.tv_sec;
    return real.tv_sec;
}
