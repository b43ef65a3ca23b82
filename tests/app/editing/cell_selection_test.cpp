// Selecting cells with the engine on a small empty diagram: the block shapes
// the engine measures and the walk over them, the block rectangles at two
// zooms, the hit test, refused selections (a partly taken transformer or
// multi-cell symbol), Select All, the selection kind, and a picture of a
// block drawn in both windows.

#include "app/colours/colour_schemes.h"
#include "app/display/diagram_surfaces.h"
#include "app/editing/block_walk.h"
#include "app/editing/cell_selection.h"
#include "app/editing/highlighted_area.h"
#include "app/editing/selection_services.h"
#include "tests/app/empty_diagram.h"
#include "engine/rw16.h"
#include "platform/user/standard_windows.h"
#include "platform/user/user.h"
#include "tests/app/message_recorder.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace relaywright {
namespace {

using Rect = std::array<int32_t, 4>;

// Symbol code of a plain wire cell.
constexpr int32_t kWireCell = -1;
// Code of a cell covered by a multi-cell symbol. The code alone does not say which symbol covers
// it, or whether one does.
constexpr int32_t kMultiCellPart = -4;
// First argument of the drawing object calls when they store a value; the tests pass 0 there to
// read one.
constexpr int32_t kSetOperation = 1;

// The box depends on the window's zoom at the moment of the call, so a test sets the zoom before
// it asks for boxes. The order is left, top, right, bottom.
Rect symbolBox(int32_t window, const CellPosition& cell)
{
    Rect box{};
    GETSYMBOLBOXXY(GETSCREENZOOMVALUE(window), cell.rung, cell.plane, cell.column, box.data(), 0, 0);
    return box;
}

// A band through the centres of the cells' symbol boxes, two pixels wider on
// every side (diagram pixels of window 0).
std::pair<gdi::POINT, gdi::POINT> band(const std::vector<CellPosition>& cells)
{
    // Starting from the opposite extremes lets the first cell replace all four values.
    gdi::POINT low{INT32_MAX, INT32_MAX}, high{INT32_MIN, INT32_MIN};
    for (const CellPosition& cell : cells) {
        const Rect b = symbolBox(0, cell);
        const int32_t x = (b[0] + b[2]) / 2, y = (b[1] + b[3]) / 2;
        // Centres at (100, 60) and (140, 60) give a band from (98, 58) to (142, 62). A single cell
        // still gives a band four pixels wide and high, not a lone point.
        low = {std::min(low.x, x - 2), std::min(low.y, y - 2)};
        high = {std::max(high.x, x + 2), std::max(high.y, y + 2)};
    }
    return {low, high};
}

// The band is drawn in window 0. The result is 0 for a selection that was taken and 1 for one
// refused over a partly covered transformer or symbol.
int32_t selectBand(const std::vector<CellPosition>& cells, bool withDescriptions = false)
{
    const auto [first, second] = band(cells);
    return SelectCellsInRubberBand(0, first, second, withDescriptions);
}

// Every highlighted cell, rung by rung, plane 0 before plane 1.
std::vector<CellPosition> highlightedCells()
{
    // The loops run in the order rung, plane, column, so the list can be compared directly with
    // one that sorted() returns.
    std::vector<CellPosition> cells;
    for (int32_t r = 1; r <= kEmptyDiagramRungs; ++r)
        for (int32_t p = 0; p <= 1; ++p)
            for (int32_t c = 1; c <= kEmptyDiagramColumns; ++c)
                if (GETLADINDEXHIGHLIGHT(r, p, c) != 0) cells.push_back({r, p, c});
    return cells;
}

// Sorts its own copy. Tests use it where the walk has to reach the same cells as the highlight
// flags but its order is not the point.
std::vector<CellPosition> sorted(std::vector<CellPosition> cells)
{
    std::ranges::sort(cells);
    return cells;
}

// Copies the four values out, so a rectangle kept from before a call stays as it was when the
// shared record changes.
Rect asRect(std::span<const int32_t, 4> values) { return {values[0], values[1], values[2], values[3]}; }

// Writes the code, the enabled flag and both line flags straight into the cell. No placing rules
// are applied, so a test lays out all parts of a larger symbol itself.
void place(const CellPosition& cell, int32_t code)
{
    SETLADINDEXSYMBOLPTR(cell.rung, cell.plane, cell.column, code);
    SETLADINDEXENABLED(cell.rung, cell.plane, cell.column, 1);
    SETLADINDEXLTLINE(cell.rung, cell.plane, cell.column, 1);
    SETLADINDEXRBLINE(cell.rung, cell.plane, cell.column, 1);
}

// The corners may be given in either order. Status stays 0, which means not selected, until a test
// sets it.
rw::DRAWINGOBJECT rectangleObject(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    rw::DRAWINGOBJECT o{};
    o.ObjectType = 3;
    o.X1 = x1;
    o.Y1 = y1;
    o.X2 = x2;
    o.Y2 = y2;
    o.LineWidth = 2;
    o.ForeColor = 0x0000C0;
    return o;
}

// Replaces all diagram objects: the array is sized first and then filled from number 1, so the
// first object in the list is object 1. Each is copied because the call takes a record it can also
// fill in.
void setDiagramObjects(std::initializer_list<rw::DRAWINGOBJECT> objects)
{
    SIZEDRAWINGOBJECTARRAY(0, static_cast<int32_t>(objects.size()));
    int32_t n = 0;
    for (rw::DRAWINGOBJECT o : objects) ACCESSDRAWINGOBJECTSTRUCTURE(kSetOperation, 0, ++n, o);
}

// Fixture for tests that work on engine state, the highlighted area and the service record, all
// shared by the whole process. Both SetUp and TearDown reset them, so no test sees the selection,
// objects or zoom of another.
class CellSelection : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetEngineToEmptyDiagram();
        highlightedArea() = {};
        selectionServiceCalls() = {};
    }
    void TearDown() override
    {
        int32_t present = 0;
        // Highlights are cleared while the cells still exist; the cell array itself is emptied
        // last.
        RESETALLHIGHLIGHTEDCELLS(present);
        highlightedArea() = {};
        SIZEDRAWINGOBJECTARRAY(0, 0);
        SIZEMULTICELLSYMBOLARRAY(0, 0);
        // Some tests double a zoom, and a leftover zoom would change the boxes of whichever test
        // runs next.
        for (int32_t window = 0; window <= 1; ++window) SETSCREENZOOMVALUE(window, 1.0f);
        SIZELADINDEXARRAY(0, 0);
    }

    // A reference to the shared record, so a test sees at once what the selection calls write to
    // it.
    rw::HighlightedArea& area = highlightedArea();
    testing::MessageRecorder messages;
};

// --- shapes the engine measures, and the walk over them ---------------------------

TEST_F(CellSelection, OneVerticalRowCountsEveryRungAsARow)
{
    ASSERT_EQ(selectBand({{2, 0, 3}, {4, 0, 3}}), 0);
    EXPECT_EQ(area.Present, 1);
    EXPECT_EQ(area.FirstPlane, 0);
    EXPECT_EQ(area.FirstRung, 2);
    EXPECT_EQ(area.FirstColumn, 3);
    EXPECT_EQ(area.Plane0Cells, 1);
    EXPECT_EQ(area.Plane1Cells, 0);
    // The band names rungs 2 and 4, and rung 3 between them is taken too: one row of vertical
    // cells for each of the three rungs.
    EXPECT_EQ(area.Rows, 3);
    EXPECT_EQ(area.RungsSpanned, 3);
    const std::vector<CellPosition> walk = HighlightedBlockCells(area);
    EXPECT_EQ(walk, (std::vector<CellPosition>{{2, 0, 3}, {3, 0, 3}, {4, 0, 3}}));
    EXPECT_EQ(walk, highlightedCells());
    EXPECT_TRUE(messages.shown.empty());
    // The value is optional, so this also proves that the selection reported the state of Cut and
    // Copy at all.
    EXPECT_EQ(selectionServiceCalls().cutCopyEnabled, true);
}

TEST_F(CellSelection, VerticalFirstRowWithItsLeftHorizontalCellShiftsTheBlockLeft)
{
    // The horizontal cell left of (3, 0, 5) and the vertical cells from there on.
    ASSERT_EQ(selectBand({{3, 1, 4}, {3, 0, 5}, {3, 0, 6}}), 0);
    EXPECT_EQ(area.FirstPlane, 0);
    // The block starts at column 4, where the horizontal cell lies, while its vertical cells begin
    // at 5. The shift of 1 is that difference, and it is why the walk starts at column 5.
    EXPECT_EQ(area.ColumnShift, 1);
    EXPECT_EQ(area.FirstColumn, 4);
    EXPECT_EQ(area.Plane0Cells, 2);
    EXPECT_GE(area.Plane1Cells, 1);
    const std::vector<CellPosition> walk = HighlightedBlockCells(area);
    ASSERT_FALSE(walk.empty());
    EXPECT_EQ(walk.front(), (CellPosition{3, 0, 5}));
    EXPECT_EQ(sorted(walk), highlightedCells());
}

TEST_F(CellSelection, HorizontalFirstRowWithTheVerticalRowBelow)
{
    ASSERT_EQ(selectBand({{3, 1, 2}, {3, 1, 3}, {4, 0, 2}, {4, 0, 4}}), 0);
    EXPECT_EQ(area.FirstPlane, 1);
    EXPECT_EQ(area.FirstRung, 3);
    EXPECT_EQ(area.FirstColumn, 2);
    EXPECT_EQ(area.ColumnShift, 0);
    EXPECT_EQ(area.Plane1Cells, 2);
    // The band is given columns 2 and 4 of the vertical row, and column 3 between them is
    // highlighted as well.
    EXPECT_EQ(area.Plane0Cells, 3);
    // One horizontal row on rung 3 and the vertical row of rung 4 below it.
    EXPECT_EQ(area.Rows, 2);
    // The wider of the two rows decides: the vertical row runs from column 2 to 4, the horizontal
    // one just to 3.
    EXPECT_EQ(area.ColumnsSpanned, 3);
    const std::vector<CellPosition> walk = HighlightedBlockCells(area);
    EXPECT_EQ(walk, (std::vector<CellPosition>{{3, 1, 2}, {3, 1, 3}, {4, 0, 2}, {4, 0, 3}, {4, 0, 4}}));
    EXPECT_EQ(sorted(walk), highlightedCells());
}

// --- rectangles ------------------------------------------------------------------

// The rectangle the block's bounding cells make with their line stubs, right
// and bottom exclusive, at the window's zoom.
Rect expectedBlockRect(int32_t window, std::initializer_list<CellPosition> cells)
{
    rw::SymbolSize lines{};
    GETDLLSYMBOLSIZESTRUCTURE(lines, window);
    Rect r{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const CellPosition& cell : cells) {
        const Rect b = symbolBox(window, cell);
        // Stubs extend a cell along its own direction, so a horizontal cell grows left and right
        // and a vertical one up and down.
        const int32_t h = cell.plane == 1 ? lines.HorizontalLineLength : 0;
        const int32_t v = cell.plane == 0 ? lines.VerticalLineLength : 0;
        r = {std::min(r[0], b[0] - h), std::min(r[1], b[1] - v), std::max(r[2], b[2] + h), std::max(r[3], b[3] + v)};
    }
    // The added 1 makes the right and bottom edges exclusive: a right edge at 200 with a stub of
    // 10 gives 211.
    return {r[0], r[1], r[2] + 1, r[3] + 1};
}

TEST_F(CellSelection, BlockRectanglesFollowEachWindowsZoom)
{
    // The zooms differ before the selection is made, so one selection in window 0 has to produce a
    // separate rectangle for each window.
    SETSCREENZOOMVALUE(1, 2.0f);
    ASSERT_EQ(selectBand({{3, 1, 2}, {3, 1, 3}, {4, 0, 2}, {4, 0, 4}}), 0);
    for (int32_t window = 0; window <= 1; ++window) {
        const Rect expected = expectedBlockRect(window, {{3, 1, 2}, {3, 1, 3}, {4, 0, 2}, {4, 0, 4}});
        EXPECT_EQ(asRect(blockRect(area, window)), expected) << window;
        EXPECT_EQ(asRect(workingRect(area, window)), expected) << window;
    }
    // Twice the zoom, about twice the rectangle.
    const Rect one = asRect(blockRect(area, 0)), two = asRect(blockRect(area, 1));
    // Exact doubling cannot be expected. The exclusive edge adds 1 at either zoom, so a width of w
    // + 1 becomes about 2w + 1 and not 2w + 2, and scaled sizes are whole pixels.
    EXPECT_NEAR(two[2] - two[0], 2 * (one[2] - one[0]), 4);
    EXPECT_NEAR(two[3] - two[1], 2 * (one[3] - one[1]), 4);
}

TEST_F(CellSelection, ARectangleResetsExtensionsAndDragOffsetsAndTakesDescriptionsOnlyWhenAsked)
{
    ASSERT_EQ(selectBand({{3, 1, 2}, {3, 1, 3}}), 0);
    const Rect plain = asRect(blockRect(area, 0));
    EXPECT_EQ(plain, expectedBlockRect(0, {{3, 1, 2}, {3, 1, 3}}));
    // Plants leftover values in the extensions, working rectangle and drag offsets, so the checks
    // at the end show that a new calculation replaces them.
    std::ranges::fill(extension(area, 0), 7);
    std::ranges::fill(workingRect(area, 0), 1);
    area.RungOffset = 2;
    area.ColumnOffset = -3;

    ASSERT_TRUE(ComputeHighlightedAreaRect(0, area, true, true));
    const Rect described = asRect(blockRect(area, 0));
    // The description boxes of a horizontal cell reach above or below it.
    EXPECT_LE(described[0], plain[0]);
    EXPECT_LE(described[1], plain[1]);
    EXPECT_GE(described[2], plain[2]);
    EXPECT_GE(described[3], plain[3]);
    EXPECT_NE(described, plain);
    // The description box is asked for separately, so the rectangle is compared with where the
    // text goes and not merely found to be larger. Its top and bottom may come in either order,
    // hence min and max below.
    Rect box = symbolBox(0, {3, 1, 2}), description = box;
    GETDESCBOXXY(1.0f, ACCESSDIAGRAMSPACINGTEXTLAYOUTTYPE(0, 0), 3, 1, 2, box.data(), description.data());
    EXPECT_LE(described[1], std::min(description[1], description[3]));
    EXPECT_GT(described[3], std::max(description[1], description[3]));

    EXPECT_EQ(asRect(workingRect(area, 0)), described);
    EXPECT_EQ(asRect(extension(area, 0)), (Rect{0, 0, 0, 0}));
    EXPECT_EQ(area.RungOffset, 0);
    EXPECT_EQ(area.ColumnOffset, 0);
}

TEST_F(CellSelection, TheRecordGivesTheSameRectangleAsTheHighlightFlags)
{
    SETSCREENZOOMVALUE(1, 2.0f);
    // Three shapes: a vertical row shifted by a horizontal cell, a horizontal row with a vertical
    // one below, and a single vertical column over three rungs.
    const std::vector<std::vector<CellPosition>> bands{
        {{3, 1, 4}, {3, 0, 5}, {3, 0, 6}}, {{3, 1, 2}, {3, 1, 3}, {4, 0, 2}, {4, 0, 4}}, {{2, 0, 3}, {4, 0, 3}}};
    for (const std::vector<CellPosition>& cells : bands) {
        ASSERT_EQ(selectBand(cells), 0);
        for (int32_t window = 0; window <= 1; ++window) {
            const Rect fromFlags = asRect(blockRect(area, window));
            // With false as the third argument the rectangle comes from the counts in the record,
            // not from the highlight flags. Both ways have to agree, or the block would change
            // size depending on who asked.
            ASSERT_TRUE(ComputeHighlightedAreaRect(window, area, false, false));
            EXPECT_EQ(asRect(blockRect(area, window)), fromFlags) << window;
        }
        ClearCellSelection();
    }
}

TEST_F(CellSelection, NoRectangleWithoutAFirstCellOrForAnotherWindow)
{
    const rw::HighlightedArea before = area;
    EXPECT_FALSE(ComputeHighlightedAreaRect(0, area, true, true)); // nothing highlighted
    // Without the flags the record has to supply the first cell, and a cleared record has rung and
    // column 0, which is no cell.
    EXPECT_FALSE(ComputeHighlightedAreaRect(0, area, false, true)); // rung and column 0
    ASSERT_EQ(selectBand({{3, 1, 2}}), 0);
    const rw::HighlightedArea selected = area;
    EXPECT_FALSE(ComputeHighlightedAreaRect(2, area, true, true));
    // For a window number other than 0 or 1 the call has to leave the whole record alone, so it is
    // compared byte for byte.
    EXPECT_EQ(std::memcmp(&selected, &area, sizeof area), 0);
    EXPECT_EQ(before.Present, 0);
}

TEST_F(CellSelection, AnObjectWidensTheWorkingRectangleByItsExtensions)
{
    ASSERT_EQ(selectBand({{3, 1, 2}, {3, 1, 3}}), 0);
    const Rect block = asRect(blockRect(area, 0));
    // Sticks out to the left and below; corners given in either order.
    ExtendHighlightRectToBounds(0, area, rectangleObject(block[0] + 5, block[3] + 40, block[0] - 30, block[1] + 2));
    // Extensions are signed distances in the order left, top, right, bottom. The object reaches
    // from 30 left of the block to 40 below it, which gives -30 and 40; the edges it does not pass
    // stay 0.
    EXPECT_EQ(asRect(extension(area, 0)), (Rect{-30, 0, 0, 40}));
    EXPECT_EQ(asRect(workingRect(area, 0)), (Rect{block[0] - 30, block[1], block[2], block[3] + 40}));
    EXPECT_EQ(asRect(blockRect(area, 0)), block);
    // Inside the block: the working rectangle is the block rectangle again.
    ExtendHighlightRectToBounds(0, area, rectangleObject(block[0] + 1, block[1] + 1, block[0] + 2, block[1] + 2));
    EXPECT_EQ(asRect(workingRect(area, 0)), block);
    // Extensions are worked out anew for each object and do not add up, so the -30 and 40 from the
    // first one are gone.
    EXPECT_EQ(asRect(extension(area, 0)), (Rect{0, 0, 0, 0}));
}

TEST_F(CellSelection, ExtendingToObjectsTakesTheSelectedObjectAtTheWindowsZoom)
{
    ASSERT_EQ(selectBand({{3, 1, 2}, {3, 1, 3}}), 0);
    ASSERT_TRUE(ComputeHighlightedAreaRect(0, area, true, true)); // as extending computes it
    const Rect block = asRect(blockRect(area, 0));
    rw::DRAWINGOBJECT far = rectangleObject(block[2] + 10, block[1], block[2] + 60, block[3]);
    far.Status = 1;
    // The first object lies at the origin and is not selected. If it counted, the working
    // rectangle would be pulled to the top left corner.
    setDiagramObjects({rectangleObject(0, 0, 5, 5), far});
    ExtendHighlightedAreaToObjects(0);
    // The selected object ends 60 pixels right of the block and matches its top and bottom, so one
    // edge moves.
    EXPECT_EQ(asRect(workingRect(area, 0)), (Rect{block[0], block[1], block[2] + 60, block[3]}));
    // Nothing selected: the rectangles only.
    ACCESSDRAWINGOBJECTSTATUS(kSetOperation, 0, 2, 0);
    // With object 2 deselected, calling again has to take the widening back and not keep the old
    // working rectangle.
    ExtendHighlightedAreaToObjects(0);
    EXPECT_EQ(asRect(workingRect(area, 0)), block);
}

// --- hit test ------------------------------------------------------------------------

TEST(HighlightedAreaHitTest, BoundsAreInclusiveAndMovedByTheScroll)
{
    rw::HighlightedArea area{};
    area.Present = 1;
    // The working rectangle reaches 20 further left and 40 further down than the block, so the two
    // can be told apart by points outside the block.
    const Rect block{100, 50, 200, 120}, working{80, 50, 200, 160};
    for (int32_t w = 0; w <= 1; ++w)
        for (size_t k = 0; k < 4; ++k) {
            area.FillRect[w][k] = block[k];
            area.FrameRect[w][k] = working[k];
        }
    struct Case {
        int32_t window;
        gdi::POINT point;
        int32_t hScroll, vScroll;
        int32_t hit;
    };
    // The scroll is added to the point before comparing: (70, 40) scrolled by 10 is the corner
    // (80, 50) and hits, and (-20, 0) with scrolls 100 and 50 lands on the same corner. One pixel
    // past an edge misses, and windows 2 and -1 do not exist.
    const Case cases[] = {
        {0, {80, 50}, 0, 0, kHitWorkingRect},   {0, {200, 160}, 0, 0, kHitWorkingRect},
        {0, {79, 50}, 0, 0, 0},                 {0, {200, 161}, 0, 0, 0},
        {1, {70, 40}, 10, 10, kHitWorkingRect}, {1, {190, 150}, 10, 10, kHitWorkingRect},
        {1, {191, 150}, 10, 10, 0},             {1, {69, 40}, 10, 10, 0},
        {0, {-20, 0}, 100, 50, kHitWorkingRect}, {2, {100, 60}, 0, 0, 0},
        {-1, {100, 60}, 0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitTestHighlightedArea(c.window, area, c.point, c.hScroll, c.vScroll), c.hit)
            << c.window << " " << c.point.x << "," << c.point.y;

    // While the block is dragged the working rectangle moves off the block.
    for (size_t k = 0; k < 4; ++k) area.FrameRect[0][k] = block[k] + 500;
    // Moved by 500, the working rectangle starts at (600, 550), so (100, 50) now lies in the block
    // alone and (650, 600) in the working rectangle alone.
    EXPECT_EQ(HitTestHighlightedArea(0, area, {100, 50}, 0, 0), kHitBlockRect);
    EXPECT_EQ(HitTestHighlightedArea(0, area, {650, 600}, 0, 0), kHitWorkingRect);

    // A window the block is hidden in, or no block: never hit.
    area.HiddenInWindow[1] = 1;
    EXPECT_EQ(HitTestHighlightedArea(1, area, {150, 60}, 0, 0), 0);
    // Hiding counts for each window separately, so window 0 still answers.
    EXPECT_EQ(HitTestHighlightedArea(0, area, {100, 50}, 0, 0), kHitBlockRect);
    area.Present = 0;
    EXPECT_EQ(HitTestHighlightedArea(0, area, {100, 50}, 0, 0), 0);
}

// --- refused and empty bands -----------------------------------------------------

TEST_F(CellSelection, ABandThatMeetsNoCellChangesNothing)
{
    // The 3s here and the rung 9 below are planted so that even a reset to zero would show in the
    // byte comparison.
    std::ranges::fill(extension(area, 1), 3);
    area.FirstRung = 9;
    const rw::HighlightedArea before = area;
    const int32_t beyond = GETDISPLAYTOTALSIZEX(0) + 50;
    // The result is 0, the same as for a selection that was taken; whether there is a block has to
    // be read from the record.
    EXPECT_EQ(SelectCellsInRubberBand(0, {beyond, 10}, {beyond + 40, 60}, true), 0);
    EXPECT_EQ(std::memcmp(&before, &area, sizeof area), 0);
    EXPECT_TRUE(highlightedCells().empty());
    // No value at all, as opposed to false: a band that meets nothing does not touch the state of
    // Cut and Copy.
    EXPECT_FALSE(selectionServiceCalls().cutCopyEnabled.has_value());
}

TEST_F(CellSelection, ABandThroughATransformersWiresIsRefused)
{
    // A transformer across columns 4 to 6 of rung 3's vertical cells.
    place({3, 0, 4}, -2);
    // The middle cell, with the transformer's end cells at columns 4 and 6 on either side.
    place({3, 0, 5}, 2);
    place({3, 0, 6}, -3);
    // The band stops at column 4 and so takes one end cell without the middle and the other end.
    EXPECT_EQ(selectBand({{3, 0, 3}, {3, 0, 4}}), 1);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, kPartialTransformerMessage);
    EXPECT_EQ(messages.shown[0].title, "The Relaywright");
    // The mask keeps the icon bits, so the check does not depend on the other flags of the message
    // box.
    EXPECT_EQ(messages.shown[0].flags & msgbox::kIconMask, msgbox::kIconInformation);
    ClearAllSelections(); // as the caller does after a refusal
    EXPECT_TRUE(highlightedCells().empty());
    EXPECT_EQ(area.Present, 0);
    EXPECT_EQ(GetSelectionKind(), kNothingSelected);
    // An explicit false, because clearing reports the state, unlike a band that meets no cell.
    EXPECT_EQ(selectionServiceCalls().cutCopyEnabled, false);

    // The whole transformer is taken.
    EXPECT_EQ(selectBand({{3, 0, 3}, {3, 0, 7}}), 0);
    // Still the one message from the refusal, so the complete transformer was taken without a
    // question or warning.
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(area.Present, 1);
}

TEST_F(CellSelection, ABandCuttingAMultiCellSymbolNamesIt)
{
    rw::MULTICELLSYMBOL symbol{};
    std::memset(symbol.Name, ' ', sizeof symbol.Name);
    // Copies 19 characters over a field of blanks, with no terminating zero. Two leading blanks
    // and the blanks after the name have to be gone from the message text.
    std::memcpy(symbol.Name, "  Terminal Strip X1", 19);
    symbol.StartRung = 5;
    symbol.StartColumn = 2;
    symbol.Width = 2;
    symbol.Height = 1;
    SIZEMULTICELLSYMBOLARRAY(1, 0);
    SETMULTICELLSYMBOLSTRUCTURE(1, symbol);
    // A symbol of width 2 and height 1 covers two horizontal cells on each of rungs 5 and 6, and
    // the three vertical cells between those rows, which belong to rung 6.
    for (int32_t rung = 5; rung <= 6; ++rung)
        for (int32_t column = 2; column <= 3; ++column) place({rung, 1, column}, kMultiCellPart);
    for (int32_t column = 2; column <= 4; ++column) place({6, 0, column}, kMultiCellPart);

    // Columns 3 to 5 take the right half of the symbol and leave column 2 out.
    EXPECT_EQ(selectBand({{5, 1, 3}, {5, 1, 5}}), 1);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "The Terminal Strip X1 has been only partially selected. To be included, make sure the entire item is "
              "in the selected area.");
    EXPECT_EQ(messages.shown[0].title, "The Relaywright");
    EXPECT_EQ(messages.shown[0].flags & msgbox::kIconMask, msgbox::kIconInformation);
    EXPECT_TRUE(highlightedCells().empty());

    // The band reaches past the symbol on both sides and covers both of its horizontal rows, so
    // the same symbol is now accepted.
    EXPECT_EQ(selectBand({{5, 1, 1}, {6, 1, 4}, {6, 0, 5}}), 0);
    EXPECT_EQ(messages.shown.size(), 1u);

    // A covered cell that no symbol claims is no part of one.
    ClearCellSelection();
    place({9, 1, 7}, kMultiCellPart);
    EXPECT_EQ(selectBand({{9, 1, 7}}), 0);
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(area.Present, 1);
}

// --- clearing, Select All and the selection kind ----------------------------------------

TEST_F(CellSelection, SelectionKindAndClearingKeepCutAndCopyForSelectedObjects)
{
    setDiagramObjects({rectangleObject(10, 10, 40, 40), rectangleObject(50, 10, 80, 40)});
    EXPECT_EQ(GetSelectionKind(), kNothingSelected);
    ASSERT_EQ(selectBand({{3, 1, 2}}), 0);
    EXPECT_EQ(GetSelectionKind(), kCellsSelected);
    // Status 1 marks the object as selected, which together with the highlighted cells gives the
    // combined kind.
    ACCESSDRAWINGOBJECTSTATUS(kSetOperation, 0, 2, 1);
    EXPECT_EQ(GetSelectionKind(), kCellsAndObjectsSelected);

    ClearCellSelection();
    EXPECT_EQ(GetSelectionKind(), kObjectsSelected);
    EXPECT_EQ(selectionServiceCalls().cutCopyEnabled, true); // the object still is selected
    // A group container alone also counts as selected objects.
    ACCESSDRAWINGOBJECTSTATUS(kSetOperation, 0, 2, 4);
    EXPECT_EQ(GetSelectionKind(), kObjectsSelected);

    ACCESSDRAWINGOBJECTSTATUS(kSetOperation, 0, 2, 1);
    ClearSelectionAndRedraw();
    EXPECT_EQ(GetSelectionKind(), kNothingSelected);
    EXPECT_EQ(ACCESSDRAWINGOBJECTSTATUS(0, 0, 2, 0), 0);
    // With neither cells nor objects left, Cut and Copy go off, unlike after ClearCellSelection
    // above, where the object kept them on.
    EXPECT_EQ(selectionServiceCalls().cutCopyEnabled, false);
    EXPECT_GE(selectionServiceCalls().toolbarRefreshes, 1);
}

TEST_F(CellSelection, SelectAllOnASelectionOnlyDeselects)
{
    // A used cell is there to be selected, so the empty result shows that the call stopped after
    // deselecting.
    place({3, 1, 2}, kWireCell);
    ASSERT_EQ(selectBand({{3, 1, 2}}), 0);
    SelectAll();
    EXPECT_EQ(area.Present, 0);
    EXPECT_TRUE(highlightedCells().empty());
    EXPECT_EQ(selectionServiceCalls().cursorResets, 1);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(CellSelection, SelectAllNamesWhyNothingWasSelected)
{
    // The grid layer is locked and the drawing layer hidden: one obstacle each is enough to leave
    // neither layer to select from.
    SETGLBDISPLAYGRIDLAYERLOCK(1);
    SETGLBDISPLAYDRAWINGLAYER(0);
    SelectAll();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Both layers are locked or invisible.");
    EXPECT_EQ(messages.shown[0].flags & msgbox::kIconMask, msgbox::kIconInformation);
    EXPECT_EQ(area.Present, 0);

    SETGLBDISPLAYGRIDLAYERLOCK(0);
    SETGLBDISPLAYDRAWINGLAYER(1);
    // Both layers can be used now but the diagram holds nothing, which needs the other message.
    // The recorder keeps the first one, hence a count of 2.
    SelectAll();
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].text, "Nothing to select.");
    EXPECT_EQ(messages.shown[1].flags & msgbox::kIconMask, msgbox::kIconInformation);
    EXPECT_EQ(GetSelectionKind(), kNothingSelected);
}

TEST_F(CellSelection, SelectAllTakesTheUsedCellsAndTheObjects)
{
    place({3, 1, 2}, kWireCell);
    place({3, 1, 3}, kWireCell);
    place({4, 0, 4}, kWireCell);
    // Rung 8, column 9 lies well away from the used cells, so the object has to widen the working
    // rectangle while the block stays small.
    const Rect far = symbolBox(0, {8, 1, 9});
    setDiagramObjects({rectangleObject(far[0], far[1], far[2], far[3])});
    SETALLDRAWINGOBJECTGRIDREFERENCEVALUES(0); // anchored to its cells, so it follows the zoom
    SETSCREENZOOMVALUE(1, 2.0f);

    SelectAll();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(GetSelectionKind(), kCellsAndObjectsSelected);
    EXPECT_EQ(ACCESSDRAWINGOBJECTSTATUS(0, 0, 1, 0), 1);
    // Every used cell is in the block, which spans their bounding rectangle.
    const std::vector<CellPosition> cells = highlightedCells();
    // Checks that the used cells are among the highlighted ones, not that they are the only ones,
    // since the bounding block also takes in empty cells.
    for (const CellPosition used : {CellPosition{3, 1, 2}, CellPosition{3, 1, 3}, CellPosition{4, 0, 4}})
        EXPECT_NE(std::ranges::find(cells, used), cells.end());
    EXPECT_EQ(sorted(HighlightedBlockCells(area)), cells);
    // The working rectangles reach the object in both windows.
    for (int32_t window = 0; window <= 1; ++window) {
        rw::DRAWINGOBJECT object{};
        // Recalculates the object's coordinates for this window's zoom. It has to come before the
        // read, or window 1 would be compared with coordinates for another zoom.
        SETDRAWINGOBJECTVALUESFROMGRIDREFERENCE(window, 1);
        ACCESSDRAWINGOBJECTSTRUCTURE(0, 0, 1, object);
        const Rect working = asRect(workingRect(area, window));
        EXPECT_EQ(working[2], std::max(object.X1, object.X2)) << window;
        EXPECT_EQ(working[3], std::max(object.Y1, object.Y2)) << window;
        EXPECT_LT(asRect(blockRect(area, window))[2], working[2]) << window;
    }
    EXPECT_EQ(selectionServiceCalls().cutCopyEnabled, true);
}

// --- the block on the screen -----------------------------------------------------------

struct ScreenWindow {
    // Registering the surface gives the id that the back buffer and the device context are made
    // from, so it comes first. After that the engine is told of both and can draw into the window.
    explicit ScreenWindow(int32_t window, QSize size) : n(window), surface(std::make_shared<user::SurfaceWindow>(size))
    {
        id = user::RegisterWindow(surface);
        buffer = user::CreateBackBuffer(id);
        SETDLLPICTUREBOXARRAY(n, user::GetDC(id), id, size.width(), size.height());
        SETDLLBITMAPARRAY(n, rw::DisplayBitmap{buffer.bitmap, buffer.dc, buffer.previous});
    }
    ~ScreenWindow()
    {
        // The engine's handles are cleared before the buffer and the window go, so it is not left
        // holding handles to something already released.
        SETDLLPICTUREBOXARRAY(n, 0, 0, 0, 0);
        SETDLLBITMAPARRAY(n, rw::DisplayBitmap{});
        user::DeleteBackBuffer(buffer);
        user::UnregisterWindow(id);
    }
    // Returns a separate copy, so a later redraw does not change a picture already taken.
    QImage image() const { return surface->surface().image()->copy(); }

    int32_t n;
    std::shared_ptr<user::SurfaceWindow> surface;
    user::HWND id = 0;
    user::BackBuffer buffer;
};

TEST_F(CellSelection, TheBlockShowsInBothWindowsAtTheirZooms)
{
    ColorScheme scheme{};
    SetDefaultColorScheme(scheme);
    handSchemeToEngine(0, scheme);
    // Vertical wires in columns 1 and 5, joined below by rows on rungs 2 and 4, give the block
    // something to be drawn over.
    for (int32_t rung = 1; rung <= 5; ++rung) {
        place({rung, 0, 1}, kWireCell);
        place({rung, 0, 5}, kWireCell);
    }
    for (int32_t column = 1; column <= 4; ++column) place({2, 1, column}, kWireCell);
    for (int32_t column = 1; column <= 4; ++column) place({4, 1, column}, kWireCell);
    ScreenWindow top(0, QSize(640, 480)), bottom(1, QSize(640, 480));
    DiagramDisplayState& display = diagramDisplay();
    display.DisplayReady = true;
    display.SplitScreen = 1;

    QImage sheet(1280, 960, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    // The second pass swaps the zooms, so each window is drawn once at 1 and once at 2, giving
    // four pictures on the sheet.
    const std::array<std::pair<float, float>, 2> zooms{{{1.0f, 2.0f}, {2.0f, 1.0f}}};
    for (size_t pass = 0; pass < zooms.size(); ++pass) {
        // The zoom is set before selecting, because the band is worked out from symbol boxes at
        // the current zoom of window 0.
        SETSCREENZOOMVALUE(0, zooms[pass].first);
        SETSCREENZOOMVALUE(1, zooms[pass].second);
        ClearCellSelection();
        ASSERT_EQ(selectBand({{2, 1, 2}, {2, 1, 3}, {3, 0, 2}, {3, 0, 4}}), 0);
        // A selected object right of the block widens its working rectangle.
        ASSERT_TRUE(ComputeHighlightedAreaRect(0, area, true, true));
        const Rect block = asRect(blockRect(area, 0));
        rw::DRAWINGOBJECT note = rectangleObject(block[2] + 20, block[1] + 10, block[2] + 90, block[3] - 10);
        note.Status = 1;
        setDiagramObjects({note});
        // Anchors the object to the grid at window 0's zoom, so its position can be worked out for
        // the other window too.
        SETALLDRAWINGOBJECTGRIDREFERENCEVALUES(0);
        ExtendHighlightedAreaToObjects(0);
        // Each window keeps its own working rectangle, so the widening is done once for each.
        ExtendHighlightedAreaToObjects(1);
        RedrawDiagramWindows();
        const QImage first = top.image(), second = bottom.image();
        painter.drawImage(0, int(pass) * 480, first);
        painter.drawImage(640, int(pass) * 480, second);

        // The block's fill is inverted: its centre differs from the background.
        for (const auto& [window, image] : {std::pair{0, first}, std::pair{1, second}}) {
            const Rect b = asRect(blockRect(area, window));
            const QRgb background = image.pixel(1, 1);
            // At zoom 2 the block may reach beyond the 640 by 480 picture; the pixel check is made
            // just where the whole block fits.
            if (b[2] < image.width() && b[3] < image.height()) {
                EXPECT_NE(image.pixel((b[0] + b[2]) / 2, (b[1] + b[3]) / 2), background) << window << " " << pass;
            }
        }
    }
    painter.end();
    // Drawing is switched off while both windows still exist; they are released when the test
    // returns.
    display.DisplayReady = false;
    // The sheet is there to be looked at; the pixel comparisons above decide the result.
    sheet.save(QString::fromStdString(::testing::TempDir() + "highlighted_block.png"));
}

} // namespace
} // namespace relaywright
