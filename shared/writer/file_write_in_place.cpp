#include "shared/writer/file_write_in_place.h"

#include "shared/writer/file_calls.h"
#include "shared/byte_buffer.h"
#include "shared/writer/cut_off_record.h"
#include "shared/file_names.h"
#include "shared/writer/file_read.h"
#include "shared/writer/file_write_parts.h"
#include "shared/writer/write_mark.h"

#include <algorithm>
#include <cerrno>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rw {
namespace file_write {
namespace {

InPlaceStepHook& inPlaceStepHook()
{
    static InPlaceStepHook hook = nullptr;
    return hook;
}

} // namespace

void reachStep(InPlaceStep step, const std::filesystem::path& target)
{
    if (InPlaceStepHook hook = inPlaceStepHook()) hook(step, target);
}

namespace {

// The overwrite's blocks: where a mark stands, a look at it (a read on the
// file server, 20-50 ms on a slow share) comes before each, so a diagram of
// a megabyte costs one look, and the part of it a writer that stalls inside
// one write can write after losing its mark is one block.
constexpr size_t kOverwriteBlock = size_t{1} << 20;

} // namespace

int overwriteFromStart(int fd, std::span<const uint8_t> bytes, FileFlush flush, const WriteMarkHold& mark,
                       size_t* written)
{
    size_t done = 0;
    if (written) *written = 0;
    do {
        if (!mark.stillHeld()) return EBUSY;
        const std::span<const uint8_t> block = bytes.subspan(done, std::min(kOverwriteBlock, bytes.size() - done));
        if (calls::lseek(fd, static_cast<off_t>(done), SEEK_SET) != static_cast<off_t>(done) ||
            !writeAllBytes(fd, block))
            return errno;
        done += block.size();
        if (written) *written = done;
    } while (done < bytes.size());
    if (!mark.stillHeld()) return EBUSY;
    if (calls::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) return errno;
    return flush == FileFlush::Deferred || flushToDisk(fd) ? 0 : errno;
}

namespace {

// Makes room for `wanted` bytes in the file open as `fd`, `length` bytes
// long, before any of its bytes is written over, so that a full disk refuses
// the write while the file is still whole: 0, or why there is no room
// (errno). Where the file system has no allocation call, `tailFirst` is set:
// the part past the old end is written first, once the copy is kept.
int makeRoom(int fd, off_t length, off_t wanted, bool& tailFirst)
{
    tailFirst = false;
    if (wanted <= length) return 0;
    if (calls::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, wanted) == 0) return 0;
    if (errno != EOPNOTSUPP && errno != ENOSYS) return errno;
    tailFirst = true;
    return 0;
}

// Gives back what a write refused before its first byte took past the old
// end `length` of the file open as `fd` (room made, a tail written): the
// file cut to that length, which drops the blocks made past its end, so a
// refusal on a full disk leaves as much room as it found.
void giveBackRoom(int fd, off_t length, size_t wanted)
{
    if (static_cast<off_t>(wanted) <= length) return;
    [[maybe_unused]] const int cut = calls::ftruncate(fd, length);
}

// Writes the part of `bytes` past the old end `length` first: 0, or why
// (errno); the old bytes are unchanged either way.
int writeTailFirst(int fd, off_t length, std::span<const uint8_t> bytes, FileFlush flush)
{
    const bool written = calls::lseek(fd, length, SEEK_SET) == length &&
                         writeAll(fd, bytes.subspan(static_cast<size_t>(length)), flush);
    return written ? 0 : errno;
}

// What the file holds when it is read back once written: where a file
// server stands between, what it kept.
enum class ReadBack { Holds, Other, Unread };

// Reads back the file open as `fd` against `bytes`; `failure` gets why it
// could not be read.
ReadBack readBack(int fd, std::span<const uint8_t> bytes, int& failure)
{
    std::vector<uint8_t> kept;
    failure = calls::lseek(fd, 0, SEEK_SET) == 0 ? readRestOfFile(fd, kept, bytes.size()) : errno;
    if (failure != 0) return ReadBack::Unread;
    return std::equal(kept.begin(), kept.end(), bytes.begin(), bytes.end()) ? ReadBack::Holds : ReadBack::Other;
}

std::string copyKeptIn(const std::filesystem::path& copy) { return "this save's copy is kept in '" + pathText(copy) + "'"; }

// What a write in place that failed once its first byte was written over
// says, by what the file reads back as: "The file '<path>' could not be
// written: <reason>; " then "the file reads back as this save's version,
// and this save's copy is kept in '<copy>'" (a failure of the cut, a flush
// or the close after the bytes went), or "this save's copy is kept in
// '<copy>' and the file may be damaged" (anything else); where it could not
// be read back, "The file '<path>' could not be read back once written:
// <reason>; this save's copy is kept in '<copy>'".
void describeFailureWithCopy(std::string* error, const std::filesystem::path& path, int errnoValue, ReadBack found,
                             int readFailure, const std::filesystem::path& copy)
{
    if (!error) return;
    if (found == ReadBack::Unread)
        *error = fileFailureText(path, "read back once written", readFailure) + "; " + copyKeptIn(copy);
    else if (found == ReadBack::Holds)
        *error = fileFailureText(path, "written", errnoValue) + "; the file reads back as this save's version, and " +
                 copyKeptIn(copy);
    else
        *error = fileFailureText(path, "written", errnoValue) + "; " + copyKeptIn(copy) + " and the file may be damaged";
}

// What a write in place whose mark another writer took over while it
// stalled says: "...: it is being saved by another program", where its copy
// is kept, and whether it had written over the file by then.
void describeTakenOver(std::string* error, const std::filesystem::path& path, const std::filesystem::path& copy,
                       bool wroteOver)
{
    if (!error) return;
    *error = fileFailureText(path, "written", EBUSY);
    if (!copy.empty()) *error += "; " + copyKeptIn(copy) + (wroteOver ? " and the file may be damaged" : "");
}

// What a write in place refused before its first byte says: with an
// earlier cut-off version of the file offered, that it is kept.
void describeRefusal(std::string* error, const std::filesystem::path& path, int errnoValue, bool earlierKept)
{
    describeFailure(error, "written", path, errnoValue);
    if (error && earlierKept) *error += "; nothing was written; the earlier cut-off version is kept";
}

// Gives the file open as `fd`, its bytes as they were, back the
// modification time it had (`before`) where making room moved it: an
// earlier cut-off save it holds untouched stays so, told by that time. A
// user who may not set the file's times leaves it moved.
void keepModificationTime(int fd, const struct stat& before)
{
    struct stat now {};
    if (calls::fstat(fd, &now) != 0 || nanoseconds(now.st_mtim) == nanoseconds(before.st_mtim)) return;
    const struct timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
    [[maybe_unused]] const int kept = calls::futimens(fd, times);
}

// What a write in place keeps before the file's first byte is written over.
struct KeptBeforeWriting {
    KeptCopy own;
    int lockHolder = -1;           // holds the record while the write is at work
    std::vector<KeptCopy> earlier; // settled once the write succeeded
    bool markTakenOver = false;    // refused as another writer had taken the mark over
    bool earlierOffered() const
    {
        return std::any_of(earlier.begin(), earlier.end(), [](const KeptCopy& copy) { return copy.offered; });
    }
};

// Everything before the first byte of the file open as `fd` (status `file`,
// held) is written over: its bytes read, the earlier cut-off copies whose
// proof holds noted, the room made, the new bytes kept with their record,
// and where the room could not be made the part past the old end written,
// once the mark (where one is held) is found still this writer's. 0, or why
// the write is refused (errno): the file's bytes and length are then as they
// were, and its time too where the user may set it; where the mark was
// taken over (`markTakenOver`), nothing more is done to the file.
int keepBeforeWriting(int fd, const struct stat& file, const std::filesystem::path& target,
                      std::span<const uint8_t> bytes, FileFlush flush, const WriteMarkHold& mark,
                      KeptBeforeWriting& kept)
{
    ByteBuffer old;
    if (!readAllFrom(fd, old, static_cast<size_t>(file.st_size))) return errno != 0 ? errno : EIO;
    const FileWrittenOver over{target, file, old, identityStable(target, file), bornNsOf(fd)};
    kept.earlier = earlierCutOffsOf(over);
    bool tailFirst = false;
    int refusal = makeRoom(fd, file.st_size, static_cast<off_t>(bytes.size()), tailFirst);
    struct stat roomMade {};
    if (refusal == 0 && calls::fstat(fd, &roomMade) != 0) refusal = errno;
    if (refusal == 0 && !keepNewCopy(over, roomMade, bytes, flush, kept.own, kept.lockHolder)) refusal = errno;
    if (refusal == 0 && tailFirst) {
        if (!mark.stillHeld()) {
            kept.markTakenOver = true;
            return EBUSY;
        }
        refusal = writeTailFirst(fd, file.st_size, bytes, flush);
        if (refusal != 0) removeCopy(kept.own);
    }
    if (refusal != 0) {
        giveBackRoom(fd, file.st_size, bytes.size());
        keepModificationTime(fd, file);
    }
    return refusal;
}

void closeHolders(int fileHolder, const KeptBeforeWriting& kept)
{
    if (fileHolder >= 0) calls::close(fileHolder);
    if (kept.lockHolder >= 0) calls::close(kept.lockHolder);
}

// A writer whose mark another took over while it stalled writes, cuts and
// dates nothing more: it keeps its copy, the only whole one of its version
// unless the file reads back as it (`fileHoldsIt`), for its next open to
// name, and says the save was not made.
bool refuseTakenOver(const std::filesystem::path& path, KeptBeforeWriting& kept, bool fileHoldsIt, bool wroteOver,
                     std::string* error)
{
    if (fileHoldsIt) {
        removeCopy(kept.own);
        kept.own = {};
    }
    describeTakenOver(error, path, kept.own.copy, wroteOver);
    return false;
}

// Whether the file open as `fd` reads back as `bytes`.
bool readsBackAs(int fd, std::span<const uint8_t> bytes)
{
    int ignored = 0;
    return fd >= 0 && readBack(fd, bytes, ignored) == ReadBack::Holds;
}

} // namespace

// Writes the new bytes into the existing file (opened for reading and
// writing, written from its first byte, cut to the new length), so it keeps
// its names, owner, access list and attributes; as safe as a rename: the
// file is held against every other writer in place and every reader that
// locks (holdWholeFile), room for the bytes is made (a refusal changes
// nothing, and gives the room back), they are kept whole with the record of
// the file as the room left it (keepNewCopy, never over an earlier copy),
// where the room could not be made the part past the old end is written,
// then they are copied in blocks from the first byte and the file cut to
// their length, then the copy goes, with the earlier copies whose proof held
// for the file written over. A write cut off leaves the old file whole, or
// the new copy whole beside a file that holds what the cut left
// (cutOffWriteOf finds it). On NFS, SMB and FUSE, whose locks may not reach
// every writer, the write first puts its mark beside the file (write_mark.h:
// a live one refuses it, "being saved"), asks whether the mark is still its
// own before the part past the old end, before each block and before the
// cut (one taken over while it stalled: it writes nothing more and keeps its
// copy), and reads the file back before its copy goes; a write that took
// over the mark of a writer that may still run keeps its copy and record
// (that writer may wake inside one write and finish it over this one's):
// its next open, or its next save, finds the file whole and removes them,
// or names them. With `onlyOver`, a file found changed once held is left as
// it is. `written` gets the file's stamp while it is held.
bool writeInPlace(const std::filesystem::path& path, const std::filesystem::path& target,
                  std::span<const uint8_t> bytes, std::string* error, FileFlush flush, KnownVersion* onlyOver,
                  FileStamp* written)
{
    const int fd = calls::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        describeFailure(error, "written", path, errno);
        return false;
    }
    struct stat file {};
    int refusal = holdWholeFile(fd, true);
    // A file replaced under its name while this writer waited is another's save.
    if (refusal == 0 && (calls::fstat(fd, &file) != 0 || !namesFile(target, file))) refusal = EBUSY;
    // Where the hold may not reach every writer, this write's mark stands
    // beside the file from before anything is written until it is done.
    WriteMarkHold mark;
    const bool marked = refusal == 0 && onSharedFileSystem(target, file);
    if (marked) refusal = mark.take(target, file);
    if (refusal == 0 && onlyOver && changedSince(*onlyOver, fd, file)) {
        describeChangedSince(error, path);
        calls::close(fd);
        return false;
    }
    KeptBeforeWriting kept;
    if (refusal == 0) refusal = keepBeforeWriting(fd, file, target, bytes, flush, mark, kept);
    if (refusal != 0) {
        if (kept.markTakenOver) {
            refuseTakenOver(path, kept, readsBackAs(fd, bytes), false, error);
        } else {
            describeRefusal(error, path, refusal, kept.earlierOffered());
            nameMarkThatRefused(error, mark);
        }
        calls::close(fd);
        closeHolders(-1, kept);
        return false;
    }
    reachStep(InPlaceStep::CopyKept, target);
    // A second descriptor keeps the hold past the close that reports the write.
    const int fileHolder = calls::duplicate(fd);
    size_t wroteOver = 0;
    int failure = overwriteFromStart(fd, bytes, flush, mark, &wroteOver);
    if (failure == EBUSY) {
        refuseTakenOver(path, kept, readsBackAs(fd, bytes), wroteOver > 0, error);
        calls::close(fd);
        closeHolders(fileHolder, kept);
        return false;
    }
    if (calls::close(fd) != 0 && failure == 0) failure = errno;
    // Read back where a file server stands between (what it kept), and after
    // a failure (what the file holds, for the words).
    int readFailure = 0;
    const ReadBack found = fileHolder >= 0 && (marked || failure != 0) ? readBack(fileHolder, bytes, readFailure)
                                                                         : ReadBack::Holds;
    if (failure == 0 && found == ReadBack::Other) failure = EIO;
    const bool saved = failure == 0 && found == ReadBack::Holds;
    if (saved) noteWrittenStamp(fileHolder, written);
    reachStep(InPlaceStep::FileWritten, target);
    if (!saved && fileHolder >= 0 && found != ReadBack::Holds && !mark.stillHeld()) {
        // Cut or written over by another writer that took the mark over.
        refuseTakenOver(path, kept, false, true, error);
    } else if (!saved) {
        // The kept copy stays for the next open.
        describeFailureWithCopy(error, path, failure, found, readFailure, kept.own.copy);
    } else if (!mark.tookOverAStalledWriter()) {
        removeCopy(kept.own);
        settleEarlierCopies(kept.earlier, bytes);
    }
    closeHolders(fileHolder, kept);
    return saved;
}

} // namespace file_write

void setInPlaceStepHook(InPlaceStepHook hook) { file_write::inPlaceStepHook() = hook; }

} // namespace rw
