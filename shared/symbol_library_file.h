#pragma once
// Symbol library files (*.SLB, file type 3) and library copy data files
// (file type 4): the byte layout and its one writer. The program reads
// libraries through positioned reads (app/editing/library_file.h) on this
// layout; the build tool in data/symbols writes the shipped libraries and the
// tests write their fixtures with `encodeLibrary` / `encodeCopyData`.
//
// Library, version 1.1 (little-endian, texts blank padded):
//   FileHeader (133) | description (50) | records, each where its entry says |
//   index header line (237) | directory: N entries of 237 | int16 N
// The directory is found from the count alone: start = size - 237 N - 2.
// Entry: name (25) | int16 class type | int16 class | int32 1-based record
//   position | int32 record length | search words (200; absent in 1.0, 37-byte entries).
// Record: float format | byte class map | int16 n | objects 0..n (36 bytes,
//   DrawingObjectV11) | properties (120). Length 127 + 36 (n + 1).
// Version 1.0 records hold 52-byte objects (the packed DRAWINGOBJECT, whose
// first 36 bytes are the V11 form) and a 106-byte properties record.
// Copy data: FileHeader (133) | int16 N | N x (entry (237), record bytes).

#include "shared/file_header.h"
#include "shared/records/drawing_object.h"
#include "shared/records/symbol.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rw::symlib {

inline constexpr const char* kLibraryTitle = "The Relaywright Symbol Library, by ZPK Software";
inline constexpr const char* kCopyDataTitle = "The Relaywright Symbol Library Copy Data, by ZPK Software";
inline constexpr float kLibraryVersion = 1.1f;
inline constexpr float kOldLibraryVersion = 1.0f;
inline constexpr float kCopyDataVersion = 1.0f;
inline constexpr float kRecordFormat = 1.0f;

inline constexpr size_t kHeaderSize = FileHeader::kSize;          // 133
inline constexpr size_t kDescriptionLength = 50;
inline constexpr size_t kDescriptionOffset = kHeaderSize;         // 133
inline constexpr size_t kFirstRecordOffset = kHeaderSize + kDescriptionLength; // 183
inline constexpr size_t kNameLength = 25;
inline constexpr size_t kSearchWordsLength = 200;
inline constexpr size_t kEntrySize = 237;
inline constexpr size_t kOldEntrySize = 37;
inline constexpr size_t kCountSize = 2;
inline constexpr size_t kObjectSize = 36;
inline constexpr size_t kOldObjectSize = 52;
inline constexpr size_t kPropertiesSize = 120;
inline constexpr size_t kOldPropertiesSize = 106;
inline constexpr size_t kRecordHeadSize = 7; // format, map byte, n
inline constexpr size_t kEmptyLibrarySize = kFirstRecordOffset + kEntrySize + kCountSize; // 422
// The total object count of a library stays below this.
inline constexpr int32_t kMostLibraryObjects = 32767;
inline constexpr const char* kIndexHeaderText = "~~~~~~~~~index_header_line~~~~~~~~~~~";

struct DirectoryEntry {
    std::string name;
    int16_t classType = 0;
    int16_t symbolClass = 0;
    int32_t position = 0; // 1-based byte position of the record
    int32_t length = 0;
    std::string searchWords;
};

struct SymbolRecord {
    float format = kRecordFormat;
    uint8_t mapByte = 0;
    std::vector<DrawingObjectV11> objects{DrawingObjectV11{}}; // objects 0..n
    SymbolPropertiesPacked properties{};
};

struct LibrarySymbol {
    DirectoryEntry entry;
    SymbolRecord record;
};

FileHeader libraryHeader(float version = kLibraryVersion);
FileHeader copyDataHeader();
std::array<uint8_t, kEntrySize> indexHeaderLine();

constexpr size_t recordLength(size_t upperBound) { return kRecordHeadSize + kObjectSize * (upperBound + 1) + kPropertiesSize; }

std::array<uint8_t, kEntrySize> encodeEntry(const DirectoryEntry& entry);
// An entry from 237 bytes, or 37 of a version-1.0 file (search words blank).
DirectoryEntry decodeEntry(std::span<const uint8_t, kEntrySize> bytes);
DirectoryEntry decodeOldEntry(std::span<const uint8_t, kOldEntrySize> bytes);

std::vector<uint8_t> encodeRecord(const SymbolRecord& record);
// Nothing when the bytes are too short for the record they announce (or n is negative).
std::optional<SymbolRecord> decodeRecord(std::span<const uint8_t> bytes);

// A whole library: records in the order given, directory in the same order
// (each entry's position and length are computed).
std::vector<uint8_t> encodeLibrary(const std::string& description, const std::vector<LibrarySymbol>& symbols);
std::vector<uint8_t> encodeCopyData(const std::vector<LibrarySymbol>& symbols);

// The fill level in percent of a total object count: rounded half to even,
// 99 when it rounds to 100 without being full.
int32_t fillLevelPercent(int32_t totalObjects);

} // namespace rw::symlib
