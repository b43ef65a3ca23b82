#pragma once
// The symbol editor's drawing grid (PicDrawingGrid): the current frame drawn
// at one pixel per unit into a small preview, stretched ten times onto the
// grid picture with grid lines and handles over it; and the drawing tools'
// mouse work: box drags (an invert-mode outline redrawn when the unit under
// the pointer changes), the two-step pointing of arcs and chords (tested
// against the preview's own ellipse pixels in a 1 x 1 image of the editor's
// own), the click-by-click filled polyline and Escape. Drags are mouse
// events: a press starts one, moves follow it, the release ends it.
//
// A unit u covers pixels 10u .. 10u + 8 of the grid; its centre is 10u + 4;
// the grid line after it lies on 10u + 9.

#include "app/symbols/editor/symbol_editor_model.h"
#include "platform/gdi/gdi_types.h"
#include "shared/records/resize_handles.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>

namespace gdi {
class ImageSurface;
}

namespace relaywright {

class frmSymbolEditor;

inline constexpr int32_t kGridPixelsPerUnit = 10;
inline constexpr int32_t kGridPixels = kSymbolGridUnits * kGridPixelsPerUnit + 1; // 311

// Pixel <-> unit arithmetic of the grid.
int32_t gridUnitOfPixel(int32_t pixel);
int32_t gridUnitCentre(int32_t unit);
// A drag's pixel held to the grid (0 .. 308), so every drag ends on units 0 .. 30.
int32_t clampDragPixel(int32_t pixel);
// The handle set of an object in grid pixels: each handle the 8 x 8 square
// over its unit (10u + 1 .. 10u + 8); edge handles from a half-size of 8 units.
rw::ResizeHandleSet gridHandleSet(const rw::DRAWINGOBJECT& object);

class SymbolDrawingGrid : public QWidget {
public:
    SymbolDrawingGrid(frmSymbolEditor& editor, QWidget* parent);
    ~SymbolDrawingGrid() override;

    // Renders the current frame onto the grid (ReDrawScreens).
    void ReDrawScreens();
    // The current frame of `objects` at one pixel per unit (the previews).
    QImage framePicture(const std::vector<rw::DRAWINGOBJECT>& objects, int32_t frame) const;
    const QImage& gridImage() const;

    // Back to no arc pointing (an object waiting to be re-pointed returns to
    // status 0 unchanged), and no polyline under way.
    void SetArcPointPhase(int32_t phase);
    void resetPolyline();
    void abandonCreation();
    int32_t arcPointPhase() const { return arcPhase_; }
    int32_t polylinePointCount() const { return polylineCount_; }
    // Escape on the window.
    void escapePressed();
    // The status line's text for the grid's present state.
    std::string statusText() const;
    // The topmost object of the current frame drawn at the unit, 0 none.
    int32_t HitTestFrameObjects(int32_t x, int32_t y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Unit {
        int32_t x = -1, y = -1;
        bool operator==(const Unit&) const = default;
    };
    static Unit unitAt(const QPoint& pixel);
    static Unit clampedUnitAt(const QPoint& pixel);

    void renderPreview(gdi::HDC dc, const std::vector<rw::DRAWINGOBJECT>& objects, int32_t frame) const;
    void stretchPreview();
    void DrawGrid();
    void drawHandles();
    void drawMarker(Unit unit);
    void invertOutline(Unit to);
    void invertRubberBand(QPoint to);
    void drawArcEllipseInPreview();
    void showPolylinePoints();
    bool onArcOutline(Unit unit);

    void DrawButtonSelect(const QPoint& pixel);
    void dragTo(const QPoint& pixel);
    void finishDrag();
    void pointArc(Unit unit);
    void placePolylinePoint(Unit unit);
    void finishPolyline();
    void UpdateGridPointer(const QPoint& pixel, Qt::KeyboardModifiers keys);
    void afterPress();

    // The pointer tool: presses, and the move, resize and rubber-band drags.
    enum class PointerDrag { None, Move, Resize, Band };
    void PointerButtonSelect(Qt::MouseButton button, bool shift, const QPoint& pixel);
    void rightPress(Unit unit);
    void MoveObjectDrag(int32_t object, Unit unit);
    void ResizeObjectDrag(int32_t object, int32_t handle);
    void RubberBandSelect(Unit unit);
    void pointerDragTo(Unit unit);
    void finishPointerDrag();
    void finishMove();
    void finishResize();
    void showPointerDragOutline();
    void drawShapeOutline(int32_t type, Unit from, Unit to, int32_t style);

    frmSymbolEditor& editor_;
    // The preview (one pixel a unit), the grid picture, and the 1 x 1 pixel-test image.
    gdi::HDC previewDc_ = 0;
    gdi::HBITMAP previewBitmap_ = 0;
    gdi::HGDIOBJ previewPrevious_ = 0;
    std::shared_ptr<gdi::ImageSurface> gridSurface_;
    gdi::HDC gridDc_ = 0;
    gdi::HDC scratchDc_ = 0;
    gdi::HBITMAP scratchBitmap_ = 0;
    gdi::HGDIOBJ scratchPrevious_ = 0;

    bool dragging_ = false;
    bool leftHeld_ = false;
    Unit dragStart_, dragPrevious_;
    int32_t arcPhase_ = 0;
    Unit arcBoxFirst_, arcBoxSecond_, arcStart_;
    std::array<Unit, 10> polylinePoints_{};
    int32_t polylineCount_ = -1;
    QPoint rubberBand_{-1, -1};
    int32_t hotSpot_ = 0; // the pointer tool's handle under the mouse (11 the move area)
    PointerDrag pointerDrag_ = PointerDrag::None;
    int32_t dragObject_ = 0, dragHandle_ = 0, dragStatus_ = 0;
    Unit pointerStart_, pointerNow_;
    std::array<int32_t, 2> moveDelta_{};
    std::array<int32_t, 4> dragBox_{}; // the moved object's bounds: left, top, right, bottom
};

} // namespace relaywright
