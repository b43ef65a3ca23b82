#pragma once
// The context record of one ladder cell, read before a cell's context menu is
// built: the cell's own fields and, for a symbol cell, the parts of its
// symbol-table entry that the menus and their commands read.

#include <cstdint>
#include <string>

namespace relaywright {

struct CellContext {
    std::string libraryDescription; // 56 characters, blank-padded; blank without a symbol
    std::string symbolName;         // 32 characters, blank-padded
    int32_t symbolReference = 0;    // 0 empty, -1 wire cell, -4 covered by a multi-cell symbol, >0 a symbol
    int32_t firstDrawPrimitive = 0;
    int32_t leftTopLine = 0;        // bit 0: the stub is drawn
    int32_t rightBottomLine = 0;
    int32_t lineStyleFlags = 0;     // wire cell: bit 4 left/top dashed, bit 5 right/bottom; symbol: bit i-1 point i
    int32_t idBox3Text = 0;         // text references; negative: no such box
    int32_t idBox4Text = 0;
    int32_t idBox1Text = 0;
    int32_t idBox2Text = 0;
    int32_t descriptionText = 0;    // on a wire cell: the wire-number label
    int32_t assignment = 0;         // >0 a parent, <0 a child of that parent
    int32_t group = 0;              // switch group or circuit-breaker group
    int32_t enabled = 0;
    int32_t orientation = 0;        // bit 0 rotated, bit 2 flipped vertically, bit 3 flipped horizontally
    int32_t simulationState = 0;
    int32_t defectByte = 0;         // bits 0..2 the defect value, bits 3..5 the maintained value
    int32_t frame = 0;
    int32_t cellByte38 = 0;
    int32_t mapValue = 0;
    int32_t symbolClass = 0;
    int32_t classType = 0;
    int16_t bitProperty = 0;        // bit 0 can be re-triggered, bit 2 triggers on power applied
    float property1 = 0;
    float property2 = 0;
    // The symbol entry from its first text up to the map value.
    std::string text1, text2;       // 40 characters each
    int32_t numbers[11] = {};       // the 8-byte stamp as two numbers, Setting1..6, Value1..3
    float amperageRating = 0;
    float version = 0;
    int32_t labelLock = 0;          // bit 0: the wire-number label is locked

    // The symbol's option value (the fourth number: Setting2).
    int32_t option() const { return numbers[3]; }
    int32_t defectValue() const { return defectByte & 7; }
    int32_t maintainedValue() const { return (defectByte >> 3) & 7; }
};

// The context of a cell, read from the engine.
CellContext GetCellContext(int32_t rung, int32_t plane, int32_t column);

// The program-wide context the press handlers fill before any cell menu.
CellContext& currentCellContext();

} // namespace relaywright
