#include "shared/file_write_in_place.h"

#include "shared/file_names.h"
#include "shared/file_read.h"
#include "shared/file_write_parts.h"

#include <cerrno>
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
    return ::lseek(fd, 0, SEEK_SET) == 0 && writeAll(fd, bytes, FileFlush::Deferred) &&
           ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && (flush == FileFlush::Deferred || flushToDisk(fd));
}

bool renameWouldLoseFile(const struct stat& replaced) { return writtenInPlaceBy(replaced, fileSystemUser()); }

namespace {

// Makes room for `bytes` in the file open as `fd`, `length` bytes long,
// before any of its bytes is written over, so that a full disk refuses the
// write while the file is still whole: by the file system's allocation
// call, or where it has none by writing the part past the old end first (cut
// off again when that failed). 0, or why there is no room (errno); the
// file's bytes are unchanged either way.
int reserveRoom(int fd, off_t length, std::span<const uint8_t> bytes, FileFlush flush)
{
    const auto wanted = static_cast<off_t>(bytes.size());
    if (wanted <= length) return 0;
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, wanted) == 0) return 0;
    if (errno != EOPNOTSUPP && errno != ENOSYS) return errno;
    const bool written = ::lseek(fd, length, SEEK_SET) == length &&
                         writeAll(fd, bytes.subspan(static_cast<size_t>(length)), flush);
    if (written) return 0;
    const int failure = errno;
    [[maybe_unused]] const int cut = ::ftruncate(fd, length);
    return failure;
}

// "The file '<path>' could not be written: <reason>; its whole new version
// is kept in '<copy>'": what a write in place cut short by an error says.
void describeFailureWithCopy(std::string* error, const std::filesystem::path& path, int errnoValue,
                             const std::filesystem::path& copy)
{
    if (error)
        *error = fileFailureText(path, "written", errnoValue) + "; its whole new version is kept in '" +
                 pathText(copy) + "'";
}

} // namespace

// Writes the new bytes into the existing file (opened for reading and
// writing, written from its first byte, cut to the new length), so it keeps
// its names, owner, access list and attributes; as safe as a rename: the
// file is held against every other writer in place and every reader that
// locks (holdWholeFile), the bytes are first kept whole (keepNewCopy), room
// for them is made before the first byte is written over (a refusal
// changes nothing), then they are copied in, then the copy goes. A write
// cut off leaves the old file whole, or the new copy whole beside a damaged
// file (cutOffWriteOf finds it). With `onlyOver`, a file found changed once
// held is left as it is. `written` gets the file's stamp while it is held.
bool writeInPlace(const std::filesystem::path& path, const std::filesystem::path& target,
                  std::span<const uint8_t> bytes, std::string* error, FileFlush flush, KnownVersion* onlyOver,
                  FileStamp* written)
{
    const int fd = ::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        describeFailure(error, "written", path, errno);
        return false;
    }
    struct stat file {};
    int refusal = holdWholeFile(fd, true);
    // A file replaced under its name while this writer waited is another's save.
    if (refusal == 0 && (::fstat(fd, &file) != 0 || !namesFile(target, file))) refusal = EBUSY;
    if (refusal == 0 && onlyOver && changedSince(*onlyOver, fd, file)) {
        describeChangedSince(error, path);
        ::close(fd);
        return false;
    }
    KeptCopy kept;
    int lockHolder = -1;
    if (refusal == 0 && !keepNewCopy(target, fd, file, bytes, flush, kept, lockHolder)) refusal = errno;
    if (refusal == 0) {
        refusal = reserveRoom(fd, file.st_size, bytes, flush);
        if (refusal != 0) removeCopy(kept);
    }
    if (refusal != 0) {
        describeFailure(error, "written", path, refusal);
        ::close(fd);
        if (lockHolder >= 0) ::close(lockHolder);
        return false;
    }
    reachStep(InPlaceStep::CopyKept, target);
    // A second descriptor keeps the hold past the close that reports the write.
    const int fileHolder = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    int failure = overwriteFromStart(fd, bytes, flush) ? 0 : errno;
    if (::close(fd) != 0 && failure == 0) failure = errno;
    if (failure == 0) noteWrittenStamp(fileHolder, written);
    reachStep(InPlaceStep::FileWritten, target);
    // A failure leaves the file damaged; the kept copy stays for the next open.
    if (failure == 0) removeCopy(kept);
    else describeFailureWithCopy(error, path, failure, kept.copy);
    if (fileHolder >= 0) ::close(fileHolder);
    if (lockHolder >= 0) ::close(lockHolder);
    return failure == 0;
}

} // namespace file_write

void setInPlaceStepHook(InPlaceStepHook hook) { file_write::inPlaceStepHook() = hook; }

} // namespace rw
