// Point geometry shared by the probes, the jumpers and the drawing layer.

#include "engine/rw16.h"

#include "shared/vbmath.h"

#include <cmath>

// Fills six (x, y) pairs. On plane 1 they run up the left side and down the right; otherwise along
// the top, then back along the bottom.
void GETSYMBOLCONNECTIONPOINTS(const int32_t* box, int32_t plane, int32_t* points)
{
    if (!box || !points) return;
    const int32_t left = box[0], top = box[1], right = box[2], bottom = box[3];
    // Half the width serves both axes: left 10 and right 41 give 16, a middle x of 26.
    const int32_t h = rw::vbIntDiv(right - left + 1, 2);
    const int32_t horizontal[12] = {left, bottom, left, top + h, left, top, right, top, right, top + h, right, bottom};
    const int32_t vertical[12] = {left, top, left + h, top, right, top, right, bottom, left + h, bottom, left, bottom};
    const int32_t* chosen = plane == 1 ? horizontal : vertical;
    for (int i = 0; i < 12; ++i) points[i] = chosen[i];
}

double GETDISTANCE(const int32_t* p, const int32_t* q)
{
    if (!p || !q) return 0.0;
    return std::hypot(static_cast<double>(q[0]) - p[0], static_cast<double>(q[1]) - p[1]);
}

void GETPOINTONLINE(const int32_t* p, const int32_t* q, int32_t distance, int32_t* result)
{
    if (!p || !q || !result) return;
    const double length = GETDISTANCE(p, q);
    // Coinciding points give no direction and would divide by zero, so the result is (0, 0), not
    // `p`.
    if (length == 0.0) {
        result[0] = 0;
        result[1] = 0;
        return;
    }
    // From (0, 0) towards (30, 40), distance 10 gives t = 0.2 and the point (6, 8).
    const double t = distance / length;
    result[0] = rw::roundHalfEven(q[0] * t + p[0] * (1.0 - t));
    result[1] = rw::roundHalfEven(q[1] * t + p[1] * (1.0 - t));
}
