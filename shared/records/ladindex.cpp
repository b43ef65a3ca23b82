#include "shared/records/ladindex.h"

namespace rw {
namespace {

using recordcodec::FieldClear;
using recordcodec::FieldMove;
using O = LadIndexOffset;

// 42-byte cell: everything but its 16-bit run state keeps its width.
constexpr size_t kOld42RunState = 26;
constexpr std::array<FieldMove, 15> kOld42Moves{{
    {0, O::SymbolCode, 2},
    {2, O::LTLine, 1},
    {3, O::RBLine, 1},
    {4, O::LineCode, 1},
    {5, O::ShortBits, 7},    // ShortBits .. Reserved12
    {12, O::WireIdText1, 12}, // WireIdText1 .. AssignmentLink, six int16
    {24, O::Enabled, 1},
    {25, O::Rotated, 1},
    {28, O::Defective, 1},
    {29, O::Frame, 1},
    {30, O::Highlight, 1},
    {31, O::SelectionGroup, 2},
    {33, O::MapState, 1},
    {34, O::Property1, 4},
    {38, O::Property2, 4},
}};
constexpr std::array<FieldClear, 2> kOld42Clears{{
    {O::BitProperty, 2},
    {O::SoundEffectIndex, 8}, // SoundEffectIndex, WireLabelFlags, WireStyle1..6
}};
static_assert(recordcodec::movesFit<42, 61>(kOld42Moves) && recordcodec::clearsFit<61>(kOld42Clears));

// 57-byte cell: the shared fields lie at the same offsets.
constexpr std::array<FieldMove, 11> kOld57Moves{{
    {O::SymbolCode, O::SymbolCode, 2},
    {O::LTLine, O::LTLine, 3},           // LTLine, RBLine, LineCode
    {O::ShortBits, O::ShortBits, 7},     // ShortBits .. Reserved12
    {O::WireIdText1, O::WireIdText1, 14}, // WireIdText1 .. DeviceGroup, seven int16
    {O::Enabled, O::Enabled, 2},         // Enabled, Rotated
    {O::RunState, O::RunState, 4},
    {O::Defective, O::Defective, 3},     // Defective, Frame, Highlight
    {O::SelectionGroup, O::SelectionGroup, 2},
    {O::MapState, O::MapState, 1},
    {O::Property1, O::Property1, 4},
    {O::Property2, O::Property2, 4},
}};
constexpr std::array<FieldClear, 4> kOld57Clears{{
    {O::BitProperty, 2},
    {O::SoundEffectIndex, 8},
    {O::PanelFlags, 2},
    {O::Reserved59, 2},
}};
static_assert(recordcodec::movesFit<57, 61>(kOld57Moves) && recordcodec::clearsFit<61>(kOld57Clears));

} // namespace

void convertOldCell42(const OldCell42& old, LadIndexPacked& cell)
{
    recordcodec::moveFields(old, cell, kOld42Moves);
    le::storeI32(cell.data() + O::RunState, le::loadI16(old.data() + kOld42RunState));
    recordcodec::clearFields(cell, kOld42Clears);
}

void convertOldCell57(const OldCell57& old, LadIndexPacked& cell)
{
    recordcodec::moveFields(old, cell, kOld57Moves);
    recordcodec::clearFields(cell, kOld57Clears);
}

} // namespace rw
