#include "shared/writer/cut_off_record.h"

#include "shared/writer/file_calls.h"
#include "shared/writer/cut_off_copies.h"
#include "shared/file_names.h"
#include "shared/writer/mounted_place.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <map>
#include <mutex>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rw {
namespace file_write {
namespace {

constexpr std::string_view kRecordHeading = "Relaywright cut-off write 1";
constexpr uint64_t kKeyRange = 1000000000000000000ULL; // 18 digits
// Room for the digests of the blocks of a file of a gigabyte.
constexpr size_t kLargestRecord = 16 * 1024 * 1024;
// The numbered places of one stem a write tries before it gives up.
constexpr unsigned kMostPlaces = 1000;

// The folder keepCutOffCopiesIn names (a start-up sets it while a clean-up
// of an earlier run's may be reading it).
struct CopiesElsewhere {
    std::mutex guard;
    std::filesystem::path folder;
    CutOffLog log = nullptr;
};

// Never destroyed: the clean-up of cut-off writes, a thread nobody joins,
// may still read it while the program ends.
CopiesElsewhere& copiesElsewhereSetting()
{
    static CopiesElsewhere& setting = *new CopiesElsewhere;
    return setting;
}

} // namespace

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

// ---- the names

bool identityStable(const std::filesystem::path& path, const struct stat& file)
{
    return identityKeptAcrossMounts(path, file.st_dev);
}

namespace {

uint64_t numberOf(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    return contentDigestOf({bytes, text.size()}).low % kKeyRange;
}

} // namespace

std::string besideStem(const std::filesystem::path& target, const struct stat& file, bool stable, uid_t user)
{
    const uint64_t key = stable ? static_cast<uint64_t>(file.st_ino) : numberOf(target.filename().native());
    return std::to_string(key) + "." + std::to_string(user);
}

std::string elsewhereStem(std::string_view named, uid_t user)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(named.data());
    const ContentDigest digest = contentDigestOf({bytes, named.size()});
    return std::to_string(digest.low % kKeyRange) + "." + std::to_string(digest.high % kKeyRange) + "." +
           std::to_string(user);
}

std::filesystem::path absoluteOf(const std::filesystem::path& target)
{
    std::error_code failure;
    const std::filesystem::path absolute = std::filesystem::absolute(target, failure);
    return failure ? target : absolute.lexically_normal();
}

std::filesystem::path folderOf(const std::filesystem::path& target)
{
    return target.parent_path().empty() ? "." : target.parent_path();
}

Place placeOf(const std::filesystem::path& folder, const std::string& stem)
{
    return {folder / (stem + std::string(kCopyTag)), folder / (stem + std::string(kRecordTag))};
}

std::pair<std::string, unsigned> stemAndNumber(const std::string& stem)
{
    const size_t dash = stem.find('-');
    if (dash == std::string::npos) return {stem, 0};
    unsigned number = 0;
    const std::string_view digits = std::string_view(stem).substr(dash + 1);
    std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return {stem.substr(0, dash), number};
}

std::optional<std::pair<std::string, uint64_t>> stemAndUser(const std::string& name, std::string_view tag)
{
    if (name.size() <= tag.size() || !name.ends_with(tag)) return std::nullopt;
    const std::string stem = name.substr(0, name.size() - tag.size());
    const size_t dash = stem.find('-');
    if (dash != std::string::npos) {
        const std::string_view number = std::string_view(stem).substr(dash + 1);
        if (number.empty() || number.size() > 9 || !isDigits(number) || number.front() == '0') return std::nullopt;
    }
    const std::string_view unnumbered = std::string_view(stem).substr(0, std::min(dash, stem.size()));
    size_t numbers = 0;
    uint64_t last = 0;
    for (size_t from = 0; from <= unnumbered.size();) {
        const size_t dot = std::min(unnumbered.find('.', from), unnumbered.size());
        const std::string_view digits = unnumbered.substr(from, dot - from);
        if (digits.empty() || digits.size() > 19 || !isDigits(digits)) return std::nullopt;
        std::from_chars(digits.data(), digits.data() + digits.size(), last);
        ++numbers;
        from = dot + 1;
    }
    if (numbers != 2 && numbers != 3) return std::nullopt;
    return std::pair{stem, last};
}

std::vector<std::string> numberedStemsIn(const std::filesystem::path& folder, const std::string& stem)
{
    std::vector<std::pair<unsigned, std::string>> numbered;
    for (const Listed& entry : listFolderEntries(folder)) {
        auto named = stemAndUser(entry.name, kRecordTag);
        if (!named) named = stemAndUser(entry.name, kCopyTag);
        if (!named) continue;
        const auto [unnumbered, number] = stemAndNumber(named->first);
        if (number != 0 && unnumbered == stem) numbered.emplace_back(number, named->first);
    }
    std::sort(numbered.begin(), numbered.end());
    numbered.erase(std::unique(numbered.begin(), numbered.end()), numbered.end());
    std::vector<std::string> stems;
    for (auto& [number, numberedStem] : numbered) stems.push_back(std::move(numberedStem));
    return stems;
}

// ---- the record

namespace {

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

std::string digestText(const ContentDigest& digest)
{
    return std::to_string(digest.low) + ":" + std::to_string(digest.high);
}

// Each digest as 32 hexadecimal digits, low half first.
std::string digestsHex(const std::vector<ContentDigest>& digests)
{
    std::string hex;
    char half[17] = "";
    for (const ContentDigest& digest : digests)
        for (const uint64_t value : {digest.low, digest.high}) {
            std::snprintf(half, sizeof half, "%016llx", static_cast<unsigned long long>(value));
            hex += half;
        }
    return hex;
}

} // namespace

CutOffRecord recordOfBytes(std::span<const uint8_t> old, std::span<const uint8_t> newBytes)
{
    CutOffRecord record;
    record.oldSize = static_cast<int64_t>(old.size());
    record.oldDigest = contentDigestOf(old);
    record.newSize = static_cast<int64_t>(newBytes.size());
    record.newDigest = contentDigestOf(newBytes);
    record.proofKept = true;
    for (size_t from = 0; from < old.size(); from += kProofBlock)
        record.oldBlocks.push_back(contentDigestOf(old.subspan(from, std::min(kProofBlock, old.size() - from))));
    if (newBytes.size() < old.size()) {
        const size_t blockEnd = (newBytes.size() / kProofBlock + 1) * kProofBlock;
        const size_t restEnd = std::min(blockEnd, old.size());
        record.oldRestPastNewEnd = contentDigestOf(old.subspan(newBytes.size(), restEnd - newBytes.size()));
    }
    return record;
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
           line("old-digest", digestText(record.oldDigest)) +
           line("new-size", std::to_string(record.newSize)) +
           line("new-digest", digestText(record.newDigest)) +
           line("began", std::to_string(record.began)) + line("user", std::to_string(record.user)) +
           line("born-ns", std::to_string(record.bornNs)) + line("old-blocks", digestsHex(record.oldBlocks)) +
           line("old-rest", digestText(record.oldRestPastNewEnd)) + line("place-key", hexOf(record.placeKey)) +
           line("named", std::to_string(record.named)) + line("later-own-digest", digestText(record.laterOwnDigest)) +
           line("took-over", std::to_string(record.tookOver)) + "end\n";
}

namespace {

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

bool parseDigestsHex(std::string_view hex, std::vector<ContentDigest>& digests)
{
    constexpr size_t kHalf = 16;
    if (hex.size() % (2 * kHalf) != 0) return false;
    for (size_t at = 0; at < hex.size(); at += 2 * kHalf) {
        ContentDigest digest;
        for (uint64_t* half : {&digest.low, &digest.high}) {
            const char* from = hex.data() + at + (half == &digest.low ? 0 : kHalf);
            const auto [end, failure] = std::from_chars(from, from + kHalf, *half, 16);
            if (failure != std::errc() || end != from + kHalf) return false;
        }
        digests.push_back(digest);
    }
    return true;
}

// The fields a record written before them lacks: each left at its default
// when absent, the record unread when one is there but cannot be read.
bool parseLaterFields(std::map<std::string, std::string, std::less<>>& values, CutOffRecord& record)
{
    const auto present = [&values](std::string_view key) { return values.find(key) != values.end(); };
    if (present("born-ns") && !parseNumber(values["born-ns"], record.bornNs)) return false;
    int named = 0;
    if (present("named") && !parseNumber(values["named"], named)) return false;
    record.named = named != 0;
    int tookOver = 0;
    if (present("took-over") && !parseNumber(values["took-over"], tookOver)) return false;
    record.tookOver = tookOver != 0;
    if (present("later-own-digest") && !parseDigest(values["later-own-digest"], record.laterOwnDigest)) return false;
    if (present("place-key")) {
        const std::optional<std::string> placeKey = bytesOfHex(values["place-key"]);
        if (!placeKey) return false;
        record.placeKey = *placeKey;
    }
    if (!present("old-blocks") && !present("old-rest")) return true;
    record.proofKept = parseDigestsHex(values["old-blocks"], record.oldBlocks) &&
                       parseDigest(values["old-rest"], record.oldRestPastNewEnd);
    return record.proofKept;
}

} // namespace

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
                      parseNumber(values["user"], record.user) && parseLaterFields(values, record);
    if (!read) return std::nullopt;
    record.path = *path;
    record.beside = beside != 0;
    record.stable = stable != 0;
    return record;
}

int64_t nanoseconds(const struct timespec& time) { return time.tv_sec * 1000000000LL + time.tv_nsec; }

namespace {

int64_t bornNsBy(int folder, const char* path, int flags)
{
    struct statx status {};
    if (calls::statx(folder, path, flags | AT_SYMLINK_NOFOLLOW, STATX_BTIME, &status) != 0 ||
        (status.stx_mask & STATX_BTIME) == 0)
        return 0;
    return status.stx_btime.tv_sec * 1000000000LL + status.stx_btime.tv_nsec;
}

} // namespace

int64_t bornNsOf(int fd) { return bornNsBy(fd, "", AT_EMPTY_PATH); }

int64_t bornNsAt(const std::filesystem::path& path) { return bornNsBy(AT_FDCWD, path.c_str(), 0); }

bool sameBirth(const CutOffRecord& record, int64_t bornNs)
{
    return record.bornNs == 0 || bornNs == 0 || record.bornNs == bornNs;
}

std::filesystem::path recordedFile(const CutOffRecord& record, const std::filesystem::path& folder)
{
    // not a program text: the file system's bytes the record keeps
    const std::filesystem::path recorded = record.path;
    return record.beside ? folder / recorded.filename() : recorded;
}

bool readAllFrom(int fd, ByteBuffer& bytes, size_t size)
{
    bytes.resize(size);
    size_t filled = 0;
    while (filled < size) {
        const ssize_t got = calls::pread(fd, bytes.data() + filled, size - filled, static_cast<off_t>(filled));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        filled += static_cast<size_t>(got);
    }
    return true;
}

bool keptByUser(const struct stat& status, uint64_t user)
{
    return S_ISREG(status.st_mode) && status.st_uid == user && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::optional<FoundRecord> recordAt(const Place& place, uint64_t namedUser, bool* recordThere)
{
    const int fd = calls::open(place.record.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (recordThere) *recordThere = fd >= 0 || errno != ENOENT;
    if (fd < 0) return std::nullopt;
    struct stat status {};
    ByteBuffer text;
    const bool kept = calls::fstat(fd, &status) == 0 && keptByUser(status, namedUser);
    // A writer at work holds its record locked.
    const bool free = kept && (calls::flock(fd, LOCK_SH | LOCK_NB) == 0 || errno == ENOLCK);
    const bool read = free && static_cast<size_t>(status.st_size) <= kLargestRecord &&
                      readAllFrom(fd, text, static_cast<size_t>(status.st_size));
    calls::close(fd);
    if (!free) return std::nullopt;
    // Another user's copy is looked at, never opened.
    struct stat copyStatus {};
    if (calls::lstat(place.copy.c_str(), &copyStatus) != 0 || !keptByUser(copyStatus, namedUser)) return std::nullopt;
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

std::vector<FoundRecord> recordsListedIn(const std::filesystem::path& folder, const std::vector<Listed>& entries,
                                         std::optional<uint64_t> onlyOf)
{
    std::vector<FoundRecord> found;
    for (const Listed& entry : entries) {
        const auto named = stemAndUser(entry.name, kRecordTag);
        if (!named || (onlyOf && named->second != *onlyOf)) continue;
        // not a program text: a name the folder's listing gave
        if (auto record = recordAt(placeOf(folder, named->first), named->second)) found.push_back(*record);
    }
    return found;
}

namespace {

// Moves the file at `from` to the name `to`, never over a file there: false
// when it could not be.
bool moveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to)
{
    if (calls::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // A file system without the flag (NFS, many FUSE ones): a second name, then the first goes.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
    if (calls::link(from.c_str(), to.c_str()) == 0) return calls::unlink(from.c_str()) == 0;
    // Nor second names: the name looked at first.
    struct stat there {};
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return false;
    if (calls::lstat(to.c_str(), &there) == 0) {
        errno = EEXIST;
        return false;
    }
    return calls::rename(from.c_str(), to.c_str()) == 0;
}

} // namespace

bool removePlace(const Place& place)
{
    // A copy that cannot go keeps its record.
    if (calls::unlink(place.copy.c_str()) != 0 && errno != ENOENT) return false;
    calls::unlink(place.record.c_str());
    const auto named = stemAndUser(place.record.filename().native(), kRecordTag);
    if (!named || stemAndNumber(named->first).second != 0) return true;
    const std::filesystem::path folder = place.record.parent_path();
    const std::vector<std::string> numbered = numberedStemsIn(folder, named->first);
    if (numbered.empty()) return true;
    // The copy first: a record is looked at only beside its copy.
    const Place lowest = placeOf(folder, numbered.front());
    if (moveWithoutReplacing(lowest.copy, place.copy)) moveWithoutReplacing(lowest.record, place.record);
    return true;
}

// ---- the keeping of the copy and its record

namespace {

// The record written whole at `place` and flushed, still locked by
// `lockHolder` (a finder leaves a record alone while its writer is at
// work): false (errno set) when it could not be. A new record never takes
// the name of one there (another writer's, whose copy then had this name);
// an amended one replaces itself.
enum class RecordName { New, Amended };
bool writeRecord(const Place& place, const CutOffRecord& record, int& lockHolder, RecordName name)
{
    std::filesystem::path temporary;
    bool ignored = false;
    const int fd = createTemporaryBeside(place.record, std::nullopt, temporary, ignored);
    if (fd < 0) return false;
    lockHolder = calls::duplicate(fd);
    const std::string text = encodeRecord(record);
    // Readable by all: another user's open tells of it, never trusting it.
    const bool written =
        calls::fchmod(fd, 0644) == 0 &&
        writeAll(fd, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, FileFlush::BeforeRename);
    const int writeErrno = errno;
    const bool closed = calls::close(fd) == 0;
    const auto giveName = [&] {
        return name == RecordName::New ? moveWithoutReplacing(temporary, place.record)
                                       : calls::rename(temporary.c_str(), place.record.c_str()) == 0;
    };
    if (written && closed && giveName() && flushFolder(place.record.parent_path())) return true;
    const int failure = written ? errno : writeErrno;
    calls::unlink(temporary.c_str());
    if (lockHolder >= 0) calls::close(lockHolder);
    lockHolder = -1;
    errno = failure;
    return false;
}

} // namespace

bool rewriteRecord(const Place& place, const CutOffRecord& record)
{
    int lockHolder = -1;
    if (!writeRecord(place, record, lockHolder, RecordName::Amended)) return false;
    if (lockHolder >= 0) calls::close(lockHolder);
    return true;
}

bool amendRecord(const Place& place, uint64_t user, const std::function<bool(CutOffRecord&)>& change)
{
    std::optional<FoundRecord> found = recordAt(place, user);
    if (!found || !found->record || !change(*found->record)) return false;
    if (rewriteRecord(place, *found->record)) return true;
    logLine("A cut-off save's record '" + pathText(place.record) + "' could not be written anew.");
    return false;
}

namespace {

// Moves the whole copy at `temporary` to the copy's name of `place`, never
// over a file there, nor beside a record there: false (errno EEXIST when
// the place is taken).
bool claimPlace(const std::filesystem::path& temporary, const Place& place)
{
    struct stat record {};
    if (calls::lstat(place.record.c_str(), &record) == 0) {
        errno = EEXIST;
        return false;
    }
    return moveWithoutReplacing(temporary, place.copy);
}

// Whether the file at `path` is gone (none of that name).
bool missing(const std::filesystem::path& path)
{
    struct stat status {};
    return calls::lstat(path.c_str(), &status) != 0 && errno == ENOENT;
}

// Whether the file at `path` is kept as `user`'s alone (keptByUser).
bool keptAt(const std::filesystem::path& path, uint64_t user)
{
    struct stat status {};
    return calls::lstat(path.c_str(), &status) == 0 && keptByUser(status, user);
}

// Whether the copy at `copy` holds the new version `record` names, told
// by its bytes.
bool holdsRecordedVersion(const std::filesystem::path& copy, const std::filesystem::path& record, uint64_t user)
{
    const std::optional<FoundRecord> found = recordAt({copy, record}, user);
    if (!found || !found->record) return false;
    ByteBuffer bytes;
    return readWholeFile(copy, bytes, static_cast<size_t>(found->record->newSize)) == 0 &&
           contentDigestOf(bytes) == found->record->newDigest;
}

} // namespace

// Mends the stem's place in `folder` where a cut left half of it, so that a
// look at its record finds the numbered places again: removePlace cut
// between its two unlinks left the record without its copy, which goes; its
// renumbering cut between its two moves left the lowest numbered copy there
// without its record, which follows it once the copy's bytes show it is
// that record's. A copy there without any record stays: its writer may be
// stalled between the two, and will name it by its record when it wakes.
// Only `user`'s files, none of another's.
void mendStemsPlace(const std::filesystem::path& folder, const std::string& stem, uint64_t user)
{
    const Place place = placeOf(folder, stem);
    if (missing(place.copy)) {
        if (keptAt(place.record, user)) calls::unlink(place.record.c_str());
        return;
    }
    if (!missing(place.record) || !keptAt(place.copy, user)) return;
    const std::vector<std::string> numbered = numberedStemsIn(folder, stem);
    if (numbered.empty()) return;
    const Place lowest = placeOf(folder, numbered.front());
    if (missing(lowest.copy) && keptAt(lowest.record, user) && holdsRecordedVersion(place.copy, lowest.record, user))
        moveWithoutReplacing(lowest.record, place.record);
}

namespace {

// The new bytes written whole into a temporary file, flushed, then given the
// copy's name at the first free place of `stem` in `folder`, never over an
// earlier copy: the place, or none (errno set). From then on one whole new
// version is on disk whatever becomes of the file. The copy is its writer's
// alone (mode 0600). `began` gets the time the file server gave it.
std::optional<Place> writeCopy(const std::filesystem::path& target, const std::filesystem::path& folder,
                               const std::string& stem, std::span<const uint8_t> bytes, FileFlush flush,
                               int64_t& began)
{
    Place place = placeOf(folder, stem);
    std::filesystem::path temporary;
    bool ignored = false;
    const int fd = createTemporaryBeside(place.copy, std::nullopt, temporary, ignored);
    if (fd < 0) return std::nullopt;
    struct stat made {};
    const bool written = calls::fchmod(fd, 0600) == 0 && writeAll(fd, bytes, flush) && calls::fstat(fd, &made) == 0;
    began = made.st_mtim.tv_sec;
    const int writeErrno = errno;
    const bool closed = calls::close(fd) == 0;
    reachStep(InPlaceStep::CopyWritten, target);
    bool claimed = written && closed && claimPlace(temporary, place);
    if (written && closed && !claimed && errno == EEXIST) {
        mendStemsPlace(folder, stem, fileSystemUser());
        claimed = claimPlace(temporary, place);
    }
    for (unsigned number = 0; written && closed && !claimed && errno == EEXIST && number < kMostPlaces;) {
        if (number == 0) {
            const std::vector<std::string> numbered = numberedStemsIn(folder, stem);
            number = numbered.empty() ? 1 : stemAndNumber(numbered.back()).second;
        }
        place = placeOf(folder, stem + "-" + std::to_string(++number));
        claimed = claimPlace(temporary, place);
    }
    if (claimed && (flush == FileFlush::Deferred || flushFolder(folder))) return place;
    const int failure = written && closed ? errno : writeErrno;
    calls::unlink(temporary.c_str());
    if (claimed) calls::unlink(place.copy.c_str());
    errno = failure;
    return std::nullopt;
}

// The copy and its record at a free place of `stem` in `folder`; false
// (errno set) when either failed (then neither is left).
bool keepAt(const std::filesystem::path& folder, const std::string& stem, const std::filesystem::path& target,
            std::span<const uint8_t> bytes, FileFlush flush, CutOffRecord record, KeptCopy& kept, int& lockHolder)
{
    const std::optional<Place> place = writeCopy(target, folder, stem, bytes, flush, record.began);
    if (!place) return false;
    if (writeRecord(*place, record, lockHolder, RecordName::New)) {
        kept = {place->copy, place->record};
        return true;
    }
    const int failure = errno;
    calls::unlink(place->copy.c_str());
    errno = failure;
    return false;
}

} // namespace

bool keepNewCopy(const FileWrittenOver& over, const struct stat& roomMade, std::span<const uint8_t> bytes,
                 FileFlush flush, KeptCopy& kept, int& lockHolder)
{
    const uid_t user = fileSystemUser();
    CutOffRecord record = recordOfBytes(over.old, bytes);
    record.path = absoluteOf(over.target).native();
    record.stable = over.stable;
    record.device = static_cast<uint64_t>(roomMade.st_dev);
    record.inode = static_cast<uint64_t>(roomMade.st_ino);
    record.bornNs = over.bornNs;
    record.tookOver = over.tookOverAStalledWriter;
    record.oldModifiedNs = nanoseconds(roomMade.st_mtim);
    record.user = user;
    const std::string stem = besideStem(over.target, roomMade, over.stable, user);
    if (keepAt(folderOf(over.target), stem, over.target, bytes, flush, record, kept, lockHolder)) return true;
    const int besideErrno = errno;
    const std::filesystem::path elsewhere = copiesElsewhere();
    if (!refusesNewFiles(besideErrno) || elsewhere.empty()) {
        errno = besideErrno;
        return false;
    }
    record.beside = false;
    record.placeKey = mountedPlaceKey(over.target);
    return keepAt(elsewhere, elsewhereStem(record.placeKey.empty() ? absoluteOf(over.target).native() : record.placeKey, user),
                  over.target, bytes, flush, record, kept, lockHolder);
}

void removeCopy(const KeptCopy& kept)
{
    // The record first: once it is gone no other writer takes the copy's
    // place while the copy stands, so the copy's name is still this
    // writer's own when it goes (a stall between the two unlinks must not
    // remove a record another save made at the freed name).
    if (!kept.record.empty()) calls::unlink(kept.record.c_str());
    calls::unlink(kept.copy.c_str());
}

void settleEarlierCopies(const std::vector<KeptCopy>& copies, std::span<const uint8_t> written)
{
    const uid_t user = fileSystemUser();
    std::optional<ContentDigest> digest;
    for (const KeptCopy& copy : copies) {
        if (!copy.writtenOver) {
            removePlace({copy.copy, copy.record});
            continue;
        }
        if (!digest) digest = contentDigestOf(written);
        amendRecord({copy.copy, copy.record}, user, [&digest](CutOffRecord& record) {
            if (record.named || record.laterOwnDigest == *digest) return false;
            record.laterOwnDigest = *digest;
            return true;
        });
    }
}

} // namespace file_write

void keepCutOffCopiesIn(const std::filesystem::path& folder)
{
    file_write::CopiesElsewhere& setting = file_write::copiesElsewhereSetting();
    const std::lock_guard lock(setting.guard);
    setting.folder = folder;
}

void setCutOffLog(CutOffLog log)
{
    file_write::CopiesElsewhere& setting = file_write::copiesElsewhereSetting();
    const std::lock_guard lock(setting.guard);
    setting.log = log;
}

} // namespace rw
