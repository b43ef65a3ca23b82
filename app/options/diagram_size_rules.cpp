/*
 * Decides whether a requested rung or column count can be used, and rebuilds the diagram at a new
 * size. Engine and window access goes through a DiagramResizeTarget, so the logic here keeps no
 * state between calls. Both checks share one routine that weighs the count against the last used
 * cell, the drawing objects and the spacing's maximum. ResizeDiagram runs no check and does not
 * mark the diagram modified; both are left to its caller. It copies the cells that fit into
 * memory, sizes the arrays, writes the copies back and then refreshes what depends on the size.
 */
#include "app/options/diagram_size_rules.h"

#include "app/display/diagram_modified.h"
#include "app/display/diagram_surfaces.h"
#include "app/editing/diagram_spacing.h"
#include "app/editing/symbol_cells.h"
#include "app/editing/undo_service.h"
#include "engine/rw16.h"

#include <algorithm>
#include <array>
#include <vector>

namespace relaywright {
namespace {

// In diagram coordinates, because it is added before the conversion to a rung or column: with a
// greatest y of 400 the rung is looked up at 500.
constexpr int32_t kDrawingMargin = 100;
constexpr int32_t kWindows = 2;

// Holds no data of its own: each call asks the engine or the main window anew, so a check sees the
// spacing and contents of that moment.
class EngineResizeTarget : public DiagramResizeTarget {
public:
    rw::DIAGRAMSIZE size() override
    {
        rw::DIAGRAMSIZE size{};
        GETDLLDIAGRAMSIZESTRUCTURE(size);
        return size;
    }
    int32_t maximumRungs() override { return GETMAXRUNGS(0); }
    int32_t maximumColumns() override { return GETMAXCOLS(0); }
    int32_t lastUsedRung() override
    {
        // The call needs variables for the plane and column, but only the returned rung is used.
        int32_t plane = 0, column = 0;
        return GETLASTUSEDRUNG(plane, column, 0);
    }
    int32_t lastUsedColumn() override
    {
        int32_t rung = 0, plane = 0;
        return GETLASTUSEDCOL(rung, plane);
    }
    int32_t drawingExtentRung() override { return GETRUNGFROMDIAGRAMY(GETDRAWINGOBJECTMAXY() + kDrawingMargin); }
    int32_t drawingExtentColumn() override { return GETCOLFROMDIAGRAMX(GETDRAWINGOBJECTMAXX() + kDrawingMargin); }
    float setZoom(int32_t window, float zoom) override { return SETSCREENZOOMVALUE(window, zoom); }
    void readCell(int32_t rung, int32_t plane, int32_t column, rw::LADINDEX& cell) override
    {
        GETLADINDEX(rung, plane, column, cell);
    }
    void writeCell(int32_t rung, int32_t plane, int32_t column, const rw::LADINDEX& cell) override
    {
        SETLADINDEX(rung, plane, column, cell);
    }
    int32_t readCrossover(int32_t rung, int32_t column) override { return GETLADXOVER(rung, column); }
    void writeCrossover(int32_t rung, int32_t column, int32_t value) override { SETLADXOVER(rung, column, value); }
    void sizeCellArray(int32_t rungs, int32_t columns) override { SIZELADINDEXARRAY(rungs, columns); }
    void sizeCrossoverArray(int32_t rungs, int32_t columns) override { SIZELADXOVERARRAY(rungs, columns); }
    void storeSize(const rw::DIAGRAMSIZE& size) override { SETDLLDIAGRAMSIZESTRUCTURE(size); }
    void refreshRungUsage() override
    {
        SIZERUNGUSAGEARRAY();
        UpdateRungUsage(0, 0);
    }
    void showSize() override { ShowDiagramSizeStatus(); }
    void computeDisplayRecords() override
    {
        for (int32_t window = 0; window < kWindows; ++window) SETDISPLAYSTRUCTURE(window, 1);
    }
    void layOutWindows() override
    {
        // Without a main window the scroll bars and the layout are skipped, while the redraw is
        // still requested.
        if (DiagramSurfaces* main = diagramWindows()) {
            main->ResetScrollBars();
            main->ResizeDiagramWindows(false, true);
        }
        RedrawDiagramWindows();
    }
    // A resize is no undoable edit: the undo of an edit before it is dropped.
    void markModified() override
    {
        SetDiagramModified();
        ResetUndoRedo();
    }
};

// The message of a count below what the diagram uses, or above what the
// spacing allows; none when the count may be used.
SizeCheck checkCount(int32_t value, int32_t lastUsed, int32_t extent, int32_t maximum, const std::string& what,
                     const std::string& direction)
{
    // Zero gets its own message before the comparisons. A count equal to a bound passes: with last
    // use 12, extent 15 and maximum 50, 15 to 50 are accepted, 14 is refused naming 15 as the
    // minimum, and 51 is refused naming 50.
    if (value == 0) return {false, "Not a valid " + what + " number."};
    // What the diagram needs is tested before the maximum, and the larger of the two needs is
    // reported, so the number in the message satisfies both.
    if (lastUsed > value || extent > value)
        return {false, "The number of " + what + "s that you specified is smaller then the size of the currently loaded "
                       "diagram. Reduce the size of the diagram or select a work area that is large enough to "
                       "contain the diagram. The minimum number of " + what + "s for this diagram is " +
                           std::to_string(std::max(lastUsed, extent)) + "."};
    if (value > maximum)
        return {false, "The maximum number of " + what + "s allowed with the current diagram spacing format is " +
                           std::to_string(maximum) + ". Reduce the diagram's " + direction +
                           " spacing if you wish to increase this number."};
    return {};
}

// One grid position in memory: its cell on both planes and its crossover value, which exists once
// per position and not per plane.
struct KeptCell {
    std::array<rw::LADINDEX, 2> planes{};
    int32_t crossover = 0;
};

} // namespace

std::unique_ptr<DiagramResizeTarget> engineResizeTarget() { return std::make_unique<EngineResizeTarget>(); }

SizeCheck CheckColNumber(int32_t value, DiagramResizeTarget& target)
{
    return checkCount(value, target.lastUsedColumn(), target.drawingExtentColumn(), target.maximumColumns(), "column",
                      "horizontal");
}

SizeCheck CheckRungNumber(int32_t value, DiagramResizeTarget& target)
{
    return checkCount(value, target.lastUsedRung(), target.drawingExtentRung(), target.maximumRungs(), "rung",
                      "vertical");
}

void ResizeDiagram(int32_t rungs, int32_t columns, DiagramResizeTarget& target, const ResizeProgress& progress)
{
    // Setting zoom 1 also returns the earlier zoom, kept per window because the two may differ.
    std::array<float, kWindows> zooms{};
    for (int32_t window = 0; window < kWindows; ++window) zooms[window] = target.setZoom(window, 1.0f);

    const rw::DIAGRAMSIZE old = target.size();
    // Only the overlap of the old and new size is kept: going from 20 x 10 to 15 x 12 keeps 15
    // rungs and 10 columns. The lower limit of 0 stops a negative count from turning into a huge
    // vector size in the casts below.
    const int32_t keptRungs = std::max(0, std::min<int32_t>(rungs, old.Rungs));
    const int32_t keptColumns = std::max(0, std::min<int32_t>(columns, old.Columns));
    // Two planes, each read once and written once, make four steps per position; crossovers are
    // not counted. 15 x 10 kept positions give 600. With nothing kept the total is 0 and progress
    // is not called.
    const int64_t total = int64_t{keptRungs} * keptColumns * 4;
    int64_t done = 0;
    const auto step = [&] {
        ++done;
        if (progress) progress(done, total);
    };
    std::vector<KeptCell> kept(static_cast<size_t>(keptRungs) * static_cast<size_t>(keptColumns));
    // Rungs and columns count from 1, the vector from 0, rung after rung: with 10 kept columns,
    // rung 2, column 3 lies at 1 * 10 + 2 = 12.
    const auto at = [&](int32_t rung, int32_t column) -> KeptCell& {
        return kept[static_cast<size_t>(rung - 1) * static_cast<size_t>(keptColumns) + static_cast<size_t>(column - 1)];
    };
    // The whole overlap must be read before the arrays are sized, since sizing empties them.
    for (int32_t rung = 1; rung <= keptRungs; ++rung)
        for (int32_t column = 1; column <= keptColumns; ++column) {
            KeptCell& cell = at(rung, column);
            for (int32_t plane = 0; plane <= 1; ++plane) {
                target.readCell(rung, plane, column, cell.planes[static_cast<size_t>(plane)]);
                step();
            }
            cell.crossover = target.readCrossover(rung, column);
        }

    // Sized to the new counts, not the kept ones. Positions outside the overlap are not written
    // below and stay as the sizing leaves them.
    target.sizeCellArray(rungs, columns);
    target.sizeCrossoverArray(rungs, columns);
    for (int32_t rung = 1; rung <= keptRungs; ++rung)
        for (int32_t column = 1; column <= keptColumns; ++column) {
            const KeptCell& cell = at(rung, column);
            target.writeCrossover(rung, column, cell.crossover);
            for (int32_t plane = 0; plane <= 1; ++plane) {
                target.writeCell(rung, plane, column, cell.planes[static_cast<size_t>(plane)]);
                step();
            }
        }

    // The record holds 16-bit counts, so both must be at most 32767 to be stored unchanged.
    target.storeSize(rw::DIAGRAMSIZE{static_cast<int16_t>(rungs), static_cast<int16_t>(columns)});
    target.refreshRungUsage();
    target.showSize();
    target.computeDisplayRecords();
    // The zooms go back before the layout, so the windows are laid out and redrawn at the user's
    // zoom and not at 1.
    for (int32_t window = 0; window < kWindows; ++window) target.setZoom(window, zooms[window]);
    target.layOutWindows();
}

} // namespace relaywright
