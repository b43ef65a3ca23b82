#pragma once
// Wire styles and wire-label data: the diagram's wire style array (84-byte
// entries the main program fills; the engine reads only the colour), the
// global wire-colour switch, the wire-label page and label text format the
// engine keeps for the diagram, and the table of wire-number label counts.
// Every table has indexes 0..n; entry 0 is never used.

#include "engine/model/engine_array.h"
#include "shared/records/wire.h"

#include <cstdint>

namespace rw16 {

EngineArray<rw::WireStyleEntry>& wireStyles();
EngineArray<rw::WIRENUMBERLABELCOUNT>& wireLabelCounts();
rw::WireLabelPage& wireLabelPage();
rw::LabelTextFormat& labelTextFormat();
// Non-zero: lines are drawn in their style colours.
int32_t wireColoursEnabled();
// Bit 0 of a cell's wire-label flag byte: the user has locked its label.
inline constexpr int kLabelLockBit = 0x01;

} // namespace rw16
