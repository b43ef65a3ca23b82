#pragma once
// Work on a thread of its own that nobody joins (a call on a stalled home
// may take minutes, and no end waits for it), and the end of a process while
// such work may still run.

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>

namespace rw {

// How many threads runDetached began still run their work (trivially
// destroyed, so any end may read it).
inline std::atomic<int> detachedWorkRunning{0};

// Runs `work` on a thread that nobody joins. The objects of static storage
// that work reaches must stay until the process ends: main ends through
// endOfMain.
template <class Work> void runDetached(Work work)
{
    detachedWorkRunning.fetch_add(1);
    std::thread([work = std::move(work)]() mutable {
        work();
        detachedWorkRunning.fetch_sub(1);
    }).detach();
}

// Ends the process at once with `status`, stdio's buffers flushed first and
// its exit handlers not run: they would destroy the statics that work on
// other threads (detached, or a worker not yet stopped) may be reading.
[[noreturn]] inline void endAtOnce(int status)
{
    std::fflush(nullptr);
    std::_Exit(status);
}

// What main returns: `status` when no detached work runs, so the process's
// exit handlers run as usual. While one still runs, the process ends at once
// with `status` instead (endAtOnce).
inline int endOfMain(int status)
{
    if (detachedWorkRunning.load() == 0) return status;
    endAtOnce(status);
}

} // namespace rw
