#pragma once
// The primitive adders of the export's vector drawing: every entity the
// build makes (lines, rectangles, rounded rectangles, ellipses, circles,
// texts, images, polylines) comes from one of these. Each makes one entity,
// sets its geometry and pen, puts it on its layer and adds it to a block or
// to the document's entity list.
//
// - Coordinates, lengths and angles are in drawing units (one pixel of the
//   engine's 100 % display entry) and radians.
// - A flip height H other than 0 turns every y the adder gets as a position
//   into H - y (the engine's y grows downwards, the drawing's upwards);
//   widths, heights and radii are never flipped.
// - A pen colour of 0 (black) or white becomes the foreground colour 7 of
//   the palette; every other colour stays that RGB colour.
// - The returned entity is the one stored; it stays valid until the next
//   entity is added to the same list.

#include "platform/cad/document.h"

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace relaywright {

// A run-time error that ends the vector build: its error number and what the
// build's message shows.
class VectorBuildError : public std::runtime_error {
public:
    VectorBuildError(int32_t number, const std::string& description)
        : std::runtime_error(description), number_(number)
    {
    }
    int32_t number() const { return number_; }

private:
    int32_t number_;
};

// Where an entity goes: its layer, the flip height (0: no flip) and the block
// (none: the document's entity list).
struct VdTarget {
    std::string_view layer;
    double invertHeight = 0;
    std::optional<uint32_t> block;
};

// The layer of the diagram's grid: the cells, their lines and texts.
inline constexpr const char* kGridLayer = "Grid";
inline VdTarget gridTarget(double invertHeight, std::optional<uint32_t> block = std::nullopt)
{
    return VdTarget{kGridLayer, invertHeight, block};
}

// The vertical code of a text that hangs from its insertion point.
inline constexpr int32_t kHangingCode = 8;

// An RGB colour (red in the low byte), a width in drawing units (0 the
// thinnest) and a pen style (0 solid, 2 the dashed connecting lines).
struct VdPen {
    int32_t colour = 0;
    double width = 0;
    int32_t style = 0;
};

// An RGB colour and a mode: 0 no fill, 1 solid.
struct VdFill {
    int32_t colour = 0;
    int32_t mode = 0;
};

// The colour an entity gets for a pen colour.
cad::Colour VdPenColour(int32_t colour);

cad::Entity& AddVDLine(cad::Document& document, double x1, double y1, double x2, double y2, const VdPen& pen,
                       const VdTarget& target);
// The corner with the smallest x and y is (x, y) (after the flip); the
// rectangle extends `width` right and `height` up.
cad::Entity& AddVDRect(cad::Document& document, double x, double y, double width, double height, const VdPen& pen,
                       const VdFill& fill, const VdTarget& target);
// A closed polyline of nine vertices whose four corner segments are arcs of
// bulge 0.4, the corner size a third of the smaller side, at most 30.
cad::Entity& AddVDRoundRect(cad::Document& document, double x, double y, double width, double height,
                            const VdPen& pen, const VdFill& fill, const VdTarget& target);
// Centre (x, y), horizontal extent `majorLength`, vertical `minorLength`; a
// taller than wide ellipse gets its major axis turned up and its angles
// turned back a quarter so that the arc keeps its place. Angles 0 and 0 give
// the whole ellipse. The tag is `objectUsage` in decimal.
cad::Entity& AddVDEllipse(cad::Document& document, int32_t objectUsage, double x, double y, double majorLength,
                          double minorLength, double startAngle, double endAngle, const VdPen& pen,
                          const VdFill& fill, const VdTarget& target);
cad::Entity& AddVDCircle(cad::Document& document, double x, double y, double radius, const VdPen& pen,
                         const VdFill& fill, const VdTarget& target);

// A text entity's alignment, as the CAD document reads its codes.
struct VdTextAlignment {
    int32_t horizontal = 0; // 0 left, 2 right, 6 centre
    int32_t vertical = 0;   // 100 centred on y; 0, 1, 8 hang from y
};

// A text at (x, y), `textHeight` x 0.77 high, in the style named (which must
// exist), with the width factor. `bounds` (when given) receives the new
// entity's bounding box.
cad::Entity& AddVDText(cad::Document& document, double x, double y, std::string_view text, double textHeight,
                       double widthFactor, std::string_view styleName, const VdTextAlignment& alignment,
                       int32_t penColour, double penWidth, const VdTarget& target, cad::Box* bounds = nullptr);
// The same text entity exactly `entityHeight` high (the width-factor sample).
cad::Entity& addTextEntity(cad::Document& document, double x, double y, std::string_view text, double entityHeight,
                           double widthFactor, std::string_view styleName, const VdTextAlignment& alignment,
                           int32_t penColour, double penWidth, const VdTarget& target);
// The picture file over the rectangle from (x, y) (its lower-left corner
// after the flip), pen RGB 0, pen width 0, display setting 25.
cad::Entity& AddVDImage(cad::Document& document, std::string_view file, double x, double y, double width,
                        double height, const VdTarget& target);
// Vertices from the values taken in pairs (a last unpaired value is
// ignored); none with fewer than two values.
cad::Entity* AddVDPolyline(cad::Document& document, std::span<const double> coordinates, const VdPen& pen,
                           const VdFill& fill, const VdTarget& target);

// The box forms: the corners are put in order first.
cad::Entity& AddVDRectFromBox(cad::Document& document, double x1, double y1, double x2, double y2,
                              const VdPen& pen, const VdFill& fill, const VdTarget& target);
cad::Entity& AddVDRoundRectFromBox(cad::Document& document, double x1, double y1, double x2, double y2,
                                   const VdPen& pen, const VdFill& fill, const VdTarget& target);
// The ellipse inscribed in the box.
cad::Entity& AddVDEllipseFromBox(cad::Document& document, int32_t objectUsage, double x1, double y1, double x2,
                                 double y2, double startAngle, double endAngle, const VdPen& pen,
                                 const VdFill& fill, const VdTarget& target);
// Into the document's entity list.
cad::Entity& AddVDImageFromBox(cad::Document& document, std::string_view file, double x1, double y1, double x2,
                               double y2, std::string_view layer, double invertHeight);

} // namespace relaywright
