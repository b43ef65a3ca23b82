#include "shared/cut_off_copies.h"

#include "shared/byte_buffer.h"
#include "shared/content_digest.h"
#include "shared/file_names.h"
#include "shared/file_write_parts.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <ctime>
#include <dirent.h>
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

// "<stem>.~rwsaved", the whole new version, and "<stem>.~rwcut", its record.
// Beside the file the stem is "<file's inode>.<user>" (on FUSE, whose inode
// numbers are each mount's own, a number made of the file's name in place of
// the inode); in the program's folder of copies "<n>.<n>.<user>", numbers
// made of the file's path. Earlier runs kept "<same>.~rwfile", a link to the
// file, beside a copy in that folder; such a link goes with its copy.
constexpr std::string_view kCopyTag = ".~rwsaved";
constexpr std::string_view kRecordTag = ".~rwcut";
constexpr std::string_view kCopyFileTag = ".~rwfile";
constexpr std::string_view kRecordHeading = "Relaywright cut-off write 1";
constexpr long kFuseMagic = 0x65735546;
constexpr uint64_t kKeyRange = 1000000000000000000ULL; // 18 digits
constexpr size_t kLargestRecord = 64 * 1024;

// The folder keepCutOffCopiesIn names (a start-up sets it while a clean-up
// of an earlier run's may be reading it).
struct CopiesElsewhere {
    std::mutex guard;
    std::filesystem::path folder;
    CutOffLog log = nullptr;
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

void logLine(const std::string& line)
{
    CopiesElsewhere& setting = copiesElsewhereSetting();
    CutOffLog log = nullptr;
    {
        const std::lock_guard lock(setting.guard);
        log = setting.log;
    }
    if (log) log(line);
    else std::fprintf(stderr, "%s\n", line.c_str());
}

// Whether the file system holding `path` keeps a file's inode number from
// one mount to the next: not FUSE's, which numbers files anew at each.
bool identityStable(const std::filesystem::path& path)
{
    struct statfs system {};
    return ::statfs(path.c_str(), &system) == 0 && system.f_type != kFuseMagic;
}

uint64_t numberOf(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    return contentDigestOf({bytes, text.size()}).low % kKeyRange;
}

std::string besideStem(const std::filesystem::path& target, const struct stat& file, bool stable, uid_t user)
{
    const uint64_t key = stable ? static_cast<uint64_t>(file.st_ino) : numberOf(target.filename().native());
    return std::to_string(key) + "." + std::to_string(user);
}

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
    return failure ? target : absolute.lexically_normal();
}

struct Place {
    std::filesystem::path copy;
    std::filesystem::path record;
};

Place placeOf(const std::filesystem::path& folder, const std::string& stem)
{
    return {folder / (stem + std::string(kCopyTag)), folder / (stem + std::string(kRecordTag))};
}

// The stem of a record's or a copy's name and the user its last number
// names; none for any other name.
std::optional<std::pair<std::string, uint64_t>> stemAndUser(const std::string& name, std::string_view tag)
{
    if (name.size() <= tag.size() || !name.ends_with(tag)) return std::nullopt;
    const std::string stem = name.substr(0, name.size() - tag.size());
    size_t numbers = 0;
    uint64_t last = 0;
    for (size_t from = 0; from <= stem.size();) {
        const size_t dot = std::min(stem.find('.', from), stem.size());
        const std::string_view digits = std::string_view(stem).substr(from, dot - from);
        if (digits.empty() || digits.size() > 19 || !isDigits(digits)) return std::nullopt;
        std::from_chars(digits.data(), digits.data() + digits.size(), last);
        ++numbers;
        from = dot + 1;
    }
    if (numbers != 2 && numbers != 3) return std::nullopt;
    return std::pair{stem, last};
}

// ---- the record

struct CutOffRecord {
    std::string path; // absolute, links resolved
    bool beside = true;
    bool stable = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t oldSize = 0;
    int64_t oldModifiedNs = 0;
    ContentDigest oldDigest;
    int64_t newSize = 0;
    ContentDigest newDigest;
    int64_t began = 0;
    uint64_t user = 0;
};

std::string hexOf(std::string_view bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const char c : bytes) {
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
        if (failure != std::errc() || end != hex.data() + at + 2) return std::nullopt;
        bytes += static_cast<char>(value);
    }
    return bytes;
}

std::string encodeRecord(const CutOffRecord& record)
{
    const auto line = [](std::string_view key, const std::string& value) {
        return std::string(key) + " " + value + "\n";
    };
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

template <typename Number> bool parseNumber(std::string_view text, Number& value)
{
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    return failure == std::errc() && end == text.data() + text.size();
}

bool parseDigest(std::string_view text, ContentDigest& digest)
{
    const size_t colon = text.find(':');
    return colon != std::string_view::npos && parseNumber(text.substr(0, colon), digest.low) &&
           parseNumber(text.substr(colon + 1), digest.high);
}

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

// Reads the open file `fd` whole from its start into `bytes`; false on a failure.
bool readAllFrom(int fd, ByteBuffer& bytes, size_t size)
{
    bytes.resize(size);
    size_t filled = 0;
    while (filled < size) {
        const ssize_t got = ::pread(fd, bytes.data() + filled, size - filled, static_cast<off_t>(filled));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        filled += static_cast<size_t>(got);
    }
    return true;
}

// Whether the file open as `fd` (status `status`) is kept so that only its
// owner, the user `user`, may change it: never a file another user made or
// may write.
bool keptByUser(const struct stat& status, uint64_t user)
{
    return S_ISREG(status.st_mode) && status.st_uid == user && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// A record found, with the place of its copy and its owner.
struct FoundRecord {
    Place place;
    uint64_t owner = 0;
    std::optional<CutOffRecord> record; // none: it could not be read
    // Matched to the file only as another name of it, told by its status
    // where the file system gives no identity: its copy may be offered,
    // never written in nor removed on that ground.
    bool byAnotherName = false;
};

// The record at `place` of the user its name bears, while it is that user's
// alone and no writer is at work on its copy; none when there is none, it is
// another's plant, or a writer is at work.
std::optional<FoundRecord> recordAt(const Place& place, uint64_t namedUser)
{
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
        if (found.record && found.record->user != namedUser) found.record.reset();
    }
    if (!found.record && namedUser == fileSystemUser())
        logLine("A cut-off save's record '" + pathText(place.record) + "' could not be read; its copy '" +
                pathText(place.copy) + "' is kept.");
    return found;
}

// The file the records are matched against.
struct FileLooked {
    std::filesystem::path target;   // links resolved
    std::filesystem::path absolute; // the same, absolute
    struct stat status {};
    bool stable = false;
};

// Whether `record`, found beside the file (`beside`) or in the program's
// folder, names the file: where the identity holds from mount to mount the
// same file (any of its names, any mount); else the same name beside it, or
// the same path. A file of that name but another identity replaced it.
enum class Naming { Other, TheFile, ItsReplacement };

Naming namingOf(const CutOffRecord& record, const FileLooked& file, bool beside)
{
    const bool sameFile = file.stable && record.stable && record.inode == static_cast<uint64_t>(file.status.st_ino);
    if (sameFile && record.device == static_cast<uint64_t>(file.status.st_dev)) return Naming::TheFile;
    const bool sameName = beside ? record.beside && std::filesystem::path(record.path).filename() ==
                                                        file.target.filename()
                                 : record.path == file.absolute.native();
    if (!sameName) return Naming::Other;
    return !(file.stable && record.stable) || sameFile ? Naming::TheFile : Naming::ItsReplacement;
}

// What the file holds against a record of a write in place of it.
enum class CutOffState {
    Completed, // the new version whole: the write was done
    Untouched, // the old version, unwritten: cut off before its first byte
    Torn,      // the new version's start over the old file, as the cut left it
    Changed,   // anything else: another program wrote it since
};

CutOffState stateOf(const CutOffRecord& record, std::span<const uint8_t> file, const struct stat& status,
                    const std::filesystem::path& copy)
{
    const auto size = static_cast<int64_t>(file.size());
    if (size == record.newSize && contentDigestOf(file) == record.newDigest) return CutOffState::Completed;
    if (size == record.oldSize && contentDigestOf(file) == record.oldDigest)
        return nanoseconds(status.st_mtim) == record.oldModifiedNs ? CutOffState::Untouched : CutOffState::Changed;
    ByteBuffer saved;
    if (readWholeFile(copy, saved, static_cast<size_t>(record.newSize)) != 0 ||
        contentDigestOf(saved) != record.newDigest)
        return CutOffState::Changed;
    const auto common = static_cast<int64_t>(
        std::mismatch(file.begin(), file.end(), saved.begin(), saved.end()).first - file.begin());
    // The write goes from the first byte on, past the old end where the new
    // version is longer (the room made for it by writing its tail first where
    // the file system cannot allocate).
    const bool sizeLeft = size == record.oldSize || size == std::max(record.oldSize, common) ||
                          size == std::max(record.oldSize, record.newSize);
    // Beside the file both times are the file server's.
    const bool writtenSinceBegun = !record.beside || status.st_mtim.tv_sec + 1 >= record.began;
    return common > 0 && sizeLeft && writtenSinceBegun ? CutOffState::Torn : CutOffState::Changed;
}

std::string timeText(int64_t seconds)
{
    const auto time = static_cast<time_t>(seconds);
    struct tm local {};
    char text[64] = "";
    if (::localtime_r(&time, &local)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

void removePlace(const Place& place)
{
    ::unlink(place.copy.c_str());
    ::unlink(place.record.c_str());
}

// Whether a record of this user's beside a file whose identity the file
// system does not keep (FUSE) may name it by another of its names.
enum class OtherNames { Guessed, Ignored };

// Whether the file `named` beside the file looked at is another name of it,
// told without an identity: both have more than one name, the same size and
// the same modification and change times to the nanosecond.
bool anotherNameOf(const std::filesystem::path& named, const FileLooked& file)
{
    struct stat other {};
    const struct stat& looked = file.status;
    return named != file.target && ::lstat(named.c_str(), &other) == 0 && S_ISREG(other.st_mode) &&
           other.st_nlink > 1 && looked.st_nlink > 1 && other.st_size == looked.st_size &&
           nanoseconds(other.st_mtim) == nanoseconds(looked.st_mtim) &&
           nanoseconds(other.st_ctim) == nanoseconds(looked.st_ctim);
}

// This user's records and others' in the listing of `folder` (all of them)
// or at the two places a file only this user writes may have one.
std::vector<FoundRecord> recordsFor(const FileLooked& file, bool listFolder, uid_t user, OtherNames otherNames)
{
    std::vector<FoundRecord> found;
    const std::filesystem::path folder = file.target.parent_path().empty() ? "." : file.target.parent_path();
    if (listFolder) {
        for (const Listed& entry : listFolderEntries(folder)) {
            const auto named = stemAndUser(entry.name, kRecordTag);
            if (!named) continue;
            // not a program text: a name the folder's listing gave
            if (auto record = recordAt(placeOf(folder, named->first), named->second)) found.push_back(*record);
        }
    } else if (auto record = recordAt(placeOf(folder, besideStem(file.target, file.status, true, user)), user)) {
        found.push_back(*record);
    }
    const size_t beside = found.size();
    const std::filesystem::path elsewhere = copiesElsewhere();
    if (!elsewhere.empty())
        if (auto record = recordAt(placeOf(elsewhere, elsewhereStem(file.absolute, user)), user))
            found.push_back(*record);
    std::vector<FoundRecord> naming;
    for (size_t at = 0; at < found.size(); ++at) {
        if (!found[at].record) continue;
        const CutOffRecord& record = *found[at].record;
        const Naming named = namingOf(record, file, at < beside);
        if (named == Naming::TheFile) naming.push_back(found[at]);
        const bool guessable = named == Naming::Other && otherNames == OtherNames::Guessed && at < beside &&
                               !file.stable && record.beside && found[at].owner == user;
        // not a program text: the file system's bytes the record keeps
        if (guessable && anotherNameOf(folder / std::filesystem::path(record.path).filename(), file)) {
            naming.push_back(found[at]);
            naming.back().byAnotherName = true;
        }
        if (named == Naming::ItsReplacement && found[at].owner == user)
            logLine("A cut-off save of '" + pathText(file.target) + "' is kept in '" + pathText(found[at].place.copy) +
                    "' and not offered: another file has taken the name since.");
    }
    return naming;
}

// Whether only this user may write the file (its one name, mode and owner):
// no write in place of another's can be at it.
bool onlyUsersFile(const struct stat& status, uid_t user)
{
    return status.st_nlink == 1 && status.st_uid == user && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::optional<FileLooked> fileAt(const std::filesystem::path& path)
{
    std::optional<struct stat> status;
    const std::filesystem::path target = finalTarget(path, status);
    if (!status || !S_ISREG(status->st_mode)) return std::nullopt;
    return FileLooked{target, absoluteOf(target), *status, false};
}

// This user's record among `records` to offer for the file holding `bytes`
// (the latest begun), after removing those the file holds whole and
// logging those it no longer fits; one found by another name only while
// the file holds what the cut left, and never removed.
std::optional<CutOffWrite> ownToOffer(const std::vector<FoundRecord>& records, std::span<const uint8_t> bytes,
                                      const FileLooked& file, uid_t user)
{
    std::optional<CutOffWrite> offered;
    for (const FoundRecord& found : records) {
        if (found.owner != user) continue;
        const CutOffState state = stateOf(*found.record, bytes, file.status, found.place.copy);
        if (found.byAnotherName && state != CutOffState::Untouched && state != CutOffState::Torn) continue;
        switch (state) {
        case CutOffState::Completed: removePlace(found.place); break;
        case CutOffState::Changed:
            logLine("A cut-off save of '" + pathText(file.target) + "' begun " + timeText(found.record->began) +
                    " is kept in '" + pathText(found.place.copy) +
                    "' and not offered: the file was written since by another program.");
            break;
        case CutOffState::Untouched:
        case CutOffState::Torn:
            if (!offered || found.record->began > offered->madeSeconds)
                offered = CutOffWrite{found.place.copy, found.record->began, file.status};
            break;
        }
    }
    return offered;
}

// The record written whole at `place` and flushed, still locked by
// `lockHolder` (a finder leaves a record alone while its writer is at
// work): false (errno set) when it could not be.
bool writeRecord(const Place& place, const CutOffRecord& record, int& lockHolder)
{
    std::filesystem::path temporary;
    bool ignored = false;
    const int fd = createTemporaryBeside(place.record, std::nullopt, temporary, ignored);
    if (fd < 0) return false;
    lockHolder = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    const std::string text = encodeRecord(record);
    // Readable by all: another user's open tells of it, never trusting it.
    const bool written =
        ::fchmod(fd, 0644) == 0 &&
        writeAll(fd, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, FileFlush::BeforeRename);
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (written && closed && ::rename(temporary.c_str(), place.record.c_str()) == 0 &&
        flushFolder(place.record.parent_path()))
        return true;
    const int failure = written ? errno : writeErrno;
    ::unlink(temporary.c_str());
    if (lockHolder >= 0) ::close(lockHolder);
    lockHolder = -1;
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
    const bool written = ::fchmod(fd, 0600) == 0 && writeAll(fd, bytes, flush) && ::fstat(fd, &made) == 0;
    began = made.st_mtim.tv_sec;
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    reachStep(InPlaceStep::CopyWritten, target);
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
    const int besideErrno = errno;
    const std::filesystem::path elsewhere = copiesElsewhere();
    if (!refusesNewFiles(besideErrno) || elsewhere.empty()) {
        errno = besideErrno;
        return false;
    }
    record->beside = false;
    place = placeOf(elsewhere, elsewhereStem(absoluteOf(target), user));
    if (!keepAt(place, target, bytes, flush, *record, lockHolder)) return false;
    kept = {place.copy, place.record};
    return true;
}

void removeCopy(const KeptCopy& kept)
{
    ::unlink(kept.copy.c_str());
    if (!kept.record.empty()) ::unlink(kept.record.c_str());
}

std::vector<Listed> listFolderEntries(const std::filesystem::path& folder)
{
    std::vector<Listed> entries;
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) return entries;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") entries.push_back({name, entry->d_ino});
    }
    ::closedir(listing);
    return entries;
}

bool isCutOffCopyName(const std::string& entry)
{
    return entry.ends_with(kCopyTag) || entry.ends_with(kRecordTag) || entry.ends_with(kCopyFileTag);
}

bool isCopysTemporaryName(const std::string& entry)
{
    if (!isTemporaryName(entry)) return false;
    const std::string named = entry.substr(0, entry.size() - kTemporaryTag.size() - kNumberDigits);
    return stemAndUser(named, kCopyTag).has_value() || stemAndUser(named, kRecordTag).has_value();
}

void tidyCopies(const std::filesystem::path& folder, const std::vector<Listed>& entries, CutOffCopies action)
{
    const uint64_t user = fileSystemUser();
    for (const Listed& entry : entries) {
        // not a program text: names the folder's listing gave
        const std::filesystem::path path = folder / entry.name;
        if (const auto link = stemAndUser(entry.name, kCopyFileTag)) {
            struct stat ignored {};
            const std::filesystem::path copy = folder / (link->first + std::string(kCopyTag));
            // not a program text: names the folder's listing gave
            if (link->second == user && ::lstat(copy.c_str(), &ignored) != 0 && errno == ENOENT)
                // not a program text: a name the folder's listing gave
                ::unlink(path.c_str());
            continue;
        }
        if (const auto copy = stemAndUser(entry.name, kCopyTag)) {
            struct stat ignored {};
            const Place place = placeOf(folder, copy->first);
            if (action == CutOffCopies::FinishProgramsOwn && copy->second == user &&
                ::lstat(place.record.c_str(), &ignored) != 0 && errno == ENOENT)
                logLine("A cut-off save's copy '" + pathText(place.copy) + "' has no record; it is kept.");
            continue;
        }
        const auto named = stemAndUser(entry.name, kRecordTag);
        if (!named || named->second != user) continue;
        const std::optional<FoundRecord> found = recordAt(placeOf(folder, named->first), user);
        if (!found || !found->record) continue;
        const CutOffRecord& record = *found->record;
        const std::filesystem::path recorded = record.path; // not a program text: the file system's bytes it keeps
        const std::filesystem::path file = record.beside ? folder / recorded.filename() : recorded;
        ByteBuffer bytes;
        struct stat status {};
        if (readWholeFile(file, bytes, std::numeric_limits<size_t>::max(), &status) != 0) continue;
        const CutOffState state = stateOf(record, bytes, status, found->place.copy);
        if (state == CutOffState::Completed) removePlace(found->place);
        else if (action == CutOffCopies::FinishProgramsOwn && record.beside && state != CutOffState::Changed)
            finishCutOffWrite(file);
    }
}

} // namespace file_write

using namespace file_write;

namespace {

CutOffWrites cutOffWritesFound(const std::filesystem::path& path, OtherNames otherNames)
{
    std::optional<FileLooked> file = fileAt(path);
    if (!file) return {};
    const uid_t user = fileSystemUser();
    const bool onlyUsers = onlyUsersFile(file->status, user);
    if (!onlyUsers) file->stable = identityStable(file->target);
    else file->stable = true; // looked at under its inode's name alone
    const std::vector<FoundRecord> records = recordsFor(*file, !onlyUsers, user, otherNames);
    CutOffWrites writes;
    bool own = false;
    for (const FoundRecord& found : records) {
        if (found.owner != user) writes.others.push_back({static_cast<uint32_t>(found.owner), found.record->began});
        own = own || found.owner == user;
    }
    if (!own) return writes;
    ByteBuffer bytes;
    struct stat status {};
    if (readWholeFile(file->target, bytes, std::numeric_limits<size_t>::max(), &status) != 0) return writes;
    file->status = status;
    writes.own = ownToOffer(records, bytes, *file, user);
    return writes;
}

} // namespace

CutOffWrites cutOffWritesOf(const std::filesystem::path& path)
{
    return cutOffWritesFound(path, OtherNames::Guessed);
}

std::optional<CutOffWrite> cutOffWriteOf(const std::filesystem::path& path) { return cutOffWritesOf(path).own; }

namespace {

// finishCutOffWrite, with the file's bytes as they are once it is done (the
// new version written, or the file as it was found under the hold) in
// `now` when given.
bool finishUnderHold(const std::filesystem::path& path, std::string* error, std::vector<uint8_t>* now)
{
    std::optional<FileLooked> file = fileAt(path);
    if (!file) return true;
    const int fd = ::open(file->target.c_str(), O_RDWR | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        describeFailure(error, "written", path, errno);
        return false;
    }
    const auto fail = [&](const std::filesystem::path& named, const char* what, int errnoValue) {
        describeFailure(error, what, named, errnoValue);
        ::close(fd);
        return false;
    };
    // Under the hold: a second finisher waits, then finds the file done.
    if (const int refusal = holdWholeFile(fd, true); refusal != 0) return fail(path, "written", refusal);
    ByteBuffer bytes;
    if (::fstat(fd, &file->status) != 0 || !readAllFrom(fd, bytes, static_cast<size_t>(file->status.st_size)))
        return fail(path, "read", errno);
    const uid_t user = fileSystemUser();
    file->stable = identityStable(file->target);
    const std::optional<CutOffWrite> cutOff =
        ownToOffer(recordsFor(*file, !onlyUsersFile(file->status, user), user, OtherNames::Ignored), bytes, *file,
                   user);
    if (!cutOff) {
        ::close(fd);
        if (now) now->assign(bytes.begin(), bytes.end());
        return true;
    }
    ByteBuffer saved;
    if (const int failure = readWholeFile(cutOff->copy, saved); failure != 0)
        return fail(cutOff->copy, "read", failure);
    if (!overwriteFromStart(fd, saved, FileFlush::BeforeRename)) return fail(path, "written", errno);
    forgetCutOffWrite(cutOff->copy);
    if (now) now->assign(saved.begin(), saved.end());
    if (::close(fd) != 0) {
        describeFailure(error, "written", path, errno);
        return false;
    }
    return true;
}

} // namespace

bool finishCutOffWrite(const std::filesystem::path& path, std::string* error)
{
    return finishUnderHold(path, error, nullptr);
}

void forgetCutOffWrite(const std::filesystem::path& copy)
{
    const auto named = stemAndUser(copy.filename().native(), kCopyTag);
    struct stat status {};
    if (!named || named->second != fileSystemUser() || ::lstat(copy.c_str(), &status) != 0 ||
        !keptByUser(status, named->second))
        return;
    removePlace(placeOf(copy.parent_path(), named->first));
    // An earlier run's link to the copy's file (not a program text: a name of the writer's own).
    ::unlink((copy.parent_path() / (named->first + std::string(kCopyFileTag))).c_str());
}

WholeFileRead readOwnFile(const std::filesystem::path& path, size_t largest)
{
    WholeFileRead read = readWholeFile(path, largest);
    if (!read.mayBeWrittenInPlace || read.error != 0) return read;
    // Read again under the hold: another finisher may have mended the file
    // since the read above.
    std::string ignored;
    std::vector<uint8_t> now;
    if (finishUnderHold(path, &ignored, &now)) {
        if (now.size() > largest) {
            read.error = EFBIG;
            read.bytes.clear();
        } else {
            read.bytes = std::move(now);
        }
        return read;
    }
    // The file could not be mended now: its whole new version is read, and
    // goes back into it with the file's next write.
    if (const std::optional<CutOffWrite> cutOff = cutOffWritesFound(path, OtherNames::Ignored).own) {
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

void setCutOffLog(CutOffLog log)
{
    CopiesElsewhere& setting = copiesElsewhereSetting();
    const std::lock_guard lock(setting.guard);
    setting.log = log;
}

} // namespace rw
