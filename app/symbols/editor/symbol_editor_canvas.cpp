/*
 * Draws the symbol editor's grid and turns mouse work on it into new, selected, moved or resized
 * objects of the edit buffer. Objects are painted into a preview bitmap with one pixel per grid
 * unit, which is stretched onto the grid surface; grid lines, handles, markers and outlines go on
 * top of that. A press starts one of several modes (arc pointing, polyline, box drag, pointer
 * drag), moves update its outline, and the finishing method stores the result through the editor
 * and redraws. While an object is dragged its status is replaced by kObjectHiddenWhileMoved, and
 * each way out has to replace that again.
 */
#include "app/symbols/editor/symbol_editor_canvas.h"

#include "app/symbols/editor/symbol_selection.h"
#include "app/symbols/editor/symbol_editor_window.h"
#include "app/tables/global_values.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cctype>

namespace relaywright {

namespace {

// Colours carry red in the low byte, as GDI expects, so 0x000080 is dark red and 0x008080 is red
// plus green.
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kBlack = 0x000000;
constexpr int32_t kDarkGrey = 0x808080;   // palette colour 8: grid lines, selected objects, outlines
constexpr int32_t kDarkRed = 0x000080;    // palette colour 4: the centre unit's lines
constexpr int32_t kOlive = 0x008080;      // palette colour 6: a text box's outline
constexpr int32_t kOutlineCorner = 70;    // corner size of a rounded outline, grid pixels
constexpr int32_t kMarkerReach = 4;       // a marker is 9 x 9 pixels
constexpr int32_t kHandleHalfSizeUnits = 8;
constexpr int32_t kStretchedPixels = kSymbolGridUnits * kGridPixelsPerUnit;
constexpr int32_t kMostPolylinePoints = 10;
constexpr int32_t kLeastPolylinePoints = 3;

// The hot spot number that stands for the object's inside: it starts a move, while other non-zero
// numbers start a resize.
constexpr int32_t kHotSpotInside = 11;
constexpr int32_t kPureRed = 255;
constexpr int32_t kDottedPen = 2;

bool isArcTool(int32_t tool) { return tool == kArcTool || tool == kChordTool; }
// Relies on the numeric order of the tool constants: a tool numbered inside either range is
// treated as a box.
bool isBoxTool(int32_t tool)
{
    return (tool >= kRectangleTool && tool <= kFilledEllipseTool) ||
           (tool >= kRoundedRectangleTool && tool <= kTextBoxTool);
}

std::string typeName(int32_t type) { return rw::le::trim(globalValues().drawingObjectTypeName(type)); }

std::string capitalised(std::string text)
{
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

Qt::CursorShape cursorOfHotSpot(int32_t hotSpot, int32_t type)
{
    if (hotSpot == 0) return Qt::ArrowCursor;
    if (hotSpot == kHotSpotInside) return Qt::SizeAllCursor;
    // A polyline's hot spots number its points, not corners and sides, so the directions below
    // would mean nothing for it.
    if (type == kFilledPolylineTool) return Qt::SizeHorCursor;
    // 1 and 3 are opposite corners and share one diagonal, 2 and 4 share the other; 5 and 7 are
    // the sides that move up and down.
    switch (hotSpot) {
    case 1:
    case 3:
        return Qt::SizeFDiagCursor;
    case 2:
    case 4:
        return Qt::SizeBDiagCursor;
    case 5:
    case 7:
        return Qt::SizeVerCursor;
    default:
        return Qt::SizeHorCursor;
    }
}

} // namespace

// Integer division rounds towards zero, so a pixel just left of or above the grid also gives unit
// 0. Drags clamp the pixel first.
int32_t gridUnitOfPixel(int32_t pixel) { return pixel / kGridPixelsPerUnit; }
int32_t gridUnitCentre(int32_t unit) { return unit * kGridPixelsPerUnit + 4; }
// Keeps a drag that leaves the widget on the grid; the upper limit still falls in the last unit,
// kSymbolGridUnits - 1.
int32_t clampDragPixel(int32_t pixel)
{
    return std::clamp(pixel, 0, kSymbolGridUnits * kGridPixelsPerUnit - 2);
}

// Turns the engine's handle squares, given in units, into squares of grid pixels. Drawing and
// hot-spot tests both use this set, so the squares seen are the squares that can be grabbed.
rw::ResizeHandleSet gridHandleSet(const rw::DRAWINGOBJECT& object)
{
    rw::ResizeHandleSet handles{};
    GETRESIZEHANDLEXYS(handles, object, kHandleHalfSizeUnits, kHandleHalfSizeUnits, 0, 0);
    for (size_t h = 1; h < rw::kResizeHandleEntries; ++h) {
        if (handles.Present[h] == 0) continue;
        auto& r = handles.Rect[h];
        // The engine's squares run from the point - 3 to + 4; the grid's over the point's unit.
        const int32_t x = gridUnitCentre(r[0] + 3), y = gridUnitCentre(r[1] + 3);
        r[0] = x - 3;
        r[1] = y - 3;
        r[2] = x + 5;
        r[3] = y + 5;
    }
    return handles;
}

SymbolDrawingGrid::SymbolDrawingGrid(frmSymbolEditor& editor, QWidget* parent) : QWidget(parent), editor_(editor)
{
    setObjectName("PicDrawingGrid");
    setFixedSize(kGridPixels, kGridPixels);
    // Moves must arrive with no button held, because the cursor, the status text and the
    // polyline's rubber band follow the free pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::ArrowCursor);
    // Three drawing targets: the preview with one pixel per unit, the full-size grid surface that
    // is shown, and a single pixel used to test what a drawing would hit.
    previewDc_ = gdi::CreateCompatibleDC(0);
    previewBitmap_ = gdi::CreateCompatibleBitmap(previewDc_, kSymbolGridUnits, kSymbolGridUnits);
    previewPrevious_ = gdi::SelectObject(previewDc_, previewBitmap_);
    gridSurface_ = std::make_shared<gdi::ImageSurface>(kGridPixels, kGridPixels);
    gridDc_ = gdi::CreateSurfaceDC(gridSurface_);
    scratchDc_ = gdi::CreateCompatibleDC(0);
    scratchBitmap_ = gdi::CreateCompatibleBitmap(scratchDc_, 1, 1);
    scratchPrevious_ = gdi::SelectObject(scratchDc_, scratchBitmap_);
    resetPolyline();
}

// A bitmap must not be deleted while it is selected into a device context, so the earlier ones are
// selected back first.
SymbolDrawingGrid::~SymbolDrawingGrid()
{
    gdi::SelectObject(previewDc_, previewPrevious_);
    gdi::DeleteDC(previewDc_);
    gdi::DeleteObject(previewBitmap_);
    gdi::SelectObject(scratchDc_, scratchPrevious_);
    gdi::DeleteDC(scratchDc_);
    gdi::DeleteObject(scratchBitmap_);
    gdi::DeleteDC(gridDc_);
}

const QImage& SymbolDrawingGrid::gridImage() const { return *gridSurface_->image(); }

SymbolDrawingGrid::Unit SymbolDrawingGrid::unitAt(const QPoint& pixel)
{
    return {gridUnitOfPixel(pixel.x()), gridUnitOfPixel(pixel.y())};
}

// For drags, which may leave the widget while the button is held; plain presses use unitAt.
SymbolDrawingGrid::Unit SymbolDrawingGrid::clampedUnitAt(const QPoint& pixel)
{
    return unitAt(QPoint(clampDragPixel(pixel.x()), clampDragPixel(pixel.y())));
}

// --- rendering ------------------------------------------------------------------

void SymbolDrawingGrid::renderPreview(gdi::HDC dc, const std::vector<rw::DRAWINGOBJECT>& objects,
                                      int32_t frame) const
{
    // Paints one frame at one pixel per unit, in buffer order, so later objects cover earlier
    // ones; HitTestFrameObjects searches the other way round for that reason.
    const int32_t d = static_cast<int32_t>(dc);
    gdi::SetROP2(dc, gdi::R2_COPYPEN);
    RECTANGLEFILLABS(d, 0, 0, kSymbolGridUnits, kSymbolGridUnits, kWhite, kWhite, gdi::PS_SOLID, 1, 0);
    for (size_t n = 1; n < objects.size(); ++n) {
        // A copy, because the colours are changed below for display and the buffer must keep its
        // own.
        rw::DRAWINGOBJECT copy = objects[n];
        if (copy.Flags != editor_.PRV_PicSize || copy.GroupNumber != frame) continue;
        // A group's container has no picture of its own, and a dragged object is shown as an
        // outline instead.
        if (copy.Status == kObjectGroupContainer || copy.Status == kObjectHiddenWhileMoved) continue;
        const bool selected = copy.Status != 0;
        if (selected) copy.ForeColor = copy.FillColor = kDarkGrey;
        // The text is drawn first in the object's colours; the colour is then swapped so that
        // DRAWOBJECT draws the box outline in olive, or grey when selected.
        if (copy.ObjectType == kTextBoxTool) {
            DRAWSYMBOLTEXT(d, copy.X1, copy.Y1, copy.X2, copy.Y2, 0, copy.Param2, copy.ForeColor, copy.FillColor, 1.0F,
                           0);
            copy.ForeColor = selected ? kDarkGrey : kOlive;
        }
        DRAWOBJECT(d, copy, 0, 0, 1.0F, 1, 1, 0, 1, 0);
    }
}

// Renders into the shared preview bitmap, hence the deep copy. The preview then holds this frame
// until ReDrawScreens paints the current one again, while the grid surface is untouched.
QImage SymbolDrawingGrid::framePicture(const std::vector<rw::DRAWINGOBJECT>& objects, int32_t frame) const
{
    renderPreview(previewDc_, objects, frame);
    return gdi::BitmapImage(previewBitmap_)->copy();
}

// Fast scaling does not blend, so each unit becomes a solid square. The picture covers what was on
// the grid surface, so lines, handles and markers have to be drawn again afterwards.
void SymbolDrawingGrid::stretchPreview()
{
    const QImage stretched = gdi::BitmapImage(previewBitmap_)
                                 ->scaled(kStretchedPixels, kStretchedPixels, Qt::IgnoreAspectRatio,
                                          Qt::FastTransformation);
    gridSurface_->paint([&](QPainter& painter) { painter.drawImage(0, 0, stretched); });
}

void SymbolDrawingGrid::DrawGrid()
{
    const int32_t dc = static_cast<int32_t>(gridDc_);
    gdi::SetROP2(gridDc_, gdi::R2_COPYPEN);
    const auto lines = [&](int32_t at, int32_t colour) {
        LINEABS(dc, at, 0, at, kGridPixels, colour, gdi::PS_SOLID, 1, 0);
        LINEABS(dc, 0, at, kGridPixels, at, colour, gdi::PS_SOLID, 1, 0);
    };
    for (int32_t i = 1; i <= kSymbolGridUnits; i += 2) {
        lines(kGridPixelsPerUnit * i + 9, kDarkGrey);
        lines(kGridPixelsPerUnit * i - 1, kDarkGrey);
    }
    // The two dark red lines in each direction enclose the unit with index kSymbolGridUnits / 2.
    // They come last so that the grey lines do not cover them.
    const int32_t centre = (kSymbolGridUnits / 2) * kGridPixelsPerUnit - 1;
    lines(centre, kDarkRed);
    lines(centre + kGridPixelsPerUnit, kDarkRed);
}

void SymbolDrawingGrid::drawHandles()
{
    const int32_t n = editor_.buffer.findStatus(kHandleCarrierMask);
    if (n == 0) return;
    const rw::DRAWINGOBJECT& object = editor_.buffer.EditObjects[static_cast<size_t>(n)];
    DRAWRESIZEHANDLES(static_cast<int32_t>(gridDc_), object, gridHandleSet(object), 0, 0, 0);
}

// The order matters: stretching covers the surface, then come the lines and the handles. Inverted
// outlines, markers and the arc's ellipse are wiped as well, so callers that still need them draw
// them after this call.
void SymbolDrawingGrid::ReDrawScreens()
{
    renderPreview(previewDc_, editor_.buffer.EditObjects, editor_.buffer.CurrentFrame);
    stretchPreview();
    DrawGrid();
    drawHandles();
    update();
}

void SymbolDrawingGrid::drawMarker(Unit unit)
{
    const int32_t dc = static_cast<int32_t>(gridDc_);
    const int32_t x = gridUnitCentre(unit.x), y = gridUnitCentre(unit.y);
    gdi::SetROP2(gridDc_, gdi::R2_COPYPEN);
    RECTANGLEFILLABS(dc, x - kMarkerReach, y - kMarkerReach, x + kMarkerReach, y + kMarkerReach, kWhite, kWhite,
                     gdi::PS_SOLID, 1, 0);
    LINEABS(dc, x - kMarkerReach, y - kMarkerReach, x + kMarkerReach, y + kMarkerReach, kBlack, gdi::PS_SOLID, 1, 0);
    LINEABS(dc, x + kMarkerReach, y - kMarkerReach, x - kMarkerReach, y + kMarkerReach, kBlack, gdi::PS_SOLID, 1, 0);
    update();
}

// Inverting is its own undo: a second call with the same unit removes the outline.
void SymbolDrawingGrid::invertOutline(Unit to)
{
    drawShapeOutline(editor_.buffer.CurrentTool, dragStart_, to, gdi::PS_SOLID);
}

// The outline of a shape of `type` between the centres of two units, inverted.
void SymbolDrawingGrid::drawShapeOutline(int32_t type, Unit from, Unit to, int32_t style)
{
    std::array<int32_t, 20> points{};
    // Ten point pairs are passed on, of which two are used; the x of the other eight stays -1.
    for (size_t i = 0; i < points.size(); i += 2) points[i] = -1;
    points[0] = gridUnitCentre(from.x);
    points[1] = gridUnitCentre(from.y);
    points[2] = gridUnitCentre(to.x);
    points[3] = gridUnitCentre(to.y);
    // Inverting shows on light and dark ground alike. The earlier mode is put back so that later
    // drawing is not inverted.
    const int previous = gdi::SetROP2(gridDc_, gdi::R2_NOT);
    DRAWCURRENTOBJECTBOUNDARY(static_cast<int32_t>(gridDc_), type, style, 1, kOutlineCorner, kDarkGrey,
                              points.data(), 1.0F);
    gdi::SetROP2(gridDc_, previous);
    update();
}

// Needs at least one placed point, since it starts from the last one. The far end is a pixel, not
// a unit, so the line follows the pointer smoothly.
void SymbolDrawingGrid::invertRubberBand(QPoint to)
{
    const Unit last = polylinePoints_[static_cast<size_t>(polylineCount_ - 1)];
    const int previous = gdi::SetROP2(gridDc_, gdi::R2_NOT);
    LINEABS(static_cast<int32_t>(gridDc_), gridUnitCentre(last.x), gridUnitCentre(last.y), to.x(), to.y(), kBlack,
            gdi::PS_SOLID, 1, 0);
    gdi::SetROP2(gridDc_, previous);
    update();
}

// The ellipse of the arc's box over the frame, inverted so that it shows on
// any ground; the arc pointing accepts exactly the units it lights.
void SymbolDrawingGrid::drawArcEllipseInPreview()
{
    const int previous = gdi::SetROP2(previewDc_, gdi::R2_NOT);
    ELLIPSEABS(static_cast<int32_t>(previewDc_), arcBoxFirst_.x, arcBoxFirst_.y, arcBoxSecond_.x, arcBoxSecond_.y,
               kWhite, gdi::PS_SOLID, 1, 0);
    gdi::SetROP2(previewDc_, previous);
    stretchPreview();
    DrawGrid();
    update();
}

// Draws the arc's ellipse shifted so that the unit lands on the single scratch pixel, then looks
// whether that pixel turned white. A box from 10,10 to 20,20 tested at unit 15,10 is drawn from
// -5,0 to 5,10, with the middle of its top edge at the pixel.
bool SymbolDrawingGrid::onArcOutline(Unit u)
{
    const int32_t dc = static_cast<int32_t>(scratchDc_);
    gdi::SetPixel(scratchDc_, 0, 0, kBlack);
    ELLIPSEABS(dc, arcBoxFirst_.x - u.x, arcBoxFirst_.y - u.y, arcBoxSecond_.x - u.x, arcBoxSecond_.y - u.y, kWhite,
               gdi::PS_SOLID, 1, 0);
    return gdi::GetPixel(scratchDc_, 0, 0) == gdi::COLORREF(kWhite);
}

// Rebuilds the whole picture of an unfinished polyline: the frame, then the segments in the
// preview, then the markers. The markers come last because stretching and the grid lines would
// cover them.
void SymbolDrawingGrid::showPolylinePoints()
{
    editor_.ReDrawScreens();
    std::vector<int32_t> pairs;
    for (int32_t i = 0; i < polylineCount_; ++i) {
        pairs.push_back(polylinePoints_[static_cast<size_t>(i)].x);
        pairs.push_back(polylinePoints_[static_cast<size_t>(i)].y);
    }
    if (polylineCount_ > 0) {
        gdi::SetROP2(previewDc_, gdi::R2_COPYPEN);
        POLYLINEABS(static_cast<int32_t>(previewDc_), pairs.data(), polylineCount_ - 1, kWhite, kBlack,
                    gdi::PS_SOLID, 1);
        stretchPreview();
        DrawGrid();
    }
    for (int32_t i = 0; i < polylineCount_; ++i) drawMarker(polylinePoints_[static_cast<size_t>(i)]);
    update();
}

// --- arc pointing and the polyline ----------------------------------------------------

void SymbolDrawingGrid::SetArcPointPhase(int32_t phase)
{
    // Phase 1 waits for the arc's start, phase 2 for its end. Going to 0 forgets the box and start
    // and gives a still hidden arc status 0, so a resize given up halfway brings the old arc back
    // unselected.
    arcPhase_ = phase;
    if (phase != 0) return;
    arcBoxFirst_ = arcBoxSecond_ = arcStart_ = Unit{};
    for (rw::DRAWINGOBJECT& o : editor_.buffer.EditObjects)
        if (o.Status == kObjectHiddenWhileMoved) o.Status = 0;
}

void SymbolDrawingGrid::resetPolyline()
{
    // -1 means no polyline has been begun; 0 is also reached when Esc takes back the only point.
    polylineCount_ = -1;
    polylinePoints_.fill(Unit{});
    rubberBand_ = QPoint(-1, -1);
}

void SymbolDrawingGrid::abandonCreation()
{
    SetArcPointPhase(0);
    resetPolyline();
}

void SymbolDrawingGrid::pointArc(Unit u)
{
    // A press off the ellipse is ignored and leaves the phase as it is, so the user can try again.
    if (!onArcOutline(u)) {
        setCursor(Qt::ArrowCursor);
        return;
    }
    setCursor(Qt::CrossCursor);
    if (arcPhase_ == 1) arcStart_ = u;
    drawMarker(u);
    if (arcPhase_ == 1) {
        arcPhase_ = 2;
        return;
    }
    SymbolEditBuffer& b = editor_.buffer;
    const ObjectPoints points{arcBoxFirst_.x, arcBoxFirst_.y, arcBoxSecond_.x, arcBoxSecond_.y,
                              arcStart_.x,    arcStart_.y,    u.x,             u.y};
    // A hidden object means that an existing arc is being resized: it is stored again in its own
    // slot. Otherwise the points make a new object.
    const int32_t waiting = b.findStatus(kObjectHiddenWhileMoved);
    if (rw::DRAWINGOBJECT* o = b.object(waiting); o && o->Status == kObjectHiddenWhileMoved) {
        // The low four bits go back as four separate flags; a value of 5 gives 1, 0, 1, 0.
        const int32_t bits = o->Spare2;
        editor_.AddObjectProcedure(waiting, o->ObjectType, points, bits & 1, (bits >> 1) & 1, (bits >> 2) & 1,
                                   (bits >> 3) & 1);
        // Looked up again, because the call works on the buffer and the earlier pointer may no
        // longer be good.
        o = b.object(waiting);
        o->Status = 0;
    } else {
        editor_.addNewObject(b.CurrentTool, points);
    }
    editor_.ReDrawScreens();
    SetArcPointPhase(0);
}

void SymbolDrawingGrid::placePolylinePoint(Unit u)
{
    if (polylineCount_ < 0) polylineCount_ = 0;
    polylinePoints_[static_cast<size_t>(polylineCount_)] = u;
    ++polylineCount_;
    for (size_t i = static_cast<size_t>(polylineCount_); i < polylinePoints_.size(); ++i) polylinePoints_[i] = Unit{};
    // Redrawing wipes the rubber band. If its end were still remembered, the next move would
    // invert a line that is gone and so draw it.
    rubberBand_ = QPoint(-1, -1);
    // The tenth point completes the polyline by itself; before that a right press does.
    if (polylineCount_ < kMostPolylinePoints)
        showPolylinePoints();
    else
        finishPolyline();
}

void SymbolDrawingGrid::finishPolyline()
{
    // Fewer than three points enclose no area, so they are dropped without a new object.
    if (polylineCount_ >= kLeastPolylinePoints) {
        std::array<int32_t, 2 * kMostPolylinePoints> pairs{};
        for (size_t i = 0; i < polylinePoints_.size(); ++i) {
            pairs[2 * i] = polylinePoints_[i].x;
            pairs[2 * i + 1] = polylinePoints_[i].y;
        }
        ObjectPoints v{};
        FILLPOLYLINEINTEGERSFROMPOINTARRAY(pairs.data(), v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
        editor_.addNewObject(kFilledPolylineTool, v);
    }
    resetPolyline();
    editor_.ReDrawScreens();
}

// Takes back one step at a time: the arc's start, then the arc itself, or the polyline's last
// point. With nothing pending it clears the selection.
void SymbolDrawingGrid::escapePressed()
{
    if (arcPhase_ > 0) {
        --arcPhase_;
        if (arcPhase_ == 1) {
            // The redraw removes the marker of the start point but also the ellipse, which is
            // needed to pick a new start.
            editor_.ReDrawScreens();
            drawArcEllipseInPreview();
        } else {
            SetArcPointPhase(0);
            editor_.ReDrawScreens();
        }
    } else if (polylineCount_ > 0) {
        --polylineCount_;
        polylinePoints_[static_cast<size_t>(polylineCount_)] = Unit{};
        rubberBand_ = QPoint(-1, -1);
        showPolylinePoints();
    } else {
        ClearEditorSelection(editor_.buffer.EditObjects);
        editor_.ReDrawScreens();
        setCursor(Qt::ArrowCursor);
    }
    editor_.UpdateEditorStatus();
}

// --- box drags ---------------------------------------------------------------------------

void SymbolDrawingGrid::DrawButtonSelect(const QPoint& pixel)
{
    dragging_ = true;
    dragStart_ = clampedUnitAt(pixel);
    // The unset unit has a negative x, which tells dragTo that there is no earlier outline to
    // remove.
    dragPrevious_ = Unit{};
    dragTo(pixel);
}

void SymbolDrawingGrid::dragTo(const QPoint& pixel)
{
    const Unit unit = clampedUnitAt(pixel);
    // Inverting the same outline again would erase it, so a move within one unit must change
    // nothing.
    if (unit == dragPrevious_) return;
    if (dragPrevious_.x >= 0) invertOutline(dragPrevious_);
    invertOutline(unit);
    dragPrevious_ = unit;
}

void SymbolDrawingGrid::finishDrag()
{
    dragging_ = false;
    SymbolEditBuffer& b = editor_.buffer;
    const int32_t tool = b.CurrentTool;
    const Unit end = dragPrevious_;
    // Sorts the corners, so a drag from 20,5 to 8,15 gives 8,5 and 20,15.
    const Unit first{std::min(dragStart_.x, end.x), std::min(dragStart_.y, end.y)};
    const Unit second{std::max(dragStart_.x, end.x), std::max(dragStart_.y, end.y)};
    if (isArcTool(tool)) {
        // An arc needs a box at least two units wide and high. Nothing is stored yet: the ellipse
        // is shown and the next presses pick start and end. Returning here skips the last redraw,
        // which would wipe the ellipse.
        if (second.x - first.x >= 2 && second.y - first.y >= 2) {
            arcBoxFirst_ = first;
            arcBoxSecond_ = second;
            editor_.ReDrawScreens();
            drawArcEllipseInPreview();
            arcPhase_ = 1;
            return;
        }
    } else if (isBoxTool(tool)) {
        // A box without width or height is dropped; the redraw below removes its outline.
        if (second.x - first.x >= 1 && second.y - first.y >= 1)
            editor_.addNewObject(tool, {first.x, first.y, second.x, second.y, 0, 0, 0, 0});
    } else {
        // The remaining shapes keep the direction in which they were dragged, so the corners are
        // not sorted.
        editor_.addNewObject(tool, {dragStart_.x, dragStart_.y, end.x, end.y, 0, 0, 0, 0});
    }
    editor_.ReDrawScreens();
}

// --- the mouse ---------------------------------------------------------------------------

void SymbolDrawingGrid::mousePressEvent(QMouseEvent* event)
{
    const QPoint pixel = event->position().toPoint();
    const Qt::MouseButton button = event->button();
    const int32_t tool = editor_.buffer.CurrentTool;
    if (button == Qt::LeftButton) leftHeld_ = true;
    // Tested before the tool, because resizing an arc enters the pointing phases while the pointer
    // tool is still chosen.
    if (button == Qt::LeftButton && arcPhase_ != 0) {
        pointArc(unitAt(pixel));
    } else if (tool == kPointerTool) {
        PointerButtonSelect(button, event->modifiers() & Qt::ShiftModifier, pixel);
    } else if (button == Qt::LeftButton && tool == kFilledPolylineTool) {
        placePolylinePoint(unitAt(pixel));
    } else if (button == Qt::LeftButton) {
        DrawButtonSelect(pixel);
    } else if (button == Qt::RightButton && tool == kFilledPolylineTool) {
        finishPolyline();
    }
    afterPress();
}

void SymbolDrawingGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pixel = event->position().toPoint();
    if (dragging_) {
        dragTo(pixel);
        return;
    }
    if (pointerDrag_ != PointerDrag::None) {
        pointerDragTo(clampedUnitAt(pixel));
        return;
    }
    UpdateGridPointer(pixel, event->modifiers());
    if (polylineCount_ > 0) {
        // The old line is inverted away before the new one is drawn; a negative x means there is
        // none on the surface.
        if (rubberBand_.x() >= 0) invertRubberBand(rubberBand_);
        invertRubberBand(pixel);
        rubberBand_ = pixel;
    }
    if (event->buttons() == Qt::NoButton) editor_.UpdateEditorStatus();
}

void SymbolDrawingGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) leftHeld_ = false;
    if (dragging_ && event->button() == Qt::LeftButton) {
        // The release position counts as a last move, so the shape ends where the button went up
        // even if no move event came before.
        dragTo(event->position().toPoint());
        finishDrag();
    }
    if (pointerDrag_ != PointerDrag::None && event->button() == Qt::LeftButton) {
        pointerDragTo(clampedUnitAt(event->position().toPoint()));
        finishPointerDrag();
    }
    editor_.UpdateEditorStatus();
}

void SymbolDrawingGrid::afterPress() { editor_.UpdateEditorStatus(); }

void SymbolDrawingGrid::UpdateGridPointer(const QPoint& pixel, Qt::KeyboardModifiers keys)
{
    Qt::CursorShape shape = Qt::CrossCursor;
    if (editor_.buffer.CurrentTool == kPointerTool) {
        hotSpot_ = 0;
        // With Shift held a press changes the selection instead of grabbing a handle, so no hot
        // spot is offered.
        const int32_t n = (keys & Qt::ShiftModifier) ? 0 : editor_.buffer.findStatus(kHandleCarrierMask);
        if (const rw::DRAWINGOBJECT* o = editor_.buffer.object(n)) {
            const int32_t point[2] = {pixel.x(), pixel.y()};
            hotSpot_ = GETRESIZEHANDLEHOTSPOT(gridHandleSet(*o), point, *o, 0, 0, 0, 0);
        }
        shape = cursorOfHotSpot(hotSpot_, n > 0 ? editor_.buffer.object(n)->ObjectType : 0);
    }
    if (cursor().shape() != shape) setCursor(shape);
}

// The most specific state wins: arc pointing first, then a drawing tool, then the pointer's hot
// spot on the selected object. A held left button switches to the wording for work in progress.
std::string SymbolDrawingGrid::statusText() const
{
    const SymbolEditBuffer& b = editor_.buffer;
    const int32_t tool = b.CurrentTool;
    if (arcPhase_ == 1) return "Select Starting Point Of Arc.  [Press ESC To Cancel]";
    if (arcPhase_ == 2)
        return "Select Ending Point Of Arc, Counter-Clockwise From Starting Point.  [Press ESC To Cancel]";
    const bool held = leftHeld_;
    if (isArcTool(tool)) return held ? "Sizing Boundary ..." : tool == kArcTool ? "Create An Arc" : "Create A Chord";
    if (tool == kPointTool) return held ? "Setting Point ..." : "Create A Point";
    if (tool != kPointerTool) return held ? "Sizing " + typeName(tool) + " ..." : "Create A " + typeName(tool);
    const int32_t n = b.findStatus(kHandleCarrierMask);
    if (n == 0) return "Pointer";
    const rw::DRAWINGOBJECT& o = b.EditObjects[static_cast<size_t>(n)];
    const bool group = o.Status == kObjectGroupContainer;
    const std::string name = typeName(o.ObjectType);
    if (hotSpot_ == 0) return group ? "Group selected." : capitalised(name + " selected.");
    if (hotSpot_ == kHotSpotInside) {
        if (held) return group ? "Moving group ..." : "Moving " + name + " ...";
        return group ? "Move group." : "Move " + name + ".";
    }
    if (held) return isArcTool(o.ObjectType) ? "Resizing Boundary ..." : "Resizing " + name + " ...";
    return "Resize " + name + ".";
}

// --- the pointer tool --------------------------------------------------------------------

int32_t SymbolDrawingGrid::HitTestFrameObjects(int32_t x, int32_t y)
{
    const SymbolEditBuffer& b = editor_.buffer;
    gdi::SetROP2(scratchDc_, gdi::R2_COPYPEN);
    gdi::SetPixel(scratchDc_, 0, 0, kBlack);
    // From the top of the drawing order down, so the first object that leaves a mark is the one
    // the user sees.
    for (int32_t n = b.upperBound(); n >= 1; --n) {
        const rw::DRAWINGOBJECT& o = b.EditObjects[static_cast<size_t>(n)];
        if (!b.inCurrentFrame(o)) continue;
        rw::DRAWINGOBJECT copy = o;
        // The object is shifted so that the tested unit falls on the scratch pixel. Red replaces
        // its colours because a black object would leave the black pixel unchanged and be missed.
        shiftObject(copy, -x, -y);
        copy.ForeColor = copy.FillColor = kPureRed;
        DRAWOBJECT(static_cast<int32_t>(scratchDc_), copy, 0, 0, 1.0F, 1, 1, 0, 1, 0);
        if (gdi::GetPixel(scratchDc_, 0, 0) != gdi::COLORREF(kBlack)) return n;
    }
    return 0;
}

// A left press tries the handles of the selected object first, then the topmost object under the
// pointer, and on empty ground starts a selection band.
void SymbolDrawingGrid::PointerButtonSelect(Qt::MouseButton button, bool shift, const QPoint& pixel)
{
    const Unit u = unitAt(pixel);
    if (button == Qt::RightButton) {
        rightPress(u);
        return;
    }
    if (button != Qt::LeftButton) return;
    std::vector<rw::DRAWINGOBJECT>& objects = editor_.buffer.EditObjects;
    const int32_t c = editor_.buffer.findStatus(kHandleCarrierMask);
    int32_t handle = 0;
    if (c > 0 && !shift) {
        const rw::DRAWINGOBJECT& carrier = objects[static_cast<size_t>(c)];
        const int32_t point[2] = {pixel.x(), pixel.y()};
        handle = GETRESIZEHANDLEHOTSPOT(gridHandleSet(carrier), point, carrier, 0, 0, 0, 0);
        // A group can be moved as a whole but not resized, so its other handles count as no hit.
        if (carrier.Status == kObjectGroupContainer && handle != kHotSpotInside) handle = 0;
    }
    if (handle == kHotSpotInside) {
        MoveObjectDrag(c, u);
    } else if (handle > 0) {
        ResizeObjectDrag(c, handle);
    } else if (const int32_t o = HitTestFrameObjects(u.x, u.y); o > 0) {
        UpdateSelection(objects, o, shift);
        editor_.ReDrawScreens();
        // A plain press selects and starts the move at once, so one gesture can pick an object and
        // drag it.
        if (!shift && !anyGroupSelection(objects)) {
            setCursor(Qt::SizeAllCursor);
            MoveObjectDrag(o, u);
        }
    } else {
        ClearEditorSelection(objects);
        editor_.SetEditorToolBarControls();
        RubberBandSelect(u);
    }
    editor_.SetEditorToolBarControls();
}

void SymbolDrawingGrid::rightPress(Unit u)
{
    std::vector<rw::DRAWINGOBJECT>& objects = editor_.buffer.EditObjects;
    if (const int32_t o = HitTestFrameObjects(u.x, u.y); o > 0) {
        // A right press on an object that is already selected keeps the whole selection.
        if (objects[static_cast<size_t>(o)].Status != 0) return;
        ClearEditorSelection(objects);
        objects[static_cast<size_t>(o)].Status = kObjectOnlySelected;
    } else {
        const int32_t c = editor_.buffer.findStatus(kHandleCarrierMask);
        // On empty ground just a group is let go, and only while the cursor does not show that the
        // pointer is inside it.
        if (c == 0 || objects[static_cast<size_t>(c)].Status != kObjectGroupContainer ||
            cursor().shape() == Qt::SizeAllCursor)
            return;
        ClearEditorSelection(objects);
    }
    editor_.ReDrawScreens();
    editor_.SetEditorToolBarControls();
}

void SymbolDrawingGrid::MoveObjectDrag(int32_t object, Unit unit)
{
    rw::DRAWINGOBJECT& o = editor_.buffer.EditObjects[static_cast<size_t>(object)];
    const UnitBox box = objectBounds(o);
    dragBox_ = {box.left, box.top, box.right, box.bottom};
    pointerDrag_ = PointerDrag::Move;
    dragObject_ = object;
    // finishMove puts this status back. Until then the hidden status keeps the object out of
    // ReDrawScreens, so only its outline is seen moving.
    dragStatus_ = o.Status;
    o.Status = kObjectHiddenWhileMoved;
    pointerStart_ = pointerNow_ = unit;
    moveDelta_ = {0, 0};
    showPointerDragOutline();
}

void SymbolDrawingGrid::ResizeObjectDrag(int32_t object, int32_t handle)
{
    rw::DRAWINGOBJECT& o = editor_.buffer.EditObjects[static_cast<size_t>(object)];
    pointerDrag_ = PointerDrag::Resize;
    dragObject_ = object;
    dragHandle_ = handle;
    dragStatus_ = o.Status;
    o.Status = kObjectHiddenWhileMoved;
    // Left unset, so no outline is drawn until the first move gives a position.
    pointerNow_ = Unit{};
    showPointerDragOutline();
}

void SymbolDrawingGrid::RubberBandSelect(Unit unit)
{
    pointerDrag_ = PointerDrag::Band;
    pointerStart_ = pointerNow_ = unit;
    showPointerDragOutline();
}

void SymbolDrawingGrid::pointerDragTo(Unit unit)
{
    if (pointerDrag_ == PointerDrag::Move) {
        const UnitBox box{dragBox_[0], dragBox_[1], dragBox_[2], dragBox_[3]};
        // Measured from where the drag began, not from the last step, so after being held at the
        // grid's edge the object lines up with the pointer again.
        const auto delta = limitedMove(box, unit.x - pointerStart_.x, unit.y - pointerStart_.y);
        if (delta == moveDelta_) return;
        moveDelta_ = delta;
    } else if (unit == pointerNow_) {
        return;
    }
    pointerNow_ = unit;
    showPointerDragOutline();
}

// The grid without the dragged object, with the drag's outline over it.
void SymbolDrawingGrid::showPointerDragOutline()
{
    // The full redraw removes the previous outline, so it need not be inverted a second time here.
    ReDrawScreens();
    const SymbolEditBuffer& b = editor_.buffer;
    if (pointerDrag_ == PointerDrag::Band) {
        drawShapeOutline(kRectangleTool, pointerStart_, pointerNow_, kDottedPen);
        return;
    }
    const rw::DRAWINGOBJECT& o = b.EditObjects[static_cast<size_t>(dragObject_)];
    if (pointerDrag_ == PointerDrag::Move) {
        // Polylines and groups are outlined by their bounding box; other shapes by their own
        // outline.
        const bool asBox = o.ObjectType == kFilledPolylineTool || dragStatus_ == kObjectGroupContainer;
        const int32_t dx = moveDelta_[0], dy = moveDelta_[1];
        if (asBox)
            drawShapeOutline(kRectangleTool, {dragBox_[0] + dx, dragBox_[1] + dy}, {dragBox_[2] + dx, dragBox_[3] + dy},
                             gdi::PS_SOLID);
        else
            drawShapeOutline(o.ObjectType, {o.X1 + dx, o.Y1 + dy}, {o.X2 + dx, o.Y2 + dy}, gdi::PS_SOLID);
        return;
    }
    if (pointerNow_.x < 0) return;
    if (o.ObjectType == kFilledPolylineTool) {
        rw::DRAWINGOBJECT copy = o;
        int32_t i = 0;
        forEachObjectPoint(copy, [&](int32_t& x, int32_t& y) {
            // Points are counted from 1 like the handles, so handle 2 moves the second point. The
            // change stays in the copy until the drag ends.
            if (++i == dragHandle_) x = pointerNow_.x, y = pointerNow_.y;
        });
        std::vector<int32_t> pairs;
        forEachObjectPoint(copy, [&](int32_t& x, int32_t& y) {
            pairs.push_back(gridUnitCentre(x));
            pairs.push_back(gridUnitCentre(y));
        });
        // The first point is repeated to close the outline: four points make five pairs, and the
        // count passed is 4.
        pairs.push_back(pairs[0]);
        pairs.push_back(pairs[1]);
        const int previous = gdi::SetROP2(gridDc_, gdi::R2_COPYPEN);
        POLYLINEABS(static_cast<int32_t>(gridDc_), pairs.data(), static_cast<int32_t>(pairs.size() / 2) - 1, kDarkGrey,
                    kDarkGrey, gdi::PS_SOLID, 1);
        gdi::SetROP2(gridDc_, previous);
        update();
        return;
    }
    if (o.ObjectType == kPointTool) {
        drawShapeOutline(kPointTool, pointerNow_, pointerNow_, gdi::PS_SOLID);
        return;
    }
    const HandleCorners corners = handleCorners(o, dragHandle_);
    const auto moving = movedCorner(corners, {pointerNow_.x, pointerNow_.y});
    drawShapeOutline(o.ObjectType, {corners.fixed[0], corners.fixed[1]}, {moving[0], moving[1]}, gdi::PS_SOLID);
}

void SymbolDrawingGrid::finishPointerDrag()
{
    // The mode is read and cleared first, so the drag is over before its result is worked out.
    const PointerDrag drag = pointerDrag_;
    pointerDrag_ = PointerDrag::None;
    if (drag == PointerDrag::Band)
        selectInRubberBand(editor_.buffer, {pointerStart_.x, pointerStart_.y}, {pointerNow_.x, pointerNow_.y});
    else if (drag == PointerDrag::Move)
        finishMove();
    else
        finishResize();
    // A resized arc may now be waiting for its start point, and a redraw would wipe the ellipse it
    // is picked on.
    if (arcPhase_ == 0) editor_.ReDrawScreens();
    editor_.SetEditorToolBarControls();
}

void SymbolDrawingGrid::finishMove()
{
    std::vector<rw::DRAWINGOBJECT>& objects = editor_.buffer.EditObjects;
    // The status goes back before the move, so moveSelection sees the object selected as it was
    // before the drag.
    objects[static_cast<size_t>(dragObject_)].Status = dragStatus_;
    moveSelection(objects, dragObject_, moveDelta_[0], moveDelta_[1]);
}

void SymbolDrawingGrid::finishResize()
{
    // A copy, so the polyline's points can be changed before they are stored in the buffer.
    rw::DRAWINGOBJECT o = editor_.buffer.EditObjects[static_cast<size_t>(dragObject_)];
    // Finds the slot by index each time, so it does not depend on a reference taken before the
    // object was stored.
    const auto restore = [&] { editor_.buffer.EditObjects[static_cast<size_t>(dragObject_)].Status = dragStatus_; };
    if (pointerNow_.x < 0) {
        restore();
        return;
    }
    const int32_t bits = o.Spare2;
    const auto store = [&](const ObjectPoints& points) {
        editor_.AddObjectProcedure(dragObject_, o.ObjectType, points, bits & 1, (bits >> 1) & 1, (bits >> 2) & 1,
                                   (bits >> 3) & 1);
    };
    if (o.ObjectType == kFilledPolylineTool) {
        int32_t i = 0;
        forEachObjectPoint(o, [&](int32_t& x, int32_t& y) {
            if (++i == dragHandle_) x = pointerNow_.x, y = pointerNow_.y;
        });
        store({o.X1, o.Y1, o.X2, o.Y2, o.Param1, o.Param2, o.Param3, o.Param4});
    } else if (o.ObjectType == kPointTool) {
        store({pointerNow_.x, pointerNow_.y, 0, 0, 0, 0, 0, 0});
    } else {
        const HandleCorners corners = handleCorners(o, dragHandle_);
        const auto moving = movedCorner(corners, {pointerNow_.x, pointerNow_.y});
        if (isArcTool(o.ObjectType)) {
            const Unit first{std::min(corners.fixed[0], moving[0]), std::min(corners.fixed[1], moving[1])};
            const Unit second{std::max(corners.fixed[0], moving[0]), std::max(corners.fixed[1], moving[1])};
            if (second.x - first.x > 1 && second.y - first.y > 1) {
                // The arc stays hidden until its new start and end are picked.
                arcBoxFirst_ = first;
                arcBoxSecond_ = second;
                editor_.ReDrawScreens();
                drawArcEllipseInPreview();
                arcPhase_ = 1;
                return;
            }
            // The new box is too small for an arc, so the old arc stays as it was.
            restore();
            return;
        }
        store({corners.fixed[0], corners.fixed[1], moving[0], moving[1], 0, 0, 0, 0});
    }
    restore();
}

void SymbolDrawingGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Copies the finished surface and draws nothing itself, which is why the drawing methods end
    // with update().
    painter.drawImage(0, 0, gridImage());
}

} // namespace relaywright
