#pragma once
// Rectangle helpers and MulDiv as the drawing code uses them. Rectangles here
// leave out their right and bottom edge (a point on them is not inside).

#include "platform/gdi/gdi_types.h"

namespace gdi __attribute__((visibility("default"))) {

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom);
BOOL CopyRect(RECT* destination, const RECT* source);
BOOL InflateRect(RECT* rect, int dx, int dy);
// The overlap of a and b; an empty result is all zeros and answers 0.
BOOL IntersectRect(RECT* destination, const RECT* a, const RECT* b);
BOOL PtInRect(const RECT* rect, POINT point);
BOOL IsRectEmpty(const RECT* rect);
// a * b / c with a 64-bit product, rounded to nearest with halves away from
// zero; -1 when c is 0 or the result does not fit 32 bits.
int MulDiv(int a, int b, int c);

} // namespace gdi
