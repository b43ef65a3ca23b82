#pragma once
// The whole new version a write in place keeps until the file holds it
// (writeFileReplacing, file_replace.h): found again when the write was cut
// off, finished, or read instead of a damaged file of the program's own.

#include "shared/file_read.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

namespace rw {

// The whole new version a write in place of this user's left when it was
// cut off, and when it was made (the file server's seconds since 1970).
struct CutOffWrite {
    std::filesystem::path copy;
    int64_t madeSeconds = 0;
};
// The copy a write in place of the file `path` names left when it was cut
// off (the file itself may then hold part of it), found through any name of
// the file in its folder; none when there is none, while its writer is
// still at work, or when it no longer fits the file (made for another file
// under the name, or the file written since): such a copy is removed.
std::optional<CutOffWrite> cutOffWriteOf(const std::filesystem::path& path);
// Writes the version cutOffWriteOf finds into the file and removes it; true
// when there is none. False, with the reason in `error`, when that failed.
bool finishCutOffWrite(const std::filesystem::path& path, std::string* error = nullptr);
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

} // namespace rw
