#pragma once
// The file work of the library window's Copy, Paste and Delete, of new
// libraries and of library descriptions. Every change reads the whole library
// and checks its counts, positions and lengths first, makes the change in
// memory and writes the result to a temporary file beside the library that
// is renamed over it: a failed change leaves the library byte for byte as it
// was. A library that cannot be opened for writing (read-only file or folder)
// counts as locked.

#include "app/editing/library_file.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace relaywright {

// A whole library in memory with its checked directory.
struct LibraryImage {
    std::vector<uint8_t> bytes;
    std::vector<DirectoryEntry> entries; // 1..N, element 0 unused

    int32_t count() const { return static_cast<int32_t>(entries.size()) - 1; }
    int64_t directoryStart() const;
    int64_t indexHeaderStart() const { return directoryStart() - static_cast<int64_t>(rw::symlib::kEntrySize); }
    // n of the record of entry `index` (1-based).
    int16_t upperBound(int32_t index) const;
    // The symbol version: the last float of the record's properties.
    float version(int32_t index) const;
    float headerVersion() const;
    std::string description() const;
    int32_t totalObjects() const;
    // Entry `index` written back at its directory place.
    void storeEntry(int32_t index);
    void storeCount();
};

// Nothing when the bytes are not a type-3 library whose directory and records
// lie wholly inside the file, each record 163 + 36 n bytes long, with the
// index header line directly before the directory. The line is checked
// (though the format never needed it) because it is what tells a miscounted
// directory from a good one: a count off by one still fits the file.
std::optional<LibraryImage> ParseLibraryImage(std::vector<uint8_t> bytes);
std::optional<LibraryImage> ReadLibraryImage(const std::string& path);

// What a change says when the library's file cannot be read whole: nothing
// was changed.
std::string DamagedLibraryText(const std::string& libraryName);

// The writes of library changes; the tests replace them to reach the locked
// and failed-write paths.
struct LibraryFileAccess {
    std::function<bool(const std::string& path)> canWrite;
    std::function<bool(const std::string& path, std::span<const uint8_t> bytes)> replace;
};
// Puts back the defaults when given empty functions.
void SetLibraryFileAccess(LibraryFileAccess access);
bool CanWriteLibrary(const std::string& path);
bool ReplaceLibraryFile(const std::string& path, std::span<const uint8_t> bytes);

// Moves every byte from the 0-based position `from` to the end by `shift`
// bytes; the bytes left behind keep their values and the file is never
// shortened (it grows when the shift carries bytes past its end).
int32_t ShiftFileContents(std::vector<uint8_t>& bytes, int64_t from, int64_t shift);

// The trimmed name with "_" and the smallest number from 1 that no name of
// `names` holds (trimmed, case ignored), cut to fit 25 characters.
std::string MakeUniqueSymbolName(const std::vector<std::string>& names, const std::string& name);

// Removes element `index` of 0..n, closing the gap; gives n - 1.
int32_t RemoveLongArrayElement(std::vector<int32_t>& values, int32_t index);
int32_t LibraryEditSelectHook(int32_t classType);

// What a change shows and where it keeps its backup copy.
struct LibraryEditContext {
    std::string libraryName;  // the current library's name, for the messages
    std::string backupFolder; // "Temp" for paste, "Library/Modified Library" for delete
    ProgressSink progress;    // none: no progress shown
    double progressBase = -1;
    double progressSpan = 0;
};

// Set when a copy file was written: the library window's Paste is enabled.
bool LibraryClipboardFilled();
void SetLibraryClipboardFilled(bool filled);

// 0 written, -1 failed.
int32_t WriteLibraryCopyWithProgress(const std::string& libraryPath, const std::string& copyPath,
                                     const std::vector<int32_t>& indexes, const LibraryEditContext& context);

enum PasteResult : int32_t {
    kPasted = 0,
    kPasteFailed = -1,      // bad data, or a write failed
    kPasteTrashFull = -2,   // "DEL_DAT.TMP" does not fit into the trash can
    kPasteNotOpened = -3,   // the copy file or the library could not be opened
};
// insertBefore 0 appends.
PasteResult PasteSymbolsIntoLibrary(const std::string& copyPath, const std::string& libraryPath, int32_t insertBefore,
                                    const LibraryEditContext& context);

// Removes one symbol from the image; -1 when the index is out of range.
int32_t DeleteLibrarySymbol(LibraryImage& library, int32_t index);
// Entries a and b change places; the records stay.
void SwapLibraryDirectoryEntries(LibraryImage& library, int32_t a, int32_t b);
// True when the symbols were deleted; `currentIndex` (the window's symbol
// index, when given) moves down for every deleted symbol before it.
bool DeleteSymbolsFromLibrary(const std::string& libraryPath, const std::vector<int32_t>& indexes,
                              const LibraryEditContext& context, int32_t* currentIndex = nullptr);

// A new library, replacing any file of that path. Starter symbols come from
// `starterCopyPath` unless the name is "TRASH_CA". False when cancelled.
bool CreateSymbolLibraryFile(const std::string& folder, const std::string& fileName, const std::string& extension,
                             const std::string& description, bool withStarters, const std::string& starterCopyPath,
                             const LibraryEditContext& context);
// Writes a new description into the library file at `libraryPath` (its own
// name, whatever the case of its extension). False when cancelled.
bool WriteLibraryDescription(const std::string& libraryPath, const std::string& description,
                             const std::string& currentLibraryName);

} // namespace relaywright
