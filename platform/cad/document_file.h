#pragma once
// The file of a vector document: ours, little-endian, versioned.
//
//   "RWVECTOR", u16 version (1), u16 0, u32 next entity id
//   layers:  u32 count, each: name, u8 flags (1 frozen, 2 locked)
//   styles:  u32 count, each: name, face, u32 flags
//   blocks:  u32 count, each: name, entity list
//   model space: entity list
//   view:    f64 centre x, centre y, scale
//
// A text is u32 length + bytes; an entity list u32 count + entities; an
// entity: u8 kind, u32 id, u32 layer, colour, f64 pen width, u8 pen style,
// u8 flags (1 filled, 2 visible), fill colour, tag, name, text, then its
// shape's fields in declaration order (a polyline: u8 closed, u32 vertex
// count, the vertices, u32 bulge count, the bulges). A colour is i16 palette
// number (-1 for RGB) and three bytes red, green, blue.
//
// The reader checks every count, length, value and reference (layers,
// styles, blocks, unique ids, no block inserting itself, finite numbers,
// nothing left over) and refuses a bad file with a message; the writer
// replaces a file only once the new one is complete.

#include "platform/cad/document.h"
#include "shared/writer/file_replace.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace cad {

inline constexpr uint16_t kFileVersion = 1;

struct ReadResult {
    std::optional<Document> document; // none when refused
    std::string message;              // why it was refused
};

std::vector<uint8_t> encodeDocument(const Document& document);
ReadResult decodeDocument(std::span<const uint8_t> bytes);

// False (and `error` says why) when the file could not be written; a file
// already there is then untouched. A scratch copy (`Deferred`) is not flushed
// to the disk first.
bool saveDocument(const Document& document, const std::filesystem::path& path, std::string* error = nullptr,
                  rw::FileFlush flush = rw::FileFlush::BeforeRename);
ReadResult loadDocument(const std::filesystem::path& path);

} // namespace cad
