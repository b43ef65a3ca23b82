#include "shared/writer/cut_off_copies.h"

#include "shared/writer/file_calls.h"
#include "shared/byte_buffer.h"
#include "shared/content_digest.h"
#include "shared/writer/cut_off_record.h"
#include "shared/file_names.h"
#include "shared/writer/file_write_parts.h"
#include "shared/writer/mounted_place.h"
#include "shared/writer/write_mark.h"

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
    // Its birth time (0: not told): the writer's, told by its open file, or
    // asked once a record that keeps one names the file (birthOf).
    std::optional<int64_t> bornNs;
};

int64_t birthOf(FileLooked& file)
{
    if (!file.bornNs) file.bornNs = bornNsAt(file.target);
    return *file.bornNs;
}

// Whether `record`, found beside the file (`beside`) or in the program's
// folder, names the file: where the identity holds from mount to mount the
// same file (any of its names, any mount); else the same name beside it, or
// in the program's folder the same key wherever mounted (`placeKey`, the
// file's: a record of an earlier run, which has none, the same path). A
// file of that name but another identity replaced it.
enum class Naming { Other, TheFile, ItsReplacement };

Naming namingOf(const CutOffRecord& record, FileLooked& file, bool beside, const std::string& placeKey)
{
    const bool sameFile = file.stable && record.stable &&
                          record.inode == static_cast<uint64_t>(file.status.st_ino) &&
                          (record.bornNs == 0 || sameBirth(record, birthOf(file)));
    if (sameFile && record.device == static_cast<uint64_t>(file.status.st_dev)) return Naming::TheFile;
    const bool samePlace = record.placeKey.empty() ? record.path == file.absolute.native()
                                                   : !placeKey.empty() && record.placeKey == placeKey;
    const bool sameName =
        beside ? record.beside && std::filesystem::path(record.path).filename() == file.target.filename() : samePlace;
    if (!sameName) return Naming::Other;
    return !(file.stable && record.stable) || sameFile ? Naming::TheFile : Naming::ItsReplacement;
}

} // namespace

// ---- the proof

namespace {

using Bytes = std::span<const uint8_t>;

// Whether `part`, from `from` in the file, is the new version's there.
bool isNew(Bytes part, Bytes copy, size_t from)
{
    return from + part.size() <= copy.size() && std::equal(part.begin(), part.end(), copy.begin() + from);
}

bool isZeros(Bytes part)
{
    return std::all_of(part.begin(), part.end(), [](uint8_t byte) { return byte == 0; });
}

// Whether `part` is the old file's block from `from` whole (its last block short).
bool isOldBlock(const CutOffRecord& record, Bytes part, size_t from)
{
    const size_t block = from / kProofBlock;
    return block < record.oldBlocks.size() && contentDigestOf(part) == record.oldBlocks[block];
}

// Whether the block of `file` from `from` holds what a cut can leave there.
bool blockLeftByTheCut(const CutOffRecord& record, Bytes file, Bytes copy, size_t from)
{
    const auto oldSize = static_cast<size_t>(record.oldSize);
    const auto newSize = static_cast<size_t>(record.newSize);
    const size_t end = std::min(from + kProofBlock, file.size());
    const Bytes part = file.subspan(from, end - from);
    if (isNew(part, copy, from)) return true;
    if (end == std::min(from + kProofBlock, oldSize) && isOldBlock(record, part, from)) return true;
    if (from >= oldSize) return isZeros(part);
    // The block holding the old end, the new version's tail written past it first.
    if (oldSize < end) {
        const Bytes tail = file.subspan(oldSize, end - oldSize);
        if (isOldBlock(record, file.subspan(from, oldSize - from), from) &&
            (isNew(tail, copy, oldSize) || isZeros(tail)))
            return true;
    }
    // The block holding the new end before the cut to length.
    return from < newSize && newSize < end && newSize < oldSize &&
           isNew(file.subspan(from, newSize - from), copy, from) &&
           contentDigestOf(file.subspan(newSize, end - newSize)) == record.oldRestPastNewEnd;
}

// Whether the file's length is one a cut leaves: the old or the new one, or
// where the file grows a block boundary between them.
bool lengthLeftByTheCut(const CutOffRecord& record, size_t length)
{
    const auto size = static_cast<int64_t>(length);
    return size == record.oldSize || size == record.newSize ||
           (size > record.oldSize && size < record.newSize && length % kProofBlock == 0);
}

} // namespace

bool holdsWhatTheCutLeft(CutOffState state) { return state == CutOffState::Untouched || state == CutOffState::Torn; }

CutOffState stateOf(const CutOffRecord& record, std::span<const uint8_t> file, const std::filesystem::path& copy,
                    ByteBuffer* copyRead)
{
    const auto size = static_cast<int64_t>(file.size());
    if (size == record.newSize && contentDigestOf(file) == record.newDigest) return CutOffState::Completed;
    // Whatever its time: a cut in the write of bytes equal to the old ones
    // (a diagram's header, all before an edit of its notes) dates it anew.
    if (size == record.oldSize && contentDigestOf(file) == record.oldDigest) return CutOffState::Untouched;
    if (!lengthLeftByTheCut(record, file.size())) return CutOffState::Changed;
    if (!record.proofKept) return CutOffState::Unproved;
    ByteBuffer saved;
    if (readWholeFile(copy, saved, static_cast<size_t>(record.newSize)) != 0 ||
        contentDigestOf(saved) != record.newDigest)
        return CutOffState::Changed;
    for (size_t from = 0; from < file.size(); from += kProofBlock)
        if (!blockLeftByTheCut(record, file, saved, from)) return CutOffState::Changed;
    if (copyRead) *copyRead = std::move(saved);
    return CutOffState::Torn;
}

// ---- the finding: the walk over a file's records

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
    return named != file.target && calls::lstat(named.c_str(), &other) == 0 && S_ISREG(other.st_mode) &&
           other.st_nlink > 1 && looked.st_nlink > 1 && other.st_size == looked.st_size &&
           nanoseconds(other.st_mtim) == nanoseconds(looked.st_mtim) &&
           nanoseconds(other.st_ctim) == nanoseconds(looked.st_ctim);
}

// This user's records at `stem` in `folder`, into `found`: the stem's own,
// and, only when its record is there, the numbered ones beside it (the
// folder listed): a record there without its copy is what a cut in the
// renumbering leaves, the numbered ones still kept. (A copy there without
// its record, left by a save cut off before its record, is not looked for:
// that would cost every open a call.)
void userRecordsAt(const std::filesystem::path& folder, const std::string& stem, uid_t user,
                   std::vector<FoundRecord>& found)
{
    bool recordThere = false;
    if (std::optional<FoundRecord> own = recordAt(placeOf(folder, stem), user, &recordThere)) found.push_back(*own);
    if (!recordThere) return;
    for (const std::string& numbered : numberedStemsIn(folder, stem))
        if (auto record = recordAt(placeOf(folder, numbered), user)) found.push_back(*record);
}

// The records of this user's in the program's folder of copies that may
// name the file: under its key wherever it is mounted, looked for only
// where its folder takes no new file of this user's (the one case a copy is
// kept there), and under its path as an earlier run named them.
void recordsElsewhere(const FileLooked& file, uid_t user, std::vector<FoundRecord>& found, std::string& placeKey)
{
    const std::filesystem::path elsewhere = copiesElsewhere();
    if (elsewhere.empty()) return;
    if (!folderTakesNewFiles(folderOf(file.target))) placeKey = mountedPlaceKey(file.target);
    if (!placeKey.empty()) userRecordsAt(elsewhere, elsewhereStem(placeKey, user), user, found);
    const size_t byKey = found.size();
    userRecordsAt(elsewhere, elsewhereStem(file.absolute.native(), user), user, found);
    // A record of this run's found under the path: its key tells.
    for (size_t at = byKey; at < found.size() && placeKey.empty(); ++at)
        if (found[at].record && !found[at].record->placeKey.empty()) placeKey = mountedPlaceKey(file.target);
}

// Mends this user's stem places in `folder` whose copy its listing
// `entries` shows without its record (a cut between the renumbering's two
// moves): whether there was one, the listing then stale.
bool mendHalfPlaces(const std::filesystem::path& folder, const std::vector<Listed>& entries, uid_t user)
{
    bool mended = false;
    for (const Listed& entry : entries) {
        const auto named = stemAndUser(entry.name, kCopyTag);
        if (!named || named->second != user || stemAndNumber(named->first).second != 0) continue;
        const std::string record = placeOf(folder, named->first).record.filename().native();
        if (std::any_of(entries.begin(), entries.end(), [&](const Listed& other) { return other.name == record; }))
            continue;
        mendStemsPlace(folder, named->first, user);
        mended = true;
    }
    return mended;
}

// The records that name the file: this user's and others' in the listing of
// its folder (all of them), or this user's at the places a file only this
// user writes may have one; and this user's in the program's folder.
std::vector<FoundRecord> recordsFor(FileLooked& file, bool listFolder, uid_t user, OtherNames otherNames)
{
    const std::filesystem::path folder = folderOf(file.target);
    std::vector<FoundRecord> found;
    if (listFolder) {
        std::vector<Listed> entries = listFolderEntries(folder);
        if (mendHalfPlaces(folder, entries, user)) entries = listFolderEntries(folder);
        found = recordsListedIn(folder, entries);
    }
    else userRecordsAt(folder, besideStem(file.target, file.status, file.stable, user), user, found);
    const size_t beside = found.size();
    std::string placeKey;
    recordsElsewhere(file, user, found, placeKey);
    std::vector<FoundRecord> naming;
    for (size_t at = 0; at < found.size(); ++at) {
        if (!found[at].record) continue;
        const CutOffRecord& record = *found[at].record;
        const Naming named = namingOf(record, file, at < beside, placeKey);
        if (named == Naming::TheFile) naming.push_back(found[at]);
        const bool guessable = named == Naming::Other && otherNames == OtherNames::Guessed && at < beside &&
                               !file.stable && record.beside && found[at].owner == user;
        if (guessable && anotherNameOf(recordedFile(record, folder), file)) {
            naming.push_back(found[at]);
            naming.back().byAnotherName = true;
        }
        if (named == Naming::ItsReplacement && found[at].owner == user)
            logLine("A cut-off save of '" + pathText(file.target) + "' is kept in '" + pathText(found[at].place.copy) +
                    "' and not offered: another file has taken the name since.");
    }
    return naming;
}

// Whether the file is a plain one of this user's (its one name, its owner,
// no other user's write by its mode), whose open looks for this user's
// records of it under its identity alone, never listing its folder.
bool plainFileOf(const struct stat& status, uid_t user)
{
    return status.st_nlink == 1 && status.st_uid == user && !othersMayWrite(status);
}

std::optional<FileLooked> fileAt(const std::filesystem::path& path)
{
    std::optional<struct stat> status;
    const std::filesystem::path target = finalTarget(path, status);
    if (!status || !S_ISREG(status->st_mode)) return std::nullopt;
    return FileLooked{target, absoluteOf(target), *status, false, std::nullopt};
}

// Whether the file the record found by another name names (beside the file
// looked at) holds the same bytes as it, `bytes`: two names of one file do,
// two files alike by their status alone need not.
bool sameBytesByItsName(const CutOffRecord& record, const FileLooked& file, std::span<const uint8_t> bytes)
{
    ByteBuffer named;
    return readWholeFile(recordedFile(record, folderOf(file.target)), named, bytes.size()) == 0 &&
           std::equal(named.begin(), named.end(), bytes.begin(), bytes.end());
}

// A record of this user's with what the file holds against it.
struct Proved {
    const FoundRecord* found;
    CutOffState state;
    ByteBuffer copyRead; // the copy as the proof read it, where kept (a torn file's)
};

// This user's records among `records`, each with what the file holding
// `bytes` holds against it; one found by another name only while both names
// hold the same bytes and the file holds what the cut left.
std::vector<Proved> ownProved(const std::vector<FoundRecord>& records, std::span<const uint8_t> bytes,
                              const FileLooked& file, uid_t user, bool keepCopiesRead = false)
{
    std::vector<Proved> proved;
    for (const FoundRecord& found : records) {
        if (found.owner != user) continue;
        if (found.byAnotherName && !sameBytesByItsName(*found.record, file, bytes)) continue;
        ByteBuffer copyRead;
        const CutOffState state =
            stateOf(*found.record, bytes, found.place.copy, keepCopiesRead ? &copyRead : nullptr);
        if (found.byAnotherName && !holdsWhatTheCutLeft(state)) continue;
        proved.push_back({&found, state, std::move(copyRead)});
    }
    return proved;
}

// Whether the file, holding bytes of digest `digest`, was written since the
// cut `kept` names by a later save of the same user's, not by another
// program: it holds the version such a save noted in the record
// (settleEarlierCopies), or a later record of the user's proves the file
// holds what that save wrote, whole or as its cut left it.
bool writtenOverByOwnSave(const CutOffRecord& kept, const ContentDigest& digest, const std::vector<Proved>& proved)
{
    if (kept.laterOwnDigest != ContentDigest{} && kept.laterOwnDigest == digest) return true;
    return std::any_of(proved.begin(), proved.end(), [&kept](const Proved& later) {
        const bool wrote = later.state == CutOffState::Completed || later.state == CutOffState::Torn;
        return wrote && later.found->record->began >= kept.began;
    });
}

// `found` as the record offered, where none begun later is.
void offerLatest(const FoundRecord* found, const CutOffRecord& record, const FileLooked& file,
                 const ContentDigest& digest, ByteBuffer& copyRead, std::optional<CutOffWrite>& offered,
                 ByteBuffer* offeredCopy)
{
    if (offered && record.began <= offered->madeSeconds) return;
    offered = CutOffWrite{found->place.copy, record.began, file.status, digest};
    if (offeredCopy) *offeredCopy = std::move(copyRead);
}

// This user's record among `records` to offer for the file holding `bytes`
// (the latest begun, with the digest of `bytes`), after removing those the
// file holds whole and logging those it no longer fits (`unnamed` gets
// those of them the user was not told of yet); one found by another name
// only while both names hold the same bytes and the file holds what the
// cut left, and never removed. `offeredCopy` (when given) gets the offered
// copy's bytes where its proof read them (stateOf), else nothing. With
// `ownFile` (a file of the program's own, which only its saves write), a
// save that took a stalled writer's mark over is offered once the file no
// longer holds its version, nor a later own save's: that writer woke and
// tore it.
enum class Looked { UserFile, OwnFile };
std::optional<CutOffWrite> ownToOffer(const std::vector<FoundRecord>& records, std::span<const uint8_t> bytes,
                                      const FileLooked& file, uid_t user, std::vector<KeptCutOffWrite>* unnamed,
                                      ByteBuffer* offeredCopy = nullptr, Looked looked = Looked::UserFile)
{
    const ContentDigest digest = contentDigestOf(bytes);
    std::vector<Proved> proved = ownProved(records, bytes, file, user, offeredCopy != nullptr);
    std::optional<CutOffWrite> offered;
    for (auto& [found, state, copyRead] : proved) {
        const CutOffRecord& record = *found->record;
        switch (state) {
        case CutOffState::Completed:
            if (!found->byAnotherName) removePlace(found->place);
            break;
        case CutOffState::Changed:
        case CutOffState::Unproved: {
            const bool byOwnSave = writtenOverByOwnSave(record, digest, proved);
            if (looked == Looked::OwnFile && record.tookOver && !byOwnSave) {
                offerLatest(found, record, file, digest, copyRead, offered, offeredCopy);
                break;
            }
            logLine("A cut-off save of '" + pathText(file.target) + "' begun " + timeText(record.began) +
                    " is kept in '" + pathText(found->place.copy) + "' and not offered: " +
                    (byOwnSave ? "the file no longer holds what the cut left: a later save of the same user wrote it "
                                 "since."
                     : state == CutOffState::Changed
                         ? "the file no longer holds what the cut left (another program or a later save wrote it "
                           "since)."
                         : "its record does not tell what the cut left in the file."));
            if (unnamed && !record.named) unnamed->push_back({found->place.copy, record.began, byOwnSave});
            break;
        }
        case CutOffState::Untouched:
        case CutOffState::Torn: offerLatest(found, record, file, digest, copyRead, offered, offeredCopy); break;
        }
    }
    return offered;
}

} // namespace

std::vector<KeptCopy> earlierCutOffsOf(const FileWrittenOver& over)
{
    const uid_t user = fileSystemUser();
    FileLooked file{over.target, absoluteOf(over.target), over.status, over.stable, over.bornNs};
    const std::vector<FoundRecord> records = recordsFor(file, false, user, OtherNames::Ignored);
    const std::vector<Proved> proved = ownProved(records, over.old, file, user);
    std::vector<KeptCopy> earlier;
    // Numbered first: the stem's own goes last, so the lowest numbered left
    // takes its name.
    for (auto at = proved.rbegin(); at != proved.rend(); ++at) {
        const bool held = at->state == CutOffState::Completed || holdsWhatTheCutLeft(at->state);
        if (held || !at->found->record->named)
            earlier.push_back({at->found->place.copy, at->found->place.record, holdsWhatTheCutLeft(at->state), !held});
    }
    return earlier;
}

} // namespace file_write

using namespace file_write;

namespace {

// The whole file at `target` and its status, read together under a shared
// hold (no write in place is at it meanwhile): false when it could not be.
bool readHeld(const std::filesystem::path& target, ByteBuffer& bytes, struct stat& status)
{
    const int fd = calls::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool read = holdWholeFile(fd, false) == 0 && calls::fstat(fd, &status) == 0 &&
                      readAllFrom(fd, bytes, static_cast<size_t>(status.st_size));
    calls::close(fd);
    return read;
}

// Whether a save in place is under way at `file` now, by its mark, where
// marks are left (write_mark.h).
bool saveRunsAt(const FileLooked& file)
{
    return mayBeWrittenInPlace(file.target, file.status) && onSharedFileSystem(file.target, file.status) &&
           liveWriteMarkBeside(file.target, file.status);
}

// `offeredCopy` as ownToOffer's.
CutOffWrites cutOffWritesFound(const std::filesystem::path& path, OtherNames otherNames,
                               ByteBuffer* offeredCopy = nullptr, Looked looked = Looked::UserFile)
{
    std::optional<FileLooked> file = fileAt(path);
    if (!file) return {};
    const uid_t user = fileSystemUser();
    file->stable = identityStable(file->target, file->status);
    const std::vector<FoundRecord> records = recordsFor(*file, !plainFileOf(file->status, user), user, otherNames);
    // A save still running is no cut-off one (its reader is told it is being saved).
    if (records.empty() || saveRunsAt(*file)) return {};
    CutOffWrites writes;
    bool own = false;
    for (const FoundRecord& found : records) {
        if (found.owner != user) writes.others.push_back({static_cast<uint32_t>(found.owner), found.record->began});
        own = own || found.owner == user;
    }
    ByteBuffer bytes;
    if (!own || !readHeld(file->target, bytes, file->status)) return writes;
    writes.own = ownToOffer(records, bytes, *file, user, &writes.unnamed, offeredCopy, looked);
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
    const int fd = calls::open(file->target.c_str(), O_RDWR | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        describeFailure(error, "written", path, errno);
        return false;
    }
    const auto fail = [&](const std::filesystem::path& named, const char* what, int errnoValue) {
        describeFailure(error, what, named, errnoValue);
        calls::close(fd);
        return false;
    };
    // Under the hold: a second finisher waits, then finds the file done.
    if (const int refusal = holdWholeFile(fd, true); refusal != 0) return fail(path, "written", refusal);
    // Where the hold may not reach every writer, a save's mark beside the
    // file before or after the read says the bytes may be torn.
    const bool marked = onSharedFileSystem(file->target, file->status);
    const auto saveShown = [&] { return marked && liveWriteMarkBeside(file->target, file->status); };
    ByteBuffer bytes;
    if (saveShown()) return fail(path, "read", EBUSY);
    if (calls::fstat(fd, &file->status) != 0 || !readAllFrom(fd, bytes, static_cast<size_t>(file->status.st_size)))
        return fail(path, "read", errno);
    if (saveShown()) return fail(path, "read", EBUSY);
    const uid_t user = fileSystemUser();
    file->stable = identityStable(file->target, file->status);
    ByteBuffer saved;
    const std::optional<CutOffWrite> cutOff =
        ownToOffer(recordsFor(*file, !plainFileOf(file->status, user), user, OtherNames::Ignored), bytes, *file,
                   user, nullptr, &saved, Looked::OwnFile);
    if (!cutOff) {
        calls::close(fd);
        if (now) now->assign(bytes.begin(), bytes.end());
        return true;
    }
    // Finished as any write in place: with its mark where the hold may not reach every writer.
    WriteMarkHold mark;
    if (marked)
        if (const int refusal = mark.take(file->target, file->status); refusal != 0) return fail(path, "written", refusal);
    // The copy as its proof read it, else (the file untouched) read now.
    if (const int failure = saved.empty() ? readWholeFile(cutOff->copy, saved) : 0; failure != 0)
        return fail(cutOff->copy, "read", failure);
    if (const int failure = overwriteFromStart(fd, saved, FileFlush::BeforeRename, mark); failure != 0)
        return fail(path, "written", failure);
    forgetCutOffWrite(cutOff->copy);
    if (now) now->assign(saved.begin(), saved.end());
    if (calls::close(fd) != 0) {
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

bool forgetCutOffWrite(const std::filesystem::path& copy, std::string* error)
{
    const auto named = stemAndUser(copy.filename().native(), kCopyTag);
    struct stat status {};
    if (!named || named->second != fileSystemUser()) {
        describeFailure(error, "deleted", copy, EPERM);
        return false;
    }
    if (calls::lstat(copy.c_str(), &status) != 0) {
        if (errno == ENOENT) return true;
        describeFailure(error, "deleted", copy, errno);
        return false;
    }
    if (!keptByUser(status, named->second) || !removePlace(placeOf(copy.parent_path(), named->first))) {
        describeFailure(error, "deleted", copy, keptByUser(status, named->second) ? errno : EPERM);
        return false;
    }
    // An earlier run's link to the copy's file (not a program text: a name of the writer's own).
    calls::unlink((copy.parent_path() / (named->first + std::string(kCopyFileTag))).c_str());
    return true;
}

void noteCutOffWriteNamed(const std::filesystem::path& copy)
{
    const auto named = stemAndUser(copy.filename().native(), kCopyTag);
    if (!named || named->second != fileSystemUser()) return;
    amendRecord(placeOf(copy.parent_path(), named->first), named->second, [](CutOffRecord& record) {
        if (record.named) return false;
        record.named = true;
        return true;
    });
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
    // The file could not be mended now: its whole new version is read (as
    // its proof read it, where it did), and goes back into it with the
    // file's next write.
    ByteBuffer proved;
    if (const std::optional<CutOffWrite> cutOff = cutOffWritesFound(path, OtherNames::Ignored, &proved, Looked::OwnFile).own) {
        if (!proved.empty() && proved.size() <= largest) {
            read.bytes.assign(proved.begin(), proved.end());
            return read;
        }
        WholeFileRead copy = readWholeFile(cutOff->copy, largest);
        if (copy.error == 0) return copy;
    }
    return read;
}

} // namespace rw
