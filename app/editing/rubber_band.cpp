#include "app/editing/rubber_band.h"

#include "app/input/drag_driver.h"
#include "app/input/keyboard.h"
#include "app/input/pointer_stand_ins.h"
#include "app/mainwindow/diagram_surfaces.h"
#include "app/mainwindow/main_window.h"
#include "app/startup/startup.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"
#include "platform/rw16convert/rw16convert.h"
#include "platform/user/user.h"

#include <algorithm>
#include <array>

namespace relaywright {

namespace {

constexpr int32_t kLineTool = 2;
constexpr int32_t kSelectionBandTool = 0;
constexpr int32_t kPowerSwitchOffState = 3;

struct Grid {
    int32_t x = 1, y = 1, offsetX = 0;
};

// The grid points snap to: the window's cell grid with Ctrl or without
// snap, else the snap grid at the window's zoom.
Grid snapGridOf(int32_t window, bool snap, float zoom)
{
    Grid grid;
    if (IsCtrlKeyDown() || !snap) {
        grid.x = GETSYMBOLHORIZLINE(window) * 2 + GETSYMBOLSIZE(window) - 1;
        grid.y = GETSYMBOLVERTLINE(window) * 2 + GETSYMBOLSIZE(window) - 1;
        grid.offsetX = GETVERTICALCELLLEFTWIDTH(window);
        return grid;
    }
    int32_t spacing[2] = {};
    GETSNAPGRIDVALUESTRUCTURE(spacing, zoom);
    grid.x = spacing[0];
    grid.y = spacing[1];
    return grid;
}

int32_t positiveModulo(int32_t value, int32_t by) { return by > 0 ? value % by : 0; }

// A window point on the grid fixed to the diagram.
gdi::POINT snapPoint(int32_t window, const Grid& grid, gdi::POINT point, int32_t hScroll, int32_t vScroll)
{
    const int32_t overlap = GETDISPLAYOVERLAPSIZE(window);
    point.x = CALCSNAPGRIDVALUE(window, 0, GETDISPLAYTOTALSIZEX(window) - overlap, grid.x, point.x, grid.offsetX) -
              positiveModulo(hScroll, grid.x);
    point.y = CALCSNAPGRIDVALUE(window, 0, GETDISPLAYTOTALSIZEY(window) - overlap, grid.y, point.y, 0) -
              positiveModulo(vScroll, grid.y);
    return point;
}

class BandTracker {
public:
    BandTracker(frmmain& main, int32_t window, gdi::POINT start, int32_t penStyle, int32_t penWidth)
        : main_(main), window_(window), start_(start), current_(start), penStyle_(penStyle), penWidth_(penWidth),
          zoom_(GETSCREENZOOMVALUE(window)), tool_(standin::DrawingToolType())
    {
    }

    int32_t hScroll() const { return main_.HScrollWindow(window_).value(); }
    int32_t vScroll() const { return main_.VScrollWindow(window_).value(); }
    float zoom() const { return zoom_; }
    int32_t tool() const { return tool_; }

    gdi::POINT cursor() const
    {
        gdi::POINT point{};
        user::GetCursorPos(&point);
        user::ScreenToClient(main_.picwindow(window_).hwnd(), &point);
        return point;
    }

    // Draws (or, drawn again, erases) the band from start to current.
    void invertBand()
    {
        const int32_t dc = DisplayBitmaps().at(static_cast<size_t>(window_)).DeviceContext;
        if (dc == 0) return;
        const int previous = gdi::SetROP2(dc, gdi::R2_NOT);
        const int32_t from[2] = {start_.x, start_.y};
        int32_t to[2] = {current_.x, current_.y};
        DRAWRUBBERBAND(dc, tool_, penStyle_, penWidth_, from, to, zoom_);
        current_ = gdi::POINT{to[0], to[1]};
        gdi::SetROP2(dc, previous);
        showBuffer();
    }

    void showBuffer()
    {
        const QWidget& surface = main_.picwindow(window_);
        const int32_t whole[4] = {0, 0, surface.width(), surface.height()};
        INVALIDATEDISPLAYRECT(window_, whole, 0);
    }

    void moveTo(gdi::POINT point)
    {
        const bool still = point.x == current_.x && point.y == current_.y;
        if (still && (drawn_ || (point.x == start_.x && point.y == start_.y))) return;
        if (drawn_) invertBand();
        current_ = point;
        invertBand();
        drawn_ = true;
    }

    // Scrolls the window by the step; the start stays on its diagram point.
    void scrollBy(int32_t dx, int32_t dy, gdi::POINT point)
    {
        invertBand();
        if (dx != 0) main_.HScrollWindow(window_).setValue(hScroll() + dx);
        if (dy != 0) main_.VScrollWindow(window_).setValue(vScroll() + dy);
        start_.x -= dx;
        start_.y -= dy;
        current_ = point;
        invertBand();
    }

    void finish()
    {
        if (drawn_) invertBand();
    }

    frmmain& main_;
    int32_t window_;
    gdi::POINT start_;
    gdi::POINT current_;
    int32_t penStyle_;
    int32_t penWidth_;
    float zoom_;
    int32_t tool_;
    bool drawn_ = false;
    bool abandoned_ = false; // scrolled before any band: the drag runs out doing nothing
    bool powerChanged_ = false;
};

} // namespace

int32_t TrackRubberBand(int32_t window, bool snap, gdi::POINT start, bool autoScroll, const RubberBandBounds& bounds,
                        gdi::POINT& corner1, gdi::POINT& corner2, int32_t penStyle, int32_t penWidth,
                        int32_t powerState)
{
    frmmain* main = mainWindow();
    if (!main || window < 0 || window > 1) return kRubberBandNotDrawn;
    if (powerState == kPowerSwitchOffState) powerState = 0;
    const bool toolCurrent = standin::DrawingToolType() != kSelectionBandTool;
    if (penStyle == kUseToolPen) penStyle = 0;
    if (penWidth == kUseToolPen) penWidth = 1;

    BandTracker band(*main, window, start, penStyle, penWidth);
    const bool snapping = toolCurrent && (snap || IsCtrlKeyDown());
    if (snapping) {
        band.start_ = snapPoint(window, snapGridOf(window, snap, band.zoom()), start, band.hScroll(), band.vScroll());
        band.current_ = band.start_;
    }

    QWidget& surface = main->picwindow(window);
    const auto step = [&] {
        if (band.abandoned_ || band.powerChanged_) return;
        gdi::POINT point = band.cursor();
        point.x = std::clamp(point.x, bounds.minX, bounds.maxX);
        point.y = std::clamp(point.y, bounds.minY, bounds.maxY);
        int32_t dx = 0, dy = 0;
        if (autoScroll) {
            int32_t pointer[2] = {point.x, point.y};
            const DiagramScrollBar& h = main->HScrollWindow(window);
            const DiagramScrollBar& v = main->VScrollWindow(window);
            AUTOSCROLLINGVALUES(window, pointer, surface.width(), surface.height(), h.value(), h.maximum(),
                                v.value(), v.maximum(), GETDISPLAYOVERLAPSIZE(window), 1, dx, 1, dy);
        }
        if (snapping) point = snapPoint(window, snapGridOf(window, snap, band.zoom()), point, band.hScroll(),
                                        band.vScroll());
        const bool square = band.tool() != kSelectionBandTool &&
                            (ISDRAWINGOBJECTAPROPORTIONALTYPE(band.tool()) != 0 ||
                             (IsShiftKeyDown() && !IsCtrlKeyDown() && band.tool() != kLineTool));
        if (square) {
            const int32_t fixed[2] = {band.start_.x, band.start_.y};
            int32_t moving[2] = {point.x, point.y};
            MAKEXYSPROPORTIONAL(fixed, moving);
            point = gdi::POINT{moving[0], moving[1]};
        }
        if (dx != 0 || dy != 0) {
            if (!band.drawn_) {
                band.abandoned_ = true;
                return;
            }
            band.scrollBy(dx, dy, point);
        } else {
            band.moveTo(point);
        }
        if (powerState != 0 && GETGLBPOWERSWITCH() != powerState) band.powerChanged_ = true;
    };
    DragDriver::run(&surface, step);

    SETSNAPGRIDVISIBLE(0);
    band.finish();
    if (band.powerChanged_) return kRubberBandPowerChanged;
    if (!band.drawn_ || band.abandoned_) return kRubberBandNotDrawn;
    corner1 = gdi::POINT{band.start_.x + band.hScroll(), band.start_.y + band.vScroll()};
    corner2 = gdi::POINT{band.current_.x + band.hScroll(), band.current_.y + band.vScroll()};
    return kRubberBandDone;
}

} // namespace relaywright
