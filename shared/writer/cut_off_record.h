#pragma once
// The record of a write in place, kept with the whole new version (the copy,
// cut_off_copies.h): their names, the record's codec, the record found at a
// place, the file it names, and their making before the file's first byte
// is written over (cut_off_record.cpp); and the finding: the proof of what
// the file holds against a record, and the walk over a file's records
// (cut_off_copies.cpp). Not for use outside the writer (file_write_parts.h).

#include "shared/byte_buffer.h"
#include "shared/content_digest.h"
#include "shared/writer/file_write_parts.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rw::file_write {

// ---- the names (cut_off_record.cpp)

// "<stem>.~rwsaved", the whole new version, and "<stem>.~rwcut", its record.
// Beside the file the stem is "<file's inode>.<user>" (on FUSE, whose inode
// numbers are each mount's own, a number made of the file's name in place of
// the inode); in the program's folder of copies "<n>.<n>.<user>", numbers
// made of the file's path. A write in place never replaces an earlier copy
// of the file: the first kept takes the stem, a later one, while that is
// there, "<stem>-<n>" with the next free number from 2, its copy's name
// created exclusively; once the stem's own copy goes, the lowest numbered
// takes its name (its copy first, then its record), so that a look at the
// stem's record tells whether to list the folder for more. A cut in that
// leaves the stem's record without its copy, which a look takes as the sign
// to list the folder all the same, or the copy without its record: a later
// write mends the stem's place before it takes a number. Earlier runs kept
// "<same>.~rwfile", a link to the file, beside a copy in that folder; such
// a link goes with its copy.
constexpr std::string_view kCopyTag = ".~rwsaved";
constexpr std::string_view kRecordTag = ".~rwcut";
constexpr std::string_view kCopyFileTag = ".~rwfile";

struct Place {
    std::filesystem::path copy;
    std::filesystem::path record;
};

Place placeOf(const std::filesystem::path& folder, const std::string& stem);
// The stem of a record's or a copy's name (with its number, when it has one)
// and the user its last number names; none for any other name.
std::optional<std::pair<std::string, uint64_t>> stemAndUser(const std::string& name, std::string_view tag);
// A stem without its number, and the number (0 for the stem's own).
std::pair<std::string, unsigned> stemAndNumber(const std::string& stem);
// The numbered stems of `stem` in `folder` with a copy or a record there,
// lowest number first (the folder listed).
std::vector<std::string> numberedStemsIn(const std::filesystem::path& folder, const std::string& stem);
// Whether the file system holding `path` (status `file`) keeps a file's
// inode number from one mount to the next: not FUSE's, which numbers files
// anew at each (identityKeptAcrossMounts: asked once a run for each mount).
bool identityStable(const std::filesystem::path& path, const struct stat& file);
// The stem beside the file `target` (status `file`) of `user`'s copy.
std::string besideStem(const std::filesystem::path& target, const struct stat& file, bool stable, uid_t user);
// The stem in the program's folder of copies of `user`'s copy of the file
// `named` names: its key wherever it is mounted (mountedPlaceKey), or in a
// record of an earlier run its absolute path.
std::string elsewhereStem(std::string_view named, uid_t user);
// `target` made absolute (itself where that cannot be told).
std::filesystem::path absoluteOf(const std::filesystem::path& target);
// The folder of the file `target` ("." for a bare name).
std::filesystem::path folderOf(const std::filesystem::path& target);

// The folder keepCutOffCopiesIn names (none: unset).
std::filesystem::path copiesElsewhere();
// A line to the log setCutOffLog names.
void logLine(const std::string& line);

// ---- the record (cut_off_record.cpp)

// What the cut left is proved block by block, blocks of this size from the
// file's first byte.
constexpr size_t kProofBlock = 4096;

struct CutOffRecord {
    std::string path; // absolute, links resolved
    bool beside = true;
    bool stable = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    // The file's birth time (statx), nanoseconds since 1970; 0: not told.
    // Part of the identity: a new file given a removed one's inode number
    // is another file.
    int64_t bornNs = 0;
    int64_t oldSize = 0;
    // The file's modification time once the room for the new version was
    // made, just before the record was written. Kept for the readers of
    // earlier runs, which need it; the proof goes by the bytes alone (a cut
    // in the write of bytes equal to the old ones dates the file anew).
    int64_t oldModifiedNs = 0;
    ContentDigest oldDigest;
    int64_t newSize = 0;
    ContentDigest newDigest;
    int64_t began = 0;
    uint64_t user = 0;
    // The proof's parts (none in a record written before they were kept,
    // whose torn file cannot be proved): the digest of each block of the old
    // file (its last one short), and, where the new version is shorter, of
    // the old bytes from the new end to the end of that block (or the old
    // end): what that block holds past the new bytes before the cut to length.
    bool proofKept = false;
    std::vector<ContentDigest> oldBlocks;
    ContentDigest oldRestPastNewEnd;
    // The file's key wherever it is mounted (mountedPlaceKey), for a copy in
    // the program's folder; none in a record of an earlier run.
    std::string placeKey;
    // The user was told its copy is no longer offered (noteCutOffWriteNamed).
    bool named = false;
    // The digest of the version a later save of the same user wrote into the
    // file whole while this record's copy was kept and no longer offered
    // (settleEarlierCopies): the file holding it was written since by the
    // user's own save, not by another program. Zero: none.
    ContentDigest laterOwnDigest;
};

// The record of writing `newBytes` over the file whose old bytes are `old`,
// its proof's parts filled in; the rest the caller's.
CutOffRecord recordOfBytes(std::span<const uint8_t> old, std::span<const uint8_t> newBytes);

// One line for each field, "<key> <value>", in any order; a reader takes
// the keys it knows and leaves the others, so a field added later is read
// past by an earlier reader, and a field an earlier writer did not write is
// left at its default (see each field).
std::string encodeRecord(const CutOffRecord& record);
// The record at `place` written anew whole (through a new file renamed over
// it): false when it could not be.
bool rewriteRecord(const Place& place, const CutOffRecord& record);
// The record `text` holds; none when it is not one whole record.
std::optional<CutOffRecord> decodeRecord(std::string_view text);

// The birth time of the open file `fd` (statx), nanoseconds; 0 where the
// system does not tell it.
int64_t bornNsOf(int fd);
int64_t bornNsAt(const std::filesystem::path& path);
// Whether `record` may name a file born at `bornNs` (0: not told): a new
// file given a removed file's inode number is another file.
bool sameBirth(const CutOffRecord& record, int64_t bornNs);
// The file `record`, found in `folder`, names: beside it, the file of the
// recorded name in that folder; in the program's folder, the recorded path.
std::filesystem::path recordedFile(const CutOffRecord& record, const std::filesystem::path& folder);

int64_t nanoseconds(const struct timespec& time);
// Reads the open file `fd` whole from its start into `bytes`; false on a failure.
bool readAllFrom(int fd, ByteBuffer& bytes, size_t size);
// Whether the file open as `fd` (status `status`) is kept so that only its
// owner, the user `user`, may change it: never a file another user made or
// may write.
bool keptByUser(const struct stat& status, uint64_t user);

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
// another's plant, its copy is not there, or a writer is at work.
// `recordThere` (when given) tells whether a file stands at the record's name.
std::optional<FoundRecord> recordAt(const Place& place, uint64_t namedUser, bool* recordThere = nullptr);
// The records in `folder`'s listing `entries`, every user's or only
// `onlyOf`'s, as recordAt finds them.
std::vector<FoundRecord> recordsListedIn(const std::filesystem::path& folder, const std::vector<Listed>& entries,
                                         std::optional<uint64_t> onlyOf = std::nullopt);
// Rewrites this user's record at `place` with `change` made, where `change`
// makes one (true); false when there was none, nothing to change, or it
// could not be written.
bool amendRecord(const Place& place, uint64_t user, const std::function<bool(CutOffRecord&)>& change);
// Removes the copy and the record at `place`; where that was the stem's own
// and numbered ones are left, the lowest numbered takes the stem's names.
// False (errno set) when the copy could not be removed: both are left.
bool removePlace(const Place& place);

// ---- the proof (cut_off_copies.cpp)

// What the file holds against a record of a write in place of it.
enum class CutOffState {
    Completed, // the new version whole: the write was done
    Untouched, // the old version whole: cut off before its first byte, or after bytes equal to the old ones
    Torn,      // what the cut left, proved block by block
    Changed,   // anything else: another program wrote it since
    Unproved,  // torn, maybe, but the record keeps no proof (written before it did)
};

// Whether a file in `state` still holds what the cut left: its copy is the
// version to offer or to finish.
bool holdsWhatTheCutLeft(CutOffState state);

// The proof: what `file` (its bytes) holds against `record`, whose copy is
// at `copy`, by its bytes alone: its times, like its size, its number or a
// writer's process, are a likeness, never proof. Torn only when the file's
// length is the old or the new one, or a block boundary between them where
// the file grows; and each block (kProofBlock from the first byte) is the
// old file's (by its digest), or the new version's (by the copy), or past
// the old end zeros; the block holding the old end may hold the old bytes
// then the new version's (its tail written first), and the block holding
// the new end the new bytes then the rest of the old block (before the cut
// to length). Anything else is another program's.
// `copyRead` (when given) gets the copy's bytes where the proof read them
// (a torn file: whole, the version the record names), for a caller that
// writes them, which then reads the copy no more; else it is left empty.
CutOffState stateOf(const CutOffRecord& record, std::span<const uint8_t> file, const std::filesystem::path& copy,
                    ByteBuffer* copyRead = nullptr);

} // namespace rw::file_write
