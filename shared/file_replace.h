#pragma once
// Writing a whole file safely: the bytes go to a temporary file beside the
// target, which is renamed over the target only once it is complete, so a
// failed write never leaves a half-written file in place of a good one.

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
// untouched, no temporary file is left, and `error` (when given) says why.
bool writeFileReplacing(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                        std::string* error = nullptr, FileFlush flush = FileFlush::BeforeRename);

// Flushes every file written on the file system that holds `path` (syncfs);
// false when that failed.
bool syncFileSystemOf(const std::filesystem::path& path);

} // namespace rw
