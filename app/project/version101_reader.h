#pragma once
// The reader of the oldest diagram format (version 1.01), which the engine
// hands back unread: the file is decoded and checked whole
// (version101_format.h), then its tables go into the engine through the
// engine's size and set calls and the stored-record converters, upgraded on
// the way: the system symbols 1 to 10 of the current library take the place
// of the file's symbols 1 to 5 (the file's symbol p >= 6 lands at p + 5), the
// cells get their class's line code, stubs and short bits, transformer cells
// lose their wire-ID texts, and every cell's six wire styles become 1. The
// diagram load (diagram_loading.h) then goes on as after an engine read.
//
// Sound forms:
// - Nothing reaches the engine before the whole file has passed its checks, so
//   a damaged or hostile file takes the read error (code 1) with the engine as
//   it was; the load then starts a new diagram.
// - Before the tables are stored, the previous diagram's tables (its access
//   settings and password, groups, multi-cell symbols, script, legend, label
//   page) are emptied: the format has none of them, and the read must not
//   leave them behind in the old diagram.
// - A system symbol the library cannot give keeps its index as an empty
//   entry, so the file's symbols still land where the cells point.
// - A transformer cell whose two wire-ID pointers name the same text deletes
//   that text once, so no other cell's text goes with it.

#include <cstdint>
#include <string>

namespace relaywright {

// Reads the file at `path` into the engine: 1 when read, else 0. resultCode:
// 0 read, 1 failed (after a message), 2 not a diagram, 3 bad diagram size,
// 4 file not found.
int32_t ReadVersion101DiagramFile(int32_t& resultCode, const std::string& path);

} // namespace relaywright
