/*
 * Upgrades two older packed layouts to the current ones by table: moves copy fields to their new
 * offsets, then clears zero fields the old layout lacked. No wide struct is involved, since the
 * moved fields keep their width.
 */
#include "shared/records/symbol.h"

namespace rw {
namespace {

using recordcodec::FieldClear;
using recordcodec::FieldMove;

using S = LadSymbolOffset;
// The inserted Setting6 shifts Value1 from 177 to 179; Value3 and the two floats push MapValue
// from 185 to 199.
constexpr std::array<FieldMove, 12> kSymbol100Moves{{
    {0, S::LibraryName, S::LibraryNameLength},
    {50, S::SymbolName, S::SymbolNameLength},
    {75, S::ClassType, 1},
    {76, S::Class, 1},
    {77, S::FirstDrawRange, 2},
    {79, S::Text1, S::TextLength},
    {119, S::Text2, S::TextLength},
    {159, S::Stamp, 8},
    {167, S::Setting1, 10}, // Setting1..Setting5
    {177, S::Value1, 4},
    {181, S::Value1 + 4, 4}, // Value2
    {185, S::MapValue, 1},
}};
constexpr std::array<FieldClear, 4> kSymbol100Clears{{
    {S::Setting1 + 10, 2}, // Setting6
    {S::Value1 + 8, 4},    // Value3
    {S::AmperageRating, 4},
    {S::Version, 4},
}};
// Checks bounds only, not overlap or coverage. Here 186 moved and 14 cleared bytes fill all 200.
static_assert(recordcodec::movesFit<186, 200>(kSymbol100Moves) && recordcodec::clearsFit<200>(kSymbol100Clears));

using P = SymbolDrawingObjectOffset;
constexpr std::array<FieldMove, 5> kPrimitiveV12Moves{{
    {0, P::Kind, 1},
    {1, P::DisplayBits, 1},
    {2, P::X1, 16}, // X1..Y4
    {18, P::PenColour, 4},
    {22, P::FillColour, 4},
}};
// With 26 bytes moved and 9 cleared, byte 2 of the 36 keeps the target's earlier content.
constexpr std::array<FieldClear, 3> kPrimitiveV12Clears{{
    {P::Reserved3, 1},
    {P::Extra1, 4},
    {P::Extra2, 4},
}};
static_assert(recordcodec::movesFit<26, 36>(kPrimitiveV12Moves) && recordcodec::clearsFit<36>(kPrimitiveV12Clears));

} // namespace

void convertLadSymbol100(const LadSymbol100& old, LadSymbolPacked& symbol)
{
    recordcodec::moveFields(old, symbol, kSymbol100Moves);
    recordcodec::clearFields(symbol, kSymbol100Clears);
}

void convertV12ToSymbolDrawingObject(const SymbolDrawingObjectV12& old, SymbolDrawingObjectPacked& primitive)
{
    recordcodec::moveFields(old, primitive, kPrimitiveV12Moves);
    recordcodec::clearFields(primitive, kPrimitiveV12Clears);
}

} // namespace rw
