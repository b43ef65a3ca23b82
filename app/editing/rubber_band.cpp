/*
 * Follows the pointer during a drag with an inverted outline and returns the two ends in diagram
 * pixels. Both entry points describe the band in a BandSpec and hand it to trackBand, which lets
 * DragDriver call BandTracker::step until the drag is over, then erases the outline and adds the
 * scroll to the ends. Drawing a second time with the same ends is what erases, so the outline has
 * to be inverted again before its ends or the window's scroll change. Points inside the tracker
 * are window pixels and must be shifted whenever the window scrolls.
 */
#include "app/editing/rubber_band.h"

#include "app/display/diagram_surfaces.h"
#include "app/display/diagram_window_widgets.h"
#include "app/display/drag_driver.h"
#include "app/display/key_state.h"
#include "app/editing/drawing_tool_state.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"
#include "platform/rw16convert/rw16convert.h"
#include "platform/user/user.h"

#include <algorithm>

namespace relaywright {

namespace {

constexpr int32_t kSelectionBand = 0;
constexpr int32_t kPowerSwitchOffState = 3;

// What one band tracks.
struct BandSpec {
    int32_t window = 0;
    gdi::POINT start{};   // window pixels
    int32_t type = kSelectionBand;
    int32_t penStyle = 0, penWidth = 1;
    bool snapPoints = false; // points snap while the snap grid is on or Ctrl is held
    bool snapGrid = false;
    // False keeps `start` exactly where it was given, as for a resize anchor; true snaps the press
    // again at each step.
    bool snapStart = false;
    bool autoScroll = true, scrollX = true, scrollY = true;
    std::optional<int32_t> fixedX, fixedY; // diagram coordinates
    RubberBandBounds bounds;
    int32_t powerState = 0;
    bool hideSnapGridAfter = true;
};

struct Grid {
    int32_t x = 1, y = 1, offsetX = 0;
};

// The grid points snap to: the window's cell grid with Ctrl or without
// snap, else the snap grid at the window's zoom.
Grid snapGridOf(int32_t window, bool snap)
{
    Grid grid;
    // Ctrl wins over an active snap grid. The cell pitch is twice the line plus the symbol size
    // less one: a line of 20 and a size of 31 give 40 + 31 - 1 = 70.
    if (IsCtrlKeyDown() || !snap) {
        grid.x = GETSYMBOLHORIZLINE(window) * 2 + GETSYMBOLSIZE(window) - 1;
        grid.y = GETSYMBOLVERTLINE(window) * 2 + GETSYMBOLSIZE(window) - 1;
        grid.offsetX = GETVERTICALCELLLEFTWIDTH(window);
        return grid;
    }
    int32_t spacing[2] = {};
    GETSNAPGRIDVALUESTRUCTURE(spacing, GETSCREENZOOMVALUE(window));
    grid.x = spacing[0];
    grid.y = spacing[1];
    return grid;
}

// A pitch of zero or less gives 0, which avoids a division by zero.
int32_t positiveModulo(int32_t value, int32_t by) { return by > 0 ? value % by : 0; }

// Whether a band of this shape is squared now.
bool bandIsSquare(int32_t type)
{
    if (type == kSelectionBand) return false;
    // Proportional types are squared whatever keys are held. Shift squares the other shapes except
    // lines, and not while Ctrl is down, which picks the cell grid.
    return ISDRAWINGOBJECTAPROPORTIONALTYPE(type) != 0 || (IsShiftKeyDown() && !IsCtrlKeyDown() && type != kLineObject);
}

bool samePoint(gdi::POINT a, gdi::POINT b) { return a.x == b.x && a.y == b.y; }

class BandTracker {
public:
    BandTracker(DiagramSurfaces& main, const BandSpec& spec)
        : main_(main), spec_(spec), pressed_(spec.start), start_(spec.start), current_(spec.start),
          zoom_(GETSCREENZOOMVALUE(spec.window))
    {
        // startNow returns start_ itself when the start is not snapped, so start_ must already
        // hold the given point here.
        start_ = startNow();
        current_ = start_;
    }

    int32_t hScroll() const { return main_.HScrollWindow(spec_.window).value(); }
    int32_t vScroll() const { return main_.VScrollWindow(spec_.window).value(); }
    bool snapping() const { return spec_.snapPoints && (spec_.snapGrid || IsCtrlKeyDown()); }

    gdi::POINT cursor() const
    {
        gdi::POINT point{};
        user::GetCursorPos(&point);
        user::ScreenToClient(main_.picwindow(spec_.window).hwnd(), &point);
        return point;
    }

    // The fixed end: the press on the grid in use now (so it follows Ctrl
    // onto the cells), or the anchor it was given.
    gdi::POINT startNow() const
    {
        if (!spec_.snapStart) return start_;
        // Snapping starts from the raw press each time, not from the last snapped point, so
        // pressing and releasing Ctrl does not let the start drift.
        return snapping() ? snapToDiagramGrid(spec_.window, spec_.snapGrid, pressed_, hScroll(), vScroll()) : pressed_;
    }

    // Draws (or, drawn again, erases) the band from start to current.
    void invertBand()
    {
        const int32_t dc = DisplayBitmaps().at(static_cast<size_t>(spec_.window)).DeviceContext;
        if (dc == 0) return;
        const int previous = gdi::SetROP2(dc, gdi::R2_NOT);
        const int32_t from[2] = {start_.x, start_.y};
        int32_t to[2] = {current_.x, current_.y};
        DRAWRUBBERBAND(dc, spec_.type, spec_.penStyle, spec_.penWidth, from, to, zoom_);
        // The call gets the end as a writable array, so it is read back: the erasing call and the
        // returned corner then use what was left there.
        current_ = gdi::POINT{to[0], to[1]};
        // The previous mode is put back so that later drawing into this shared buffer is not
        // inverted too.
        gdi::SetROP2(dc, previous);
        showBuffer();
    }

    void showBuffer()
    {
        const QWidget& surface = main_.picwindow(spec_.window);
        const int32_t whole[4] = {0, 0, surface.width(), surface.height()};
        INVALIDATEDISPLAYRECT(spec_.window, whole, 0);
    }

    // The band from `start` to `point`; none while the pointer has not left the start.
    void moveTo(gdi::POINT start, gdi::POINT point)
    {
        // Before the first band the pointer is compared with the start; afterwards both ends are
        // compared with what is drawn, since Ctrl can move the start under a resting pointer. A
        // drawn band brought back to its start is still drawn, so the result is then Done, not
        // Unmoved.
        const bool unchanged = drawn_ ? samePoint(start, start_) && samePoint(point, current_) : samePoint(point, start);
        if (unchanged) {
            start_ = start;
            return;
        }
        // The old outline must go while start_ and current_ still describe it; with the new ends
        // it would leave a stray line.
        if (drawn_) invertBand();
        start_ = start;
        current_ = point;
        invertBand();
        drawn_ = true;
    }

    // Scrolls the window by the step; the fixed end stays on its diagram point.
    void scrollBy(int32_t dx, int32_t dy)
    {
        if (dx != 0) main_.HScrollWindow(spec_.window).setValue(hScroll() + dx);
        if (dy != 0) main_.VScrollWindow(spec_.window).setValue(vScroll() + dy);
        // Window points move against the scroll: after a step of 10 to the right, a press at 200
        // lies at 190, with the same sum of point and scroll. current_ is left out because step
        // computes it anew.
        for (gdi::POINT* p : {&pressed_, &start_}) {
            p->x -= dx;
            p->y -= dy;
        }
    }

    // The pointer in window pixels within the bounds, and the scroll step due
    // at the window's edge.
    gdi::POINT pointer(int32_t& dx, int32_t& dy) const
    {
        gdi::POINT point = cursor();
        const RubberBandBounds& b = spec_.bounds;
        // The scroll step below is worked out from the clamped point, so bounds that end short of
        // the window's edge also limit scrolling. std::clamp needs each minimum to be no greater
        // than its maximum.
        point.x = std::clamp(point.x, b.minX, b.maxX);
        point.y = std::clamp(point.y, b.minY, b.maxY);
        dx = dy = 0;
        if (spec_.autoScroll) {
            int32_t at[2] = {point.x, point.y};
            const QWidget& surface = main_.picwindow(spec_.window);
            const DiagramScrollBar& h = main_.HScrollWindow(spec_.window);
            const DiagramScrollBar& v = main_.VScrollWindow(spec_.window);
            AUTOSCROLLINGVALUES(spec_.window, at, surface.width(), surface.height(), h.value(), h.maximum(),
                                v.value(), v.maximum(), GETDISPLAYOVERLAPSIZE(spec_.window), spec_.scrollX ? 1 : 0,
                                dx, spec_.scrollY ? 1 : 0, dy);
        }
        return point;
    }

    // The band's moving end for the pointer: snapped, kept on an edge
    // handle's line, squared.
    gdi::POINT shaped(gdi::POINT point, gdi::POINT start) const
    {
        // The order matters: a fixed coordinate overrides the snapped one, and squaring works on
        // the result. Fixed values are diagram coordinates, so 500 at a scroll of 120 becomes 380
        // in the window.
        if (snapping()) point = snapToDiagramGrid(spec_.window, spec_.snapGrid, point, hScroll(), vScroll());
        if (spec_.fixedX) point.x = *spec_.fixedX - hScroll();
        if (spec_.fixedY) point.y = *spec_.fixedY - vScroll();
        if (bandIsSquare(spec_.type)) {
            const int32_t fixed[2] = {start.x, start.y};
            int32_t moving[2] = {point.x, point.y};
            MAKEXYSPROPORTIONAL(fixed, moving);
            point = gdi::POINT{moving[0], moving[1]};
        }
        return point;
    }

    void step()
    {
        if (abandoned_ || powerChanged_) return;
        int32_t dx = 0, dy = 0;
        const gdi::POINT raw = pointer(dx, dy);
        const bool scrolling = dx != 0 || dy != 0;
        // With no band drawn yet the window is not scrolled either; the drag is given up and later
        // steps return at once.
        if (scrolling && !drawn_) {
            abandoned_ = true;
            return;
        }
        if (scrolling) {
            invertBand();
            scrollBy(dx, dy);
        }
        const gdi::POINT start = startNow();
        const gdi::POINT point = shaped(raw, start);
        // The band was already erased before scrolling, so it is drawn here directly. moveTo would
        // invert the old outline once more and leave it on the buffer.
        if (scrolling) {
            start_ = start;
            current_ = point;
            invertBand();
        } else {
            moveTo(start, point);
        }
        // Tested after drawing, so a band may still be on the buffer when the state changes;
        // finish removes it.
        if (spec_.powerState != 0 && GETGLBPOWERSWITCH() != spec_.powerState) powerChanged_ = true;
    }

    void finish()
    {
        if (drawn_) invertBand();
    }

    DiagramSurfaces& main_;
    // Held by reference: the spec has to outlive the tracker, as the callers' local one does
    // during trackBand.
    const BandSpec& spec_;
    gdi::POINT pressed_; // the press, moved along with the window's scrolling
    gdi::POINT start_;
    gdi::POINT current_;
    // Read once, so that drawing and erasing use the same zoom through the whole drag.
    float zoom_;
    bool drawn_ = false;
    bool abandoned_ = false; // scrolled before any band: the drag runs out doing nothing
    bool powerChanged_ = false;
};

int32_t trackBand(const BandSpec& spec, gdi::POINT& corner1, gdi::POINT& corner2)
{
    DiagramSurfaces* main = diagramWindows();
    if (!main || spec.window < 0 || spec.window > 1) return kRubberBandNotDrawn;
    BandTracker band(*main, spec);
    // The code below reads the final state from `band`, so it relies on run returning after the
    // last step.
    DragDriver::run(&main->picwindow(spec.window), [&band] { band.step(); });

    // Placed before the early returns so that the grid is also hidden after an abandoned drag or a
    // power change.
    if (spec.hideSnapGridAfter) SETSNAPGRIDVISIBLE(0);
    band.finish();
    if (band.powerChanged_) return kRubberBandPowerChanged;
    if (band.abandoned_) return kRubberBandNotDrawn;
    // Without a band current_ may be out of date, because Ctrl can have moved start_ since; the
    // end is then the start itself.
    const gdi::POINT end = band.drawn_ ? band.current_ : band.start_;
    corner1 = gdi::POINT{band.start_.x + band.hScroll(), band.start_.y + band.vScroll()};
    corner2 = gdi::POINT{end.x + band.hScroll(), end.y + band.vScroll()};
    return band.drawn_ ? kRubberBandDone : kRubberBandUnmoved;
}

} // namespace

gdi::POINT snapToDiagramGrid(int32_t window, bool snapGrid, gdi::POINT point, int32_t hScroll, int32_t vScroll)
{
    const Grid grid = snapGridOf(window, snapGrid);
    const int32_t overlap = GETDISPLAYOVERLAPSIZE(window);
    // Grid lines are fixed to the diagram, so in the window they shift by the remainder of the
    // scroll. With a pitch of 50 and a scroll of 130 the remainder is 30: a snapped 100 becomes
    // 70, which is diagram point 200. A result may be negative near the left or top edge.
    point.x = CALCSNAPGRIDVALUE(window, 0, GETDISPLAYTOTALSIZEX(window) - overlap, grid.x, point.x, grid.offsetX) -
              positiveModulo(hScroll, grid.x);
    point.y = CALCSNAPGRIDVALUE(window, 0, GETDISPLAYTOTALSIZEY(window) - overlap, grid.y, point.y, 0) -
              positiveModulo(vScroll, grid.y);
    return point;
}

int32_t TrackRubberBand(int32_t window, bool snap, gdi::POINT start, bool autoScroll, const RubberBandBounds& bounds,
                        gdi::POINT& corner1, gdi::POINT& corner2, int32_t penStyle, int32_t penWidth,
                        int32_t powerState)
{
    BandSpec spec;
    spec.window = window;
    spec.start = start;
    const DrawingPen pen = toolPen(drawingToolState());
    spec.type = drawingToolState().ToolType;
    spec.penStyle = penStyle == kUseToolPen ? pen.style : penStyle;
    spec.penWidth = penWidth == kUseToolPen ? pen.width : penWidth;
    // The selection band follows the pointer pixel by pixel, and its start stays at the raw press,
    // even with Ctrl held.
    spec.snapPoints = spec.type != kSelectionBand;
    spec.snapGrid = snap;
    spec.snapStart = true;
    spec.autoScroll = autoScroll;
    spec.bounds = bounds;
    // State 3 becomes 0, which switches off the power check in step.
    spec.powerState = powerState == kPowerSwitchOffState ? 0 : powerState;
    return trackBand(spec, corner1, corner2);
}

int32_t TrackShapeBand(const ShapeBand& band, gdi::POINT& corner1, gdi::POINT& corner2)
{
    DiagramSurfaces* main = diagramWindows();
    // trackBand makes the same test, but the scroll bars of this window are read before that call.
    if (!main || band.window < 0 || band.window > 1) return kRubberBandNotDrawn;
    BandSpec spec;
    spec.window = band.window;
    // The anchor is turned into window pixels here and trackBand adds the scroll again, so corner1
    // comes back as the anchor even if the window scrolled meanwhile.
    spec.start = gdi::POINT{band.anchor.x - main->HScrollWindow(band.window).value(),
                            band.anchor.y - main->VScrollWindow(band.window).value()};
    spec.type = band.type;
    spec.penStyle = band.penStyle;
    spec.penWidth = band.penWidth;
    spec.snapPoints = true;
    spec.snapGrid = band.snapGrid;
    spec.scrollX = band.scrollX;
    spec.scrollY = band.scrollY;
    spec.fixedX = band.fixedX;
    spec.fixedY = band.fixedY;
    spec.hideSnapGridAfter = false;
    return trackBand(spec, corner1, corner2);
}

} // namespace relaywright
