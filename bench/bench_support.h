#pragma once
// What every benchmark shares: the timing loops, the one line per figure
// (value, ratio to the reference of the same run, target, whether it is met)
// and the class data file the build ships beside the benchmarks.

#include "engine/rw16.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace bench {

using Clock = std::chrono::steady_clock;

// How often `work` runs per second, run in batches for at least `seconds`.
template <typename Work>
double timesPerSecond(double seconds, int batch, Work&& work)
{
    long count = 0;
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    auto now = start;
    do {
        for (int i = 0; i < batch; ++i) work();
        count += batch;
        now = Clock::now();
    } while (now < end);
    return static_cast<double>(count) / std::chrono::duration<double>(now - start).count();
}

// The middle value (the upper of the two middle ones of an even count).
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median of `runs` (5 to 15) rates of `work` a second, each measured
// over its share of `seconds` as timesPerSecond does. It allocates nothing:
// a benchmark may count the heap allocations of the work around it.
template <typename Work>
double medianTimesPerSecond(int runs, double seconds, int batch, Work&& work)
{
    std::array<double, 15> rates{};
    const int count = std::clamp(runs, 5, static_cast<int>(rates.size()));
    for (int i = 0; i < count; ++i) rates[static_cast<size_t>(i)] = timesPerSecond(seconds / count, batch, work);
    std::sort(rates.begin(), rates.begin() + count);
    return rates[static_cast<size_t>(count / 2)];
}

// The median time of one run of `work` in milliseconds, over `repeats` runs
// (at least 5), each timed on its own.
template <typename Work>
double medianMs(int repeats, Work&& work)
{
    std::vector<double> times;
    for (int i = 0; i < std::max(repeats, 5); ++i) {
        const auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return median(times);
}

// The mean time of one run of `work` in seconds.
template <typename Work>
double secondsOf(int repeats, Work&& work)
{
    const auto start = Clock::now();
    for (int i = 0; i < repeats; ++i) work();
    return std::chrono::duration<double>(Clock::now() - start).count() / repeats;
}

// One figure's line with the verdict given ("met", "MISSED", or why it could
// not be judged).
inline void printFigureVerdict(const char* what, double value, const char* unit, double ratio, const char* reference,
                               const char* target, const char* verdict)
{
    std::printf("%-30s %10.3f %-3s %8.2f x %-8s target %-26s %s\n", what, value, unit, ratio, reference, target,
                verdict);
}

inline void printFigure(const char* what, double value, const char* unit, double ratio, const char* reference,
                        const char* target, bool met)
{
    printFigureVerdict(what, value, unit, ratio, reference, target, met ? "met" : "MISSED");
}

// The bytes of `from` (read first, not timed) written the way the program's
// saves write (shared/file_replace): a fresh file beside `to`, flushed to the
// disk when `flush`, and renamed over it. Milliseconds; -1 when the write
// failed.
inline double replacingWriteMs(const std::string& from, const std::string& to, bool flush)
{
    std::ifstream in(from, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string fresh = to + ".new";
    const auto start = Clock::now();
    const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    if (flush) written = ::fsync(fd) == 0 && written;
    written = ::close(fd) == 0 && written;
    if (!written || ::rename(fresh.c_str(), to.c_str()) != 0) return -1;
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The reference of a save: the bytes of `from` written, flushed and renamed
// into place at `to` (replacingWriteMs).
inline double flushedWriteMs(const std::string& from, const std::string& to)
{
    return replacingWriteMs(from, to, true);
}

// The same write left to the system to flush: what a copy costs a thread
// that writes it, the disk's wait aside.
inline double unflushedWriteMs(const std::string& from, const std::string& to)
{
    return replacingWriteMs(from, to, false);
}

// `text` as one word of a shell command line, whatever it holds.
inline std::string shellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The system's load average over the last minute, printed beside figures.
inline double loadAverage()
{
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

// The line every benchmark prints beside its figures: the load average over
// the last 1, 5 and 15 minutes, so a run on a busy machine says so.
inline void printLoadAverage()
{
    double load[3] = {-1, -1, -1};
    if (getloadavg(load, 3) != 3) {
        std::printf("load average: unknown\n");
        return;
    }
    std::printf("load average: %.2f, %.2f, %.2f (1, 5, 15 min)\n", load[0], load[1], load[2]);
}

// A benchmark's finding that the work it timed did not happen (or left the
// wrong result): thrown where it is found, so main's caller-side
// `runChecked` prints it and answers 1 while everything the benchmark made
// (the started program among it) ends in order on the way out of main.
struct MissingWork : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Runs a benchmark's body (answering its exit code); a MissingWork ends it
// with "<name>: FAILED: <why>" on stderr and exit code 1.
template <typename Body> int runChecked(const char* name, Body&& body)
{
    try {
        return body();
    } catch (const MissingWork& missing) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s: FAILED: %s\n", name, missing.what());
        return 1;
    }
}

// Loads the class data file the build writes beside the benchmarks; false
// when it is not there (the simulation then runs without class records).
inline bool loadShippedClassData(const char* argv0)
{
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) self = argv0;
    const std::filesystem::path file = self.parent_path() / "RW16KZTXYDLL.DAT";
    return std::filesystem::exists(file) && LOADDLLDATAFILE(file.string().c_str()) == 1;
}

} // namespace bench
