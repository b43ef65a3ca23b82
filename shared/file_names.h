#pragma once
// Paths are Windows-1252 texts like every text of the engine and the program;
// the file system's names are UTF-8. Every path handed to the file system (by
// the engine, the platform libraries and the program alike) goes through
// fileSystemPath, and every name read back through pathText: the one
// conversion at the file system's edge. The engine's exports keep taking
// Windows-1252 texts.

#include <filesystem>
#include <string>
#include <string_view>

namespace rw {

std::filesystem::path fileSystemPath(std::string_view text);
// The Windows-1252 text of a file-system path; a character the code page
// lacks (or a byte that is not UTF-8) becomes "?" (see textHoldsPath).
std::string pathText(const std::filesystem::path& path);
// Whether pathText gives the path back whole: every character of it has a
// byte in Windows-1252.
bool textHoldsPath(const std::filesystem::path& path);

} // namespace rw
