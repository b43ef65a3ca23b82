/*
 * Builds one drawing entity for each request. An adder makes the shape, turning its y position
 * over by the target's height, and passes it to store, which sets pen, fill and layer and puts it
 * in the target's block or in the document's own list. The box forms only put the corners in order
 * and call the plain forms. The text, ellipse and image adders write more fields through the
 * returned reference, so nothing else may be added before those writes are done. No state is kept
 * between calls; everything ends up in the document.
 */
#include "app/printing/vector_adders.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace relaywright {
namespace {

constexpr int32_t kWhite = 0xFFFFFF;
constexpr double kTextHeightFactor = 0.77;
// With the usual CAD bulge, the tangent of a quarter of the arc's angle, 0.4 gives about 87
// degrees, a little flatter than a true quarter circle (0.414).
constexpr double kRoundCornerBulge = 0.4;
constexpr double kLargestRoundCorner = 30;
constexpr double kQuarterTurn = 1.570796326794895;
constexpr double kFullTurn = 6.28318530717958;

// Applying this twice gives the first value back (height 100: 30 to 70 to 30), so a caller that
// has already flipped its values must pass a target with height 0.
double flipped(double y, const VdTarget& target) { return target.invertHeight != 0 ? target.invertHeight - y : y; }

// Red comes from the low byte: 0xFF8040 gives red 64, green 128, blue 255. Bits above the third
// byte are ignored.
cad::Colour rgbOf(int32_t colour)
{
    return cad::Colour::fromRgb(static_cast<uint8_t>(colour & 0xFF), static_cast<uint8_t>((colour >> 8) & 0xFF),
                                static_cast<uint8_t>((colour >> 16) & 0xFF));
}

// A negative or too large style becomes solid, so the cast is never made from a number outside the
// range.
cad::PenStyle penStyleOf(int32_t style)
{
    return style >= 0 && style <= cad::kLastPenStyle ? static_cast<cad::PenStyle>(style) : cad::PenStyle::Solid;
}

// The entity with its pen, fill and layer, added where the target says.
cad::Entity& store(cad::Document& document, cad::Shape shape, const VdPen& pen, const VdFill& fill,
                   const VdTarget& target)
{
    cad::Entity e(std::move(shape));
    e.layer = document.addLayer(target.layer);
    e.colour = VdPenColour(pen.colour);
    e.penWidth = pen.width;
    e.penStyle = penStyleOf(pen.style);
    // Only mode 1 fills. The fill colour is set in any case and goes through rgbOf, not
    // VdPenColour, so a black or white fill stays a fixed RGB colour.
    e.filled = fill.mode == 1;
    e.fillColour = rgbOf(fill.colour);
    return document.add(std::move(e), target.block);
}

// An angle turned back a quarter, kept within 0 .. 2 pi.
double turnedBackAQuarter(double angle)
{
    // One correction each way is enough for angles from -3/4 to 2 1/4 turns. Angle 0 becomes -pi/2
    // and then 3 pi/2; pi becomes pi/2.
    double turned = angle - kQuarterTurn;
    if (turned > kFullTurn) turned -= kFullTurn;
    if (turned < 0) turned += kFullTurn;
    return turned;
}

struct OrderedBox {
    double x1, y1, x2, y2;
};
// Corners (50, 80) and (10, 20) give 10, 20, 50, 80, so widths and heights taken from the result
// are never negative.
OrderedBox ordered(double x1, double y1, double x2, double y2)
{
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

} // namespace

// The match is exact and comes before rgbOf: a near black such as 1 stays RGB (1, 0, 0).
cad::Colour VdPenColour(int32_t colour)
{
    if (colour == 0 || colour == kWhite) return cad::Colour::fromIndex(cad::Colour::kForeground);
    return rgbOf(colour);
}

cad::Entity& AddVDLine(cad::Document& document, double x1, double y1, double x2, double y2, const VdPen& pen,
                       const VdTarget& target)
{
    return store(document, cad::Line{{x1, flipped(y1, target)}, {x2, flipped(y2, target)}}, pen, {}, target);
}

// Only the position is flipped; the height is then added upwards. With flip height 100, y = 30 and
// height 20 the rectangle covers 70 to 90.
cad::Entity& AddVDRect(cad::Document& document, double x, double y, double width, double height, const VdPen& pen,
                       const VdFill& fill, const VdTarget& target)
{
    return store(document, cad::Rectangle{{x, flipped(y, target)}, width, height}, pen, fill, target);
}

cad::Entity& AddVDRoundRect(cad::Document& document, double x, double y, double width, double height,
                            const VdPen& pen, const VdFill& fill, const VdTarget& target)
{
    // A third of the smaller side leaves a straight piece on each edge: 60 x 45 gives corners of
    // 15, while 200 x 120 would give 40 and is held at 30.
    const double r = std::min(std::min(width, height) / 3, kLargestRoundCorner);
    const double w = width, h = height, bottom = flipped(y, target);
    cad::Polyline outline;
    // Counter-clockwise from the left end of the bottom edge; the ninth vertex repeats the first,
    // which closes the outline without a flag.
    outline.vertices = {{x + r, bottom},     {x + w - r, bottom},     {x + w, bottom + r},
                        {x + w, bottom + h - r}, {x + w - r, bottom + h}, {x + r, bottom + h},
                        {x, bottom + h - r},     {x, bottom + r},         {x + r, bottom}};
    // Entry i belongs to the segment from vertex i to i + 1: the even ones are straight edges, the
    // odd ones corners. Both lists must change together; the last vertex starts no segment and has
    // no entry.
    outline.bulges = {0, kRoundCornerBulge, 0, kRoundCornerBulge, 0, kRoundCornerBulge, 0, kRoundCornerBulge};
    return store(document, std::move(outline), pen, fill, target);
}

cad::Entity& AddVDEllipse(cad::Document& document, int32_t objectUsage, double x, double y, double majorLength,
                          double minorLength, double startAngle, double endAngle, const VdPen& pen,
                          const VdFill& fill, const VdTarget& target)
{
    cad::Ellipse e{{x, flipped(y, target)}, majorLength / 2, minorLength / 2, 0, startAngle, endAngle};
    // Keeps the major radius the larger one. Lengths 20 and 60 give radii 30 and 10 on an upright
    // axis, and an arc from 0 to pi/2 becomes 3 pi/2 to 0. Equal angles stay equal, so a whole
    // ellipse stays whole.
    if (majorLength < minorLength) {
        e.majorRadius = minorLength / 2;
        e.minorRadius = majorLength / 2;
        e.axisAngle = kQuarterTurn;
        e.startAngle = turnedBackAQuarter(startAngle);
        e.endAngle = turnedBackAQuarter(endAngle);
    }
    cad::Entity& entity = store(document, e, pen, fill, target);
    entity.tag = std::to_string(objectUsage);
    return entity;
}

cad::Entity& AddVDCircle(cad::Document& document, double x, double y, double radius, const VdPen& pen,
                         const VdFill& fill, const VdTarget& target)
{
    return store(document, cad::Circle{{x, flipped(y, target)}, radius}, pen, fill, target);
}

cad::Entity& addTextEntity(cad::Document& document, double x, double y, std::string_view text, double entityHeight,
                           double widthFactor, std::string_view styleName, const VdTextAlignment& alignment,
                           int32_t penColour, double penWidth, const VdTarget& target)
{
    // The style is looked up before anything is stored, so an unknown name throws and leaves the
    // document as it was. During a build, BuildVectorDrawing reports this as an internal error.
    const std::optional<uint32_t> style = document.findTextStyle(styleName);
    if (!style) throw std::invalid_argument("no text style " + std::string(styleName));
    cad::Text shape;
    shape.insertion = {x, flipped(y, target)};
    shape.height = entityHeight;
    shape.widthFactor = widthFactor;
    shape.style = *style;
    shape.horizontal = static_cast<uint8_t>(alignment.horizontal);
    shape.vertical = static_cast<uint8_t>(alignment.vertical);
    cad::Entity& entity = store(document, shape, VdPen{penColour, penWidth, 0}, {}, target);
    entity.text = std::string(text);
    return entity;
}

cad::Entity& AddVDText(cad::Document& document, double x, double y, std::string_view text, double textHeight,
                       double widthFactor, std::string_view styleName, const VdTextAlignment& alignment,
                       int32_t penColour, double penWidth, const VdTarget& target, cad::Box* bounds)
{
    cad::Entity& entity = addTextEntity(document, x, y, text, textHeight * kTextHeightFactor, widthFactor, styleName,
                                        alignment, penColour, penWidth, target);
    // Measured only now that the string is set. The box is in drawing coordinates, after the flip,
    // unlike the x and y passed in.
    if (bounds) *bounds = document.boundingBox(entity);
    return entity;
}

cad::Entity& AddVDImage(cad::Document& document, std::string_view file, double x, double y, double width,
                        double height, const VdTarget& target)
{
    cad::Entity& entity = store(document, cad::Image{std::string(file), {x, flipped(y, target)}, width, height, 25},
                                {}, {}, target);
    // The default pen colour 0 made store choose the foreground colour; the picture needs fixed
    // black instead.
    entity.colour = cad::Colour::fromRgb(0, 0, 0);
    return entity;
}

cad::Entity* AddVDPolyline(cad::Document& document, std::span<const double> coordinates, const VdPen& pen,
                           const VdFill& fill, const VdTarget& target)
{
    if (coordinates.size() < 2) return nullptr;
    cad::Polyline line;
    // Five values give two vertices, two values a single one. Nothing closes the line, so a caller
    // that wants a closed shape repeats its first point.
    for (size_t i = 0; i + 1 < coordinates.size(); i += 2)
        line.vertices.push_back({coordinates[i], flipped(coordinates[i + 1], target)});
    return &store(document, std::move(line), pen, fill, target);
}

cad::Entity& AddVDRectFromBox(cad::Document& document, double x1, double y1, double x2, double y2,
                              const VdPen& pen, const VdFill& fill, const VdTarget& target)
{
    const OrderedBox b = ordered(x1, y1, x2, y2);
    return AddVDRect(document, b.x1, b.y1, b.x2 - b.x1, b.y2 - b.y1, pen, fill, target);
}

cad::Entity& AddVDRoundRectFromBox(cad::Document& document, double x1, double y1, double x2, double y2,
                                   const VdPen& pen, const VdFill& fill, const VdTarget& target)
{
    const OrderedBox b = ordered(x1, y1, x2, y2);
    return AddVDRoundRect(document, b.x1, b.y1, b.x2 - b.x1, b.y2 - b.y1, pen, fill, target);
}

cad::Entity& AddVDEllipseFromBox(cad::Document& document, int32_t objectUsage, double x1, double y1, double x2,
                                 double y2, double startAngle, double endAngle, const VdPen& pen,
                                 const VdFill& fill, const VdTarget& target)
{
    const OrderedBox b = ordered(x1, y1, x2, y2);
    // The box 10, 20, 50, 80 gives centre (30, 50) and lengths 40 and 60, which AddVDEllipse then
    // stores with an upright major axis.
    return AddVDEllipse(document, objectUsage, b.x1 + (b.x2 - b.x1) / 2, b.y1 + (b.y2 - b.y1) / 2, b.x2 - b.x1,
                        b.y2 - b.y1, startAngle, endAngle, pen, fill, target);
}

cad::Entity& AddVDImageFromBox(cad::Document& document, std::string_view file, double x1, double y1, double x2,
                               double y2, std::string_view layer, double invertHeight)
{
    const OrderedBox b = ordered(x1, y1, x2, y2);
    return AddVDImage(document, file, b.x1, b.y1, b.x2 - b.x1, b.y2 - b.y1, VdTarget{layer, invertHeight, {}});
}

} // namespace relaywright
