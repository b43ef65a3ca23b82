/*
 * Brings cells of the two older layouts into the current 61-byte packed cell. Each layout has a
 * table of byte runs to move and a table of runs to set to 0, both checked at compile time against
 * the cell sizes. A converter applies its two tables to the caller's cell, so a byte in neither
 * table keeps its old value, and a new cell has to be initialised before the call.
 */
#include "shared/records/ladindex.h"

namespace rw {
namespace {

using recordcodec::FieldClear;
using recordcodec::FieldMove;
using CellOffset = LadIndexOffset;

// 42-byte cell: everything but its 16-bit run state keeps its width.
constexpr size_t kOld42RunState = 26;
// Each entry is source offset, target offset and byte count. Source bytes 26 and 27 are left out
// because the run state changes width; the other 40 bytes are all moved.
constexpr std::array<FieldMove, 15> kOld42Moves{{
    {0, CellOffset::SymbolCode, 2},
    {2, CellOffset::LTLine, 1},
    {3, CellOffset::RBLine, 1},
    {4, CellOffset::LineCode, 1},
    {5, CellOffset::ShortBits, 7},     // ShortBits .. Reserved12
    {12, CellOffset::WireIdText1, 12}, // WireIdText1 .. AssignmentLink, six int16
    {24, CellOffset::Enabled, 1},
    {25, CellOffset::Rotated, 1},
    {28, CellOffset::Defective, 1},
    {29, CellOffset::Frame, 1},
    {30, CellOffset::Highlight, 1},
    {31, CellOffset::SelectionGroup, 2},
    {33, CellOffset::MapState, 1},
    {34, CellOffset::Property1, 4},
    {38, CellOffset::Property2, 4},
}};
constexpr std::array<FieldClear, 2> kOld42Clears{{
    {CellOffset::BitProperty, 2}, {CellOffset::SoundEffectIndex, 8}, // SoundEffectIndex, WireLabelFlags, WireStyle1..6
}};
static_assert(recordcodec::movesFit<42, 61>(kOld42Moves) && recordcodec::clearsFit<61>(kOld42Clears));

// 57-byte cell: the shared fields lie at the same offsets.
constexpr std::array<FieldMove, 11> kOld57Moves{{
    {CellOffset::SymbolCode, CellOffset::SymbolCode, 2},
    {CellOffset::LTLine, CellOffset::LTLine, 3},            // LTLine, RBLine, LineCode
    {CellOffset::ShortBits, CellOffset::ShortBits, 7},      // ShortBits .. Reserved12
    {CellOffset::WireIdText1, CellOffset::WireIdText1, 14}, // WireIdText1 .. DeviceGroup, seven int16
    {CellOffset::Enabled, CellOffset::Enabled, 2},          // Enabled, Rotated
    {CellOffset::RunState, CellOffset::RunState, 4},
    {CellOffset::Defective, CellOffset::Defective, 3}, // Defective, Frame, Highlight
    {CellOffset::SelectionGroup, CellOffset::SelectionGroup, 2},
    {CellOffset::MapState, CellOffset::MapState, 1},
    {CellOffset::Property1, CellOffset::Property1, 4},
    {CellOffset::Property2, CellOffset::Property2, 4},
}};
// Together with the moves this covers 60 of the 61 bytes; the one left is byte 5, `LineStyleBits`.
constexpr std::array<FieldClear, 4> kOld57Clears{{
    {CellOffset::BitProperty, 2},
    {CellOffset::SoundEffectIndex, 8},
    {CellOffset::PanelFlags, 2},
    {CellOffset::Reserved59, 2},
}};
static_assert(recordcodec::movesFit<57, 61>(kOld57Moves) && recordcodec::clearsFit<61>(kOld57Clears));

} // namespace

void convertOldCell42(const OldCell42& old, LadIndexPacked& cell)
{
    recordcodec::moveFields(old, cell, kOld42Moves);
    // Stores all four bytes, so nothing of the cell's former run state is left in the upper two:
    // the old bytes FF FF, -1, become FF FF FF FF.
    le::storeI32(cell.data() + CellOffset::RunState, le::loadI16(old.data() + kOld42RunState));
    recordcodec::clearFields(cell, kOld42Clears);
}

void convertOldCell57(const OldCell57& old, LadIndexPacked& cell)
{
    recordcodec::moveFields(old, cell, kOld57Moves);
    recordcodec::clearFields(cell, kOld57Clears);
}

} // namespace rw
