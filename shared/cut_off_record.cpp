/*
 * Keeps, finds and removes the pair of files that lets a write in place be finished after it was
 * cut off: a copy of the whole new version and a small text record describing the file before and
 * after. The writing side enters at keepNewCopy, which describes the old and new bytes, writes the
 * copy, then the record, first beside the file and, if that folder refuses, in the folder set by
 * keepCutOffCopiesIn. The finding side enters at recordAt, which believes a pair only when owner,
 * mode and lock allow it, and decodes the record. Both sides build file names from the same stems,
 * so these must change together. The fallback folder and the log function are the shared state,
 * guarded by one mutex.
 */
#include "shared/cut_off_record.h"

#include "shared/cut_off_copies.h"
#include "shared/file_names.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <map>
#include <mutex>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace rw {
namespace file_write {
namespace {

// decodeRecord compares the first line with this exactly, so changing it makes records already on
// disk unreadable; their copies are then kept but no longer offered.
constexpr std::string_view kRecordHeading = "Relaywright cut-off write 1";
constexpr long kFuseMagic = 0x65735546;
// A remainder below this has at most 18 digits, which stays within the 19 that stemAndUser
// accepts.
constexpr uint64_t kKeyRange = 1000000000000000000ULL; // 18 digits
// The path is stored as two hex digits a byte, so a path of 4096 bytes takes 8192 characters and
// fits well within this. A larger file is not read and counts as an unreadable record.
constexpr size_t kLargestRecord = 64 * 1024;

// The folder keepCutOffCopiesIn names (a start-up sets it while a clean-up
// of an earlier run's may be reading it).
struct CopiesElsewhere {
    std::mutex guard;
    // Empty means there is no second place, and keepNewCopy then fails with the error of the
    // first.
    std::filesystem::path folder;
    CutOffLog log = nullptr;
};

// A static inside the function is built on first use, under the language's own guard, so it is
// ready however early a caller comes.
CopiesElsewhere& copiesElsewhereSetting()
{
    static CopiesElsewhere setting;
    return setting;
}

} // namespace

std::filesystem::path copiesElsewhere()
{
    CopiesElsewhere& setting = copiesElsewhereSetting();
    const std::lock_guard lock(setting.guard);
    // The returned path is a copy made before the lock is released.
    return setting.folder;
}

void logLine(const std::string& line)
{
    CopiesElsewhere& setting = copiesElsewhereSetting();
    CutOffLog log = nullptr;
    {
        const std::lock_guard lock(setting.guard);
        // The function is taken out under the lock but called after it, so a log function that
        // itself reads or sets these settings does not block on the same mutex.
        log = setting.log;
    }
    if (log) log(line);
    else std::fprintf(stderr, "%s\n", line.c_str());
}

// ---- the names

bool identityStable(const std::filesystem::path& path)
{
    struct statfs system {};
    // A failed statfs also counts as not stable, so the caller falls back to matching by name.
    return ::statfs(path.c_str(), &system) == 0 && system.f_type != kFuseMagic;
}

namespace {

uint64_t numberOf(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    return contentDigestOf({bytes, text.size()}).low % kKeyRange;
}

} // namespace

// Gives "key.user", for example "42.1000" for inode 42 and user 1000. With a stable identity every
// name of the file in the folder leads to the same stem; otherwise the key is a digest of the file
// name, and another name of the same file gives another stem.
std::string besideStem(const std::filesystem::path& target, const struct stat& file, bool stable, uid_t user)
{
    const uint64_t key = stable ? static_cast<uint64_t>(file.st_ino) : numberOf(target.filename().native());
    return std::to_string(key) + "." + std::to_string(user);
}

// Gives three numbers, "low.high.user". Files from many folders share this one place, where inode
// numbers and bare names can repeat, so both halves of the digest of the absolute path are used.
std::string elsewhereStem(const std::filesystem::path& absoluteTarget, uid_t user)
{
    const std::string& text = absoluteTarget.native();
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const ContentDigest digest = contentDigestOf({bytes, text.size()});
    return std::to_string(digest.low % kKeyRange) + "." + std::to_string(digest.high % kKeyRange) + "." +
           std::to_string(user);
}

std::filesystem::path absoluteOf(const std::filesystem::path& target)
{
    std::error_code failure;
    const std::filesystem::path absolute = std::filesystem::absolute(target, failure);
    // Normalising works on the text alone and drops "." and ".." parts. Records store this
    // spelling and are later compared with it byte for byte, so both sides must go through this
    // function.
    return failure ? target : absolute.lexically_normal();
}

Place placeOf(const std::filesystem::path& folder, const std::string& stem)
{
    return {folder / (stem + std::string(kCopyTag)), folder / (stem + std::string(kRecordTag))};
}

// Accepts just the stems besideStem and elsewhereStem build: two or three runs of digits parted by
// dots, the last being the user. With the tag removed, "42.1000" gives 42, then 1000, and returns
// the stem with user 1000.
std::optional<std::pair<std::string, uint64_t>> stemAndUser(const std::string& name, std::string_view tag)
{
    if (name.size() <= tag.size() || !name.ends_with(tag)) return std::nullopt;
    const std::string stem = name.substr(0, name.size() - tag.size());
    size_t numbers = 0;
    uint64_t last = 0;
    // The bound includes stem.size() so that a trailing dot yields one more, empty part, which is
    // refused.
    for (size_t from = 0; from <= stem.size();) {
        const size_t dot = std::min(stem.find('.', from), stem.size());
        const std::string_view digits = std::string_view(stem).substr(from, dot - from);
        // Nineteen digits always fit in a uint64_t, so the conversion below cannot overflow.
        if (digits.empty() || digits.size() > 19 || !isDigits(digits)) return std::nullopt;
        std::from_chars(digits.data(), digits.data() + digits.size(), last);
        ++numbers;
        from = dot + 1;
    }
    if (numbers != 2 && numbers != 3) return std::nullopt;
    return std::pair{stem, last};
}

// ---- the record

namespace {

std::string hexOf(std::string_view bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const char c : bytes) {
        // The cast matters where char is signed: byte 0xE9 would otherwise be negative and index
        // outside the digits. It gives 14 and 9, "e9".
        hex += kDigits[static_cast<unsigned char>(c) >> 4];
        hex += kDigits[static_cast<unsigned char>(c) & 15];
    }
    return hex;
}

std::optional<std::string> bytesOfHex(std::string_view hex)
{
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    for (size_t at = 0; at < hex.size(); at += 2) {
        unsigned value = 0;
        const auto [end, failure] = std::from_chars(hex.data() + at, hex.data() + at + 2, value, 16);
        // from_chars succeeds on "4g" after reading just the 4, so the end must be checked as
        // well.
        if (failure != std::errc() || end != hex.data() + at + 2) return std::nullopt;
        bytes += static_cast<char>(value);
    }
    return bytes;
}

} // namespace

std::string encodeRecord(const CutOffRecord& record)
{
    const auto line = [](std::string_view key, const std::string& value) {
        return std::string(key) + " " + value + "\n";
    };
    // One "key value" line for each field. The path goes in hex because a file name may hold a
    // newline, which would break the lines. The closing "end" lets decodeRecord tell a whole
    // record from a shortened one.
    return std::string(kRecordHeading) + "\n" + line("path", hexOf(record.path)) +
           line("beside", std::to_string(record.beside)) + line("stable", std::to_string(record.stable)) +
           line("device", std::to_string(record.device)) + line("inode", std::to_string(record.inode)) +
           line("old-size", std::to_string(record.oldSize)) +
           line("old-modified-ns", std::to_string(record.oldModifiedNs)) +
           line("old-digest", std::to_string(record.oldDigest.low) + ":" + std::to_string(record.oldDigest.high)) +
           line("new-size", std::to_string(record.newSize)) +
           line("new-digest", std::to_string(record.newDigest.low) + ":" + std::to_string(record.newDigest.high)) +
           line("began", std::to_string(record.began)) + line("user", std::to_string(record.user)) + "end\n";
}

namespace {

template <typename Number> bool parseNumber(std::string_view text, Number& value)
{
    // The whole text must be a number that fits the type: an empty text, "12x" or an overflowing
    // value fails.
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    return failure == std::errc() && end == text.data() + text.size();
}

bool parseDigest(std::string_view text, ContentDigest& digest)
{
    const size_t colon = text.find(':');
    return colon != std::string_view::npos && parseNumber(text.substr(0, colon), digest.low) &&
           parseNumber(text.substr(colon + 1), digest.high);
}

} // namespace

// Returns a record only when the heading matches, each line is complete, "end" was reached and all
// fields parse. Unknown keys are ignored, and of a repeated key the first value counts.
std::optional<CutOffRecord> decodeRecord(std::string_view text)
{
    std::map<std::string, std::string, std::less<>> values;
    size_t from = 0;
    bool ended = false;
    for (size_t lineNumber = 0; from < text.size(); ++lineNumber) {
        const size_t end = text.find('\n', from);
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view line = text.substr(from, end - from);
        from = end + 1;
        if (lineNumber == 0) {
            if (line != kRecordHeading) return std::nullopt;
            continue;
        }
        if (line == "end") {
            ended = true;
            break;
        }
        const size_t space = line.find(' ');
        if (space == std::string_view::npos) return std::nullopt;
        values.emplace(std::string(line.substr(0, space)), std::string(line.substr(space + 1)));
    }
    CutOffRecord record;
    const std::optional<std::string> path = bytesOfHex(values["path"]);
    int beside = 0;
    int stable = 0;
    // A missing key reads as an empty string here, which parseNumber and parseDigest refuse. An
    // empty path decodes without error, hence its own check.
    const bool read = ended && path && !path->empty() && parseNumber(values["beside"], beside) &&
                      parseNumber(values["stable"], stable) && parseNumber(values["device"], record.device) &&
                      parseNumber(values["inode"], record.inode) && parseNumber(values["old-size"], record.oldSize) &&
                      parseNumber(values["old-modified-ns"], record.oldModifiedNs) &&
                      parseDigest(values["old-digest"], record.oldDigest) &&
                      parseNumber(values["new-size"], record.newSize) &&
                      parseDigest(values["new-digest"], record.newDigest) && parseNumber(values["began"], record.began) &&
                      parseNumber(values["user"], record.user);
    if (!read) return std::nullopt;
    record.path = *path;
    record.beside = beside != 0;
    record.stable = stable != 0;
    return record;
}

int64_t nanoseconds(const struct timespec& time) { return time.tv_sec * 1000000000LL + time.tv_nsec; }

bool readAllFrom(int fd, ByteBuffer& bytes, size_t size)
{
    bytes.resize(size);
    size_t filled = 0;
    while (filled < size) {
        // pread takes its own offset and leaves the descriptor's position alone, so a caller may
        // still write through it. A zero result means the file is now shorter than `size`, which
        // counts as failure.
        const ssize_t got = ::pread(fd, bytes.data() + filled, size - filled, static_cast<off_t>(filled));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        filled += static_cast<size_t>(got);
    }
    return true;
}

// Anyone may create a file whose name carries another user's number, so the name counts only if
// that user owns the file and neither group nor others may write it.
bool keptByUser(const struct stat& status, uint64_t user)
{
    return S_ISREG(status.st_mode) && status.st_uid == user && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Returns nothing when the pair is absent, not the named user's, or still locked by its writer. A
// pair whose record cannot be read or decoded is returned with an empty `record`, so callers must
// test that field.
std::optional<FoundRecord> recordAt(const Place& place, uint64_t namedUser)
{
    // O_NONBLOCK keeps the open from hanging on a named pipe under this name, and O_NOFOLLOW
    // refuses a symbolic link. The checks then use fstat, so they concern the very file that is
    // read.
    const int fd = ::open(place.record.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat status {};
    ByteBuffer text;
    const bool kept = ::fstat(fd, &status) == 0 && keptByUser(status, namedUser);
    // A writer at work holds its record locked.
    const bool free = kept && (::flock(fd, LOCK_SH | LOCK_NB) == 0 || errno == ENOLCK);
    const bool read = free && static_cast<size_t>(status.st_size) <= kLargestRecord &&
                      readAllFrom(fd, text, static_cast<size_t>(status.st_size));
    ::close(fd);
    if (!free) return std::nullopt;
    // Another user's copy is looked at, never opened.
    struct stat copyStatus {};
    if (::lstat(place.copy.c_str(), &copyStatus) != 0 || !keptByUser(copyStatus, namedUser)) return std::nullopt;
    FoundRecord found{place, namedUser, std::nullopt};
    if (read) {
        found.record = decodeRecord({reinterpret_cast<const char*>(text.data()), text.size()});
        // The user written inside must agree with the name and owner, or the record counts as
        // unreadable.
        if (found.record && found.record->user != namedUser) found.record.reset();
    }
    if (!found.record && namedUser == fileSystemUser())
        logLine("A cut-off save's record '" + pathText(place.record) + "' could not be read; its copy '" +
                pathText(place.copy) + "' is kept.");
    return found;
}

// The copy goes first: a stop between the two steps leaves a record without its copy, which
// recordAt passes over. In the other order a copy would remain that no record leads to.
void removePlace(const Place& place)
{
    ::unlink(place.copy.c_str());
    ::unlink(place.record.c_str());
}

// ---- the keeping of the copy and its record

namespace {


// The record written whole at `place` and flushed, still locked by
// `lockHolder` (a finder leaves a record alone while its writer is at
// work): false (errno set) when it could not be.
bool writeRecord(const Place& place, const CutOffRecord& record, int& lockHolder)
{
    std::filesystem::path temporary;
    bool ignored = false;
    const int fd = createTemporaryBeside(place.record, std::nullopt, temporary, ignored);
    if (fd < 0) return false;
    // The duplicate shares the open file description, and a flock lock belongs to that, so the
    // lock outlasts the close of `fd` and ends when the caller closes `lockHolder`.
    lockHolder = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    const std::string text = encodeRecord(record);
    // Readable by all: another user's open tells of it, never trusting it.
    const bool written =
        ::fchmod(fd, 0644) == 0 &&
        writeAll(fd, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, FileFlush::BeforeRename);
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    // The record appears under its final name by rename, so a finder never meets a half-written
    // one; flushing the folder then makes the new name itself last.
    if (written && closed && ::rename(temporary.c_str(), place.record.c_str()) == 0 &&
        flushFolder(place.record.parent_path()))
        return true;
    const int failure = written ? errno : writeErrno;
    ::unlink(temporary.c_str());
    if (lockHolder >= 0) ::close(lockHolder);
    lockHolder = -1;
    // Set last, because the unlink and close above may change errno.
    errno = failure;
    return false;
}

// The new bytes written whole into a temporary file in the copy's place,
// which is then renamed to the copy's name: false when that failed. From then on one whole new version is on disk
// whatever becomes of the file. The copy is its writer's alone (mode 0600).
// `began` gets the time the file server gave it.
bool writeCopy(const std::filesystem::path& target, const Place& place, std::span<const uint8_t> bytes,
               FileFlush flush, int64_t& began)
{
    std::filesystem::path temporary;
    bool ignored = false;
    const int fd = createTemporaryBeside(place.copy, std::nullopt, temporary, ignored);
    if (fd < 0) return false;
    struct stat made {};
    // fstat comes after the writing so that the modification time it reports is that of the
    // finished bytes. It becomes `began`, which stateOf compares with the file's own time.
    const bool written = ::fchmod(fd, 0600) == 0 && writeAll(fd, bytes, flush) && ::fstat(fd, &made) == 0;
    began = made.st_mtim.tv_sec;
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    reachStep(InPlaceStep::CopyWritten, target);
    // With a deferred flush the folder is not flushed either, so the call returns without waiting
    // for the disk to hold the name.
    if (written && closed && ::rename(temporary.c_str(), place.copy.c_str()) == 0 &&
        (flush == FileFlush::Deferred || flushFolder(place.copy.parent_path())))
        return true;
    const int failure = written ? errno : writeErrno;
    std::error_code ignoredRemoval;
    std::filesystem::remove(temporary, ignoredRemoval);
    errno = failure;
    return false;
}

// The copy and its record at `place`; false (errno set) when either failed
// (then neither is left).
bool keepAt(const Place& place, const std::filesystem::path& target, std::span<const uint8_t> bytes,
            FileFlush flush, CutOffRecord record, int& lockHolder)
{
    // The copy comes first because the record needs the time it yields, and so that no record
    // announces a copy not yet there. `record` is passed by value, so a failed try leaves the
    // caller's unchanged for the next place.
    if (!writeCopy(target, place, bytes, flush, record.began)) return false;
    if (writeRecord(place, record, lockHolder)) return true;
    const int failure = errno;
    removePlace(place);
    errno = failure;
    return false;
}

// The user's record of writing `bytes` over the file open as `fd`.
std::optional<CutOffRecord> recordOfWrite(const std::filesystem::path& target, int fd, const struct stat& file,
                                          std::span<const uint8_t> bytes, bool stable)
{
    // The old bytes must be read before the write touches the file, since their digest is what
    // later tells an untouched file from a torn one.
    ByteBuffer old;
    if (!readAllFrom(fd, old, static_cast<size_t>(file.st_size))) return std::nullopt;
    CutOffRecord record;
    record.path = absoluteOf(target).native();
    record.stable = stable;
    record.device = static_cast<uint64_t>(file.st_dev);
    record.inode = static_cast<uint64_t>(file.st_ino);
    record.oldSize = file.st_size;
    record.oldModifiedNs = nanoseconds(file.st_mtim);
    record.oldDigest = contentDigestOf(old);
    record.newSize = static_cast<int64_t>(bytes.size());
    record.newDigest = contentDigestOf(bytes);
    record.user = fileSystemUser();
    return record;
}

} // namespace

// Must finish before the first byte of the file is overwritten. On success the caller owns
// `lockHolder` and keeps it open while writing, which hides the record from finders.
bool keepNewCopy(const std::filesystem::path& target, int fd, const struct stat& file, std::span<const uint8_t> bytes,
                 FileFlush flush, KeptCopy& kept, int& lockHolder)
{
    const uid_t user = fileSystemUser();
    const bool stable = identityStable(target);
    std::optional<CutOffRecord> record = recordOfWrite(target, fd, file, bytes, stable);
    if (!record) return false;
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    Place place = placeOf(folder, besideStem(target, file, stable, user));
    if (keepAt(place, target, bytes, flush, *record, lockHolder)) {
        kept = {place.copy, place.record};
        return true;
    }
    // Saved at once, since the calls that follow may change errno and the caller is to see why the
    // first place failed.
    const int besideErrno = errno;
    const std::filesystem::path elsewhere = copiesElsewhere();
    // Only a folder that refuses new files leads to the second place; other errors are returned as
    // they are.
    if (!refusesNewFiles(besideErrno) || elsewhere.empty()) {
        errno = besideErrno;
        return false;
    }
    // Makes finders compare the full path instead of the bare file name, and makes stateOf skip
    // the comparison of times, which may come from different clocks here.
    record->beside = false;
    place = placeOf(elsewhere, elsewhereStem(absoluteOf(target), user));
    if (!keepAt(place, target, bytes, flush, *record, lockHolder)) return false;
    kept = {place.copy, place.record};
    return true;
}

void removeCopy(const KeptCopy& kept)
{
    ::unlink(kept.copy.c_str());
    // An empty record path means that only a copy is there to remove.
    if (!kept.record.empty()) ::unlink(kept.record.c_str());
}

} // namespace file_write

void keepCutOffCopiesIn(const std::filesystem::path& folder)
{
    CopiesElsewhere& setting = copiesElsewhereSetting();
    const std::lock_guard lock(setting.guard);
    setting.folder = folder;
}

void setCutOffLog(CutOffLog log)
{
    CopiesElsewhere& setting = copiesElsewhereSetting();
    const std::lock_guard lock(setting.guard);
    // Null sends later lines back to standard error.
    setting.log = log;
}

} // namespace rw
