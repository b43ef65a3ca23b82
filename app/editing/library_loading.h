#pragma once
// Copying library symbols into the engine: a symbol record becomes a diagram
// symbol table entry with its 2F draw-pointer ranges (F the class's frames)
// and its primitives, appended, inserted at a position, or replacing a diagram
// symbol in place; and the library window's picture table.
//
// A record is checked whole before the engine is touched, so a failed load
// leaves the symbol table, the draw pointers and the draw array as they were.

#include "app/editing/library_file.h"
#include "shared/records/symbol.h"

#include <cstdint>
#include <string>
#include <vector>

namespace relaywright {

// How a load reports: the name of the library the library window shows (its
// messages name it; empty: the file name) and the folder a version-1.0
// library is backed up to before its upgrade (empty: the folder beside the
// library's, DefaultLibraryBackupFolder).
struct LibraryLoadContext {
    std::string shownLibraryName;
    std::string backupFolder;
};

// 0 appended (newIndex the new entry), -1 not (newIndex 0). libraryIndex is
// 1-based in directory order.
int32_t LoadSymbolFromLibrary(const std::string& folder, const std::string& fileName, int32_t libraryIndex,
                              int32_t& newIndex, bool skipCheck, const LibraryLoadContext& context = {});
// Loads library symbol `index` and moves it to table position `index`,
// renumbering the cells that referred to index or more. 0 or -1.
int32_t InsertLibrarySymbolAt(const std::string& folder, const std::string& fileName, int32_t index,
                              const LibraryLoadContext& context = {});
// The diagram symbol takes the library record's contents and picture at its
// own index; nothing changes when the load fails.
void ReplaceDiagramSymbolWithLibraryVersion(const std::string& folder, const std::string& fileName,
                                            int32_t diagramIndex, int32_t libraryIndex, bool skipCheck,
                                            const LibraryLoadContext& context = {});
// Every used cell holding the symbol gets the map value.
void SetCellsMapValue(int32_t symbolIndex, int32_t mapValue);

// The library window's picture table: frame 1, variant 0 of every symbol of
// the open library, in directory order. `ranges` gets elements 1..count (the
// first and last place of each symbol's primitives, or 0 and -1); `entries`
// are the directory entries 1..count.
void LoadLibraryPicturesIntoEngine(std::FILE* library, double progressBase, double progressSpan, int32_t count,
                                   std::vector<rw::PTRRANGE>& ranges, const std::vector<DirectoryEntry>& entries,
                                   const ProgressSink& progress = {});

} // namespace relaywright
