#pragma once
// The diagram size dialog's logic apart from its window: the checks of a new
// column or rung count against what the diagram uses and what the spacing
// allows, and the resize itself, which keeps every cell and crossover that
// still fits. Both work on a `DiagramResizeTarget`: the engine and the main
// window by default, a recording fake in tests.
//
// The resize's order matters to the engine: both windows at zoom 1 before the
// cells are read, the arrays sized once, the size stored, the rung usage
// refreshed, the display records computed, and only then the zooms put back.

#include "shared/records/ladindex.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace relaywright {

class DiagramResizeTarget {
public:
    virtual ~DiagramResizeTarget() = default;
    virtual rw::DIAGRAMSIZE size() = 0;
    // What the current spacing allows (GETMAXRUNGS(0), GETMAXCOLS(0)).
    virtual int32_t maximumRungs() = 0;
    virtual int32_t maximumColumns() = 0;
    virtual int32_t lastUsedRung() = 0;
    virtual int32_t lastUsedColumn() = 0;
    // The rung and column 100 units below and right of the drawing objects.
    virtual int32_t drawingExtentRung() = 0;
    virtual int32_t drawingExtentColumn() = 0;
    // Sets window `window`'s zoom; answers the previous one.
    virtual float setZoom(int32_t window, float zoom) = 0;
    virtual void readCell(int32_t rung, int32_t plane, int32_t column, rw::LADINDEX& cell) = 0;
    virtual void writeCell(int32_t rung, int32_t plane, int32_t column, const rw::LADINDEX& cell) = 0;
    virtual int32_t readCrossover(int32_t rung, int32_t column) = 0;
    virtual void writeCrossover(int32_t rung, int32_t column, int32_t value) = 0;
    // Size (and empty) the cell and crossover arrays.
    virtual void sizeCellArray(int32_t rungs, int32_t columns) = 0;
    virtual void sizeCrossoverArray(int32_t rungs, int32_t columns) = 0;
    virtual void storeSize(const rw::DIAGRAMSIZE& size) = 0;
    // The rung usage table sized anew and refreshed for every rung.
    virtual void refreshRungUsage() = 0;
    // The size on the main window's size panel.
    virtual void showSize() = 0;
    // The display records of both windows recomputed (copied to the reference).
    virtual void computeDisplayRecords() = 0;
    // Both windows' scroll bars reset, the windows laid out and redrawn.
    virtual void layOutWindows() = 0;
    // The diagram marked modified (both flags) and the undo history emptied.
    virtual void markModified() = 0;
};

// The engine and the main window.
std::unique_ptr<DiagramResizeTarget> engineResizeTarget();

// A count's check: accepted, or the message that refuses it.
struct SizeCheck {
    bool accepted = true;
    std::string message;
};
SizeCheck CheckColNumber(int32_t value, DiagramResizeTarget& target);
SizeCheck CheckRungNumber(int32_t value, DiagramResizeTarget& target);

// Rebuilds the diagram at rungs x columns. `progress(done, total)` follows the
// kept cells: one step per cell read and per cell written.
using ResizeProgress = std::function<void(int64_t done, int64_t total)>;
void ResizeDiagram(int32_t rungs, int32_t columns, DiagramResizeTarget& target, const ResizeProgress& progress);

} // namespace relaywright
