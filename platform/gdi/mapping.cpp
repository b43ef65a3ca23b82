// Mapping modes of a device context: the window and viewport extents and
// origins, and the conversions every drawing call makes with them.

#include "platform/gdi/object_table.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace gdi {

using namespace detail;

namespace {

// Halves round upwards on both sides of zero: 2.5 gives 3 and -2.5 gives -2.
int nearest(double value) { return static_cast<int>(std::floor(value + 0.5)); }

int signOf(int value) { return value < 0 ? -1 : 1; }

// The size scaled by `factor` on one axis, keeping its sign and at least 1 long.
int shrunk(int extent, double factor) { return signOf(extent) * std::max(1, nearest(std::abs(extent) * factor)); }

Mapping* mappingOf(HDC dcHandle)
{
    DcObject* dc = objects().find<DcObject>(dcHandle);
    return dc ? &dc->mapping : nullptr;
}

// Sets one extent in MM_ISOTROPIC (ignored, as a success, in MM_TEXT).
BOOL setExtent(HDC dcHandle, QSize Mapping::*extent, int x, int y, SIZE* previous)
{
    Mapping* mapping = mappingOf(dcHandle);
    // Extents are divisors in the scales, so a zero is refused before anything changes.
    if (!mapping || x == 0 || y == 0) return 0;
    if (previous) *previous = SIZE{(mapping->*extent).width(), (mapping->*extent).height()};
    if (mapping->mode == MM_TEXT) return 1;
    mapping->*extent = QSize(x, y);
    // Either extent changes the scales, so setting the window extent can shrink the viewport
    // extent too.
    mapping->equaliseScales();
    return 1;
}

BOOL setOrigin(HDC dcHandle, QPoint Mapping::*origin, int x, int y, POINT* previous)
{
    Mapping* mapping = mappingOf(dcHandle);
    if (!mapping) return 0;
    if (previous) *previous = POINT{(mapping->*origin).x(), (mapping->*origin).y()};
    mapping->*origin = QPoint(x, y);
    return 1;
}

} // namespace

// Equal extents count as unscaled in MM_ISOTROPIC as well, negative ones included since the signs
// cancel; the conversions then stay in whole numbers.
bool Mapping::unscaled() const { return mode == MM_TEXT || (windowExtent == viewportExtent); }

double Mapping::scaleX() const
{
    return unscaled() ? 1.0 : static_cast<double>(viewportExtent.width()) / windowExtent.width();
}

double Mapping::scaleY() const
{
    return unscaled() ? 1.0 : static_cast<double>(viewportExtent.height()) / windowExtent.height();
}

// The viewport origin is added after rounding, so moving it shifts a figure without changing its
// shape. With window extent 100, viewport extent 50, window origin 10 and viewport origin 5, x =
// 31 gives 21 x 0.5 = 10.5, rounded to 11, then 16.
QPoint Mapping::toDevice(int x, int y) const
{
    if (unscaled()) return QPoint(x - windowOrigin.x() + viewportOrigin.x(), y - windowOrigin.y() + viewportOrigin.y());
    return QPoint(nearest((x - windowOrigin.x()) * scaleX()) + viewportOrigin.x(),
                  nearest((y - windowOrigin.y()) * scaleY()) + viewportOrigin.y());
}

// Undoes toDevice only up to rounding: in the example there, device 16 comes back as 11 / 0.5 + 10
// = 32, not 31.
QPoint Mapping::toLogical(int x, int y) const
{
    if (unscaled()) return QPoint(x - viewportOrigin.x() + windowOrigin.x(), y - viewportOrigin.y() + windowOrigin.y());
    return QPoint(nearest((x - viewportOrigin.x()) / scaleX()) + windowOrigin.x(),
                  nearest((y - viewportOrigin.y()) / scaleY()) + windowOrigin.y());
}

// Only the x scale is used, which relies on equaliseScales having made both scales alike in size.
// The lower bound keeps thin pens visible: length 1 at scale 0.25 rounds to 0 and becomes 1.
int Mapping::deviceLength(int logical) const
{
    if (logical <= 0) return 0;
    return unscaled() ? logical : std::max(1, nearest(logical * std::abs(scaleX())));
}

// Has no lower bound, unlike deviceLength: 1 device pixel at scale 4 gives 0.
int Mapping::logicalLength(int device) const { return unscaled() ? device : nearest(device / std::abs(scaleX())); }

// With window extent (100, 50) and viewport extent (200, 200) the scales are 2 and 4, so the
// viewport height becomes 200 x 2 / 4 = 100. The size asked for is not kept: a later call starts
// from the shrunk extent and never enlarges it.
void Mapping::equaliseScales()
{
    const double sx = std::abs(static_cast<double>(viewportExtent.width()) / windowExtent.width());
    const double sy = std::abs(static_cast<double>(viewportExtent.height()) / windowExtent.height());
    if (sx > sy)
        viewportExtent.setWidth(shrunk(viewportExtent.width(), sy / sx));
    else if (sy > sx)
        viewportExtent.setHeight(shrunk(viewportExtent.height(), sx / sy));
}

int SetMapMode(HDC dcHandle, int mode)
{
    Mapping* mapping = mappingOf(dcHandle);
    if (!mapping || (mode != MM_TEXT && mode != MM_ISOTROPIC)) return 0;
    const int previous = std::exchange(mapping->mode, mode);
    // The origins survive a change of mode; only the extents are reset.
    if (mode == MM_TEXT) {
        mapping->windowExtent = QSize(1, 1);
        mapping->viewportExtent = QSize(1, 1);
    }
    return previous;
}

BOOL SetWindowExtEx(HDC dc, int x, int y, SIZE* previous)
{
    return setExtent(dc, &Mapping::windowExtent, x, y, previous);
}

BOOL SetViewportExtEx(HDC dc, int x, int y, SIZE* previous)
{
    return setExtent(dc, &Mapping::viewportExtent, x, y, previous);
}

BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* previous)
{
    return setOrigin(dc, &Mapping::windowOrigin, x, y, previous);
}

BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous)
{
    return setOrigin(dc, &Mapping::viewportOrigin, x, y, previous);
}

BOOL LPtoDP(HDC dcHandle, POINT* points, int count)
{
    const Mapping* mapping = mappingOf(dcHandle);
    if (!mapping || !points || count < 0) return 0;
    for (int i = 0; i < count; ++i) {
        const QPoint device = mapping->toDevice(points[i].x, points[i].y);
        points[i] = POINT{device.x(), device.y()};
    }
    return 1;
}

} // namespace gdi
