#pragma once
// Writing a whole file safely. A file of the user's own goes by rename: the
// bytes go to a temporary file beside the target, which is renamed over the
// target only once it is complete, so a failed write never leaves a
// half-written file in place of a good one. A target that is a symbolic
// link is written where the link points (the link stays), and the new file
// keeps the old one's permission bits, its group, its extended attributes
// and its access list (none stays none, whatever the folder's default).
// Where a rename would lose what the file is, or the folder takes no new
// file, the file is written in place (writeFileReplacing says how safely).
//
// The temporary file is "<target's name>.~rw<8 digits>" (the name cut to keep
// it within the file system's 255 bytes; the tag is this program's own) and
// is locked from its creation until it has been renamed, so a process killed
// mid-write leaves one that no writer holds: removeStaleTemporaries takes
// those away once they are old by the file server's clock, and nothing else
// (write_leftovers.h).

#include "shared/content_digest.h"
#include "shared/writer/file_read.h"

#include <cstdint>
#include <limits>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rw {

// Whether the bytes reach the disk before the rename (every save of the
// user's work, durable), or are left to the system: for a scratch file the
// program writes for itself (an undo snapshot, the clipboard file, a
// temporary copy), which a crash may lose without harm, or whose writer makes
// a whole batch durable at once (`syncFileSystemOf`).
enum class FileFlush { BeforeRename, Deferred };

// False when the file could not be written or replaced, and `error` (when
// given) names the target (as a code-page text) and says why in plain
// words. A file this user may not write (its mode, its owner, its access
// list) is refused as opening it for writing would refuse it, though a
// rename needs only the folder's permission: a user's file stays as the
// user protected it. So are links that lead round in a circle or through
// more links than the system follows. By rename, a failure leaves the
// target untouched and no temporary file.
//
// Where a new file renamed over the old one would lose what the file is
// beyond its bytes (its other names, another owner, a group the user cannot
// give), or the folder takes no new file of this user's, the bytes are
// written into the existing file, which keeps all that. The file is held against every other write in place
// and every reader that locks (holdWholeFile: another writer waits a moment,
// then is refused, "it is being saved by another program"), on every
// computer whose locks reach the file. Room for the new length is made
// first; then the new bytes are kept whole, beside the file or, where its
// folder takes no new file, in the folder keepCutOffCopiesIn names
// (cut_off_copies.h; none named: refused), never over an earlier cut-off
// copy of the file; where the file system cannot make room, the part past
// the old end is written then; then the file is written over from its first
// byte in blocks and cut to length; then the copy goes, and the earlier
// copies whose proof held for the file written over. A failure up to then (a
// full disk) leaves every name of the file byte for byte as it was, gives
// back the room made for it, and says so where an earlier cut-off version is
// kept ("nothing was written; the earlier cut-off version is kept"). A
// failure after it says where this save's copy is kept and what the file
// reads back as: this save's version (a failure of the cut, a flush or the
// close), or "the file may be damaged" (a disk error); a write cut off there
// leaves that copy (cutOffWriteOf). Where marks are left (write_mark.h), the
// mark is asked for before the part past the old end, before each block and
// before the cut: a writer whose mark another took over while it stalled
// writes and cuts nothing more, keeps its copy (unless the file holds its
// version) and says "it is being saved by another program"; a save that took
// over the mark of a writer that may still run keeps its copy and record
// until a later open or save finds the file whole. A stall inside one
// block's write longer than the stale limit remains: that block lands in the
// other's save, which its kept copy and the stalled writer's words then
// tell. Where the file system has no locks and no marks are left, two
// writers at once are not held apart; where it allocates anew at each write
// (copy-on-write), room made is no promise.
//
// Which files go in place is one rule (writtenInPlace, file_read.h), which
// every reader follows too. What it cannot see beforehand, an extended
// attribute or an access list a new file of this user's cannot be given (a
// security label), refuses the save by rename ("a new file in its place
// would lose its extended attribute '<name>'"), never turning it into a
// write in place no reader would expect. A save by rename of a file another
// user's save may be writing in place (mayBeWrittenInPlace) holds it too,
// shared, until it is renamed over: it waits for such a save, and is
// refused as it would be; where it leaves a mark, it asks for it right
// before the rename, and renames nothing once another writer took it over.
//
// With `onlyOver`, the file is replaced only while it is still the version
// its caller knows, compared once the file is held, so a write that waited
// for another's never writes over that one's version unasked: a file found
// with other bytes is left as it is, `onlyOver->foundChanged` set, and
// `error` says "it has been changed by another program". A file no longer
// there is written.
//
// `written` (when given) gets the stamp of the file as this write left it,
// taken before the writer lets go of it: a write of another program after
// it is one since, whatever the caller looks at later. Zeros when it could
// not be taken.
struct KnownVersion {
    std::optional<FileStamp> stamp; // none: only the bytes tell
    ContentDigest digest;
    bool foundChanged = false;
};
bool writeFileReplacing(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                        std::string* error = nullptr, FileFlush flush = FileFlush::BeforeRename,
                        KnownVersion* onlyOver = nullptr, FileStamp* written = nullptr);

// Writes `bytes` over the file at `path` where it stands (made when there is
// none), unflushed: for a scratch file that only this process reads, in a
// folder it alone works in (an undo snapshot). No new file and no rename, so
// the old file's cached pages take the new bytes; but a write cut off leaves
// the file damaged, and the caller removes it. False when it failed, `error`
// (when given) as for writeFileReplacing.
bool overwriteScratchFile(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                          std::string* error = nullptr);

// Writes every byte to the open file `fd`, again after a short or an
// interrupted write: false, with errno set, when the system took no more.
bool writeAllBytes(int fd, std::span<const uint8_t> bytes);

// How many files the writer of this process image has flushed to the disk
// (fsync) since it started; a test reads it to tell durable writes from
// scratch ones. (The engine library holds a copy of its own.)
uint64_t fileFlushCount();

// The file server's time, in seconds since 1970, for the folder `folder`:
// what a file this process has just made there shows (a network home's
// clock may be minutes from this computer's). The file is a temporary of
// this writer's, removed at once. None when no file could be made there.
std::optional<int64_t> fileServerSeconds(const std::filesystem::path& folder);

// Whether `path` still names the file (or folder) open as `fd`, and not one
// made anew under its name after that was removed: what a lock taken on an
// open file is worth.
bool namesOpenFile(const std::filesystem::path& path, int fd);

// 0 when the file at `path` may be written by this user (or there is none
// yet); else why not, as the errno value of opening it for writing would be
// (its mode, its owner; a folder in its place): what writeFileReplacing
// refuses, for a writer that asks before it builds its bytes.
int writeRefusal(const std::filesystem::path& path);

// The reason of a failed file operation (an errno value) in plain words.
std::string fileErrorReason(int errnoValue);
// "The file '<path>' could not be <what>: <reason>", the path as a
// Windows-1252 text: the words of every failure the writer reports.
std::string fileFailureText(const std::filesystem::path& path, std::string_view what, int errnoValue);

// Flushes every file written on the file system that holds `path` (syncfs);
// false when that failed.
bool syncFileSystemOf(const std::filesystem::path& path);

} // namespace rw
