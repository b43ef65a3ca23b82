#pragma once
// The mark a write in place leaves beside its file on a file system whose
// locks may not reach every writer (NFS, SMB, FUSE: many such mounts grant
// no lock, or grant each computer its own): "<name>.~rwmark", one name per
// file whoever writes it, made exclusively (O_CREAT|O_EXCL, atomic on NFS,
// SMB and SFTP) before the file's first byte is written over, touched every
// few seconds while the write runs and removed after it. It holds the
// writer's computer, process and a token, and its last touch on the file
// server's clock (a client's own clock may be minutes off).
//
// A mark is stale when its process is gone (a mark of this computer) or its
// last touch is further than kWriteMarkStaleSeconds from the server's time,
// before it or after it (a touch in the future is a clock stepped back or a
// planted mark, no running write's); a stale mark is taken over by the next
// writer: removed and made anew, or written over where it cannot be
// removed (another user's in a folder that lets each remove only their own).
// So that taking a mark over never hangs on who may remove it, a mark lets
// every user who may write its file by the file's group or others' bit
// write over it: it takes the file's group and those bits. A mark that can
// be neither removed nor written (an earlier build's, 0644; a writer of the
// file by its owner's bit or its access list alone) is passed by: the
// writer makes another free numbered name, "<name>.~rwmark1" to
// "~rwmark3", and every look goes over all the names, whatever is missing
// between them. A writer learns that its mark was taken over or passed by
// from what it finds at its own name and at the others: another mark made
// or written at any of them since its own was made means another writer
// came. A writer that passed by a mark whose writer may still wake leaves
// its own name at the end, dated long ago, for that writer to find. A mark
// that cannot be written whole (a full disk) is removed at once. A mark whose owner may not write the file (by the file's
// bits and access list, user_rights.h) is no one's write and blocks
// nothing. Stale marks are never a reason to remove anything else.

#include "shared/process_identity.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rw {

// How often a writer touches its mark, and the age after which a mark left
// untouched is no running write's: a dozen touches missed (a stalled home).
inline constexpr int kWriteMarkTouchSeconds = 5;
inline constexpr int kWriteMarkStaleSeconds = 60;
// The same age told by this computer's clock, where the server's time
// cannot be had (a folder that takes no file of this user's): wide enough
// for a clock some minutes off.
inline constexpr int kWriteMarkStaleByOwnClockSeconds = 600;

struct WriteMark {
    std::string computer;    // the writer's computer's name, for people who look
    ProcessIdentity process; // none (empty) in a mark its writer ended
    uint64_t token = 0;      // this write's own, random
    // Its last touch on the file server's clock, seconds since 1970; 0:
    // the file's time tells (a mark just made, before its first touch).
    int64_t touched = 0;
    bool operator==(const WriteMark&) const = default;
};

// The mark as written: fixed in size, so each touch is written over the
// last at once; and read back (none for anything that is not a whole mark:
// a mark being made, a cut one, another's bytes).
inline constexpr size_t kWriteMarkBytes = 512;
std::string writeMarkText(const WriteMark& mark);
std::optional<WriteMark> readWriteMark(std::string_view text);

// Whether the file `file` (status `status`) is on a file system whose locks
// may not reach every writer of it, NFS, SMB or FUSE, where writes in place
// leave marks and readers look for them: told by the table of mounts, once
// a run for each mount (fileSystemKindOf, mounted_place.h).
bool onSharedFileSystem(const std::filesystem::path& file, const struct stat& status);

// The name of the mark beside `target` (`slot` 0), or a numbered one.
inline constexpr int kWriteMarkSlots = 4;
std::filesystem::path writeMarkPath(const std::filesystem::path& target, int slot);

// What is known of a mark found beside a file.
struct FoundMark {
    std::optional<WriteMark> mark; // none: it holds no whole mark (yet)
    int64_t fileSeconds = 0;       // the mark file's modification time
    bool ownerMayWrite = true;     // the mark file's owner may write the file it stands beside
    bool processRunsHere = false;  // the mark's process runs on this computer
};
enum class MarkState { Live, Stale, Ignored };
// `serverNow`: the file server's time, seconds since 1970; none when it
// could not be had, and `ownNow` (this computer's) tells with a wide margin.
MarkState judgeMark(const FoundMark& found, std::optional<int64_t> serverNow, int64_t ownNow);

// The file server's time for looks at the marks of one folder: asked of the
// server (a file made there, fileServerSeconds) when a mark first needs it,
// then told from that answer by this computer's clock of seconds since boot,
// so that a reader's wait makes one such file however many looks it makes.
// None where no file could be made there.
class ServerNow {
public:
    explicit ServerNow(std::filesystem::path folder);
    std::optional<int64_t> seconds();

private:
    std::filesystem::path folder_;
    bool taken_ = false;
    std::optional<int64_t> now_;
    double takenAtBoot_ = 0;
};

// Whether a live mark stands beside `target` (status `status`): a write in
// place of another program is under way. A mark of this very process's
// counts. `server` (when given) tells the server's time, for a wait that
// looks more than once.
bool liveWriteMarkBeside(const std::filesystem::path& target, const struct stat& status);
bool liveWriteMarkBeside(const std::filesystem::path& target, const struct stat& status, ServerNow& server);

// This writer's mark beside one file, touched by a thread of its own until
// it is let go (then removed, or dated long ago where it cannot be removed).
class WriteMarkHold {
public:
    WriteMarkHold();
    ~WriteMarkHold();
    WriteMarkHold(const WriteMarkHold&) = delete;
    WriteMarkHold& operator=(const WriteMarkHold&) = delete;

    // Puts this writer's mark beside `target` (status `status`): 0 when it
    // stands, or when none could be made (the folder takes no new file of
    // this user's, every name held by marks that cannot be taken over) and
    // no live mark stands; EBUSY when another write's live mark stands (or
    // two writers came at once: each then lets go); else why the folder
    // could not be looked at, or the mark not written whole (errno: then
    // none is left).
    int take(const std::filesystem::path& target, const struct stat& status);
    // The live mark that made take() answer EBUSY, for its message to name;
    // empty when none did.
    const std::filesystem::path& refusedBy() const;
    // Whether a mark of this writer's stands.
    bool holds() const;
    // False once another writer took the mark over or passed it by (this
    // one stalled for longer than a mark stays live): the file is no longer
    // this writer's to write.
    bool stillHeld() const;
    // Whether this writer took the name of a stale mark whose writer may
    // still run (stale by its time alone: another computer's, or a process
    // here that still runs), or passed such a mark by: that writer may wake
    // inside one of its writes and finish it over this one's.
    bool tookOverAStalledWriter() const;
    // Stops touching the mark and takes it away.
    void letGo();

private:
    struct Held;
    std::unique_ptr<Held> held_;
    std::filesystem::path refusedBy_;
};

// Adds to the message `error` (when given) of a save that `hold` refused
// the name of the live mark that refused it, where one did, so that a mark
// left standing can be found: " (the mark of that save: '<path>')".
void nameMarkThatRefused(std::string* error, const WriteMarkHold& hold);

} // namespace rw
