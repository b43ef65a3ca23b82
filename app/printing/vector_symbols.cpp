/*
 * Turns symbol pictures from the engine's tables into reusable blocks and places them cell by
 * cell. DrawVDSymbol makes a name from everything that changes the picture and looks it up in the
 * document; only when it is not found are the frame's primitives read, added unturned in block
 * coordinates and then turned one by one. The document's named blocks are thus the cache, and the
 * only state kept between calls. All turning is done with y up, after the flip, so angles run
 * counter-clockwise.
 */
#include "app/printing/vector_symbols.h"

#include "app/printing/vector_adders.h"
#include "app/printing/vector_text.h"
#include "app/records/engine_codes.h"
#include "engine/rw16.h"
#include "platform/cad/geometry.h"
#include "shared/le_codec.h"
#include "shared/text_building.h"
#include "shared/vbmath.h"

#include <array>
#include <cmath>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

namespace relaywright {
namespace {

// Also the flip height of a block: y becomes 31 - y, so grid point (15, 15) lies at (15, 16), the
// centre below.
constexpr double kSymbolGrid = 31;
// The centre of the symbol's grid in a block (grid point (15, 15)).
constexpr cad::Point kGridCentre{15, 16};
// Bit numbers for rw::bitSet, not masks.
constexpr int32_t kNotPrintedBit = 2, kKeepsOrientationBit = 3;
// Compared as whole codes, not tested as bits: an orientation of 12 is not both mirrors but falls
// to the default, no further turn.
constexpr int32_t kHalfTurn = 1, kMirrorTopBottom = 4, kMirrorLeftRight = 8;
// One character for each byte of the 32-bit fill colour.
constexpr int32_t kMostTextCharacters = 4;
constexpr char kLibrarySeparator = '\x04';
constexpr char kTableEntryMark = '\x05';

// The values are matched with the Kind stored in the engine's records, so they must not be
// renumbered. A plain kind and its filled twin differ only in the fill they are given.
enum PrimitiveKind : int32_t {
    kLinePrimitive = 2,
    kRectanglePrimitive = 3,
    kFilledRectanglePrimitive = 4,
    kEllipsePrimitive = 5,
    kFilledEllipsePrimitive = 6,
    kArcPrimitive = 7,
    kRoundRectPrimitive = 8,
    kFilledRoundRectPrimitive = 9,
    kTextPrimitive = 10,
    kPolygonPrimitive = 11,
    kBoxPrimitive = 15,
    kFilledBoxPrimitive = 16,
    kCirclePrimitive = 17,
    kFilledCirclePrimitive = 18,
    kRoundBoxPrimitive = 19,
    kFilledRoundBoxPrimitive = 20,
    kChordPrimitive = 21,
};

// A text field of a record, up to its first NUL, trimmed.
template <size_t N>
std::string fieldText(const char (&field)[N])
{
    // strnlen stops at the field's size, so a field filled to its last character without a NUL is
    // not read past its end.
    return rw::le::trim(std::string_view(field, strnlen(field, N)));
}

// Brings an angle into one positive turn. fmod keeps the sign of its argument, so a negative rest
// needs one more turn: -pi/2 becomes 3 pi/2.
double normalAngle(double angle)
{
    angle = std::fmod(angle, cad::kTwoPi);
    return angle < 0 ? angle + cad::kTwoPi : angle;
}

// The turn of a picture about the grid's centre: an orthogonal linear map
// [a b; c d] (quarter turns and mirrors).
struct PictureTurn {
    // The defaults are the identity, so a fresh PictureTurn leaves each point where it is.
    double a = 1, b = 0, c = 0, d = 1;

    bool identity() const { return a == 1 && b == 0 && c == 0 && d == 1; }
    // A negative determinant means the map reverses orientation, which arcs and bulges must
    // follow.
    bool mirrors() const { return a * d - b * c < 0; }
    // The angle the x axis turns to: the map is a rotation by it or, when it
    // mirrors, a mirror in the x axis followed by that rotation.
    double angle() const { return std::atan2(c, a); }
    // The centre is taken off before the map and put back after it, so (15, 16) stays fixed under
    // each turn.
    cad::Point apply(cad::Point p) const
    {
        const double x = p.x - kGridCentre.x, y = p.y - kGridCentre.y;
        return {kGridCentre.x + a * x + b * y, kGridCentre.y + c * x + d * y};
    }
    // This turn followed by [na nb; nc nd].
    PictureTurn then(double na, double nb, double nc, double nd) const
    {
        // The new matrix multiplies from the left. Order matters: a quarter clockwise [0 1; -1 0]
        // followed by the top-bottom mirror [1 0; 0 -1] gives [0 1; 1 0], while the other order
        // gives [0 -1; -1 0].
        return {na * a + nb * c, na * b + nb * d, nc * a + nd * c, nc * b + nd * d};
    }
};

// The plane's quarter turn comes first and the orientation acts on its result. For the vertical
// plane with no orientation, grid point (20, 15), at (20, 16) in the block, goes to (15, 11),
// which is grid point (15, 20): what pointed right points down.
PictureTurn pictureTurn(int32_t plane, int32_t orientation)
{
    PictureTurn turn;
    if (plane == kVerticalPlane) turn = turn.then(0, 1, -1, 0); // a quarter clockwise
    switch (orientation) {
    case kHalfTurn: return turn.then(-1, 0, 0, -1);
    case kMirrorTopBottom: return turn.then(1, 0, 0, -1);
    case kMirrorLeftRight: return turn.then(-1, 0, 0, 1);
    default: return turn;
    }
}

// An ellipse's arc turned: the axis turns with the map; a mirror reverses
// the parameter, so the arc runs from the mirrored end to the mirrored start.
void turnEllipse(cad::Ellipse& e, const PictureTurn& turn)
{
    e.centre = turn.apply(e.centre);
    if (!turn.mirrors()) {
        e.axisAngle = normalAngle(e.axisAngle + turn.angle());
        return;
    }
    // Mirroring in the x axis negates the axis angle before the rotation is added.
    e.axisAngle = normalAngle(turn.angle() - e.axisAngle);
    // Kept because startAngle is overwritten before endAngle needs it. An arc from 0 to pi/2
    // becomes one from 3 pi/2 to 0, still a quarter of the ellipse.
    const double start = e.startAngle;
    e.startAngle = normalAngle(-e.endAngle);
    e.endAngle = normalAngle(-start);
}

// A text keeps its direction: only the middle of its cell moves with the turn.
void turnText(const cad::Document& document, cad::Entity& entity, cad::Text& text, const PictureTurn& turn)
{
    // The box is measured on the entity already in the document. Moving the insertion point by the
    // same difference as the box's middle works for any alignment, since the insertion need not be
    // the middle itself.
    const cad::Box box = document.boundingBox(entity);
    const cad::Point middle{(box.left + box.right) / 2, (box.bottom + box.top) / 2};
    const cad::Point moved = turn.apply(middle);
    text.insertion.x += moved.x - middle.x;
    text.insertion.y += moved.y - middle.y;
}

// An axis-parallel box turned is an axis-parallel box.
void turnBox(cad::Point& corner, double& width, double& height, const PictureTurn& turn)
{
    // Two opposite corners are enough, and the box sorts them again, so the corner is the lower
    // left once more and the sizes stay positive. Corner (5, 6) with size 10 x 4, turned a quarter
    // clockwise, gives (5, 26) and (9, 16): corner (5, 16), size 4 x 10.
    cad::Box box;
    box.add(turn.apply(corner));
    box.add(turn.apply({corner.x + width, corner.y + height}));
    corner = {box.left, box.bottom};
    width = box.width();
    height = box.height();
}

// Changes the shape in place, choosing by its type at compile time. A new shape type without its
// own branch lands in the last one and must have a `position`, or the code does not compile.
void turnEntity(const cad::Document& document, cad::Entity& entity, const PictureTurn& turn)
{
    std::visit(
        [&](auto& s) {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, cad::Line>) {
                s.start = turn.apply(s.start);
                s.end = turn.apply(s.end);
            } else if constexpr (std::is_same_v<S, cad::Rectangle> || std::is_same_v<S, cad::Image>) {
                turnBox(s.corner, s.width, s.height, turn);
            } else if constexpr (std::is_same_v<S, cad::Polyline>) {
                // Vertices move as points; a bulge is signed by the side its arc lies on, so a
                // mirror must negate it or rounded corners would curve inwards.
                for (cad::Point& p : s.vertices) p = turn.apply(p);
                if (turn.mirrors())
                    for (double& bulge : s.bulges) bulge = -bulge;
            } else if constexpr (std::is_same_v<S, cad::Ellipse>) {
                turnEllipse(s, turn);
            } else if constexpr (std::is_same_v<S, cad::Circle>) {
                // The radius needs no change, as quarter turns and mirrors keep lengths.
                s.centre = turn.apply(s.centre);
            } else if constexpr (std::is_same_v<S, cad::Text>) {
                turnText(document, entity, s, turn);
            } else {
                s.position = turn.apply(s.position);
            }
        },
        entity.shape);
}

// The up to four characters a text primitive keeps in its fill colour, low
// byte first, up to the first NUL.
std::string primitiveText(const rw::SYMBOLDRAWINGOBJECT& p)
{
    // The fifth, zeroed byte ends the string when all four characters are in use.
    std::array<char, kMostTextCharacters + 1> text{};
    GETASCIIZSTRINGFROMLONGASCIICODE(p.FillColour, text.data());
    return text.data();
}

// The ellipse parameter of the point seen from the centre in direction
// `angle`, for half-axes `halfWidth` (along x) and `halfHeight`: the
// document's arcs run between parameters, the engine's between directions.
double parameterOfDirection(double angle, double halfWidth, double halfHeight)
{
    // A flat ellipse has no usable parameter, so the direction is handed back unchanged.
    if (halfWidth <= 0 || halfHeight <= 0) return angle;
    // A point at parameter t is (w cos t, h sin t), so tan t = w sin(angle) / (h cos(angle)). With
    // half-axes 10 and 5, a direction of 45 degrees gives atan2(2, 1), about 63.4 degrees; atan2
    // keeps the right quadrant.
    return normalAngle(std::atan2(halfWidth * std::sin(angle), halfHeight * std::cos(angle)));
}

// The primitive's two corner points after flip and move, in the record's order and not sorted: a
// flipped box usually has y1 above y2, so users take middles and absolute sizes.
struct PlacedBox {
    double x1, y1, x2, y2;
};

// Text records reuse the shape fields: the characters are in FillColour, the font size in Y3 and
// the bold, italic and underline bits in X4. A blank text returns before PrepareVDFont, so it
// leaves no text style behind. The text is centred on the box, one unit below its middle.
cad::Entity* addText(cad::Document& document, const rw::SYMBOLDRAWINGOBJECT& p, const PlacedBox& b,
                     const VdTarget& target)
{
    const std::string text = rw::le::trim(primitiveText(p));
    if (text.empty()) return nullptr;
    const VdFont font{"Arial", static_cast<float>(p.Y3), rw::bitSet(p.X4, kBoldBit), rw::bitSet(p.X4, kItalicBit),
                      rw::bitSet(p.X4, kUnderlineBit)};
    const VdFontSetup setup = PrepareVDFont(document, font);
    return &AddVDText(document, b.x1 + (b.x2 - b.x1) / 2, b.y1 + (b.y2 - b.y1) / 2 - 1, text, setup.metrics.tmAscent,
                      setup.widthFactor, setup.style, {cad::kAlignCentre, cad::kAlignMiddle}, p.PenColour, 1, target);
}

// X3, Y3 and X4, Y4 only give directions from the centre and need not lie on the ellipse. Box (5,
// 5)-(25, 15) flipped with 31 has its centre at (15, 21) and half-axes 10 and 5; an end point (20,
// 5) lands at (20, 26), direction 45 degrees, parameter about 63.4.
cad::Entity* addArc(cad::Document& document, const rw::SYMBOLDRAWINGOBJECT& p, const PlacedBox& b, double x,
                    double Y, double flip, const VdTarget& target)
{
    // Must match the flip and move addPrimitive gives the box, or the end points would be seen
    // from the wrong centre.
    const auto placedY = [&](double y) { return (flip != 0 ? flip - y : y) + Y; };
    const double cx = b.x1 + (b.x2 - b.x1) / 2, cy = b.y1 + (b.y2 - b.y1) / 2;
    const double halfWidth = std::abs(b.x2 - b.x1) / 2, halfHeight = std::abs(b.y2 - b.y1) / 2;
    const double start = GetAngleFromPoints(cx, cy, p.X3 + x, placedY(p.Y3));
    const double end = GetAngleFromPoints(cx, cy, p.X4 + x, placedY(p.Y4));
    const VdFill fill = p.Kind == kChordPrimitive ? VdFill{p.FillColour, 1} : VdFill{};
    return &AddVDEllipseFromBox(document, p.Kind, b.x1, b.y1, b.x2, b.y2,
                                parameterOfDirection(start, halfWidth, halfHeight),
                                parameterOfDirection(end, halfWidth, halfHeight), VdPen{p.PenColour, 0, 0}, fill,
                                target);
}

// A filled polygon is closed, as the engine draws it.
cad::Entity* addPolygon(cad::Document& document, const rw::SYMBOLDRAWINGOBJECT& p, double x, double Y, double flip,
                        const VdTarget& target)
{
    // Room for ten points as x, y pairs, unpacked from the record's eight coordinate fields; the
    // loop's limit of 10 keeps its reads inside this array.
    std::array<int32_t, 20> points{};
    const int32_t count =
        FILLPOLYLINEPOINTARRAYFROMINTEGERS(points.data(), p.X1, p.Y1, p.X2, p.Y2, p.X3, p.Y3, p.X4, p.Y4);
    if (count < 2) return nullptr;
    std::vector<double> coordinates;
    for (int32_t i = 0; i < count && i < 10; ++i) {
        coordinates.push_back(x + points[static_cast<size_t>(2 * i)]);
        // Unlike the box corners, y is subtracted even when flip is 0.
        coordinates.push_back(Y + flip - points[static_cast<size_t>(2 * i + 1)]);
    }
    cad::Entity* polygon =
        AddVDPolyline(document, coordinates, VdPen{p.PenColour, 0, 0}, VdFill{p.FillColour, 1}, target);
    std::get<cad::Polyline>(polygon->shape).closed = true;
    return polygon;
}

// Flips first and moves second, since flip is a height in the primitive's own grid: with flip 31
// and Y 0, a y of 5 becomes 26. Whole ellipses pass 0 for both angles; arcs and polygons get the
// unplaced record too, because their further points are not in the box.
cad::Entity* addPrimitive(cad::Document& document, const rw::SYMBOLDRAWINGOBJECT& p, double x, double Y,
                          double flip, const VdTarget& target)
{
    PlacedBox b{double(p.X1), double(p.Y1), double(p.X2), double(p.Y2)};
    if (flip != 0) b.y1 = flip - b.y1, b.y2 = flip - b.y2;
    b.x1 += x, b.x2 += x, b.y1 += Y, b.y2 += Y;
    const VdPen pen{p.PenColour, 0, 0};
    const VdFill filled{p.FillColour, 1};
    switch (p.Kind) {
    case kTextPrimitive:
        return addText(document, p, b, target);
    case kLinePrimitive:
        return &AddVDLine(document, b.x1, b.y1, b.x2, b.y2, pen, target);
    case kRectanglePrimitive:
    case kBoxPrimitive:
        return &AddVDRectFromBox(document, b.x1, b.y1, b.x2, b.y2, pen, {}, target);
    case kFilledRectanglePrimitive:
    case kFilledBoxPrimitive:
        return &AddVDRectFromBox(document, b.x1, b.y1, b.x2, b.y2, pen, filled, target);
    case kEllipsePrimitive:
    case kCirclePrimitive:
        return &AddVDEllipseFromBox(document, p.Kind, b.x1, b.y1, b.x2, b.y2, 0, 0, pen, {}, target);
    case kFilledEllipsePrimitive:
    case kFilledCirclePrimitive:
        return &AddVDEllipseFromBox(document, p.Kind, b.x1, b.y1, b.x2, b.y2, 0, 0, pen, filled, target);
    case kRoundRectPrimitive:
    case kRoundBoxPrimitive:
        return &AddVDRoundRectFromBox(document, b.x1, b.y1, b.x2, b.y2, pen, {}, target);
    case kFilledRoundRectPrimitive:
    case kFilledRoundBoxPrimitive:
        return &AddVDRoundRectFromBox(document, b.x1, b.y1, b.x2, b.y2, pen, filled, target);
    case kArcPrimitive:
    case kChordPrimitive:
        return addArc(document, p, b, x, Y, flip, target);
    case kPolygonPrimitive:
        return addPolygon(document, p, x, Y, flip, target);
    default: return nullptr; // points, packed polylines and unknown kinds
    }
}

// The primitives of the frame, within the engine's primitive table.
std::vector<rw::SYMBOLDRAWINGOBJECT> framePrimitives(const rw::LADSYMBOL& symbol, int32_t frame)
{
    // Each frame takes two entries of the range table, of which the first is read here: with
    // FirstDrawRange 41, frame 1 uses entry 43.
    const int32_t record = symbol.FirstDrawRange + 2 * frame;
    std::vector<rw::SYMBOLDRAWINGOBJECT> primitives;
    // Entries count from 1. A frame outside the table has no primitives, so its block is made
    // empty.
    if (record < 1 || record > GETUBLADDRAWPTRS()) return primitives;
    const int32_t first = std::max(1, GETLADDRAWPTRSSTART(record));
    const int32_t last = std::min(GETUBLADDRAW(), GETLADDRAWPTRSEND(record));
    for (int32_t n = first; n <= last; ++n) {
        // Zeroed anew on each pass, so nothing of the previous primitive carries over.
        rw::SYMBOLDRAWINGOBJECT primitive{};
        GETLADDRAWSTRUCTURE(n, primitive);
        primitives.push_back(primitive);
    }
    return primitives;
}

// The picture's block, turned, relative to its base point.
uint32_t buildSymbolBlock(cad::Document& document, const std::string& name, const rw::LADSYMBOL& symbol,
                          int32_t frame, int32_t plane, int32_t orientation)
{
    // Read before the block is added: an error here leaves no empty block under this name for
    // later cells to find.
    const std::vector<rw::SYMBOLDRAWINGOBJECT> primitives = framePrimitives(symbol, frame);
    const uint32_t block = document.addBlock(name);
    const PictureTurn turn = pictureTurn(plane, orientation);
    for (const rw::SYMBOLDRAWINGOBJECT& primitive : primitives) {
        if (rw::bitSet(primitive.DisplayBits, kNotPrintedBit)) continue;
        // Added at the origin and unturned, because turnEntity works on block coordinates and a
        // text's box can be measured only once the entity exists.
        cad::Entity* entity = AddVDSymbolDrawObject(document, primitive, 0, 0, kSymbolGrid, block);
        if (entity && !turn.identity() && !rw::bitSet(primitive.DisplayBits, kKeepsOrientationBit))
            turnEntity(document, *entity, turn);
    }
    return block;
}

} // namespace

// The name is the key for sharing, so whatever changes the picture has to be part of it. Symbol
// "A.B" of library "Lib", frame 0, plane 1, orientation 4, gives A, code 1, "B_0_1_4", code 4,
// "Lib". Replacing characters last covers the library too and leaves the two marks alone.
std::string VdSymbolBlockName(const rw::LADSYMBOL& symbol, int32_t symbolIndex, int32_t frame, int32_t plane,
                              int32_t orientation)
{
    std::string name = fieldText(symbol.SymbolName);
    if (name.empty()) name.assign(1, kTableEntryMark).append(std::to_string(symbolIndex));
    name.append(rw::joined({"_", std::to_string(frame), "_", std::to_string(plane), "_", std::to_string(orientation)}));
    const std::string library = fieldText(symbol.LibraryName);
    if (!library.empty()) name += kLibrarySeparator + library;
    for (char& c : name) {
        if (c == '.') c = '\x01';
        if (c == '/') c = '\x02';
        if (c == '\\') c = '\x03';
    }
    return name;
}

// With a drawing height of 1000 and y 100, Y is 900 and the insert stands at 869; a primitive
// point with y 5 lies at 26 in the block and so lands at 895, five below the cell's top. The
// insert is added last, so an error before it leaves the cell empty.
void DrawVDSymbol(VectorDrawing& drawing, const rw::LADSYMBOL& symbol, int32_t symbolIndex, int32_t x, int32_t y,
                  int32_t plane, int32_t frame, int32_t orientation)
{
    cad::Document& document = drawing.document;
    const double Y = double(drawing.DrawingHeight) - y;
    try {
        const std::string name = VdSymbolBlockName(symbol, symbolIndex, frame, plane, orientation);
        std::optional<uint32_t> block = document.findBlock(name);
        if (!block) block = buildSymbolBlock(document, name, symbol, frame, plane, orientation);
        cad::Entity insert(cad::Insert{*block, {double(x), Y - kSymbolGrid}, 1, 1, 0});
        insert.layer = document.addLayer(kGridLayer);
        // Plane and orientation are only recorded here; the block is already turned, so the insert
        // itself has scale 1 and angle 0.
        insert.tag = std::to_string(plane) + "," + std::to_string(orientation);
        document.add(std::move(insert));
    } catch (const std::exception&) {
        // The cell shows no symbol; the build goes on.
    }
}

cad::Entity* AddVDSymbolDrawObject(cad::Document& document, const rw::SYMBOLDRAWINGOBJECT& primitive, double x,
                                   double Y, double flip, std::optional<uint32_t> block)
{
    if (!block) return nullptr;
    cad::Entity* entity = addPrimitive(document, primitive, x, Y, flip, VdTarget{kGridLayer, 0, block});
    // Replaces any tag set while the entity was made.
    if (entity) entity->tag = std::to_string(primitive.DisplayBits);
    return entity;
}

// Expects y up, so engine points must be flipped first: from (15, 21) to (15, 16) is straight
// down, 3 pi/2.
double GetAngleFromPoints(double startX, double startY, double endX, double endY)
{
    if (startX == endX && startY == endY) return 0;
    return normalAngle(std::atan2(endY - startY, endX - startX));
}

} // namespace relaywright
