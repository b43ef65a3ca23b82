#pragma once
// Whether the program that holds a temporary folder still runs. Each running
// program keeps a mark in the folder's lock file: which computer (its boot
// id and its process numbers' space), which process, and the project its
// recovery file holds; and it touches the mark every few seconds, writing
// into it the file server's time of the touch (a client's own clock may be
// minutes off, and CIFS and sshfs date a file's time by it). A
// lock decides only between runs that share it, those of one computer: a
// lock held elsewhere is a running program, a lock this run could take
// names an ended one when the mark is this computer's. A home may keep its
// locks on each computer apart (NFS local_lock, CIFS nobrl, sshfs) or grant
// none at all (an NFS home whose lock daemon cannot be reached): another
// computer's mark (another boot, host or container) is judged by the age of
// its last touch on the file server's clock, and where no lock answers a
// mark of this computer by its process.

#include "shared/process_identity.h"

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
    // Its last touch on the file server's clock, seconds since 1970; 0 none
    // (an earlier version's mark, or the run ended): the file's time tells.
    int64_t touched = 0;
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
    // How long ago the holder last touched the lock file, on the file
    // server's clock (negative: touched after the server's time was taken);
    // none when it could not be told.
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
// Whether `mark` is this very process's (whatever project it names).
bool isOwnMark(const RunMark& mark);
// How long ago a holder touched its lock file: by the server's time its
// mark holds, else by the file's time (the server's when a write set it).
int64_t secondsSinceTouch(const std::optional<RunMark>& mark, int64_t fileSeconds, int64_t serverNow);

// Whether a folder this run holds may have been taken by another computer's
// start: once this run has not touched its mark for long enough that
// another computer may judge it ended (a stall: a laptop suspended, a
// process stopped, a home that did not answer), it looks at its mark again
// before it writes into the folder. The seconds are this computer's, counting
// through a suspend (CLOCK_BOOTTIME); a plain run never looks.
class HoldWatch {
public:
    enum class Answer { Ours, LookAgain, Lost };
    // A touch found the mark this run's and wrote it at `now`.
    void confirmed(double now);
    // The mark names another run, or the file is gone: for good.
    void lost() { lost_ = true; }
    Answer answer(double now) const;

private:
    std::optional<double> confirmed_;
    bool lost_ = false;
};
// Seconds since boot, suspends counted.
using rw::secondsSinceBoot;
// A process's start time in clock ticks since boot; 0 when it does not run.
using rw::processStartTicks;

} // namespace relaywright
