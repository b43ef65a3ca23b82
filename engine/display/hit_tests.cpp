/*
 * Translates window points into what lies under them: a cell and its hot area, a rung or column
 * number, a multi-cell symbol or one of its text boxes, or a position for a view centred on the
 * point. For hot areas, the cursor position goes to a walk over the window's visible cells, with
 * one tester object holding the point and settings, and the first hit ends the walk. The other
 * functions compute from the display record's cell sizes or compare with outlines. Layout
 * positions are unscrolled, so scroll offsets are subtracted before a comparison with the point.
 */
#include "engine/display/hit_tests.h"

#include "engine/display/display_frame.h"
#include "engine/display/display_options.h"
#include "engine/display/symbol_geometry.h"
#include "engine/display/zoom_state.h"
#include "engine/model/configuration.h"
#include "engine/model/constants.h"
#include "engine/model/display_context.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/multicell_symbols.h"
#include "engine/model/drawing_layer.h"
#include "engine/rw16.h"
#include "platform/user/user.h"
#include "shared/vbmath.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

namespace rw16 {
namespace {

// Only this band along a wire cell's line is the wire's, at every zoom.
constexpr int32_t kWireBandInset = 13;
constexpr int32_t kStubHalfThickness = 2;
constexpr int32_t kCrossing = 4;
constexpr int32_t kSmallestRightWidth = 31;
constexpr int32_t kRightWidthOffset = 16;
constexpr int32_t kLeftWidthOffset = 15;

// Edges included, as the conversion library's point test.
bool holds(const PixelBox& b, int32_t x, int32_t y)
{
    return x >= b.left && x <= b.right && y >= b.top && y <= b.bottom;
}

// Narrows the box only across the wire, leaving its length alone: a horizontal cell from top 0 to
// bottom 40 keeps the band from 13 to 27.
PixelBox insetAcrossLine(PixelBox b, int32_t plane, int32_t inset)
{
    if (plane == kHorizontalPlane)
        b.top += inset, b.bottom -= inset;
    else
        b.left += inset, b.right -= inset;
    return b;
}

// A stub stretched across its line to the box's extent.
PixelBox stretchedAcross(PixelBox stub, int32_t plane, const PixelBox& to)
{
    if (plane == kHorizontalPlane)
        stub.top = to.top, stub.bottom = to.bottom;
    else
        stub.left = to.left, stub.right = to.right;
    return stub;
}

// The reference entry takes its style from the 100 % set instead of a window's set. The result can
// be null, and the width functions then return 0.
const rw::FONTOPTIONS* styleOf(TextStyleKind kind, int32_t entry)
{
    return entry == kReferenceEntry ? &textStyleAt100(kind) : textStyle(kind, entry);
}

// Holds one point and its settings for a whole walk, so that test() needs only the cell. Inside a
// cell the symbol box is tried first, then the text boxes, then the line, and the first hit wins
// where they overlap.
class CellHitTest {
public:
    CellHitTest(int32_t window, int32_t x, int32_t y, int32_t powerState, int32_t hScroll, int32_t vScroll,
                bool lineExtent)
        : window_(window), x_(x), y_(y), hScroll_(hScroll), vScroll_(vScroll), lineExtent_(lineExtent),
          zoom_(zoomFactor(window)),
          textsAndLines_(powerState == kPowerOff || powerState == kPowerDisabled)
    {
    }

    std::optional<HotArea> test(CellAddress a, const PackedCell& cell) const
    {
        const int32_t code = cellValue(cell, cellfield::kSymbolCode);
        // Parts of a multi-cell symbol give no hot area of their own; GETMULTICELLSYMBOLIDFROMXY
        // finds such symbols by their outline.
        if (code == kMultiCellPart) return std::nullopt;
        const PixelBox full = symbolBox(zoom_, a.rung, a.plane, a.column, hScroll_, vScroll_);
        PixelBox b = code == kWireCell ? insetAcrossLine(full, a.plane, kWireBandInset) : full;
        if (holds(b, x_, y_)) return HotArea{a.rung, a.plane, a.column, symbolKind(a), b};
        // Texts and lines can be hit only with power off or disabled. In other power states a
        // point outside the symbol box finds nothing in this cell.
        if (!textsAndLines_) return std::nullopt;
        // A cell with symbol code 0 skips the text boxes but still has its line tested. The text
        // test may widen b, and the line test below then works with the widened box.
        if (outlinesShown() && code != 0)
            if (const std::optional<HotArea> text = textBoxHit(a, cell, code, full, b)) return text;
        return lineHit(a, full, b);
    }

private:
    // The power point test comes first, so a cell that passes both tests is reported as a power
    // point.
    static int32_t symbolKind(CellAddress a)
    {
        if (ISCELLPOWERPOINT(a.rung, a.plane, a.column) != 0) return kHotPowerPoint;
        if (ISCELLXFMR(a.rung, a.plane, a.column) != 0) return kHotTransformer;
        return kHotSymbol;
    }

    std::optional<HotArea> found(CellAddress a, int32_t kind, const PixelBox& r) const
    {
        if (!holds(r, x_, y_)) return std::nullopt;
        return HotArea{a.rung, a.plane, a.column, kind, r};
    }

    // `b` is widened back to the full box once a wire cell's number box is tested.
    std::optional<HotArea> textBoxHit(CellAddress a, const PackedCell& cell, int32_t code, const PixelBox& full,
                                      PixelBox& b) const
    {
        // A negative text value means that the cell has no such text, so no box is tested for it.
        if (cellValue(cell, cellfield::kDescriptionText) >= 0) {
            const bool wire = code == kWireCell;
            if (wire) b = full;
            const PixelBox box = descriptionBox(zoom_, textLayoutType(), a, b, b);
            if (auto hit = found(a, wire ? kHotWireNumber : kHotDescription, box)) return hit;
        }
        // Without a terminal text style the id boxes cannot be placed, and the cell goes on to its
        // line test.
        const rw::FONTOPTIONS* style = textStyle(TextStyleKind::TerminalId, window_);
        if (!style) return std::nullopt;
        static constexpr std::array<CellField, 4> kIdFields{cellfield::kIdBoxText1, cellfield::kIdBoxText2,
                                                            cellfield::kWireIdText1, cellfield::kWireIdText2};
        for (int32_t n = 1; n <= 4; ++n) {
            if (cellValue(cell, kIdFields[static_cast<size_t>(n - 1)]) < 0) continue;
            // The hot area kind is counted up from the first id box, so the four kinds must keep
            // consecutive values in the order of kIdFields: n = 3 gives kHotIdBox1 + 2.
            if (const std::optional<PixelBox> box = terminalIdBox(zoom_, *style, n, a.column, a.plane, b))
                if (auto hit = found(a, kHotIdBox1 + n - 1, *box)) return hit;
        }
        return std::nullopt;
    }

    // The stubs sit on the painted line: they are placed from the full box,
    // and only stretched to the (possibly narrowed) box.
    std::optional<HotArea> lineHit(CellAddress a, const PixelBox& full, const PixelBox& b) const
    {
        const auto stub = [&](LineSide side) {
            const PixelBox s = lineSegment(zoom_, a.plane, side, full, kStubHalfThickness);
            return lineExtent_ ? stretchedAcross(s, a.plane, b) : s;
        };
        if (auto hit = found(a, kHotFirstLine, stub(LineSide::LeftOrTop))) return hit;
        PixelBox second = stub(LineSide::RightOrBottom);
        // The second stub is tested before the crossover, so on a horizontal line it is shortened
        // by half the crossover's width. Otherwise it would take hits meant for the crossover box.
        if (a.plane == kHorizontalPlane && CELLINTERSECTRB(a.rung, kHorizontalPlane, a.column) == kCrossing)
            second.right -= rw::vbIntDiv(GETXOVERBOXSIZE(window_), 2);
        if (auto hit = found(a, kHotSecondLine, second)) return hit;
        if (CELLINTERSECTRB(a.rung, a.plane, a.column) == kCrossing)
            return found(a, kHotCrossover, crossoverBox(zoom_, a.rung, a.column, hScroll_, vScroll_));
        return std::nullopt;
    }

    int32_t window_;
    int32_t x_;
    int32_t y_;
    int32_t hScroll_;
    int32_t vScroll_;
    bool lineExtent_;
    float zoom_;
    bool textsAndLines_;
};

// n and remainder of a coordinate over a pitch with a one-pixel seam, the
// truncating division of the grid arithmetic.
struct CellStep {
    int32_t index;
    int32_t remainder;
};
// Neighbouring cells share one pixel, so the step is the pitch less 1. With a pitch of 101, a
// value of 250 gives index 2 and remainder 50. The lower bound of 1 avoids division by zero, and a
// negative value gives a negative remainder.
CellStep stepOf(int32_t value, int32_t pitch)
{
    const int32_t seam = std::max(1, pitch - 1);
    return {value / seam, value % seam};
}

} // namespace

// Windows other than 0 and 1, and points that hit nothing, yield a default HotArea.
HotArea hotAreaAt(int32_t window, int32_t x, int32_t y, int32_t powerState, int32_t hScroll, int32_t vScroll,
                  bool lineExtent)
{
    if (window != 0 && window != 1) return {};
    const VisibleRange range = visibleRange(window);
    const CellHitTest test(window, x, y, powerState, hScroll, vScroll, lineExtent);
    // Box edges are inclusive, so a point on a shared edge lies in two boxes. The walk order
    // settles it: lower rung first, then lower column, then the vertical plane.
    for (int32_t rung = range.firstRung; rung <= range.lastRung; ++rung)
        for (int32_t column = range.firstColumn; column <= range.lastColumn; ++column)
            for (int32_t plane = kVerticalPlane; plane <= kHorizontalPlane; ++plane) {
                const PackedCell* cell = ladderCell(rung, plane, column);
                if (!cell) continue;
                if (const std::optional<HotArea> hit = test.test({rung, plane, column}, *cell)) return *hit;
            }
    return {};
}

} // namespace rw16

using namespace rw16;

// Uses the cursor's position at the time of the call. The handle serves to convert it to client
// coordinates and the window index to find the cells, so both must name the same window. Outputs
// are overwritten on a miss as well.
void GETHOTAREA(int32_t handle, int32_t window, int32_t powerState, int32_t& rung, int32_t& plane, int32_t& column,
                int32_t& kind, int32_t* rect, int32_t hScroll, int32_t vScroll, int32_t lineExtent)
{
    user::POINT point{};
    user::GetCursorPos(&point);
    user::ScreenToClient(handle, &point);
    const HotArea area = hotAreaAt(window, point.x, point.y, powerState, hScroll, vScroll, lineExtent == 1);
    rung = area.rung;
    plane = area.plane;
    column = area.column;
    kind = area.kind;
    if (rect) storePixelBox(area.rect, rect);
}

int32_t GETINDEXFROMHWND(int32_t handle)
{
    // A window record may itself hold handle 0, so this value is turned away before the
    // comparison.
    if (handle == 0) return -1;
    for (int32_t window = 0; window <= kLastDiagramWindow; ++window)
        if (const DisplayWindow* record = displayWindow(window); record && record->window == handle) return window;
    return -1;
}

int32_t GETVERTICALCELLRIGHTWIDTH(int32_t entry)
{
    const rw::FONTOPTIONS* t = styleOf(TextStyleKind::TerminalId, entry);
    const rw::FONTOPTIONS* d = styleOf(TextStyleKind::Description, entry);
    if (!t || !d) return 0;
    // Takes the rightmost edge of the text boxes, left plus width, but at least 31. Edges of 40,
    // 36 and 28 give 40 - 16 = 24, and narrow texts give 31 - 16 = 15.
    const int32_t widest = std::max({kSmallestRightWidth, t->BoxLeft0 + t->BoxWidth0, t->BoxLeft1 + t->BoxWidth1,
                                     d->BoxLeft0 + d->BoxWidth0});
    return widest - kRightWidthOffset;
}

int32_t GETVERTICALCELLLEFTWIDTH(int32_t entry)
{
    const rw::FONTOPTIONS* w = styleOf(TextStyleKind::WireId, entry);
    if (!w) return 0;
    // Only boxes reaching left of 0 widen the result: a left edge of -20 gives 20 + 15 = 35, while
    // positive edges give 15.
    return std::abs(std::min({0, w->BoxLeft0, w->BoxLeft1})) + kLeftWidthOffset;
}

int32_t GETRUNGNUMBERFROMY(int32_t entry, int32_t y, int32_t& flag)
{
    const rw::DisplayRecord* display = displayRecord(entry);
    const rw::SymbolSize* reference = symbolSize(kReferenceEntry);
    flag = 1;
    if (!display || !reference) return 0;
    const int32_t pitch = display->CellSizeY;
    // The first step begins below the reference entry's centre offset, which is removed before
    // dividing.
    const CellStep s = stepOf(y - reference->CentreOffset - 1, pitch);
    int32_t result = s.index;
    if (s.remainder > 0) {
        result = s.index + 1;
        // The flag is 1 near the end of the step. With a pitch of 101 and an upper height of 30,
        // remainder 50 gives 0 and remainder 80 gives 1, since 80 > 71. A remainder of 0 stays on
        // the lower rung with flag 1.
        flag = s.remainder > pitch - GETHORIZONTALCELLUPPERHEIGHT(entry) ? 1 : 0;
    }
    result = std::min(result, diagramExtent().rungs);
    // Points between the top of the diagram and the first step count as rung 1; above the top the
    // result can stay 0 or less.
    if (result == 0 && y >= 0) result = 1;
    return result;
}

int32_t GETCOLNUMBERFROMX(int32_t entry, int32_t x, int32_t& flag)
{
    const rw::DisplayRecord* display = displayRecord(entry);
    flag = 1;
    if (!display) return 0;
    const int32_t pitch = display->CellSizeX;
    const int32_t left = GETVERTICALCELLLEFTWIDTH(entry);
    const int32_t right = GETVERTICALCELLRIGHTWIDTH(entry);
    const int32_t shifted = x - 1;
    int32_t result = 1;
    // The first column also includes the left width, so it is handled apart. With pitch 81, left
    // 35 and right 24, x = 200 gives 199 - 35 = 164, index 2 with remainder 4, hence column 3 and
    // flag 0. For x = 100 the result is column 1, with flag 1 because 99 > 60.
    if (shifted > left + pitch) {
        const CellStep s = stepOf(shifted - left, pitch);
        result = s.index;
        if (s.remainder > 0) {
            result = s.index + 1;
            flag = s.remainder > right ? 1 : 0;
        }
    } else {
        flag = shifted > right + left + 1 ? 1 : 0;
    }
    return std::min(result, diagramExtent().columns);
}

int32_t GETMULTICELLSYMBOLIDFROMXY(int32_t window, int32_t x, int32_t y, int32_t hScroll, int32_t vScroll)
{
    // Symbols count from 1, so 0 can stand for no hit. Where outlines overlap, the symbol with the
    // lowest number is returned.
    for (int32_t i = 1; i <= multiCellSymbols().upper(); ++i) {
        int32_t r[4] = {};
        GETMULTICELLSYMBOLOUTLINERECT(window, i, r);
        if (x >= r[0] - hScroll && x <= r[2] - hScroll && y >= r[1] - vScroll && y <= r[3] - vScroll) return i;
    }
    return 0;
}

int32_t GETMULTICELLSYMBOLTEXTBOXID(int32_t window, int32_t symbol, int32_t x, int32_t y, int32_t hScroll,
                                    int32_t vScroll)
{
    const rw::MULTICELLSYMBOL* s = multiCellSymbols().at(symbol);
    DrawingObjectArray* objects = drawingObjects(1);
    if (!s || !objects) return 0;
    for (size_t range = 0; range < rw::kMultiCellPictureRanges; ++range) {
        const rw::McsObjectRange r = s->PictureRanges[range];
        // An object number below 1 is skipped by raising the start, and a range whose last number
        // lies below its start is passed over.
        for (int32_t j = std::max(1, r.First); j <= r.Last; ++j) {
            // The object is read only after this call, which sets its values for this symbol and
            // window. The test therefore changes objects of set 1 even when nothing is hit.
            SETMULTICELLSYMBOLOBJECTVALUES(window, symbol, j, static_cast<int32_t>(range));
            const rw::DRAWINGOBJECT* o = objects->at(j);
            // Ends the current range only; the remaining ranges are still searched.
            if (!o) break;
            if (o->ObjectType == rw16::kTextBoxObject && o->LineWidth != 0 && x >= o->X1 - hScroll &&
                x <= o->X2 - hScroll && y >= o->Y1 - vScroll && y <= o->Y2 - vScroll)
                return j;
        }
    }
    return 0;
}

void GETDIAGRAMPOSITIONINFOFROMPOINT(int32_t window, const int32_t* point, const int32_t* view, int32_t minX,
                                     int32_t minY, int32_t& firstColumn, int32_t& firstRung, int32_t& lastColumn,
                                     int32_t& lastRung, int32_t& x, int32_t& y, int32_t& xExcess, int32_t& yExcess)
{
    const rw::DisplayRecord* display = displayRecord(window);
    const rw::DisplayRecord* reference = displayRecord(kReferenceEntry);
    const rw::SymbolSize* size = symbolSize(window);
    // On a failed check the function returns with all outputs as the caller left them.
    if ((window != 0 && window != 1) || !point || !view || !display || !reference || !size) return;
    const float zoom = zoomFactor(window);
    // Brings window distances back to 100 %, the scale of the reference record used for the
    // resulting position.
    const double inverse = 1.0 / static_cast<double>(divisorZoom(zoom));
    const int32_t hScroll = horizontalScroll(window);
    const int32_t vScroll = verticalScroll(window);
    int32_t plane = 0;
    const int32_t c = GETCOLUMNFROMX(window, point[0], hScroll, plane);
    const int32_t r = GETRUNGFROMY(window, point[1], vScroll, plane);
    // The point's distance from its column's position, with the left margin added, converted to
    // 100 %. The y value below does the same with the vertical line length.
    const int32_t px =
        rw::roundHalfEven((point[0] - (GETSYMBOLLC(zoom, c, 0) - hScroll) + display->LeftMargin) * inverse);
    const int32_t py =
        rw::roundHalfEven((point[1] - (GETSYMBOLUR(zoom, r, 0) - vScroll) + size->VerticalLineLength) * inverse);
    const DiagramExtent extent = diagramExtent();
    // The range takes one neighbour on each side within the diagram, so column 1 gives columns 1
    // to 2 when there are at least two.
    firstColumn = std::max(1, c - 1);
    lastColumn = std::min(extent.columns, c + 1);
    firstRung = std::max(1, r - 1);
    lastRung = std::min(extent.rungs, r + 1);
    // One axis: the position that centres the point in the view, kept inside
    // the limits; the excess says how far it had to move.
    const auto place = [](int32_t value, int32_t low, int32_t high, int32_t& out, int32_t& excess) {
        // With limits 0 and 500, a value of 560 gives 500 and excess 60, and -20 gives 0 and
        // excess -20. The excess is written only when the value moves; otherwise it keeps the
        // caller's value.
        if (value < low) {
            excess = value - low;
            value = low;
        } else if (value > high) {
            excess = value - high;
            value = high;
        }
        out = value;
    };
    const int32_t width = view[2] - view[0];
    const int32_t height = view[3] - view[1];
    // Columns advance by the cell size less the shared pixel. With size 81, column 3 and px 20 the
    // point lies at 160 + 20 = 180, and a view 300 wide starts at 180 - 150 = 30 before the limits
    // apply.
    place((reference->CellSizeX - 1) * (c - 1) + px - width / 2, minX, reference->TotalSizeX - minX - width, x,
          xExcess);
    place((reference->CellSizeY - 1) * (r - 1) + py - height / 2, minY, reference->TotalSizeY - minY - height, y,
          yExcess);
}
