#pragma once
// The marching border as plain state: a band along the four edges of a
// W x H picture on which small objects travel clockwise, one pixel a tick.
// ucAnimatedBorder (animated_border.h) owns one, gives it its picture and its
// timer; everything here runs headless on a picture's pixels. The band and one
// object of each lie are drawn through the drawing services at a whole
// drawing; a tick then only copies pixels, so it costs next to nothing.
//
// Plot points are the objects' centres on the path rectangle (the band's
// middle line, BorderSize \ 2 inside the edges); a point's side is 1 top
// (moving right), 2 right (down), 3 bottom (left), 4 left (up). The phase
// (0 .. BorderObjectOffset - 1) advances with every drawn tick, so a rebuild
// of the points keeps the objects where the animation had moved them.

#include "platform/gdi/gdi_types.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>

#include <array>
#include <cstdint>
#include <vector>

namespace relaywright {

// Colours are 0x00BBGGRR.
struct MarchingBorderSettings {
    int32_t BorderForeColor = 255;
    int32_t BorderBackColor = 0;
    int32_t BorderSize = 2;
    int32_t BorderObjectType = 0; // 0 filled rectangles, 1 slanted lines (pen 2), 2 filled ellipses
    int32_t BorderObjectOffset = 0;
    int32_t BorderObjectWidth = 0;  // along the path
    int32_t BorderObjectHeight = 0; // across it
    bool operator==(const MarchingBorderSettings&) const = default;
};

struct BorderPlotPoint {
    int32_t x = 0, y = 0, side = 1;
    bool operator==(const BorderPlotPoint&) const = default;
};

struct BorderPathRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// left = top = BorderSize \ 2; right and bottom as far in from the far edges.
BorderPathRect borderPathRect(int32_t borderSize, int32_t width, int32_t height);
// 1 for an even band width, 0 for an odd one: how far the band stops short of
// the right and bottom edges.
int32_t borderEdgeAdjust(int32_t borderSize);
// The band's four rectangles (top, right, bottom, left) on a W x H picture:
// what a tick paints in BorderBackColor. The objects reach past it in places
// (beyond the edge a band of even width leaves at the right and bottom); the
// ink they leave there stays until the picture under the border is drawn again.
std::array<QRect, 4> borderBandRects(int32_t borderSize, int32_t width, int32_t height);
// One pixel clockwise; past a corner the point turns onto the next side.
void advancePlotPoint(BorderPlotPoint& point, const BorderPathRect& path);

// An object's pixels as offsets from its plot point, drawn once through the
// drawing services; a tick copies them instead of drawing the object again.
struct BorderStamp {
    std::vector<QPoint> ink;
    QRgb colour = 0;
    QRect box; // the offsets' bounding box
};

class MarchingBorder {
public:
    MarchingBorderSettings settings;

    // Lays the points out again for a W x H picture; keeps the present ones
    // when the object sizes or the offset do not allow any.
    void setupPlotPoints(int32_t width, int32_t height);
    // One tick: nothing at all while the parent is hidden; else every point
    // moves on, `picture` (32-bit RGB) shows the band painted again with the
    // objects at their new places (an object's ink beyond the band stays), and
    // the phase advances. Answers the pixels it
    // painted: the whole frame the first time, after pictureRedrawn() and
    // after a change of size or settings (the band is drawn over the picture
    // as it is then); else only the lanes the objects travel in (a thin strip
    // along each side, the same every tick), the band and the picture beneath
    // kept from that whole drawing.
    QRegion tick(QImage& picture, bool parentVisible);
    // The picture under the border was drawn again: the next tick draws whole.
    void pictureRedrawn() { base_ = QImage(); }

    // How far in from the edges a tick draws: the band, or the objects where
    // they reach further across it (a slanted line's pen adds a pixel). The
    // inside beyond this frame never changes.
    int32_t drawnDepth() const;

    const std::vector<BorderPlotPoint>& points() const { return points_; } // without entry 0
    int32_t phase() const { return phase_; }

private:
    void advanceAll(const BorderPathRect& path);
    QRegion drawWhole(QImage& picture);
    QRegion moveObjects(QImage& picture, const BorderPathRect& path);
    QRect placeOf(const BorderPlotPoint& point) const;
    QRegion lanesFor(const QRect& frame, const BorderPathRect& path) const;
    const BorderStamp& stampOf(const BorderPlotPoint& point) const;
    void drawBand(gdi::HDC dc, int32_t width, int32_t height) const;
    void drawObject(gdi::HDC dc, const BorderPlotPoint& point) const;
    BorderStamp makeStamp(int32_t side) const;

    std::vector<BorderPlotPoint> points_;
    int32_t phase_ = 0;
    // What the last whole drawing left: the picture with the band and no
    // objects, the band's rectangles, the settings it was drawn with, an
    // object along a side (top, bottom) and across one (right, left), and the
    // lanes they travel in.
    QImage base_;
    std::array<QRect, 4> band_;
    MarchingBorderSettings drawnWith_;
    BorderStamp along_, across_;
    QRegion lanes_;
};

} // namespace relaywright
