#pragma once
// What the writer's files share (file_replace.cpp, file_write_in_place.cpp,
// cut_off_record.cpp, cut_off_copies.cpp, write_leftovers.cpp, and
// write_mark.cpp for the names beside a file): the temporary names, the
// target behind links, the locks and the flushes (file_replace.cpp unless
// named otherwise below). The cut-off record's own parts are in
// cut_off_record.h. Not for use outside the writer.

#include "shared/writer/cut_off_copies.h"
#include "shared/writer/file_replace.h"
#include "shared/writer/file_write_in_place.h"
#include "shared/writer/write_mark.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rw::file_write {

// The tag that marks a temporary file as this program's: no user names a
// file so, and a plain "<name>.tmp1" of the user's is never taken for one.
constexpr std::string_view kTemporaryTag = ".~rw";
// The number after the tag always has this many digits, so the name and
// its cut depend on the target's name alone.
constexpr size_t kNumberDigits = 8;

bool flushToDisk(int fd);
// Flushes the folder's entries (a rename in it) to the disk.
bool flushFolder(const std::filesystem::path& folder);
bool writeAll(int fd, std::span<const uint8_t> bytes, FileFlush flush);

std::string temporaryName(const std::string& targetName, const std::string& number);
bool isDigits(std::string_view text);
// Whether `entry` is a name temporaryName gives for `targetName`.
bool isTemporaryNameOf(const std::string& entry, const std::string& targetName);
// Whether `entry` is a name temporaryName gives for any target.
bool isTemporaryName(const std::string& entry);

// The file a write of `path` replaces: `path` itself, or the file its
// symbolic link names (a link to a link followed to its end), so a save
// through a link writes the file it points to and leaves the link. `status`
// is that file's, when there is one. `refusal` is ELOOP for links that lead
// round in a circle or through more links than the system follows, else the
// errno value of a path that cannot be looked at (none: 0).
std::filesystem::path finalTarget(const std::filesystem::path& path, std::optional<struct stat>& status,
                                  int& refusal);
std::filesystem::path finalTarget(const std::filesystem::path& path, std::optional<struct stat>& status);

// Whether `path` names the open file `opened` describes.
bool namesFile(const std::filesystem::path& path, const struct stat& opened);

// A fresh name beside the target, created exclusively so that no other file
// is ever overwritten, and locked until the writer closes it after the
// rename. Where the file system takes no lock the file is still written: a
// clean-up never removes a file it cannot lock. It takes the replaced file's
// group and mode, or the umask's mode as any new file; `kept` says whether
// it could be given them.
int createTemporaryBeside(const std::filesystem::path& target, const std::optional<struct stat>& replaced,
                          std::filesystem::path& temporary, bool& kept);

// A file opened to be locked: for reading and writing, as NFS grants an
// exclusive lock only on a file open for writing; for reading where the
// file may not be written (a protected target's mode), which locks on a
// local disk.
int openToLock(const std::filesystem::path& path);

void describeFailure(std::string* error, const char* what, const std::filesystem::path& path, int errnoValue);
bool refusesNewFiles(int errnoValue);
uid_t fileSystemUser();

// Gives `written` (when given) the stamp of the file just written, open as
// `fd` and still held by this writer; zeros when it could not be told.
void noteWrittenStamp(int fd, FileStamp* written);

// Whether the file open as `fd`, whose status is `status`, is no longer the
// version `known` names: another stamp over other bytes (read from where
// `fd` stands), or bytes that cannot be read. Sets `known.foundChanged`.
bool changedSince(KnownVersion& known, int fd, const struct stat& status);
// "...could not be written: it has been changed by another program".
void describeChangedSince(std::string* error, const std::filesystem::path& path);

// ---- the write in place (file_write_in_place.cpp)

void reachStep(InPlaceStep step, const std::filesystem::path& target);
// Writes `bytes` over the file open as `fd` from its first byte, in blocks,
// and cuts it to their length; where `mark` is held, asks before each block
// and before the cut whether it still is, and once it is not (another writer
// took it over while this one stalled) writes and cuts nothing more: 0, or
// why not (errno; EBUSY: the mark was taken over, which no write answers).
// `written` (when given) gets how many bytes went.
int overwriteFromStart(int fd, std::span<const uint8_t> bytes, FileFlush flush, const WriteMarkHold& mark,
                       size_t* written = nullptr);
bool writeInPlace(const std::filesystem::path& path, const std::filesystem::path& target,
                  std::span<const uint8_t> bytes, std::string* error, FileFlush flush, KnownVersion* onlyOver,
                  FileStamp* written);

// ---- the keeping of a cut-off copy with its record (cut_off_record.cpp)

struct KeptCopy {
    std::filesystem::path copy;
    std::filesystem::path record;
    bool offered = false; // an earlier one the file holds what the cut left of: the next open offers it
    // An earlier one the file no longer holds what the cut left of, not yet
    // named to its user: kept, its record noting a save of the user's own
    // that then writes the file whole (settleEarlierCopies).
    bool writtenOver = false;
};

// The file a write in place is about to write over, held by its writer.
struct FileWrittenOver {
    std::filesystem::path target;
    struct stat status {};        // as found, before the room was made
    std::span<const uint8_t> old; // its bytes, read whole
    bool stable = false;          // identityStable
    int64_t bornNs = 0;           // bornNsOf; 0: not told
};

// This user's earlier cut-off copies of the file (beside it or in the
// program's folder, found as an open finds them: cut_off_copies.cpp): those
// whose records' proof holds for it as it is, which a save over it that
// succeeds removes, and those the file no longer holds what the cut left of
// that the user was not told of yet (writtenOver), which such a save notes.
std::vector<KeptCopy> earlierCutOffsOf(const FileWrittenOver& over);
// Keeps the new bytes whole, with the record of the write over the file
// (whose status once the room was made is `roomMade`), beside the file, or,
// where its folder takes no new file of this user's, in the program's own
// folder, each at a free place, never over an earlier copy: false (errno
// set) when neither could be done.
bool keepNewCopy(const FileWrittenOver& over, const struct stat& roomMade, std::span<const uint8_t> bytes,
                 FileFlush flush, KeptCopy& kept, int& lockHolder);
// Removes this write's own copy and record.
void removeCopy(const KeptCopy& kept);
// Once a save in place wrote `written` into the file whole: removes the
// earlier copies and their records its proof held for, in the order given,
// and notes in the others' records the digest of what it wrote, so that an
// open tells the user's own later save from another program's write.
void settleEarlierCopies(const std::vector<KeptCopy>& copies, std::span<const uint8_t> written);

// ---- what writes left (write_leftovers.cpp)

struct Listed {
    std::string name;
    ino_t inode;
};
// The names in `folder` (none when it cannot be listed).
std::vector<Listed> listFolderEntries(const std::filesystem::path& folder);

// Whether the left-over file at `entry` is free to go: no writer holds it,
// it is still the file looked at, and (`serverNow` given) it was left long
// ago by the file server's clock.
bool freeToGo(const std::filesystem::path& entry, const std::optional<int64_t>* serverNow);

// Whether `entry` is the name of a cut-off copy, its record, or an earlier
// run's link to its file.
bool isCutOffCopyName(const std::string& entry);
// Whether `entry` is the name of a temporary file that was to become a copy.
bool isCopysTemporaryName(const std::string& entry);
// What to do with the copies of writes in place cut off that a folder holds.
enum class CutOffCopies { RemoveHeld, FinishProgramsOwn };
// This user's copies in the listing of `folder`: each whose file holds it
// whole goes, and with FinishProgramsOwn (a folder of the program's own
// files) each whose file beside it still holds what the cut left is written
// into it, and each copy without a record is logged; every other stays. An earlier
// run's link whose copy is gone goes too.
void tidyCopies(const std::filesystem::path& folder, const std::vector<Listed>& entries, CutOffCopies action);

} // namespace rw::file_write
