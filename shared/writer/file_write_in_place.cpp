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

// Writes `bytes` over the file open as `fd` from its first byte and cuts it
// to their length.
bool overwriteFromStart(int fd, std::span<const uint8_t> bytes, FileFlush flush)
{
    return calls::lseek(fd, 0, SEEK_SET) == 0 && writeAll(fd, bytes, FileFlush::Deferred) &&
           calls::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && (flush == FileFlush::Deferred || flushToDisk(fd));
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

// Writes the part of `bytes` past the old end `length` first, cut off again
// when that failed: 0, or why (errno); the old bytes are unchanged either way.
int writeTailFirst(int fd, off_t length, std::span<const uint8_t> bytes, FileFlush flush)
{
    const bool written = calls::lseek(fd, length, SEEK_SET) == length &&
                         writeAll(fd, bytes.subspan(static_cast<size_t>(length)), flush);
    if (written) return 0;
    const int failure = errno;
    [[maybe_unused]] const int cut = calls::ftruncate(fd, length);
    return failure;
}

// Whether the file open as `fd` reads back as `bytes`: where a file server
// stands between, what it kept, before the copy goes.
bool holdsBytes(int fd, std::span<const uint8_t> bytes)
{
    std::vector<uint8_t> kept;
    return calls::lseek(fd, 0, SEEK_SET) == 0 && readRestOfFile(fd, kept, bytes.size()) == 0 &&
           std::equal(kept.begin(), kept.end(), bytes.begin(), bytes.end());
}

// "The file '<path>' could not be written: <reason>; this save's copy is
// kept in '<copy>' and the file may be damaged": what a write in place cut
// short by an error after its first byte says.
void describeFailureWithCopy(std::string* error, const std::filesystem::path& path, int errnoValue,
                             const std::filesystem::path& copy)
{
    if (error)
        *error = fileFailureText(path, "written", errnoValue) + "; this save's copy is kept in '" + pathText(copy) +
                 "' and the file may be damaged";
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
    bool earlierOffered() const
    {
        return std::any_of(earlier.begin(), earlier.end(), [](const KeptCopy& copy) { return copy.offered; });
    }
};

// Everything before the first byte of the file open as `fd` (status `file`,
// held) is written over: its bytes read, the earlier cut-off copies whose
// proof holds noted, the room made, the new bytes kept with their record,
// and where the room could not be made the part past the old end written.
// 0, or why the write is refused (errno): the file's bytes are then as they
// were, and its time too where the user may set it.
int keepBeforeWriting(int fd, const struct stat& file, const std::filesystem::path& target,
                      std::span<const uint8_t> bytes, FileFlush flush, KeptBeforeWriting& kept)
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
        refusal = writeTailFirst(fd, file.st_size, bytes, flush);
        if (refusal != 0) removeCopy(kept.own);
    }
    if (refusal != 0) keepModificationTime(fd, file);
    return refusal;
}

} // namespace

// Writes the new bytes into the existing file (opened for reading and
// writing, written from its first byte, cut to the new length), so it keeps
// its names, owner, access list and attributes; as safe as a rename: the
// file is held against every other writer in place and every reader that
// locks (holdWholeFile), room for the bytes is made (a refusal changes
// nothing), they are kept whole with the record of the file as the room left
// it (keepNewCopy, never over an earlier copy), where the room could not be
// made the part past the old end is written, then they are copied in whole
// blocks from the first byte, then the copy goes, with the earlier copies
// whose proof held for the file written over. A write cut off leaves the old
// file whole, or the new copy whole beside a file that holds what the cut
// left (cutOffWriteOf finds it). On NFS, SMB and FUSE, whose locks may not
// reach every writer, the write first puts its mark beside the file
// (write_mark.h: a live one refuses it, "being saved") and reads the file
// back before its copy goes. With `onlyOver`, a file found changed once
// held is left as it is. `written` gets the file's stamp while it is held.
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
    if (refusal == 0) refusal = keepBeforeWriting(fd, file, target, bytes, flush, kept);
    // A writer stalled so long that another took its mark over writes nothing.
    if (refusal == 0 && !mark.stillHeld()) {
        refusal = EBUSY;
        removeCopy(kept.own);
        keepModificationTime(fd, file);
    }
    if (refusal != 0) {
        describeRefusal(error, path, refusal, kept.earlierOffered());
        calls::close(fd);
        if (kept.lockHolder >= 0) calls::close(kept.lockHolder);
        return false;
    }
    reachStep(InPlaceStep::CopyKept, target);
    // A second descriptor keeps the hold past the close that reports the write.
    const int fileHolder = calls::duplicate(fd);
    int failure = overwriteFromStart(fd, bytes, flush) ? 0 : errno;
    if (calls::close(fd) != 0 && failure == 0) failure = errno;
    if (failure == 0 && marked && fileHolder >= 0 && !holdsBytes(fileHolder, bytes)) failure = EIO;
    if (failure == 0) noteWrittenStamp(fileHolder, written);
    reachStep(InPlaceStep::FileWritten, target);
    // A failure leaves the file damaged; the kept copy stays for the next open.
    if (failure == 0) {
        removeCopy(kept.own);
        settleEarlierCopies(kept.earlier, bytes);
    } else {
        describeFailureWithCopy(error, path, failure, kept.own.copy);
    }
    if (fileHolder >= 0) calls::close(fileHolder);
    if (kept.lockHolder >= 0) calls::close(kept.lockHolder);
    return failure == 0;
}

} // namespace file_write

void setInPlaceStepHook(InPlaceStepHook hook) { file_write::inPlaceStepHook() = hook; }

} // namespace rw
