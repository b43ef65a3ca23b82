#include "shared/cut_off_copies.h"

#include "shared/file_read.h"
#include "shared/file_write_parts.h"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rw {
namespace file_write {
namespace {

// The whole new version a write in place keeps until the file holds it is
// the writer's own (a user cannot remove another's file from a sticky class
// share) and the file's, not its name's (a second name finds it, two names
// alike in their first 240 bytes never share one): "<file's inode>.<user>
// .~rwsaved" beside the file, or "<folder's inode>.<file's inode>.<user>
// .~rwsaved" in the program's own folder where the file's folder may not be
// written, there with "<the same>.~rwfile", a link to the file. No number
// such as the temporaries', so no clean-up of those takes it.
constexpr std::string_view kCopyTag = ".~rwsaved";
constexpr std::string_view kCopyFileTag = ".~rwfile";

// The folder keepCutOffCopiesIn names (a start-up sets it while a clean-up
// of an earlier run's may be reading it).
struct CopiesElsewhere {
    std::mutex guard;
    std::filesystem::path folder;
};

CopiesElsewhere& copiesElsewhereSetting()
{
    static CopiesElsewhere setting;
    return setting;
}

std::filesystem::path copiesElsewhere()
{
    CopiesElsewhere& setting = copiesElsewhereSetting();
    const std::lock_guard lock(setting.guard);
    return setting.folder;
}

std::string copyNameBeside(ino_t file, uid_t user)
{
    return std::to_string(file) + "." + std::to_string(user) + std::string(kCopyTag);
}

KeptCopy copyBeside(const std::filesystem::path& target, ino_t file, uid_t user)
{
    return {target.parent_path() / copyNameBeside(file, user), {}};
}

// The place elsewhere of the copy of the file `target` names; none where
// the program keeps none, or the file's folder cannot be looked at.
std::optional<KeptCopy> copyElsewhere(const std::filesystem::path& target, ino_t file, uid_t user)
{
    const std::filesystem::path folder = copiesElsewhere();
    struct stat parent {};
    const std::filesystem::path parentPath = target.parent_path().empty() ? "." : target.parent_path();
    if (folder.empty() || ::stat(parentPath.c_str(), &parent) != 0) return std::nullopt;
    const std::string name = std::to_string(parent.st_ino) + "." + copyNameBeside(file, user);
    return KeptCopy{folder / name, folder / (name.substr(0, name.size() - kCopyTag.size()) + std::string(kCopyFileTag))};
}

// The numbers of a copy's name ("<n>.<n>.~rwsaved" or "<n>.<n>.<n>.~rwsaved"),
// none for any other name.
std::optional<std::vector<uint64_t>> copyNameNumbers(const std::string& name)
{
    if (name.size() <= kCopyTag.size() || name.compare(name.size() - kCopyTag.size(), kCopyTag.size(), kCopyTag) != 0)
        return std::nullopt;
    std::vector<uint64_t> numbers;
    const std::string_view stem = std::string_view(name).substr(0, name.size() - kCopyTag.size());
    for (size_t from = 0; from <= stem.size();) {
        const size_t dot = std::min(stem.find('.', from), stem.size());
        const std::string_view digits = stem.substr(from, dot - from);
        if (digits.empty() || digits.size() > 19 || !isDigits(digits)) return std::nullopt;
        numbers.push_back(std::stoull(std::string(digits)));
        from = dot + 1;
    }
    if (numbers.size() != 2 && numbers.size() != 3) return std::nullopt;
    return numbers;
}

// A write in place runs from its copy's keeping to its file's last byte in
// far less time; a file written later than this after its copy was kept
// has been saved again since, and the copy no longer fits it.
constexpr int64_t kLongestWriteInPlaceSeconds = 10 * 60;

// Whether the copy `copy` describes still fits the file `file` describes:
// made for it (the inode its name bears) and the file not written since
// its write was cut off. Both times are the file server's when the copy
// lies beside the file.
bool copyFits(const struct stat& copy, const struct stat& file, uint64_t inode)
{
    return S_ISREG(file.st_mode) && file.st_ino == inode &&
           file.st_mtim.tv_sec <= copy.st_mtim.tv_sec + kLongestWriteInPlaceSeconds;
}

} // namespace

void removeCopy(const KeptCopy& kept)
{
    ::unlink(kept.copy.c_str());
    if (!kept.fileLink.empty()) ::unlink(kept.fileLink.c_str());
}

namespace {

// The new bytes written whole into a temporary file in the copy's place,
// which is then renamed to the copy's name (still locked by `lockHolder`):
// false when that failed. From then on one whole new version is on disk
// whatever becomes of the file. The copy is its writer's alone (mode 0600).
bool writeCopy(const std::filesystem::path& target, const KeptCopy& kept, std::span<const uint8_t> bytes,
               FileFlush flush, int& lockHolder)
{
    std::filesystem::path temporary;
    bool ignored = false;
    const int fd = createTemporaryBeside(kept.copy, std::nullopt, temporary, ignored);
    if (fd < 0) return false;
    lockHolder = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    const bool written = ::fchmod(fd, 0600) == 0 && writeAll(fd, bytes, flush);
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    reachStep(InPlaceStep::CopyWritten, target);
    if (written && closed && ::rename(temporary.c_str(), kept.copy.c_str()) == 0 &&
        (flush == FileFlush::Deferred || flushFolder(kept.copy.parent_path())))
        return true;
    const int failure = written ? errno : writeErrno;
    std::error_code ignoredRemoval;
    std::filesystem::remove(temporary, ignoredRemoval);
    errno = failure;
    return false;
}

} // namespace

bool keepNewCopy(const std::filesystem::path& target, const struct stat& file, std::span<const uint8_t> bytes,
                 FileFlush flush, KeptCopy& kept, int& lockHolder)
{
    const uid_t user = fileSystemUser();
    kept = copyBeside(target, file.st_ino, user);
    if (writeCopy(target, kept, bytes, flush, lockHolder)) return true;
    const int besideErrno = errno;
    const std::optional<KeptCopy> elsewhere = refusesNewFiles(besideErrno) ? copyElsewhere(target, file.st_ino, user)
                                                                            : std::nullopt;
    if (!elsewhere) {
        errno = besideErrno;
        return false;
    }
    kept = *elsewhere;
    std::error_code failure;
    const std::filesystem::path absolute = std::filesystem::absolute(target, failure);
    ::unlink(kept.fileLink.c_str());
    if (failure || ::symlink(absolute.c_str(), kept.fileLink.c_str()) != 0) {
        errno = failure ? failure.value() : errno;
        return false;
    }
    if (writeCopy(target, kept, bytes, flush, lockHolder)) return true;
    const int copyErrno = errno;
    ::unlink(kept.fileLink.c_str());
    errno = copyErrno;
    return false;
}

namespace {

// A copy found for a file, with the status it was found with.
struct FoundCopy {
    KeptCopy kept;
    struct stat status {};
};

// This user's copy of the file `file` describes at `kept`, while no writer
// is at work on it; none when there is none.
std::optional<FoundCopy> copyAt(const KeptCopy& kept)
{
    const int fd = openToLock(kept.copy);
    if (fd < 0) return std::nullopt;
    FoundCopy found{kept, {}};
    // A writer at work holds the copy locked.
    const bool left =
        ::fstat(fd, &found.status) == 0 && S_ISREG(found.status.st_mode) && ::flock(fd, LOCK_SH | LOCK_NB) == 0;
    ::close(fd);
    if (!left) return std::nullopt;
    return found;
}

// The copy a write in place of the file `target` (whose status is `file`)
// left, beside it or elsewhere: only while it fits the file; one of this
// user's that no longer does is removed.
std::optional<FoundCopy> fittingCopyOf(const std::filesystem::path& target, const struct stat& file)
{
    const uid_t user = fileSystemUser();
    std::optional<FoundCopy> found = copyAt(copyBeside(target, file.st_ino, user));
    // Only a file another user owns or that has a second name is written in
    // place where its folder refuses new files (a file of the user's own in
    // such a folder aside): a plain file costs no look elsewhere.
    if (!found && renameWouldLoseFile(file))
        if (const std::optional<KeptCopy> elsewhere = copyElsewhere(target, file.st_ino, user))
            found = copyAt(*elsewhere);
    if (!found) return std::nullopt;
    if (copyFits(found->status, file, file.st_ino)) return found;
    removeCopy(found->kept);
    return std::nullopt;
}

// The place of the copy at `copy`: its link to its file where it has one.
KeptCopy keptCopyAt(const std::filesystem::path& copy)
{
    const std::optional<std::vector<uint64_t>> numbers = copyNameNumbers(copy.filename().native());
    if (!numbers || numbers->size() != 3) return {copy, {}};
    const std::string name = copy.filename().native();
    return {copy, copy.parent_path() / (name.substr(0, name.size() - kCopyTag.size()) + std::string(kCopyFileTag))};
}

// The file a copy of this user's in `folder` was kept for, while the copy
// fits it: beside it, the file of the inode its name bears; elsewhere, the
// file its link names.
std::optional<std::filesystem::path> fileOfCopy(const std::filesystem::path& folder, const Listed& copy,
                                                const std::vector<uint64_t>& numbers,
                                                const std::vector<Listed>& entries)
{
    struct stat copyStatus {};
    // not a program text: a name the folder's listing gave
    if (::lstat((folder / copy.name).c_str(), &copyStatus) != 0) return std::nullopt;
    const auto fits = [&](const std::filesystem::path& file) {
        struct stat status {};
        return ::stat(file.c_str(), &status) == 0 && copyFits(copyStatus, status, numbers[numbers.size() - 2]);
    };
    if (numbers.size() == 3) {
        const KeptCopy kept = keptCopyAt(folder / copy.name);
        std::error_code failure;
        const std::filesystem::path file = std::filesystem::read_symlink(kept.fileLink, failure);
        if (!failure && fits(file)) return file;
        return std::nullopt;
    }
    for (const Listed& entry : entries)
        if (entry.inode == numbers[0] && fits(folder / entry.name)) return folder / entry.name;
    return std::nullopt;
}

} // namespace

bool isCutOffCopyName(const std::string& entry) { return entry.ends_with(kCopyTag) || entry.ends_with(kCopyFileTag); }

bool isCopysTemporaryName(const std::string& entry)
{
    return isTemporaryName(entry) &&
           copyNameNumbers(entry.substr(0, entry.size() - kTemporaryTag.size() - kNumberDigits)).has_value();
}

void tidyCopies(const std::filesystem::path& folder, const std::vector<Listed>& entries, CutOffCopies action)
{
    const uint64_t user = fileSystemUser();
    for (const Listed& entry : entries) {
        const std::filesystem::path path = folder / entry.name;
        if (entry.name.ends_with(kCopyFileTag)) {
            const std::string copyName = entry.name.substr(0, entry.name.size() - kCopyFileTag.size()) +
                                         std::string(kCopyTag);
            const std::optional<std::vector<uint64_t>> numbers = copyNameNumbers(copyName);
            struct stat ignored {};
            // not a program text: names the folder's listing gave
            if (numbers && numbers->back() == user && ::lstat((folder / copyName).c_str(), &ignored) != 0 &&
                errno == ENOENT)
                // not a program text: a name the folder's listing gave
                ::unlink(path.c_str());
            continue;
        }
        const std::optional<std::vector<uint64_t>> numbers = copyNameNumbers(entry.name);
        if (!numbers || numbers->back() != user || !freeToGo(path, nullptr)) continue;
        const std::optional<std::filesystem::path> file = fileOfCopy(folder, entry, *numbers, entries);
        if (!file) removeCopy(keptCopyAt(path));
        else if (action == CutOffCopies::FinishFitting && numbers->size() == 2)
            finishCutOffWrite(*file);
    }
}

} // namespace file_write

using namespace file_write;

std::optional<CutOffWrite> cutOffWriteOf(const std::filesystem::path& path)
{
    std::optional<struct stat> file;
    const std::filesystem::path target = finalTarget(path, file);
    if (!file || !S_ISREG(file->st_mode)) return std::nullopt;
    const std::optional<FoundCopy> found = fittingCopyOf(target, *file);
    if (!found) return std::nullopt;
    return CutOffWrite{found->kept.copy, static_cast<int64_t>(found->status.st_mtim.tv_sec)};
}

bool finishCutOffWrite(const std::filesystem::path& path, std::string* error)
{
    const std::optional<CutOffWrite> cutOff = cutOffWriteOf(path);
    if (!cutOff) return true;
    const WholeFileRead read = readWholeFile(cutOff->copy);
    if (read.error != 0) {
        if (error) *error = fileFailureText(cutOff->copy, "read", read.error);
        return false;
    }
    if (!writeFileReplacing(path, read.bytes, error)) return false;
    removeCopy(keptCopyAt(cutOff->copy));
    return true;
}

WholeFileRead readOwnFile(const std::filesystem::path& path, size_t largest)
{
    WholeFileRead read = readWholeFile(path, largest);
    if (!read.mayBeWrittenInPlace || !cutOffWriteOf(path)) return read;
    std::string ignored;
    if (finishCutOffWrite(path, &ignored)) return readWholeFile(path, largest);
    // The file could not be mended now: its whole new version is read, and
    // goes back into it with the file's next write.
    if (const std::optional<CutOffWrite> cutOff = cutOffWriteOf(path)) {
        WholeFileRead copy = readWholeFile(cutOff->copy, largest);
        if (copy.error == 0) return copy;
    }
    return read;
}

void keepCutOffCopiesIn(const std::filesystem::path& folder)
{
    CopiesElsewhere& setting = copiesElsewhereSetting();
    const std::lock_guard lock(setting.guard);
    setting.folder = folder;
}

} // namespace rw
