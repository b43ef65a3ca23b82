#pragma once
// Positioned reads and writes of symbol library files (layout:
// shared/symbol_library_file.h). Apart from CheckFileHeader and
// ReadLibraryFileHeader, which open the file themselves, every routine works
// on a file its caller opened and leaves the position where its reads end,
// unless it says it restores it. Every count, position and length read from a
// file is checked against the file's size before it is used: a truncated or
// hostile file gives the routine's error, never a read past its end.

#include "shared/file_header.h"
#include "shared/symbol_library_file.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace relaywright {

using rw::symlib::DirectoryEntry;

// An open file, closed when it goes out of scope. A file opened for reading
// only ("rb") is read whole at once and served from memory: the routines
// below seek and read in small pieces, each of which would otherwise be a
// call to the disk (a file server's round trip on a network home).
class LibraryFile {
public:
    // mode as for fopen ("rb", "r+b", "wb").
    LibraryFile(const std::string& path, const char* mode);
    ~LibraryFile();
    LibraryFile(const LibraryFile&) = delete;
    LibraryFile& operator=(const LibraryFile&) = delete;
    std::FILE* get() const { return file_; }
    explicit operator bool() const { return file_ != nullptr; }
    // Closes any file held and opens `path` afresh.
    void open(const std::string& path, const char* mode);
    void close();

private:
    void serveFromMemory(const std::string& path);
    void serve(std::vector<char> bytes);

    std::FILE* file_ = nullptr;
    std::vector<char> contents_; // what an "rb" file serves
};

// While one lives, a library file opened for reading ("rb") is read from the
// disk once and every later open of the same path is served from the bytes
// kept (the start-up opens the system library for each symbol it loads); a
// file opened to be written, or replaced (ReplaceLibraryFile), loses its
// copy. Nested ones share the outermost one's copies.
class LibraryReadsKept {
public:
    LibraryReadsKept();
    ~LibraryReadsKept();
    LibraryReadsKept(const LibraryReadsKept&) = delete;
    LibraryReadsKept& operator=(const LibraryReadsKept&) = delete;
};
// Drops the kept copy of `path` (the file is about to change).
void ForgetKeptLibraryRead(const std::string& path);
// Whether a copy of `path` is kept (the file was read whole in this scope).
bool LibraryReadIsKept(const std::string& path);

// Moves the progress window to a percentage; set by the program (none: no progress shown).
using ProgressSink = std::function<void(double percent)>;

// The file at `path` is one of the program's files of `headerType`: longer
// than 132 bytes, title starting "THE RELAYWRIGHT" (case ignored), the file
// tag, the type. Its trimmed description goes to `name`. Shows the locked and
// the unknown-error messages of the check.
bool CheckFileHeader(const std::string& path, int32_t headerType, std::string& name);
// The stricter test of the library updates and the file browser's preview.
bool IsSymbolLibraryHeader(const rw::FileHeader& header);

// 0 read, 1 failed.
int32_t ReadFileHeaderRecord(std::FILE* file, rw::FileHeader& header);
int32_t WriteFileHeaderRecord(std::FILE* file, const rw::FileHeader& header);
// The header of the file at `path`; an all-zero header when it cannot be read.
rw::FileHeader ReadLibraryFileHeader(const std::string& path);

// N from the last two bytes (position restored); -1 when the file is shorter
// than 2 bytes; 0 with error -1 when the read fails.
int32_t ReadLibrarySymbolCount(std::FILE* file, int32_t& error);
// size - entry size x N - 2 (37-byte entries for the old format); error -1 when
// the count cannot be read, or when the count leaves no room for the header,
// description and index header line. Position restored.
int64_t GetLibraryDirectoryStart(std::FILE* file, int32_t& error, bool oldFormat = false);
// 0-based position of entry `index` (1-based); 0 when error is set.
int64_t GetLibraryDirectoryEntryOffset(int32_t& error, std::FILE* file, int32_t index);
// N x 237; position restored.
int64_t GetLibraryDirectorySize(std::FILE* file);

// 0 read, 1 failed; reads at the current position.
int32_t ReadLibraryDirectoryEntry(std::FILE* file, DirectoryEntry& entry, bool oldFormat = false);
int32_t WriteLibraryDirectoryEntry(std::FILE* file, const DirectoryEntry& entry);
// Entries 1..N (element 0 unused). Any failure: error 1 and count 0; a file
// shorter than 2 bytes: count -1 and no error.
void ReadLibraryDirectory(std::FILE* file, std::vector<DirectoryEntry>& entries, int32_t& count, int32_t& error,
                          bool oldFormat = false);
// Entry `index` and its record's bytes; error -1 when the entry or a record
// lying outside the records' area cannot be read.
void ReadLibrarySymbolBytes(std::FILE* file, int32_t index, DirectoryEntry& entry, std::vector<uint8_t>& bytes,
                            int32_t& error);
// 0-based position of the entry named `name` (trimmed, case ignored) with its
// index; 0 and index 0 when none. Position restored.
int64_t FindSymbolInLibraryByName(std::FILE* file, const std::string& name, int32_t& index, int32_t& error);
// The total object count (sum of the records' n); `percent` as
// rw::symlib::fillLevelPercent. Error -1 and 0 on any failure. Position restored.
int32_t GetLibraryFillLevel(std::FILE* file, int32_t& percent, double progressBase, double progressSpan,
                            int32_t& error, const ProgressSink& progress = {});

} // namespace relaywright
