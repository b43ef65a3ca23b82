#pragma once
// Writing a whole file safely: the bytes go to a temporary file beside the
// target, which is renamed over the target only once it is complete, so a
// failed write never leaves a half-written file in place of a good one.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace rw {

// False when the file could not be written or replaced; the target is then
// untouched, no temporary file is left, and `error` (when given) says why.
bool writeFileReplacing(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                        std::string* error = nullptr);

} // namespace rw
