#pragma once
// Whether the program that holds a temporary folder still runs. Each running
// program keeps a mark in the folder's lock file: which computer (its boot
// id and its process numbers' space), which process, and the project its
// recovery file holds; and it touches the file's time every few seconds. A
// lock decides only between runs that share it, those of one computer: a
// lock held elsewhere is a running program, a lock this run could take
// names an ended one when the mark is this computer's. A home may keep its
// locks on each computer apart (NFS local_lock, CIFS nobrl, sshfs) or grant
// none at all (an NFS home whose lock daemon cannot be reached): another
// computer's mark (another boot, host or container) is judged by the age of
// its last touch on the file server's clock, and where no lock answers a
// mark of this computer by its process.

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
    std::string processSpace; // its process numbers' space ("pid:[4026531836]"); a container has its own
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

// What is known of a folder's last holder beside its lock.
struct HolderFacts {
    bool markRead = true;              // false: the lock file could not be read
    std::optional<RunMark> mark;       // none: the file names no run
    bool markOfThisComputer = false;   // the mark's boot and process numbers' space are this run's
    bool markedProcessRuns = false;    // the mark's process runs here (this computer's marks only)
    // The lock file's age on the file server's clock (negative: touched after
    // the server's time was taken); none when it could not be told.
    std::optional<int64_t> secondsSinceTouched;
};

// True when the folder's holder still runs; when that cannot be told, true
// too, so the folder and its files are left alone.
bool holderRuns(LockAnswer lock, const HolderFacts& facts);

// This process's mark (project empty); whether two marks are of one
// computer (one process table: one boot, one process numbers' space); and
// whether the process a mark of this computer names still runs.
RunMark ownRunMark();
bool sameComputer(const RunMark& a, const RunMark& b);
bool markedProcessRuns(const RunMark& mark);
// A process's start time in clock ticks since boot; 0 when it does not run.
uint64_t processStartTicks(int64_t pid);

} // namespace relaywright
