#pragma once
// The display context the main program hands over: display geometry and
// symbol sizes of the three display entries (0 and 1 the windows, 2 the 100 %
// reference), the three text styles per window and at 100 %, and the symbol
// line codes of the class data.

#include "engine/model/engine_array.h"
#include "shared/records/display.h"
#include "shared/records/font_options.h"
#include "shared/records/symbol.h"

#include <cstdint>

namespace rw16 {

enum class TextStyleKind { Description, WireId, TerminalId };

// Nullptr outside display entries 0..2.
rw::DisplayRecord* displayRecord(int32_t entry);
rw::SymbolSize* symbolSize(int32_t entry);

// Nullptr outside windows 0..1.
rw::FONTOPTIONS* textStyle(TextStyleKind kind, int32_t window);
// The style at zoom 100 %, from which the zoom derives the per-window styles.
rw::FONTOPTIONS& textStyleAt100(TextStyleKind kind);

// Line-code records by number; the class data reader dimensions the table.
EngineArray<rw::LINECODE>& lineCodes();

} // namespace rw16
