#pragma once
// Saving the edited symbol into its library. The record is built field by
// field (objects sorted by frame, the power-flow groups condensed, the class
// map byte worked out), added to an in-memory copy of the checked library
// after its last record, given a directory entry, and for a name the library
// already holds put in the old entry's place with the old record deleted.
// The whole file is then written to a temporary beside the library and
// renamed over it.
//
// Safe form: nothing read is trusted (the library is parsed and checked whole
// before anything changes), a library that cannot be opened for writing
// counts as locked, and a failed write leaves the library as it was, says so
// and keeps the editor's saved copies, so closing still asks.

#include "app/editing/library_edits.h"
#include "app/records/stored_records.h"
#include "shared/records/drawing_object.h"
#include "shared/records/symbol.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace relaywright {

class frmSymbolEditor;

// At most three groups of connection points whose objects colour together:
// for each group in turn one pass over the primitives (those hidden during
// simulation skipped) takes the first free one and every later one sharing a
// power-flow bit with what the group holds so far. Unfilled groups stay 0.
std::array<int32_t, 3> CollectLineBitGroups(std::span<const StoredLadDraw> primitives);

// Objects 1..n in frame order, each frame keeping its drawing order; within
// frames 1..frameCount ordered by picture variant the same way.
void SortObjectsByFrame(std::vector<rw::DRAWINGOBJECT>& objects, int32_t frameCount);

// The map byte stored for a class map value: 255 stores 1 when the first
// group is 96 (the middle connection points alone), else 0; others stand.
uint8_t storedClassMapByte(int32_t classMapValue, const std::array<int32_t, 3>& groups);

// The stored record of objects 0..n (element 0 the placeholder; the objects
// are sorted here). For a class map value of 254 the first three 16-bit
// values of `properties` take the three groups.
std::vector<uint8_t> EncodeEditedSymbolRecord(std::vector<rw::DRAWINGOBJECT> objects, rw::SymbolProperties& properties,
                                              int32_t classMapValue, int32_t frameCount);

// Adds the record after the library's last record with `entry` (its position
// and length filled in) as the new last directory entry; when an entry of
// the same name (trimmed, case ignored) was there, the new entry takes its
// place and the old record and entry are deleted. The new entry's index; 0
// (the library unchanged) when the library would hold more objects than a
// library can.
int32_t StoreSymbolRecord(LibraryImage& library, DirectoryEntry entry, std::span<const uint8_t> record);

// What a save reaches outside the editor; tests replace members and put the
// defaults back with resetSymbolSaveServices().
struct SymbolSaveServices {
    // The library window shows the library of slot 3 again, on its tab.
    std::function<void()> reloadLibraryWindow;
    // The diagram's copy of symbol `diagramIndex` takes library entry
    // `libraryIndex` of the file at `path`; the diagram is redrawn.
    std::function<void(const std::string& path, int32_t diagramIndex, int32_t libraryIndex)> updateDiagramSymbol;
};
SymbolSaveServices& symbolSaveServices();
void resetSymbolSaveServices();

// frmSymbolEditor.SaveSymbolToLibrary: the version question, then the save
// under `name` into the library at `path`; `error` becomes -1 when a save
// that was started failed. True when the symbol was saved.
bool SaveSymbolToLibrary(frmSymbolEditor& editor, const std::string& path, const std::string& name, int32_t& error);

} // namespace relaywright
