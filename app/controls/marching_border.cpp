#include "app/controls/marching_border.h"

#include "platform/gdi/gdi.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace relaywright {

namespace {

constexpr int32_t kTop = 1, kRight = 2, kBottom = 3, kLeft = 4;
constexpr int32_t kSlantedLines = 1, kEllipses = 2;

// Lays the points clockwise from x0 on the top side, `step` apart; what a
// side's last step runs past its corner carries onto the next side.
std::vector<BorderPlotPoint> layOut(const BorderPathRect& p, int32_t x0, int32_t step)
{
    std::vector<BorderPlotPoint> points;
    int32_t x = x0;
    do {
        points.push_back({x, p.top, kTop});
        x += step;
    } while (x <= p.right);
    int32_t y = p.top + (x - p.right);
    for (; y <= p.bottom; y += step) points.push_back({p.right, y, kRight});
    x = p.right - (y - p.bottom);
    for (; x >= p.left; x -= step) points.push_back({x, p.bottom, kBottom});
    y = p.bottom - (p.left - x);
    for (; y >= p.top; y -= step) points.push_back({p.left, y, kLeft});
    return points;
}

// Evens the seam between the last point and the first: g runs from the last
// point past the top-left corner to the first, d from the point before the
// last to the last.
void evenTheSeam(std::vector<BorderPlotPoint>& points, const BorderPathRect& p, int32_t step)
{
    if (points.size() <= 2) return;
    const auto gap = [&] { return (points.back().y - p.top) + (points.front().x - p.left); };
    const auto before = [&] { return points[points.size() - 2].y - points.back().y; };
    if (1.6 * step > gap() + before()) points.pop_back();
    if (points.size() < 2) return;
    const int32_t g = gap(), d = before();
    if (std::abs(g - d) > 1) points.back().y -= (g - d) / 2;
}

struct GdiTools {
    GdiTools(gdi::HDC dc, int penWidth, int32_t colour) : dc_(dc)
    {
        pen_ = gdi::CreatePen(gdi::PS_SOLID, penWidth, static_cast<gdi::COLORREF>(colour));
        brush_ = gdi::CreateSolidBrush(static_cast<gdi::COLORREF>(colour));
        oldPen_ = gdi::SelectObject(dc, pen_);
        oldBrush_ = gdi::SelectObject(dc, brush_);
    }
    ~GdiTools()
    {
        gdi::SelectObject(dc_, oldPen_);
        gdi::SelectObject(dc_, oldBrush_);
        gdi::DeleteObject(pen_);
        gdi::DeleteObject(brush_);
    }
    GdiTools(const GdiTools&) = delete;
    GdiTools& operator=(const GdiTools&) = delete;

private:
    gdi::HDC dc_;
    gdi::HPEN pen_;
    gdi::HBRUSH brush_;
    gdi::HGDIOBJ oldPen_, oldBrush_;
};

// A device context over a copy of some pixels, for a drawing made once.
struct ScratchCanvas {
    explicit ScratchCanvas(const QImage& start)
        : surface(std::make_shared<gdi::ImageSurface>(start.width(), start.height())),
          dc(gdi::CreateSurfaceDC(surface))
    {
        *surface->image() = start.copy();
    }
    ~ScratchCanvas() { gdi::DeleteDC(dc); }
    ScratchCanvas(const ScratchCanvas&) = delete;
    ScratchCanvas& operator=(const ScratchCanvas&) = delete;
    const QImage& pixels() const { return *surface->image(); }

    const std::shared_ptr<gdi::ImageSurface> surface;
    const gdi::HDC dc;
};

QRgb gdiColour(int32_t colour)
{
    return qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// The rows of a 32-bit picture, reached without a per-row or per-pixel call:
// a tick touches a few hundred pixels, so the calls would cost more than the
// copying.
class PixelRows {
public:
    explicit PixelRows(QImage& picture)
        : first_(reinterpret_cast<QRgb*>(picture.bits())), stride_(picture.bytesPerLine() / sizeof(QRgb)),
          width_(picture.width()), height_(picture.height())
    {
    }
    QRgb* row(int y) const { return first_ + y * stride_; }
    bool holds(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // `area` cut to the picture (no call into Qt: a tick clips a box an object).
    QRect clipped(const QRect& area) const
    {
        return QRect(QPoint(std::max(area.left(), 0), std::max(area.top(), 0)),
                     QPoint(std::min(area.right(), width_ - 1), std::min(area.bottom(), height_ - 1)));
    }

private:
    QRgb* first_;
    qsizetype stride_;
    int width_, height_;
};

// `area` of `from` into the same place of `to` (both the same size).
void copyPixels(const PixelRows& from, const PixelRows& to, const QRect& area)
{
    if (area.isEmpty()) return;
    const size_t bytes = static_cast<size_t>(area.width()) * sizeof(QRgb);
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::memcpy(to.row(y) + area.left(), from.row(y) + area.left(), bytes);
}

void stamp(const BorderStamp& stamp, const BorderPlotPoint& point, const PixelRows& picture)
{
    for (const QPoint& offset : stamp.ink) {
        const int x = point.x + offset.x(), y = point.y + offset.y();
        if (picture.holds(x, y)) picture.row(y)[x] = stamp.colour;
    }
}

} // namespace

BorderPathRect borderPathRect(int32_t borderSize, int32_t width, int32_t height)
{
    const int32_t inset = borderSize / 2;
    return {inset, inset, width - inset - 1, height - inset - 1};
}

int32_t borderEdgeAdjust(int32_t borderSize) { return borderSize % 2 == 0 ? 1 : 0; }

std::array<QRect, 4> borderBandRects(int32_t borderSize, int32_t W, int32_t H)
{
    const int32_t a = borderEdgeAdjust(borderSize), B = borderSize;
    return {QRect(0, 0, W - a, B), QRect(W - B - a, B, B, H - 2 * B - a), QRect(0, H - B - a, W - a, B),
            QRect(0, B, B, H - 2 * B - a)};
}

void advancePlotPoint(BorderPlotPoint& point, const BorderPathRect& p)
{
    switch (point.side) {
    case kTop:
        if (++point.x > p.right) point = {p.right, p.top + (point.x - p.right), kRight};
        break;
    case kRight:
        if (++point.y > p.bottom) point = {p.right - (point.y - p.bottom), p.bottom, kBottom};
        break;
    case kBottom:
        if (--point.x < p.left) point = {p.left, p.bottom - (p.left - point.x), kLeft};
        break;
    default:
        if (--point.y < p.top) point = {p.left + (p.top - point.y), p.top, kTop};
        break;
    }
}

void MarchingBorder::setupPlotPoints(int32_t width, int32_t height)
{
    const MarchingBorderSettings& s = settings;
    if (s.BorderObjectWidth <= 0 || s.BorderObjectHeight == 0 || s.BorderObjectOffset == 0) return;
    const BorderPathRect path = borderPathRect(s.BorderSize, width, height);
    points_ = layOut(path, phase_ + s.BorderObjectWidth / 2 + 1, s.BorderObjectOffset);
    evenTheSeam(points_, path, s.BorderObjectOffset);
}

QRegion MarchingBorder::tick(QImage& picture, bool parentVisible)
{
    if (!parentVisible) return {};
    const BorderPathRect path = borderPathRect(settings.BorderSize, picture.width(), picture.height());
    QRegion painted;
    if (base_.isNull() || base_.size() != picture.size() || !(drawnWith_ == settings)) {
        advanceAll(path);
        painted = drawWhole(picture);
    } else {
        painted = moveObjects(picture, path);
    }
    if (++phase_ >= settings.BorderObjectOffset) phase_ = 0;
    return painted;
}

void MarchingBorder::advanceAll(const BorderPathRect& path)
{
    for (BorderPlotPoint& point : points_) advancePlotPoint(point, path);
}

int32_t MarchingBorder::drawnDepth() const
{
    const int32_t h = std::max(settings.BorderObjectHeight, 0);
    const int32_t pen = settings.BorderObjectType == kSlantedLines ? 2 : 1;
    return std::max(settings.BorderSize, settings.BorderSize / 2 + h / 2 + h % 2 + pen) + 1;
}

// The band over the picture as it is now becomes the base; the stamps are
// drawn for the present settings; every object goes onto the picture.
QRegion MarchingBorder::drawWhole(QImage& picture)
{
    {
        ScratchCanvas canvas(picture);
        drawBand(canvas.dc, picture.width(), picture.height());
        base_ = canvas.pixels();
    }
    drawnWith_ = settings;
    band_ = borderBandRects(settings.BorderSize, picture.width(), picture.height());
    along_ = makeStamp(kTop);
    across_ = makeStamp(kRight);
    const QRect frame = picture.rect();
    lanes_ = lanesFor(frame, borderPathRect(settings.BorderSize, frame.width(), frame.height()));
    const PixelRows to(picture);
    copyPixels(PixelRows(base_), to, frame);
    for (const BorderPlotPoint& point : points_) stamp(stampOf(point), point, to);
    const int32_t depth = drawnDepth();
    QRegion painted(frame);
    if (frame.width() > 2 * depth && frame.height() > 2 * depth) painted -= frame.adjusted(depth, depth, -depth, -depth);
    return painted;
}

// Every object's old place gets the band back where the band lies, then every
// object is stamped at its new place: what painting the band and drawing the
// objects over the picture shows, for a few pixels, all within the lanes.
QRegion MarchingBorder::moveObjects(QImage& picture, const BorderPathRect& path)
{
    const PixelRows from(base_), to(picture);
    for (const BorderPlotPoint& point : points_) {
        const QRect place = to.clipped(placeOf(point));
        for (const QRect& band : band_)
            if (band.isValid()) copyPixels(from, to, place & band);
    }
    advanceAll(path);
    for (const BorderPlotPoint& point : points_) stamp(stampOf(point), point, to);
    return lanes_;
}

// Where an object's stamp lies about its point.
QRect MarchingBorder::placeOf(const BorderPlotPoint& point) const
{
    return stampOf(point).box.translated(point.x, point.y);
}

// The strip each side's objects cover, wherever along the side they stand
// (a corner's overhang of the object beyond it included).
QRegion MarchingBorder::lanesFor(const QRect& frame, const BorderPathRect& path) const
{
    if (points_.empty()) return {};
    const QRect top = along_.box, side = across_.box;
    QRegion lanes;
    lanes += QRect(QPoint(path.left + top.left(), path.top + top.top()),
                   QPoint(path.right + top.right(), path.top + top.bottom()));
    lanes += QRect(QPoint(path.left + top.left(), path.bottom + top.top()),
                   QPoint(path.right + top.right(), path.bottom + top.bottom()));
    lanes += QRect(QPoint(path.left + side.left(), path.top + side.top()),
                   QPoint(path.left + side.right(), path.bottom + side.bottom()));
    lanes += QRect(QPoint(path.right + side.left(), path.top + side.top()),
                   QPoint(path.right + side.right(), path.bottom + side.bottom()));
    return lanes & frame;
}

const BorderStamp& MarchingBorder::stampOf(const BorderPlotPoint& point) const
{
    return point.side == kRight || point.side == kLeft ? across_ : along_;
}

// One object drawn on a side of the given lie, about a point with room round
// it on a canvas of a colour the object does not have.
BorderStamp MarchingBorder::makeStamp(int32_t side) const
{
    const int32_t reach = std::max(std::abs(settings.BorderObjectWidth), std::abs(settings.BorderObjectHeight)) + 2;
    QImage blank(2 * reach + 1, 2 * reach + 1, QImage::Format_RGB32);
    const QRgb unused = ~gdiColour(settings.BorderForeColor) | 0xFF000000;
    blank.fill(unused);
    ScratchCanvas canvas(blank);
    drawObject(canvas.dc, {reach, reach, side});
    BorderStamp made;
    const QImage& drawn = canvas.pixels();
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            if (drawn.pixel(x, y) == unused) continue;
            made.colour = drawn.pixel(x, y);
            made.ink.emplace_back(x - reach, y - reach);
            made.box |= QRect(x - reach, y - reach, 1, 1);
        }
    return made;
}

// The right and bottom edges of a rectangle the drawing services fill are exclusive.
void MarchingBorder::drawBand(gdi::HDC dc, int32_t W, int32_t H) const
{
    const GdiTools tools(dc, 1, settings.BorderBackColor);
    for (const QRect& r : borderBandRects(settings.BorderSize, W, H))
        gdi::Rectangle(dc, r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

void MarchingBorder::drawObject(gdi::HDC dc, const BorderPlotPoint& point) const
{
    const int32_t type = settings.BorderObjectType;
    const GdiTools tools(dc, type == kSlantedLines ? 2 : 1, settings.BorderForeColor);
    const int32_t w1 = settings.BorderObjectWidth / 2, w2 = w1 + settings.BorderObjectWidth % 2;
    const int32_t h1 = settings.BorderObjectHeight / 2, h2 = h1 + settings.BorderObjectHeight % 2;
    // The width always lies along the path.
    const bool across = point.side == kRight || point.side == kLeft;
    const int32_t left = point.x - (across ? h1 : w1), right = point.x + (across ? h2 : w2);
    const int32_t top = point.y - (across ? w1 : h1), bottom = point.y + (across ? w2 : h2);
    if (type == kSlantedLines) {
        gdi::MoveToEx(dc, left, top, nullptr);
        gdi::LineTo(dc, right, bottom);
    } else if (type == kEllipses) {
        gdi::Ellipse(dc, left, top, right, bottom);
    } else {
        gdi::Rectangle(dc, left, top, right, bottom);
    }
}

} // namespace relaywright
