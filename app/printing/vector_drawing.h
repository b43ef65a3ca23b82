#pragma once
// What the export's vector build shares: the drawing it fills (the vector
// document with its height and width), a cell as the build reads it, and
// the parts of the build that draw symbols, cell texts, transformers,
// multi-cell pictures, drawing objects and the legend.
//
// Drawing unit: one pixel of the engine's 100 % display entry (entry 2), x
// to the right, y upwards; every engine y is flipped as DrawingHeight - y.

#include "platform/cad/document.h"
#include "platform/gdi/gdi_types.h"
#include "shared/records/ladindex.h"
#include "shared/records/symbol.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace relaywright {

// The document of one export window and what the build measured.
struct VectorDrawing {
    cad::Document document;
    int32_t DrawingHeight = 0;
    int32_t DrawingWidth = 0;
};

struct VdGridRange {
    int32_t rungStart = 0;
    int32_t rungEnd = 0;
    int32_t colStart = 0;
    int32_t colEnd = 0;
};

// A cell as the cells pass reads it: its record, its symbol's table entry
// and class (when its symbol reference is 1 or more; else an empty entry and
// class 0) and its symbol box at zoom 1 (left, top, right, bottom, y down).
struct VdCell {
    int32_t rung = 0;
    int32_t plane = 0;
    int32_t column = 0;
    rw::LADINDEX cell{};
    rw::LADSYMBOL symbol{};
    int32_t symbolClass = 0;
    std::array<int32_t, 4> box{};
};

// The parts of the build drawn by code of its own (symbols as blocks, cell
// texts, transformers, multi-cell pictures, drawing objects, the legend).
// A part left empty draws nothing. Each gets the flip height its step passes.
struct VectorBuildParts {
    using CellPart = std::function<void(VectorDrawing&, const VdCell&, double invertHeight)>;
    using RangePart = std::function<void(VectorDrawing&, const VdGridRange&, double invertHeight)>;
    using WholePart = std::function<void(VectorDrawing&, double invertHeight)>;

    // A symbol of the diagram's table in its cell, on the layer "Grid".
    CellPart drawSymbol;
    // A rung-number cell (class 25).
    CellPart drawRungNumber;
    // A contact-location cell (class 26) with a location: the engine's display
    // rectangle of it (its width and height) and its text.
    std::function<void(VectorDrawing&, const VdCell&, const gdi::RECT& area, const std::string& text,
                       double invertHeight)>
        drawContactLocationText;
    RangePart drawTransformers;
    RangePart drawDescriptionTexts;
    RangePart drawWireNumberTexts;
    RangePart drawTerminalIdTexts;
    RangePart drawMultiCellSymbolObjects;
    WholePart drawDrawingObjects;
    WholePart drawLegendObjects;
};

// A text the engine copies into a buffer of the length it tells first:
// lengthOf(n), then textOf(n, buffer); "" for a length of 0 or less.
template <class LengthOf, class TextOf>
std::string VdEngineText(int32_t n, LengthOf lengthOf, TextOf textOf)
{
    const int32_t length = lengthOf(n);
    if (length <= 0) return {};
    std::string text(static_cast<size_t>(length), ' ');
    textOf(n, text.data());
    return text;
}

} // namespace relaywright
