#pragma once
// Support of the block, rung and column tests: the system symbols a new
// diagram holds, and selecting a block of cells as the rubber band does (the
// band runs through the centres of two cells' symbol boxes in window 0,
// diagram pixels, two more on every side).

#include "app/editing/block_walk.h"
#include "app/editing/cell_selection.h"
#include "app/editing/highlighted_area.h"
#include "app/editing/library_loading.h"
#include "engine/rw16.h"
#include "tests/app/editing/shipped_library_diagram.h"
#include "tests/app/editing/undo_test_support.h"
#include "tests/app/message_recorder.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdint>

namespace relaywright::block_test {

// Symbols 1 to 11 of the shipped system library (power point, transformer
// pictures, rung number) at the start of the diagram's empty symbol table, as
// a new diagram has them, so library symbols get the indexes they get there.
inline bool loadSystemSymbols()
{
    if (GETUBLADSYMBOL() > 0) return false;
    const std::string folder = QCoreApplication::applicationDirPath().toStdString() + "/Library";
    for (int32_t index = 1; index <= 11; ++index) {
        int32_t added = 0;
        if (LoadSymbolFromLibrary(folder, "SYS_LIB.SLB", index, added, false) != 0 || added != index) return false;
    }
    return true;
}

inline gdi::POINT boxCentre(const CellPosition& cell)
{
    int32_t box[4] = {};
    GETSYMBOLBOXXY(GETSCREENZOOMVALUE(0), cell.rung, cell.plane, cell.column, box, 0, 0);
    return {(box[0] + box[2]) / 2, (box[1] + box[3]) / 2};
}

// SelectCellsInRubberBand's answer for the band from `first` to `last`.
inline int32_t selectBetween(const CellPosition& first, const CellPosition& last, bool withDescriptions = true)
{
    const gdi::POINT a = boxCentre(first), b = boxCentre(last);
    return SelectCellsInRubberBand(0, gdi::POINT{std::min(a.x, b.x) - 2, std::min(a.y, b.y) - 2},
                                   gdi::POINT{std::max(a.x, b.x) + 2, std::max(a.y, b.y) + 2}, withDescriptions);
}

// A new diagram with the system symbols and the shipped library, no power
// points, transformers, multi-cell symbols or drawing objects, nothing
// selected, undo snapshots in a temporary folder of the test's own, every
// message recorded.
class BlockDiagram : public library_test::ShippedLibraryDiagram {
protected:
    void SetUp() override
    {
        ShippedLibraryDiagram::SetUp();
        clearTables();
        ASSERT_TRUE(loadSystemSymbols());
        highlightedArea() = {};
    }
    void TearDown() override
    {
        ClearAllSelections();
        clearTables();
        highlightedArea() = {};
        ShippedLibraryDiagram::TearDown();
    }

    testing::MessageRecorder messages_;
    undo_test::ScopedTempFolder temporary_;

private:
    // The tables a new diagram of the stand-in start leaves as they were.
    static void clearTables()
    {
        SIZEPOWERPOINTARRAY(0);
        SIZEXFMRARRAY(0);
        SIZEMULTICELLSYMBOLARRAY(0, 0);
        SIZEMULTICELLSYMBOLOBJECTINFOARRAY(0, 0);
        SIZEDRAWINGOBJECTARRAY(0, 0);
        SIZEDRAWINGOBJECTARRAY(1, 0);
        SIZECOMMONPOINTARRAY(0, 0); // a later circuit would join the cells a set names
        SIZECOMMONPOINTPTRARRAY(0, 0);
    }
};

} // namespace relaywright::block_test
