#pragma once
// The engine's codes the rooms pass to its calls or read from its records:
// the cell planes, the special symbol references of a cell, the drawing-object
// sets, the display entries and the bits of a text style.

#include <cstdint>

namespace relaywright
{

// Plane 0 is the vertical element of a rung, plane 1 the horizontal one
// between a rung and the next.
inline constexpr int32_t kVerticalPlane = 0;
inline constexpr int32_t kHorizontalPlane = 1;

// A cell's symbol reference: 0 empty, a wire, a part of a multi-cell symbol;
// symbol 1 is the power point.
inline constexpr int32_t kEmptyCell = 0;
inline constexpr int32_t kWireCell = -1;
inline constexpr int32_t kMultiCellPart = -4;
inline constexpr int32_t kPowerPointSymbol = 1;

// The operation argument of the calls that read or write a field.
inline constexpr int32_t kGetOperation = 0;
inline constexpr int32_t kSetOperation = 1;

// The diagram's first window.
inline constexpr int32_t kWindow0 = 0;

// The diagram's drawing objects (set 0).
inline constexpr int32_t kDiagramObjectSet = 0;
// The display entry of the base geometry (100 %).
inline constexpr int32_t kReferenceEntry = 2;

// Class types and classes of symbols.
inline constexpr int32_t kContactClassType = 10;
inline constexpr int32_t kContactLocationClassType = 13;
inline constexpr int32_t kPushButtonClassType = 14;
inline constexpr int32_t kFuseClass = 66;
inline constexpr int32_t kCommonPointClass = 6;

// The dimensions of the engine's cell arrays: rungs and columns.
inline constexpr int32_t kRungDimension = 1;
inline constexpr int32_t kColumnDimension = 3;

// The permission flag of scripts.
inline constexpr int32_t kScriptPermission = 9;

// Bit numbers of a text style's flag word, and their masks.
inline constexpr int32_t kBoldBit = 4;
inline constexpr int32_t kItalicBit = 5;
inline constexpr int32_t kUnderlineBit = 6;
inline constexpr int32_t kBoldMask = 1 << kBoldBit;
inline constexpr int32_t kItalicMask = 1 << kItalicBit;
inline constexpr int32_t kUnderlineMask = 1 << kUnderlineBit;

} // namespace relaywright
