/*
 * Reduces a bulged polyline segment and an ellipse entity to one parametric arc, which at()
 * evaluates. addTo() builds on at(): it adds both ends, then those turning points that onSweep()
 * accepts. The parameter is the ellipse's own and equals the true angle from the axis only where a
 * = b.
 */
#include "platform/cad/geometry.h"

#include <array>
#include <cmath>

namespace cad {
namespace {

// Is `angle` on the sweep from `start`?
bool onSweep(double angle, double start, double sweep)
{
    // A clockwise sweep is measured from its far end: start 0 and sweep -pi/2 give -pi/2, so the
    // angle 3pi/2 has offset 0 and is on it.
    const double from = sweep >= 0 ? start : start + sweep;
    const double offset = std::fmod(std::fmod(angle - from, kTwoPi) + kTwoPi, kTwoPi);
    return offset <= std::abs(sweep);
}

} // namespace

Point Arc::at(double parameter) const
{
    const double c = std::cos(axisAngle), s = std::sin(axisAngle);
    const double u = a * std::cos(parameter), v = b * std::sin(parameter);
    return {centre.x + u * c - v * s, centre.y + u * s + v * c};
}

void Arc::addTo(Box& box) const
{
    box.add(at(start));
    box.add(at(start + sweep));
    const double c = std::cos(axisAngle), s = std::sin(axisAngle);
    // Where dx/dt and dy/dt vanish, and half a turn further.
    const std::array<double, 2> turns{std::atan2(-b * s, a * c), std::atan2(b * c, a * s)};
    for (const double t : turns)
        for (const double candidate : {t, t + kPi})
            if (onSweep(candidate, start, sweep)) box.add(at(candidate));
}

std::optional<Arc> bulgeArc(Point from, Point to, double bulge)
{
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double chord = std::hypot(dx, dy);
    if (bulge == 0 || chord == 0) return std::nullopt;
    // The bulge is the tangent of a quarter of the sweep: 1 from (0, 0) to (2, 0) gives half a
    // turn about (1, 0).
    const double sweep = 4 * std::atan(bulge);
    // From the chord's middle to the centre, along the chord's left normal.
    const double toCentre = chord * (1 - bulge * bulge) / (4 * bulge);
    const Point centre{(from.x + to.x) / 2 - dy / chord * toCentre, (from.y + to.y) / 2 + dx / chord * toCentre};
    const double radius = std::hypot(from.x - centre.x, from.y - centre.y);
    return Arc{centre, radius, radius, 0, std::atan2(from.y - centre.y, from.x - centre.x), sweep};
}

Arc ellipseArc(const Ellipse& e)
{
    double sweep = std::fmod(e.endAngle - e.startAngle, kTwoPi);
    // Equal angles leave 0 and become a whole turn; 3pi/2 to pi/2 leaves -pi and becomes pi.
    if (sweep <= 0) sweep += kTwoPi;
    return Arc{e.centre, e.majorRadius, e.minorRadius, e.axisAngle, e.startAngle, sweep};
}

} // namespace cad
