#pragma once
// Writing a whole file safely: the bytes go to a temporary file beside the
// target, which is renamed over the target only once it is complete, so a
// failed write never leaves a half-written file in place of a good one.
//
// The temporary file is "<target's name>.tmp<digits>" (the name cut to keep
// it within the file system's 255 bytes) and is locked while it is written,
// so a process killed mid-write leaves one that no writer holds:
// removeStaleTemporaries takes those away.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace rw {

// Whether the bytes reach the disk before the rename (every save), or are
// left to the system: for a file that can be written again, whose writer
// makes a whole batch durable at once (`syncFileSystemOf`).
enum class FileFlush { BeforeRename, Deferred };

// False when the file could not be written or replaced; the target is then
// untouched, no temporary file is left, and `error` (when given) names the
// target (as a code-page text) and says why in plain words.
bool writeFileReplacing(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                        std::string* error = nullptr, FileFlush flush = FileFlush::BeforeRename);

// Removes the temporary files beside `path` that a write of it left when it
// was cut off (none is removed while its writer still holds it).
void removeStaleTemporaries(const std::filesystem::path& path);

// The reason of a failed file operation (an errno value) in plain words.
std::string fileErrorReason(int errnoValue);

// Flushes every file written on the file system that holds `path` (syncfs);
// false when that failed.
bool syncFileSystemOf(const std::filesystem::path& path);

} // namespace rw
