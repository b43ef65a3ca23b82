#pragma once
// The whole new version a write in place keeps until the file holds it
// (writeFileReplacing, file_replace.h), with its record: found again when
// the write was cut off, finished, or read instead of a damaged file of the
// program's own.
//
// The room for the new version is made first; then the copy and its record
// are made and flushed before the file's first byte is written over, and lie
// beside the copy ("<stem>.~rwcut" beside "<stem>.~rwsaved", a later one of
// the same file under the next free number, never over an earlier one;
// cut_off_record.h): the file as the writer reached it (its path, links
// resolved), its device and inode where the file system keeps them from one
// mount to the next (not on FUSE) and its birth time where the system tells
// it, its size, digest and the digest of each 4 KiB block, its time once the
// room was made, the new version's size and digest, when the write began by
// the file server's clock, and the user. The file holds what the cut left
// only as the proof tells (stateOf, cut_off_record.h): the old file whole
// (whatever its time: a cut in the write of bytes equal to the old ones
// dates it anew), or block by block the old file's or the new version's;
// nothing else counts, neither its size nor its times. A copy is
// the user's alone (owned by the user, writable by nobody else): one another
// user made, or one not so kept, is never offered or trusted. A copy goes
// only when the file holds its bytes, when it was finished, when a save over
// what its cut left succeeded, or at the user's word (forgetCutOffWrite);
// never because a number, a name or a time no longer matches. A record that
// cannot be read keeps its copy, and the log (setCutOffLog) says where.

#include "shared/content_digest.h"
#include "shared/writer/file_read.h"

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

// The whole new version a write in place of this user's left when it was
// cut off, while the file still holds what the cut left (or is untouched):
// the copy, when the write began (the file server's seconds since 1970), and
// the file's status as it was found so (a change after it is another
// program's).
struct CutOffWrite {
    std::filesystem::path copy;
    int64_t madeSeconds = 0;
    struct stat file {};
    // The digest of the bytes the file held with that status, read with it
    // under one hold: the version a save of the copy's diagram replaces
    // without asking.
    ContentDigest fileDigest;
};
// A cut-off write of this user's kept but no longer offered (the file was
// written since by another program or a later save of the user's, or no
// longer holds what the cut left) and not yet named to the user
// (noteCutOffWriteNamed).
struct KeptCutOffWrite {
    std::filesystem::path copy;
    int64_t madeSeconds = 0;
    // The file was written since by a later save of this user's own (the
    // file holds what that save wrote, whole or as its cut left it), not by
    // another program.
    bool writtenOverByOwnSave = false;
};
// Another user's write in place of the file, cut off: who and when, its
// copy neither read nor trusted.
struct OthersCutOffWrite {
    uint32_t user = 0;
    int64_t madeSeconds = 0;
};
struct CutOffWrites {
    std::optional<CutOffWrite> own;
    std::vector<OthersCutOffWrite> others;
    std::vector<KeptCutOffWrite> unnamed;
};
// The cut-off writes whose records name the file `path` (through any of its
// names in its folder, any mount of it, or the program's folder of copies,
// where the record's key of the file wherever mounted must be the file's,
// mountedPlaceKey; an earlier run's record there, its path): this user's
// to offer, only while the file still holds what the cut left, with the
// file's status and digest read together under one hold (one the file
// holds whole goes; one another program wrote over since is kept, not
// offered, and logged, and listed as unnamed until noteCutOffWriteNamed),
// and other users'. Where the file system keeps no identity from one mount
// to the next (FUSE), a record of this user's naming another file in the
// folder counts as one of this file's when that file is another name of it
// by its status (both with more than one name, the same size and times to
// the nanosecond), both names hold the same bytes, and this file holds what
// the cut left: its copy is offered, never finished nor removed on that
// ground. A plain file of this user's (one name, no other user's write by
// its mode) costs a look beside it and no listing of its folder; where its
// folder takes no new file of the user's, a look in the program's folder.
CutOffWrites cutOffWritesOf(const std::filesystem::path& path);
// This user's cut-off write of `path` to offer (cutOffWritesOf's own).
std::optional<CutOffWrite> cutOffWriteOf(const std::filesystem::path& path);
// Writes the version cutOffWriteOf finds into the file, under the file's
// hold and only while the file is still as the record says, and removes
// it; true when there is none. False, with the reason in `error`, when that
// failed.
bool finishCutOffWrite(const std::filesystem::path& path, std::string* error = nullptr);
// Removes the copy at `copy` and its record, at the user's word or once the
// user's save of its file succeeded: only a copy of this user's. True when
// it is gone; false, with the reason in `error` ("The file '<copy>' could
// not be deleted: <reason>"), when it is still there (a read-only disk).
bool forgetCutOffWrite(const std::filesystem::path& copy, std::string* error = nullptr);
// Notes in the record of the kept copy at `copy` (this user's) that the
// user was told of it: cutOffWritesOf no longer lists it as unnamed.
void noteCutOffWriteNamed(const std::filesystem::path& copy);
// The whole file, as readWholeFile reads it, for a file the program keeps
// for itself (settings, library tabs, symbol libraries), which asks nobody:
// a write in place of it cut off is finished first, or, where it cannot be,
// the whole new version is read instead. A file no write in place can be
// at costs no call more.
WholeFileRead readOwnFile(const std::filesystem::path& path, size_t largest = std::numeric_limits<size_t>::max());
// The folder of the program's own where a write in place keeps its copy
// when the file's folder takes no new file of this user's (none: such a
// write is refused).
void keepCutOffCopiesIn(const std::filesystem::path& folder);

// Where the writer tells of a copy it keeps without offering it (a record
// it cannot read, a file written since): the program's log. Unset, lines go
// to the standard error.
using CutOffLog = void (*)(std::string_view line);
void setCutOffLog(CutOffLog log);

} // namespace rw
