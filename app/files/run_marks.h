#pragma once
// Whether the program that holds a temporary folder still runs. Where locks
// work the lock decides: a lock held elsewhere is a running program, a lock
// this run could take is an ended one. Where the file system grants no lock
// at all (an NFS home whose lock daemon cannot be reached), each running
// program keeps a mark in the folder's lock file: which computer (its boot
// id), which process, and the project its recovery file holds; and it
// touches the file's time every few seconds. A mark of this computer is
// judged by its process; another computer's (or a rebooted one's) by the
// age of the last touch.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace relaywright {

// How often a running program touches its lock files, and the age after
// which an untouched one counts as left by a run that ended.
inline constexpr int kRunMarkRefreshSeconds = 15;
inline constexpr int kRunMarkStaleSeconds = 4 * kRunMarkRefreshSeconds;

struct RunMark {
    std::string bootId;       // the computer's, as it boots
    int64_t pid = 0;
    uint64_t startTicks = 0;  // the process's start time since boot
    std::string project;      // the project name its recovery file holds ("" none)
    bool operator==(const RunMark&) const = default;
};

// The mark as it is written into a lock file: fixed in size (whatever the
// project name), so it is written over the last one at once; and read back
// ("" or anything else not a mark: none).
inline constexpr size_t kRunMarkBytes = 512;
std::string runMarkText(const RunMark& mark);
std::optional<RunMark> readRunMark(std::string_view text);

// What taking a folder's lock answered.
enum class LockAnswer { Taken, HeldElsewhere, NoLocks };

// What is known of a folder's last holder when no lock decides.
struct HolderFacts {
    std::optional<RunMark> mark;     // none: the file names no run
    std::string ownBootId;           // this computer's
    bool markedProcessRuns = false;  // the mark's process runs here (same boot only)
    int64_t secondsSinceTouched = 0; // the lock file's age (negative: touched in this clock's future)
};

// True when the folder's holder still runs.
bool holderRuns(LockAnswer lock, const HolderFacts& facts);

// This process's mark (project empty), and whether the process a mark of
// this computer names still runs.
RunMark ownRunMark();
bool markedProcessRuns(const RunMark& mark);
// A process's start time in clock ticks since boot; 0 when it does not run.
uint64_t processStartTicks(int64_t pid);

} // namespace relaywright
