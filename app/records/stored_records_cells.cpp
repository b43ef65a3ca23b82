// Cells: the current stored cell is the engine's packed cell; the three older
// forms upgrade into it.

#include "app/records/stored_records.h"

#include "engine/rw16.h"

namespace relaywright {
namespace {

using rw::recordcodec::FieldMove;
using O = rw::LadIndexOffset;

// Fields of the 42- and 33-byte cells that keep their width; the 16-bit state
// word, the line style and the orientation of the 33-byte cell are set apart.
constexpr size_t kRev2StateWord = 26;
constexpr std::array<FieldMove, 11> kRev2Moves{{
    {0, O::SymbolCode, 2},
    {2, O::LTLine, 2},        // both line codes
    {12, O::WireIdText1, 12}, // six int16: wire-ID 1, 2, ID-box 1, 2, description, assignment
    {24, O::Enabled, 1},
    {25, O::Rotated, 1},
    {28, O::Defective, 1},
    {29, O::Frame, 1},
    {30, O::Highlight, 1},
    {33, O::MapState, 1},
    {34, O::Property1, 4},
    {38, O::Property2, 4},
}};
static_assert(rw::recordcodec::movesFit<42, 61>(kRev2Moves));

constexpr size_t kRev1Orientation = 18;
constexpr size_t kRev1StateWord = 19;
constexpr std::array<FieldMove, 10> kRev1Moves{{
    {0, O::SymbolCode, 2},
    {2, O::LTLine, 2},
    {5, O::WireIdText1, 12},
    {17, O::Enabled, 1},
    {21, O::Defective, 1},
    {22, O::Frame, 1},
    {23, O::Highlight, 1},
    {24, O::MapState, 1},
    {25, O::Property1, 4},
    {29, O::Property2, 4},
}};
static_assert(rw::recordcodec::movesFit<33, 61>(kRev1Moves));

// The oldest cells kept 255 where later ones keep 1 for a turned symbol.
constexpr uint8_t kRev1TurnedOrientation = 255;

uint8_t lineStyleOfClass(int32_t symbolClass, ClassLineStyleLookup lineStyleOf)
{
    return static_cast<uint8_t>((lineStyleOf ? lineStyleOf : GETCLASSLINESTYLE)(symbolClass));
}

void storeStateWord(StoredLadIndexCell& cell, int16_t state)
{
    rw::le::storeI32(cell.data() + O::RunState, state);
}

} // namespace

StoredLadIndexCell PackLadIndex(const rw::LADINDEX& cell)
{
    StoredLadIndexCell out{};
    rw::narrow(cell, out);
    return out;
}

rw::LADINDEX UnpackLadIndex(const StoredLadIndexCell& cell)
{
    rw::LADINDEX out{};
    rw::widen(cell, out);
    return out;
}

StoredLadIndexCell UpgradeLadIndexRev3(const StoredLadIndexCellRev3& old)
{
    // The engine's conversion copies the shared offsets and clears the bit
    // property and the tail; on a cleared cell byte 5 stays 0 as well.
    StoredLadIndexCell out{};
    rw::convertOldCell57(old, out);
    return out;
}

StoredLadIndexCell UpgradeLadIndexRev2(const StoredLadIndexCellRev2& old, int32_t symbolClass,
                                       ClassLineStyleLookup lineStyleOf)
{
    StoredLadIndexCell out{};
    rw::recordcodec::moveFields(old, out, kRev2Moves);
    out[O::LineCode] = lineStyleOfClass(symbolClass, lineStyleOf);
    storeStateWord(out, rw::le::loadI16(old.data() + kRev2StateWord));
    return out;
}

StoredLadIndexCell UpgradeLadIndexRev1(const StoredLadIndexCellRev1& old, int32_t symbolClass,
                                       ClassLineStyleLookup lineStyleOf)
{
    StoredLadIndexCell out{};
    rw::recordcodec::moveFields(old, out, kRev1Moves);
    out[O::LineCode] = lineStyleOfClass(symbolClass, lineStyleOf);
    const uint8_t orientation = old[kRev1Orientation];
    out[O::Rotated] = orientation == kRev1TurnedOrientation ? 1 : orientation;
    storeStateWord(out, rw::le::loadI16(old.data() + kRev1StateWord));
    return out;
}

} // namespace relaywright
