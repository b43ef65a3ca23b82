/*
 * Integer arithmetic on rectangles the caller owns, with no state kept between calls; a null
 * pointer gives 0, except in IsRectEmpty, where it counts as empty.
 */
#include "platform/gdi/rect_ops.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace gdi {

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom)
{
    if (!rect) return 0;
    *rect = RECT{left, top, right, bottom};
    return 1;
}

BOOL CopyRect(RECT* destination, const RECT* source)
{
    if (!destination || !source) return 0;
    *destination = *source;
    return 1;
}

BOOL InflateRect(RECT* rect, int dx, int dy)
{
    if (!rect) return 0;
    // Negative amounts shrink, and the edges may cross: {0, 0, 4, 4} by -3 becomes {3, 3, 1, 1},
    // which IsRectEmpty reports as empty.
    rect->left -= dx;
    rect->top -= dy;
    rect->right += dx;
    rect->bottom += dy;
    return 1;
}

BOOL IsRectEmpty(const RECT* rect)
{
    return !rect || rect->right <= rect->left || rect->bottom <= rect->top;
}

BOOL IntersectRect(RECT* destination, const RECT* a, const RECT* b)
{
    if (!destination || !a || !b) return 0;
    // Worked out in a local before anything is written, so destination may be a or b.
    const RECT overlap{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                       std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(a) || IsRectEmpty(b) || IsRectEmpty(&overlap)) {
        *destination = RECT{};
        return 0;
    }
    *destination = overlap;
    return 1;
}

BOOL PtInRect(const RECT* rect, POINT point)
{
    return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom;
}

int MulDiv(int a, int b, int c)
{
    if (c == 0) return -1;
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const std::int64_t divisor = c;
    // Division truncates and the remainder takes the product's sign: -7 * 1 / 2 gives -3 remainder
    // -1, which rounds to -4.
    std::int64_t quotient = product / divisor;
    const std::int64_t remainder = product % divisor;
    // Halves and above go away from zero.
    if (2 * (remainder < 0 ? -remainder : remainder) >= (divisor < 0 ? -divisor : divisor))
        quotient += ((product < 0) != (divisor < 0)) ? -1 : 1;
    // Checked after rounding, which can itself leave the range. A true quotient of -1 looks the
    // same as failure.
    if (quotient > std::numeric_limits<int>::max() || quotient < std::numeric_limits<int>::min()) return -1;
    return static_cast<int>(quotient);
}

} // namespace gdi
