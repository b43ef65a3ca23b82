#pragma once
// Reading a whole file in as few calls as the system allows (open, status,
// one read, close), telling a file that is missing from one that is there
// but cannot be read (a time-out of a network home, a denied read): a
// writer that rewrites a file from what it read must not take the second
// for an empty file. The one whole-file reader of the program and its engine.

#include "shared/byte_buffer.h"

#include <sys/stat.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <vector>

namespace rw {

// Locks the whole of the open file `fd` (exclusive: for writing, else
// shared with other readers) against the writes in place of this program
// on any computer that shares the file's locks, waiting up to a few seconds
// for a holder to let go: 0 when held (or where the file system keeps no
// locks), EBUSY when another holder kept it all that time. The lock goes
// with the descriptor's close. `waited` (when given) tells whether another
// holder had it first: the file may have been written meanwhile.
int holdWholeFile(int fd, bool exclusive, bool* waited = nullptr);

// What a file is at one moment, enough to tell that it was written or
// replaced since: its identity, size and modification and change times.
struct FileStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp fileStampOf(const struct stat& status);

// The one rule of which files a save of this program writes in place (into
// the existing file, held) rather than by a new file renamed over it, for
// the file-system user in force: those a new file under their name would
// change beyond their bytes (another user's file, one with a second name,
// one whose group a new file of this user's cannot be given), and those in
// a folder that takes no new file of this user's: the folder of the file
// itself, links resolved (mayBeWrittenInPlace). The writer and every
// reader follow it; the folder is asked (its write and search rights for
// this user) once a run for each folder and user, and only where the file's
// status leaves the answer open: a plain file of the user's own costs one
// call the first time its folder is met, and none after.
bool writtenInPlace(const std::filesystem::path& file, const struct stat& status);
// The part of the rule the file's status tells: whether a new file renamed
// over it would lose what it is for `writer`, who `inFilesGroup` or not
// (may give a file that group).
bool renameLosesFile(const struct stat& status, uid_t writer, bool inFilesGroup);
// Whether the file-system user in force may give a file of its own the
// group `group`: its own group, one of its groups, or any as the
// administrator.
bool userHasGroup(gid_t group);
// Whether the group `group` is the user `owner`'s alone: named as the user,
// with no other member listed (a system that gives each user a group of
// their own, as labs with a umask of 002 do). Asked of the system's user
// and group lists once a run for each pair.
bool groupOfOneUser(uid_t owner, gid_t group);
// Whether the folder `folder` takes new files of the file-system user in
// force, as writtenInPlace asks it (once a run for each folder and user).
bool folderTakesNewFiles(const std::filesystem::path& folder);
// Corrects what folderTakesNewFiles answers for `folder` once a new file
// was refused there all the same (its rights changed during the run).
void learnFolderRefusesNewFiles(const std::filesystem::path& folder);
// Whether a user other than the file's owner may write it by its mode:
// anyone, or its group, unless that group is the owner's alone
// (groupOfOneUser: a group for each user, a umask of 002). An access list
// granting a user write shows in the group bits.
bool othersMayWrite(const struct stat& status);
// Whether a save in place may be at the file `status` describes: one this
// user's saves write in place (writtenInPlace), or one another user may
// write (othersMayWrite), whose saves the rule has write it in place. A
// reader holds such a file (holdWholeFile, shared), and so does a save by
// rename of it; the owner's file that no other user may write, with one
// name in a folder the owner may write, costs no call once its folder is
// known. `file` is the file itself, links resolved, as the writer and its
// readers alike judge it: the writer's target (finalTarget), a reader's
// open file (a file reached through a symbolic link, by the folder the link
// leads to).
bool mayBeWrittenInPlace(const std::filesystem::path& file, const struct stat& status);

struct WholeFileRead {
    std::vector<uint8_t> bytes;
    // 0 read; ENOENT no such file; EFBIG larger than asked for; EBUSY being
    // written in place by another writer; else why it could not be read (errno)
    int error = 0;
    bool opened = false; // the file opened (a failure after it was in the read)
    // A file a save in place may be at (mayBeWrittenInPlace): read under
    // a shared lock.
    bool mayBeWrittenInPlace = false;

    bool missing() const;
    bool unreadable() const { return error != 0 && !missing(); }
};

// The rest of the open file `fd` from where it stands, about `expected`
// bytes (all of them, should it have grown): 0, or why not (errno).
int readRestOfFile(int fd, std::vector<uint8_t>& bytes, size_t expected);

// How long a reader reads again while a save in place of another program
// shows at a file (its mark beside it, the file changing under the read),
// on a file system whose locks may not reach every writer, before it is
// told the file is being saved (EBUSY). The looks of one wait ask the file
// server's time once (write_mark.h, ServerNow), however many they are.
inline constexpr int kSaveShownWaitMilliseconds = 3000;

// While one lives, the reads of this thread (readWholeFile) do not read
// again while such a save shows: they answer EBUSY at once. For a program
// that waits for the save to end off its interface thread
// (waitWhileSaveShown) and then reads on it, so that its windows never wait
// on a file.
class SaveShownAnsweredAtOnce {
public:
    explicit SaveShownAnsweredAtOnce(bool atOnce = true);
    ~SaveShownAnsweredAtOnce();
    SaveShownAnsweredAtOnce(const SaveShownAnsweredAtOnce&) = delete;
    SaveShownAnsweredAtOnce& operator=(const SaveShownAnsweredAtOnce&) = delete;

private:
    bool previous_;
};

// Whether a save in place of another program may show at the file `path`:
// one a save in place may be at, on a file system where marks are left. Its
// status tells (one call; the rest is known once a run).
bool saveMayShowAt(const std::filesystem::path& path);
// The wait a read makes while such a save shows at the file `path`, without
// the read: looks for the save's mark beside the file (where one may show),
// again for up to kSaveShownWaitMilliseconds while one stands, `cancelled`
// asked between two looks; `found` (when given) is set once a look found
// one. True when none stands (any more); false when one still does.
bool waitWhileSaveShown(const std::filesystem::path& path, const std::atomic<bool>& cancelled,
                        std::atomic<bool>* found = nullptr);

// The whole file; a file of more than `largest` bytes is not read (EFBIG).
// A file a save in place may be at (mayBeWrittenInPlace) is read under a
// shared lock (holdWholeFile), so never half written; any other costs no
// call more.
WholeFileRead readWholeFile(const std::filesystem::path& path,
                            size_t largest = std::numeric_limits<size_t>::max());
// The same into a buffer whose bytes the read alone fills (emptied on a
// failure); 0, or the error as WholeFileRead's. `status` (when given) gets
// the file's status as it was opened, before its bytes were read.
int readWholeFile(const std::filesystem::path& path, ByteBuffer& bytes,
                  size_t largest = std::numeric_limits<size_t>::max(), struct stat* status = nullptr);

} // namespace rw
