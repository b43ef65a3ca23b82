#pragma once
// The mapping of a device context (internal): how its logical coordinates
// become device pixels. MM_TEXT maps one to one; MM_ISOTROPIC maps
//   device = (logical - window origin) x viewport extent / window extent + viewport origin
// with equal scales on both axes (the viewport extent is shrunk on the axis
// whose scale is larger whenever an extent changes), rounded to the nearest
// pixel. Every drawing call maps its coordinates, pen widths, corner sizes
// and font heights through it; clip regions stay in device pixels.

#include "platform/gdi/gdi_types.h"

#include <QPoint>
#include <QSize>

namespace gdi::detail {

struct Mapping {
    int mode = MM_TEXT;
    QPoint windowOrigin;
    QPoint viewportOrigin;
    QSize windowExtent{1, 1};
    QSize viewportExtent{1, 1};

    // Whether logical units are device pixels (the origins may still differ).
    bool unscaled() const;
    // Device pixels per logical unit along each axis (negative when flipped).
    double scaleX() const;
    double scaleY() const;

    QPoint toDevice(int x, int y) const;
    QPoint toLogical(int x, int y) const;
    // A length (pen width, corner size) in device pixels, at least 1 for a
    // positive length.
    int deviceLength(int logical) const;
    // A device length back in logical units, rounded.
    int logicalLength(int device) const;

    // Shrinks the viewport extent on the axis whose scale is larger (MM_ISOTROPIC).
    void equaliseScales();
};

} // namespace gdi::detail
