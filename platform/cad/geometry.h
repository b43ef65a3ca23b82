#pragma once
// Arc geometry shared by the bounding boxes and the renderer of the vector
// document: the arc of a bulged polyline segment and the points of an
// elliptic arc.

#include "platform/cad/document.h"

#include <optional>

namespace cad {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2 * kPi;

// An elliptic arc: half-axes a (along `axisAngle`) and b, from parameter
// `start` through `sweep` (positive counter-clockwise, negative clockwise).
// A circular arc has a = b.
struct Arc {
    Point centre;
    double a = 0;
    double b = 0;
    double axisAngle = 0;
    double start = 0;
    double sweep = 0;

    Point at(double parameter) const;
    // Widens `box` by the arc: its ends and the points where it turns in x or y.
    void addTo(Box& box) const;
};

// The arc of the segment from `from` to `to` with bulge `bulge`; none for a
// straight segment (bulge 0 or both ends equal).
std::optional<Arc> bulgeArc(Point from, Point to, double bulge);
// The arc an ellipse entity draws (the whole ellipse when its angles are equal).
Arc ellipseArc(const Ellipse& ellipse);

} // namespace cad
