#include "shared/cut_off_copies.h"

#include "shared/byte_buffer.h"
#include "shared/content_digest.h"
#include "shared/cut_off_record.h"
#include "shared/file_names.h"
#include "shared/file_write_parts.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rw {
namespace file_write {
namespace {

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

} // namespace

// ---- the proof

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

// ---- the finding and offering

namespace {

std::string timeText(int64_t seconds)
{
    const auto time = static_cast<time_t>(seconds);
    struct tm local {};
    char text[64] = "";
    if (::localtime_r(&time, &local)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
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

} // namespace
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

} // namespace rw
