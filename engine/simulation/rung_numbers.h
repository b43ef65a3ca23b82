#pragma once
// Rung-number cells (class type 12) and contact-location cells (class type
// 13): the reference annotations the engine computes. A rung-number cell shows
// its property 2; a start number in property 1 begins a count that runs on
// through the unbroken run of rung-number cells after it. A contact-location
// cell beside a coil lists the rung numbers of the coil's assigned contacts
// ("_" before a normally-closed one), one six-character field each; the texts
// live in a table rebuilt by `GENERATECONTACTLOCATIONS`, indexed by the
// cell's property 1. Searches run along the rung towards lower columns for
// plane 1 and up the column towards lower rungs for plane 0.

#include "engine/model/ladder_cells.h"
#include "platform/gdi/gdi_types.h"

#include <array>
#include <cstdint>
#include <string>

namespace rw16 {

inline constexpr int32_t kRungNumberClassType = 12;
inline constexpr int32_t kContactLocationClassType = 13;
// The symbol class of a normally-closed contact.
inline constexpr int32_t kNormallyClosedClass = 23;
// The width of one field of a contact-location text.
inline constexpr size_t kContactLocationFieldWidth = 6;

// The cell's symbol pointer is above 0 and its symbol has the class type.
bool hasSymbolOfClassType(const PackedCell* cell, int32_t classType);
bool isCoilCell(const PackedCell* cell);

// Property 2 of the rung-number cell rounded (halves to even).
int32_t shownRungNumber(const PackedCell& cell);

// The contact-location text of the coil whose assignment pointer is given,
// its references searched in `plane`; empty for a pointer below 0.
std::string buildContactLocationText(int32_t assignmentPointer, int32_t plane);

// Text k of the last rebuild; empty outside 0..n (property 1 of a cell can
// be stale).
std::string contactLocationText(int32_t k);
// Display rectangle k of the last rebuild (relative to the first cell's box);
// empty outside 1..n.
gdi::RECT contactLocationRect(int32_t k);
// The number of texts of the last rebuild.
int32_t contactLocationCount();

} // namespace rw16
