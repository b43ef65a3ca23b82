/*
 * Answers layout questions from a cell's packed fields, the window's text styles or a caller's
 * rectangles, and steps the cell's animation frame. Junction counts pass through one
 * bounds-checked helper, so neighbours off the grid add nothing. Visibility queries share one
 * installed box test and answer 0 until `setCellBoxTest` has supplied a real one. Frame stepping
 * takes its upper limit from the symbol's class and writes the new frame back into the cell.
 */
#include "engine/simulation/grid_queries.h"
#include "shared/class_data_file.h"

#include "engine/model/constants.h"
#include "engine/model/display_context.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/model_services.h"
#include "engine/rw16.h"
#include "platform/gdi/rect_ops.h"

#include <algorithm>
#include <array>

namespace rw16 {
namespace {

// Built on first use, so it exists however early a caller asks. It starts with a test that answers
// false because calling an empty `std::function` throws.
CellBoxTest& cellBoxTest()
{
    static CellBoxTest test = [](CellBox, int32_t, CellAddress, int32_t, int32_t, const int32_t*) { return false; };
    return test;
}

constexpr std::array<CellBox, 6> kVisibilityOrder{CellBox::Symbol,      CellBox::LeftTopLine,
                                                  CellBox::RightBottomLine, CellBox::Description,
                                                  CellBox::TerminalId1, CellBox::TerminalId2};
// Windows above this have only the symbol and line boxes.
constexpr int32_t kLastTextWindow = 1;
// Also the index in `kVisibilityOrder` where the text boxes begin; `ISENTIRECELLVISIBLE` splits
// the list there, so the texts must stay last.
constexpr size_t kBoxesWithoutTexts = 3;

bool lineEndCounts(int32_t rung, int32_t plane, int32_t column, CellField line)
{
    // `lineEndsAtJunction` asks for `column - 1` and `rung + 1`, which fall off the grid at its
    // edges.
    const DiagramExtent extent = scanExtent();
    if (rung < 1 || rung > extent.rungs || column < 1 || column > extent.columns) return false;
    const PackedCell* cell = ladderCell(rung, plane, column);
    if (!cell) return false;
    const int32_t code = cellValue(*cell, line);
    return (code & 0x01) && !(code & kShortLineBit);
}

// Room for the texts of a horizontal cell, from the description style's box 1
// and the terminal-ID style's boxes 2 and 3.
constexpr int32_t kUpperTextRoom = 15;
constexpr int32_t kLowestTextBottom = 31;
constexpr int32_t kLowerTextOffset = 16;

// The frame byte of an existing cell and the frames its symbol has.
struct CellFrames {
    // Null when there is no such cell, and then `count` is 0; callers test this before writing
    // through it.
    PackedCell* cell;
    int32_t frame;
    int32_t count;
};

CellFrames cellFrames(int32_t rung, int32_t plane, int32_t column)
{
    PackedCell* cell = ladderCell(rung, plane, column);
    if (!cell) return {nullptr, 0, 0};
    return {cell, cellValue(*cell, cellfield::kFrame), symbolFrameCount(cellValue(*cell, cellfield::kSymbolCode))};
}

gdi::RECT rectAt(const int32_t* rects, int32_t index)
{
    // Rectangles are numbered from 1 and take four words each, so rectangle 3 starts at word 8.
    const int32_t* r = rects + 4 * (index - 1);
    return {r[0], r[1], r[2], r[3]};
}

// Moves one edge of the box inwards by one: side 1 the top down, 2 the bottom
// up, 3 the right edge left, 4 the left edge right. False for another side or
// when the edge has reached the opposite one.
bool shrinkBox(int32_t* box, int32_t side)
{
    int32_t& left = box[0];
    int32_t& top = box[1];
    int32_t& right = box[2];
    int32_t& bottom = box[3];
    const bool vertical = side == 1 || side == 2;
    // Tested before the move, so a refused call leaves the box as it was, and the edges can meet
    // but not cross.
    if ((side < 1 || side > 4) || (vertical ? top >= bottom : left >= right)) return false;
    switch (side) {
    case 1: ++top; break;
    case 2: --bottom; break;
    case 3: --right; break;
    default: ++left; break;
    }
    return true;
}

} // namespace

int32_t lineEndsAtJunction(int32_t rung, int32_t column)
{
    // Each cell gives the end that touches the junction: the vertical cell of `rung` lies above it
    // and ends there, the one of `rung + 1` starts there.
    return lineEndCounts(rung, kHorizontalPlane, column, cellfield::kLTLine) +
           lineEndCounts(rung, kHorizontalPlane, column - 1, cellfield::kRBLine) +
           lineEndCounts(rung, kVerticalPlane, column, cellfield::kRBLine) +
           lineEndCounts(rung + 1, kVerticalPlane, column, cellfield::kLTLine);
}

void setCellBoxTest(CellBoxTest test)
{
    // An empty function puts the always-false test back, which keeps the stored one callable.
    cellBoxTest() = test ? std::move(test)
                         : [](CellBox, int32_t, CellAddress, int32_t, int32_t, const int32_t*) { return false; };
}

bool cellBoxMeets(CellBox box, int32_t window, CellAddress cell, int32_t hScroll, int32_t vScroll,
                  const int32_t* rect)
{
    return cellBoxTest()(box, window, cell, hScroll, vScroll, rect);
}

int32_t symbolFrameCount(int32_t symbolCode)
{
    if (symbolCode <= 0) return 1;
    const ModelServices& services = modelServices();
    // The lower bound of 1 keeps `count - 1`, the last frame, from going negative.
    return std::clamp(services.classMaxFrames(services.symbolClass(symbolCode)), 1, rw::classdata::kMostClassFrames);
}

} // namespace rw16

using namespace rw16;

// --- Junctions -------------------------------------------------------------------

int32_t CELLINTERSECTLT(int32_t rung, int32_t plane, int32_t column)
{
    if (!ladderCell(rung, plane, column)) return 0;
    // Vertical cell (3, 5) runs from J(2, 5) to J(3, 5), horizontal cell (3, 5) from J(3, 5) to
    // J(3, 6); hence the different offsets here and in `CELLINTERSECTRB`.
    return plane == kVerticalPlane ? lineEndsAtJunction(rung - 1, column) : lineEndsAtJunction(rung, column);
}

int32_t CELLINTERSECTRB(int32_t rung, int32_t plane, int32_t column)
{
    if (!ladderCell(rung, plane, column)) return 0;
    return plane == kVerticalPlane ? lineEndsAtJunction(rung, column) : lineEndsAtJunction(rung, column + 1);
}

// --- Visibility ---------------------------------------------------------------------

int32_t ISCELLVISIBLE(int32_t window, int32_t rung, int32_t plane, int32_t column, int32_t hScroll, int32_t vScroll,
                      const int32_t* rect)
{
    if (!rect) return 0;
    const CellAddress cell{rung, plane, column};
    // One box that meets the rectangle is enough. The answer is -1 here but 1 in
    // `ISENTIRECELLVISIBLE`, so callers should test for non-zero.
    for (CellBox box : kVisibilityOrder)
        if (cellBoxTest()(box, window, cell, hScroll, vScroll, rect)) return -1;
    return 0;
}

// Entire means that each box meets the rectangle, by the same test as `ISCELLVISIBLE`; a box that
// is partly outside still passes.
int32_t ISENTIRECELLVISIBLE(int32_t window, int32_t rung, int32_t plane, int32_t column, int32_t hScroll,
                            int32_t vScroll, const int32_t* rect)
{
    if (!rect) return 0;
    const CellAddress cell{rung, plane, column};
    for (size_t i = 0; i < kVisibilityOrder.size(); ++i) {
        if (i == kBoxesWithoutTexts && window > kLastTextWindow) return 0;
        if (!cellBoxTest()(kVisibilityOrder[i], window, cell, hScroll, vScroll, rect)) return 0;
    }
    return 1;
}

// --- Text room of a horizontal cell ------------------------------------------------

int32_t GETHORIZONTALCELLUPPERHEIGHT(int32_t window)
{
    const rw::FONTOPTIONS* description = textStyle(TextStyleKind::Description, window);
    if (!description) return 0;
    // Only a box that starts above the cell's origin adds room: a top of -6 gives 21, a top of 4
    // gives 15.
    return kUpperTextRoom + std::max(0, -description->BoxTop1);
}

int32_t GETHORIZONTALCELLLOWERHEIGHT(int32_t window)
{
    const rw::FONTOPTIONS* terminalId = textStyle(TextStyleKind::TerminalId, window);
    if (!terminalId) return 0;
    // Boxes ending at 28 and 34 give 34 - 16 = 18; if neither passes 31, the result stays 15.
    const int32_t lowest = std::max({kLowestTextBottom, terminalId->BoxTop2 + terminalId->BoxHeight2,
                                     terminalId->BoxTop3 + terminalId->BoxHeight3});
    return lowest - kLowerTextOffset;
}

// --- Rectangles -------------------------------------------------------------------------

int32_t OVERLAPPEDRECTS(const int32_t* rects, int32_t count)
{
    constexpr int32_t kLastTested = 10;
    if (!rects) return 0;
    // The last rectangle has no later partner, so a count of 0 or 1 gives 0. Rectangles past the
    // tenth are still compared as the later of a pair.
    for (int32_t i = 1; i <= std::min(kLastTested, count - 1); ++i) {
        gdi::RECT grown = rectAt(rects, i);
        // Growing by one makes touching edges count: a right edge at 10 meets a left edge at 10,
        // but not one at 11.
        gdi::InflateRect(&grown, 1, 1);
        for (int32_t j = i + 1; j <= count; ++j) {
            gdi::RECT overlap;
            const gdi::RECT other = rectAt(rects, j);
            if (gdi::IntersectRect(&overlap, &grown, &other)) return i;
        }
    }
    return 0;
}

// Shrinks one box in place until no overlap is reported in the whole list, so a clash between two
// other boxes shrinks it too, until its edges meet. With side 3, a right edge at 12 against a
// neighbour's left edge at 10 stops at 9. An unknown side changes nothing.
void GETLASTVALIDPOINT(int32_t side, int32_t* rects, int32_t box, int32_t count)
{
    if (!rects || box < 1 || box > count) return;
    int32_t* moved = rects + 4 * (box - 1);
    while (OVERLAPPEDRECTS(rects, count) != 0)
        if (!shrinkBox(moved, side)) return;
}

// --- Animation frames -------------------------------------------------------------------

void SYMBOLSTARTFRAME(int32_t rung, int32_t plane, int32_t column)
{
    if (PackedCell* cell = ladderCell(rung, plane, column)) setCellValue(*cell, cellfield::kFrame, 0);
}

void SYMBOLENDFRAME(int32_t rung, int32_t plane, int32_t column)
{
    const CellFrames f = cellFrames(rung, plane, column);
    // Frames count from 0, so a symbol with one frame ends where it starts.
    if (f.cell) setCellValue(*f.cell, cellfield::kFrame, f.count - 1);
}

int32_t SYMBOLNEXTFRAME(int32_t rung, int32_t plane, int32_t column)
{
    const CellFrames f = cellFrames(rung, plane, column);
    // There is no wrap-around: with 3 frames, frames 0 and 1 advance and return -1, while frame 2
    // stays and returns 0.
    if (!f.cell || f.frame >= f.count - 1) return 0;
    setCellValue(*f.cell, cellfield::kFrame, f.frame + 1);
    return -1;
}

int32_t SYMBOLPREVIOUSFRAME(int32_t rung, int32_t plane, int32_t column)
{
    const CellFrames f = cellFrames(rung, plane, column);
    // Stops at frame 0 without consulting the count, so a frame beyond the symbol's last one can
    // still step down.
    if (!f.cell || f.frame <= 0) return 0;
    setCellValue(*f.cell, cellfield::kFrame, f.frame - 1);
    return -1;
}
