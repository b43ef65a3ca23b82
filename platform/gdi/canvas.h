#pragma once
// What a device context draws on, and the one place where a drawing step gets
// its painter set up from the device context's state (internal).

#include "platform/gdi/object_table.h"
#include "platform/gdi/raster.h"

#include <QPainter>

#include <functional>
#include <vector>

namespace gdi::detail {

// On and off lengths in pixels of a one-pixel pen of the style (empty: solid).
QVector<int> dashPattern(int style);

// The rectangle of pixels left..right-1 by top..bottom-1, corners in any order.
QRect normalisedRect(int left, int top, int right, int bottom);

class Canvas {
public:
    explicit Canvas(DcObject& dc);

    bool valid() const { return image_ != nullptr || dc_.surface != nullptr; }
    // The pixels, when they can be read back.
    QImage* image() const { return image_; }
    QRect bounds() const;
    // The pixels that drawing may change: the bounds cut by the clip region.
    QRect clipArea() const;

    // Paints the pixels of a line or figure: ink in the pen colour, fill with
    // the selected brush (hatch gaps in the background colour when opaque), gaps
    // in the background colour; within the clip region, by the raster operation.
    void paintCoverage(const Coverage& coverage);
    // Runs a step on a plain painter (clip region only) and reports `extent`.
    void paintPlain(const QRect& extent, const std::function<void(QPainter&)>& draw);
    // Copies `colour` over `rect` within the clip region: straight into
    // image() when there is one, else by a plain painter.
    void fillRect(const QRect& rect, QRgb colour);
    // Writes `colour` on the points within the clip region, or inverts them
    // under R2_NOT; image() must be set and the points must differ.
    void paintPoints(const std::vector<QPoint>& points, QRgb colour);
    // Reports pixels changed directly in image().
    void touched(const QRect& area);

private:
    void paint(const QRect& area, const std::function<void(QPainter&)>& draw);
    // Calls putRun(y, left, right, colour) for every run of pixels of `area`
    // that the coverage paints in one colour.
    template <typename PutRun>
    void forEachPaintedRun(const Coverage& coverage, const QRect& area, PutRun putRun) const;
    // The colours of the covered pixels of `area` (transparent where nothing is painted).
    QImage colouredPixels(const Coverage& coverage, const QRect& area) const;
    void writePixels(const Coverage& coverage, const QRect& area);
    void writeRun(int y, int left, int right, QRgb colour, bool invert);

    DcObject& dc_;
    QImage* image_ = nullptr;
};

} // namespace gdi::detail
