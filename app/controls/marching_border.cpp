#include "app/controls/marching_border.h"

#include "platform/gdi/gdi.h"

#include <algorithm>
#include <cstdlib>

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

} // namespace

BorderPathRect borderPathRect(int32_t borderSize, int32_t width, int32_t height)
{
    const int32_t inset = borderSize / 2;
    return {inset, inset, width - inset - 1, height - inset - 1};
}

int32_t borderEdgeAdjust(int32_t borderSize) { return borderSize % 2 == 0 ? 1 : 0; }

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

bool MarchingBorder::tick(gdi::HDC dc, int32_t width, int32_t height, bool parentVisible)
{
    if (!parentVisible) return false;
    const BorderPathRect path = borderPathRect(settings.BorderSize, width, height);
    for (BorderPlotPoint& point : points_) advancePlotPoint(point, path);
    drawBand(dc, width, height);
    drawObjects(dc);
    if (++phase_ >= settings.BorderObjectOffset) phase_ = 0;
    return true;
}

int32_t MarchingBorder::drawnDepth() const
{
    const int32_t h = std::max(settings.BorderObjectHeight, 0);
    const int32_t pen = settings.BorderObjectType == kSlantedLines ? 2 : 1;
    return std::max(settings.BorderSize, settings.BorderSize / 2 + h / 2 + h % 2 + pen) + 1;
}

void MarchingBorder::drawBand(gdi::HDC dc, int32_t W, int32_t H) const
{
    const int32_t a = borderEdgeAdjust(settings.BorderSize), B = settings.BorderSize;
    const GdiTools tools(dc, 1, settings.BorderBackColor);
    gdi::Rectangle(dc, 0, 0, W - a, B);
    gdi::Rectangle(dc, W - B - a, B, W - a, H - B - a);
    gdi::Rectangle(dc, 0, H - B - a, W - a, H - a);
    gdi::Rectangle(dc, 0, B, B, H - B - a);
}

void MarchingBorder::drawObjects(gdi::HDC dc) const
{
    const int32_t type = settings.BorderObjectType;
    const GdiTools tools(dc, type == kSlantedLines ? 2 : 1, settings.BorderForeColor);
    const int32_t w1 = settings.BorderObjectWidth / 2, w2 = w1 + settings.BorderObjectWidth % 2;
    const int32_t h1 = settings.BorderObjectHeight / 2, h2 = h1 + settings.BorderObjectHeight % 2;
    for (const BorderPlotPoint& point : points_) {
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
}

} // namespace relaywright
