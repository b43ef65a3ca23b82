/*
 * Tries a mouse press in a diagram window against three gestures and carries out the one that
 * fits. HandleSyncAndZoomGesture picks it from the button and the modifier keys, and the chosen
 * helper then holds control until the button is released, so scrolling or zooming is over when the
 * call returns. The helpers work on the scroll bars, surfaces and zoom of diagramWindows() and
 * rely on the window index having been checked to be 0 or 1.
 */
#include "app/input/window_gestures.h"

#include "app/display/diagram_surfaces.h"
#include "app/display/diagram_window_widgets.h"
#include "app/display/drag_driver.h"
#include "app/display/window_zoom.h"
#include "app/display/zoom_anchor.h"
#include "app/editing/rubber_band.h"
#include "app/input/keyboard.h"
#include "engine/rw16.h"

namespace relaywright {

namespace {

constexpr int32_t kLeft = 1;
constexpr int32_t kRight = 2;
constexpr int32_t kTrippedPowerState = 3;

bool syncPressed(const DiagramSurfaces& main, int32_t window)
{
    return main.SyncButtonPressed(window) || (IsCtrlKeyDown() && IsShiftKeyDown());
}

void syncDrag(DiagramSurfaces& main, int32_t window)
{
    // The index flips between the two windows: 1 - 0 is 1 and 1 - 1 is 0.
    const int32_t other = 1 - window;
    const int32_t width = GETDISPLAYTOTALSIZEX(window);
    // Width of the other diagram over this one: 500 against 1000 gives 0.5. A width of 0 gives 1.0
    // instead of a division by zero.
    const double ratio = width > 0 ? static_cast<double>(GETDISPLAYTOTALSIZEX(other)) / width : 1.0;
    DiagramSurfaceWidget& surface = main.picwindow(window);
    DiagramScrollBar& h = main.HScrollWindow(window);
    DiagramScrollBar& v = main.VScrollWindow(window);
    DragDriver::run(&surface, [&] {
        const QPoint cursor = surface.mapFromGlobal(cursorPosition());
        int32_t pointer[2] = {cursor.x(), cursor.y()};
        int32_t dx = 0, dy = 0;
        AUTOSCROLLINGVALUES(window, pointer, surface.width(), surface.height(), h.value(), h.maximum(), v.value(),
                            v.maximum(), 0, 1, dx, 1, dy);
        if (dx != 0) h.setValue(h.value() + dx);
        if (dy != 0) v.setValue(v.value() + dy);
        const QWidget& otherSurface = main.picwindow(other);
        // The values are read back after this window's own bars have moved, so the other window
        // follows the position reached in this same step.
        main.HScrollWindow(other).setValue(syncedScrollValue(h.value(), cursor.x(), ratio, otherSurface.width()));
        main.VScrollWindow(other).setValue(syncedScrollValue(v.value(), cursor.y(), ratio, otherSurface.height()));
    });
}

bool bandZoom(DiagramSurfaces& main, int32_t window, gdi::POINT point, int32_t powerState)
{
    gdi::POINT corner1{}, corner2{};
    const int32_t result = TrackRubberBand(window, false, point, true, RubberBandBounds{}, corner1, corner2,
                                           kUseToolPen, 1, powerState);
    if (result == kRubberBandPowerChanged) return false;
    if (result == kRubberBandNotDrawn || result == kRubberBandUnmoved) {
        // Released where it was pressed: a band of one point.
        corner1 = gdi::POINT{point.x + main.HScrollWindow(window).value(), point.y + main.VScrollWindow(window).value()};
        corner2 = corner1;
    }
    // The corners include the scroll offset and are still in zoomed pixels; dividing takes the
    // zoom out. A press at client x 40 with a scroll of 300 gives 340, which at zoom 2 becomes
    // 170.
    const float zoom = GETSCREENZOOMVALUE(window);
    const QRectF band(QPointF(corner1.x / zoom, corner1.y / zoom), QPointF(corner2.x / zoom, corner2.y / zoom));
    const FittedZoom fit = zoomToFit(band, main.picwindow(window).width(), main.picwindow(window).height(), true);
    main.ZoomDiagramWindow(window, fit.zoom, true, static_cast<int32_t>(ZoomAnchor::FrameCentre), 0, false, false,
                           true, fit.centreX, fit.centreY);
    return true;
}

// False when the power state changed while the button was held.
bool previousView(DiagramSurfaces& main, int32_t window, int32_t powerState)
{
    const PreviousView view = PreviousZoom().at(window);
    if (view.held())
        main.ZoomDiagramWindow(window, view.zoom, true, static_cast<int32_t>(ZoomAnchor::FrameCentre), 1, false,
                               false, true, view.x, view.y);
    // Wait for the release; the run loop keeps running meanwhile.
    bool powerChanged = false;
    // Runs even when no earlier view is held, so the press is used up until its release either
    // way. A power state of 0 turns the check off.
    DragDriver::run(&main.picwindow(window), [&] {
        if (powerState > 0 && GETGLBPOWERSWITCH() != powerState) powerChanged = true;
    });
    return !powerChanged;
}

} // namespace

WindowGesture HandleSyncAndZoomGesture(int32_t window, gdi::POINT point, int32_t button, int32_t powerState)
{
    DiagramSurfaces* main = diagramWindows();
    if (powerState == kTrippedPowerState) powerState = 0;
    if (!main || window < 0 || window > 1 || button == 0) return WindowGesture::None;
    // Must come before the plain Ctrl test, since Ctrl+Shift also satisfies that one and would
    // start a zoom.
    if (syncPressed(*main, window)) {
        syncDrag(*main, window);
        return WindowGesture::SyncDrag;
    }
    if (!IsCtrlKeyDown()) return WindowGesture::None;
    // A band ended by a power change reports None, so to the caller the press counts as not taken.
    if (button == kLeft) return bandZoom(*main, window, point, powerState) ? WindowGesture::BandZoom : WindowGesture::None;
    if (button == kRight) {
        return previousView(*main, window, powerState) ? WindowGesture::PreviousView : WindowGesture::None;
    }
    return WindowGesture::None;
}

} // namespace relaywright
