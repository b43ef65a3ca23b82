#pragma once
// The engine's file table and its small file services: joining a folder and
// a file name (MAKEFULLPATH), the file a path's text reaches where two names
// read the same (CHOOSEFILESYSTEMPATH) and copying a run of bytes between two
// open files in blocks (COPYFILEDATADLL). The diagram writer and reader open their
// files here and pass the file numbers to the copy.

#include "shared/byte_buffer.h"

#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace rw16 {

enum class FileAccess {
    Read,      // an existing file, for reading
    Write,     // created or emptied, for writing
    ReadWrite, // an existing file, for reading and writing
};

// Opens a file into the file table: its number (1 or more), or 0 with the
// run-time error number in `errorNumber`.
int32_t openEngineFile(const std::string& path, FileAccess access, int32_t& errorNumber);
// Closes file `number`; a number that is not open is ignored.
void closeEngineFile(int32_t number);
// The open stream of file `number`, nullptr when it is not open.
std::FILE* engineFile(int32_t number);

// Reads a whole regular file (rw::readWholeFile: one open, one read, one
// close): 0, or the run-time error number (a missing file, a folder, a read
// error, a file larger than `limit`).
// `status` (when given) gets the file's status as it was opened, and
// `errnoValue` (when given) the failure's errno value (0 read).
int32_t readWholeFile(const std::string& path, rw::ByteBuffer& bytes, size_t limit, struct stat* status = nullptr,
                      int* errnoValue = nullptr);

// The folder and the name, trimmed of blanks, joined by one "/": a folder
// ending in ":" or "/" is used as it is (an empty one becomes "/"), and one
// leading "/" of the name is dropped.
std::string makeFullPath(std::string_view folder, std::string_view name);

// A name read from a file that the engine or the main program joins to a
// folder: a plain file name that stays inside it (not empty, no path separator
// or drive, not "." or ".."). The sound library applies the same rule.
bool isPlainFileName(std::string_view name);

// The text of a run-time error number (GETERRMESSAGE), trailing blanks removed.
std::string runtimeErrorText(int32_t errorNumber);

// How a copy of `count` bytes is cut: blocks of 10000, 1000, 100, 10 and 1.
inline constexpr std::array<int32_t, 5> kCopyBlockSizes{10000, 1000, 100, 10, 1};
std::array<int64_t, 5> copyBlockCounts(int64_t count);

// Copies `count` bytes (below 1: the rest of the source) from the current
// position of `source` to that of `target`: 0, or the run-time error number
// of the step that failed. Nothing to copy is a success.
int32_t copyFileData(int32_t source, int32_t target, int64_t count);

} // namespace rw16
