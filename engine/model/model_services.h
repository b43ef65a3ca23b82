#pragma once
// Services of the symbol table, the drawing layer and the multi-cell symbols
// that the cell queries call. The module that owns each table installs its
// answer in its set-up step; until then each answers as for an empty table.
// Tests install fakes and restore the defaults with `resetModelServices`.

#include <cstdint>
#include <functional>

namespace rw16 {

// The block of a placed multi-cell symbol: start rung, start column, width in
// columns and height in rungs.
struct MultiCellBlock {
    int32_t rung = 0;
    int32_t column = 0;
    int32_t width = 0;
    int32_t height = 0;
};

struct ModelServices {
    // Class type and class of diagram symbol n; -1 when there is no entry n.
    std::function<int32_t(int32_t symbol)> symbolClassType;
    std::function<int32_t(int32_t symbol)> symbolClass;
    // Animation frames of a symbol class from the class data; 0 when the
    // class is not in the data.
    std::function<int32_t(int32_t symbolClass)> classMaxFrames;
    // Over the grid references of the diagram's drawing objects (set 0): how
    // many anchor rung entries equal the rung, how many anchor column entries
    // equal the column.
    std::function<int32_t(int32_t rung)> gridReferenceRungEntries;
    std::function<int32_t(int32_t column)> gridReferenceColumnEntries;
    // Placed multi-cell symbols, numbered 1..count.
    std::function<int32_t()> multiCellSymbolCount;
    std::function<MultiCellBlock(int32_t symbol)> multiCellSymbolBlock;

    // Flow colour of power-point record n (0 the record of no source), as the
    // symbol drawing colours powered primitives; -1 when there is no record n.
    std::function<int32_t(int32_t powerPoint)> powerPointFlowColour;
    // The kind (MultiCellSymbolKind) of placed multi-cell symbol n; 0 when none.
    std::function<int32_t(int32_t symbol)> multiCellSymbolKind;
};

ModelServices& modelServices();
void resetModelServices();

} // namespace rw16
