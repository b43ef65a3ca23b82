#pragma once
// The engine's named codes. The values are binding: diagram files, the main
// program and every part of the engine depend on them.

#include <cstdint>

namespace rw16 {

inline constexpr int32_t kEngineVersion = 1603;
inline constexpr int32_t kHighestSymbolClass = 73;

// Plane 0 is the vertical element of a rung (lines at top and bottom); plane 1
// the horizontal element between a rung and the next (lines at left and right).
inline constexpr int32_t kVerticalPlane = 0;
inline constexpr int32_t kHorizontalPlane = 1;

inline constexpr int32_t kSingleWindowSplitType = 0;
// The diagram's windows: 0, and 1 when the screen is split.
inline constexpr int32_t kLastWindow = 1;
inline bool isWindow(int32_t window) { return window >= 0 && window <= kLastWindow; }

// Bits of the flag word of a text style.
inline constexpr int32_t kTextStyleBold = 4;
inline constexpr int32_t kTextStyleItalic = 5;
inline constexpr int32_t kTextStyleUnderline = 6;

enum PrimaryWinding : uint8_t { kSingleWinding = 0, kParallelWinding = 1, kSeriesWinding = 2 };

// Special symbol references of a cell.
inline constexpr int32_t kWireCell = -1;
inline constexpr int32_t kTransformerFirstCell = -2;
inline constexpr int32_t kTransformerLastCell = -3;
inline constexpr int32_t kMultiCellPart = -4;

// The defect codes of an open and of a shorted device: in a cell's first
// defect field and as defect kind 1 of loads, indicators, meters and motors.
inline constexpr int32_t kDefectOpen = 3;
inline constexpr int32_t kDefectShorted = 4;

// Built-in symbol table entries.
inline constexpr int32_t kPowerPointSymbol = 1;
inline constexpr int32_t kFirstTransformerSymbol = 2;
inline constexpr int32_t kLastTransformerSymbol = 10;

enum PowerSwitchState : int32_t { kPowerOff = 0, kPowerOn = 1, kPowerTripped = 2, kPowerDisabled = 3 };
// On and tripped show the run view; off and disabled the edit view.
inline bool isPowerRunning(int32_t state) { return state == kPowerOn || state == kPowerTripped; }

inline constexpr int32_t kDrawingLayerRectangle = 2000;

// Message-box style of the engine's warnings: exclamation icon, OK button.
inline constexpr int32_t kWarningBoxStyle = 48;

} // namespace rw16
