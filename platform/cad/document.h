#pragma once
// The vector document (target rw_cad): the CAD drawing the export window
// rebuilds a diagram in, lays out on pages and hands to the exporter, which
// links this library alone. It holds no engine or widget code.
//
// - Layers (by name, case-insensitive; frozen and locked), text styles (face
//   and flags), blocks (named entity lists inserted by reference) and the
//   model space: the entity list in drawing order, later entities on top.
// - Entities: line, rectangle, polyline (bulges, closed), ellipse, circle,
//   text, image and insert, each with a layer, a colour (palette number, 7
//   being the foreground, or RGB), a pen width and style, a fill, a tag, a
//   name, a visibility and a text (what a text entity shows; any other entity
//   may carry one too).
// - Drawing units are the caller's; y grows upwards. Angles are radians,
//   counter-clockwise.
// - Every entity has an id unique in the document; selection sets hold ids,
//   so they survive deletions and reordering of other entities.
// - Bounding boxes (texts measured by the renderer's metrics, inserts by
//   their block), uniform scale-and-move transforms with their inverses, and
//   a view (centre and scale) that the renderer draws through.
//
// The file of a document (document_file.h) and its renderer (renderer.h)
// are in this library too.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace cad {

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

// A rectangle of drawing units, y upwards; empty until a point is added.
struct Box {
    double left = 0;
    double bottom = 0;
    double right = -1;
    double top = -1;

    bool empty() const { return right < left || top < bottom; }
    double width() const { return empty() ? 0 : right - left; }
    double height() const { return empty() ? 0 : top - bottom; }
    void add(Point p);
    void include(const Box& other);
};

// A palette number (1..255; 7 is the foreground colour, black on paper) or
// an RGB colour.
struct Colour {
    static constexpr int16_t kRgb = -1;
    static constexpr int16_t kForeground = 7;

    int16_t index = kForeground;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;

    static constexpr Colour fromIndex(int16_t n) { return Colour{n, 0, 0, 0}; }
    static constexpr Colour fromRgb(uint8_t r, uint8_t g, uint8_t b) { return Colour{kRgb, r, g, b}; }
    constexpr bool isRgb() const { return index == kRgb; }
    bool operator==(const Colour&) const = default;
};

// The RGB of palette number n (1..255) in the standard 256-colour palette;
// 7 answers white, the foreground on a dark screen. Black outside 1..255.
Colour paletteRgb(int n);

// The pen styles of the drawing services: solid, dashes, the dotted
// connecting-line dashes, dash-dot, dash-dot-dot, and no outline.
enum class PenStyle : uint8_t { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Null = 5 };
inline constexpr uint8_t kLastPenStyle = 5;

struct Layer {
    std::string name;
    bool frozen = false; // not drawn
    bool locked = false; // not to be picked or changed by the user
};

// Flags of a text style.
inline constexpr uint32_t kStyleBold = 1u << 1;
inline constexpr uint32_t kStyleItalic = 1u << 2;
inline constexpr uint32_t kStyleUnderline = 1u << 3;
inline constexpr uint32_t kStyleFlags = kStyleBold | kStyleItalic | kStyleUnderline;

struct TextStyle {
    std::string name;
    std::string face;
    uint32_t flags = 0;
};

// Horizontal alignment codes of a text: the insertion point is its left
// end, its right end or its middle.
inline constexpr uint8_t kAlignLeft = 0;
inline constexpr uint8_t kAlignRight = 2;
inline constexpr uint8_t kAlignCentre = 6;
// Vertical code that centres the text on its insertion point; every other
// code hangs it from the point (the point is the top of its cell).
inline constexpr uint8_t kAlignMiddle = 100;

struct Line {
    Point start;
    Point end;
};
// Corner with the smallest x and y, extending `width` right and `height` up.
struct Rectangle {
    Point corner;
    double width = 0;
    double height = 0;
};
// Bulges: empty (all straight) or one per segment (tan of a quarter of the
// segment's arc angle; positive turns counter-clockwise). A closed polyline
// has a last segment back to its first vertex.
struct Polyline {
    std::vector<Point> vertices;
    std::vector<double> bulges;
    bool closed = false;

    size_t segmentCount() const;
};
// Half-axes along the axis angle and across it; start and end are angles of
// the ellipse's parameter from the major axis, counter-clockwise; equal
// angles give the whole ellipse.
struct Ellipse {
    Point centre;
    double majorRadius = 0;
    double minorRadius = 0;
    double axisAngle = 0;
    double startAngle = 0;
    double endAngle = 0;
};
struct Circle {
    Point centre;
    double radius = 0;
};
// Drawn in its style's face at the size whose ascent is height / 0.77,
// stretched across by the width factor; its string is the entity's text.
struct Text {
    Point insertion;
    double height = 0;
    double widthFactor = 1;
    double rotation = 0;
    uint32_t style = 0; // index into the text styles
    uint8_t horizontal = kAlignLeft;
    uint8_t vertical = 0;
};
// A picture file shown in the rectangle from `corner` (lower left).
struct Image {
    std::string file;
    Point corner;
    double width = 0;
    double height = 0;
    uint8_t display = 0; // the display setting, kept for the exporter
};
// A block's entities, scaled (a negative scale mirrors), turned and moved
// to `position`.
struct Insert {
    uint32_t block = 0; // index into the blocks
    Point position;
    double scaleX = 1;
    double scaleY = 1;
    double rotation = 0;
};

using Shape = std::variant<Line, Rectangle, Polyline, Ellipse, Circle, Text, Image, Insert>;

enum class EntityKind : uint8_t { Line = 1, Rectangle, Polyline, Ellipse, Circle, Text, Image, Insert };
inline constexpr uint8_t kLastEntityKind = static_cast<uint8_t>(EntityKind::Insert);

using EntityId = uint32_t;

// Blocks inserted in blocks reach at most this deep.
inline constexpr int kDeepestNesting = 32;

class Entity {
public:
    Entity() = default;
    explicit Entity(Shape s) : shape(std::move(s)) {}

    EntityKind kind() const { return static_cast<EntityKind>(shape.index() + 1); }
    // 0 until the entity is in a document.
    EntityId id() const { return id_; }

    uint32_t layer = 0; // index into the layers
    Colour colour;
    double penWidth = 0; // drawing units; 0 the thinnest line
    PenStyle penStyle = PenStyle::Solid;
    bool filled = false;
    Colour fillColour = Colour::fromRgb(0, 0, 0);
    bool visible = true;
    std::string tag;
    std::string name;
    std::string text;
    Shape shape;

private:
    friend class Document;
    friend struct DocumentAccess;
    EntityId id_ = 0;
};

struct Block {
    std::string name;
    std::vector<Entity> entities;
};

struct SelectionSet {
    std::string name;
    std::vector<EntityId> entities;
};

// p' = scale x p + offset: a uniform scale about the origin, then a move.
struct Transform {
    double scale = 1;
    Point offset;

    static Transform scaling(double factor) { return Transform{factor, {}}; }
    static Transform translation(double dx, double dy) { return Transform{1, {dx, dy}}; }
    Point apply(Point p) const { return {scale * p.x + offset.x, scale * p.y + offset.y}; }
    // This transform followed by `next`.
    Transform then(const Transform& next) const;
    // None for a zero scale.
    std::optional<Transform> inverse() const;
};

// What the renderer shows: the drawing point at the middle of the device and
// the device pixels per drawing unit.
struct View {
    Point centre;
    double scale = 1;
};

class Document {
public:
    // A new document has the layer "0".
    Document();

    // --- layers -------------------------------------------------------------
    const std::vector<Layer>& layers() const { return layers_; }
    Layer& layer(uint32_t index) { return layers_.at(index); }
    std::optional<uint32_t> findLayer(std::string_view name) const;
    // The layer of that name, added (thawed, unlocked) when there is none.
    uint32_t addLayer(std::string_view name);

    // --- text styles --------------------------------------------------------
    const std::vector<TextStyle>& textStyles() const { return styles_; }
    std::optional<uint32_t> findTextStyle(std::string_view name) const;
    // Throws std::invalid_argument for a name already taken.
    uint32_t addTextStyle(TextStyle style);

    // --- blocks -------------------------------------------------------------
    const std::vector<Block>& blocks() const { return blocks_; }
    std::optional<uint32_t> findBlock(std::string_view name) const;
    // Throws std::invalid_argument for a name already taken.
    uint32_t addBlock(std::string_view name);
    // Removes the entities of block `block` for which `pred` holds.
    template <class Pred>
    void removeBlockEntitiesIf(uint32_t block, Pred pred)
    {
        std::erase_if(blocks_.at(block).entities, pred);
    }

    // --- entities -----------------------------------------------------------
    // The model space in drawing order.
    std::span<const Entity> entities() const { return entities_; }
    std::span<Entity> entities() { return entities_; }
    // Adds at the end of the model space, or of block `block`; returns the
    // stored entity with its id. Throws std::invalid_argument for a layer,
    // style or block index out of range, or an insert that would make a block
    // insert itself or nest blocks deeper than kDeepestNesting.
    Entity& add(Entity entity, std::optional<uint32_t> block = std::nullopt);
    Entity* find(EntityId id);
    const Entity* find(EntityId id) const;
    // Removes model-space entities; unknown ids are ignored.
    void remove(std::span<const EntityId> ids);
    void remove(EntityId id) { remove(std::span<const EntityId>(&id, 1)); }
    void sendToBack(EntityId id);
    void bringToFront(EntityId id);

    // --- selection sets -----------------------------------------------------
    // The set `name` (replaced when it exists) of every model-space entity on
    // one of the layers named.
    const SelectionSet& selectLayers(std::string_view name, std::span<const std::string_view> layerNames);
    const SelectionSet* selection(std::string_view name) const;
    void removeSelection(std::string_view name);

    // --- geometry -----------------------------------------------------------
    Box boundingBox(const Entity& entity) const;
    // Of the model-space entities named (unknown ids are skipped).
    Box boundingBox(std::span<const EntityId> ids) const;
    // Of every visible model-space entity on a thawed layer.
    Box extents() const;
    // Applies `t` to the model-space entities named: positions move, lengths,
    // heights and pen widths scale.
    void transform(std::span<const EntityId> ids, const Transform& t);

    View view;

private:
    friend struct DocumentAccess;
    void checkReferences(const Entity& entity, std::optional<uint32_t> block) const;
    bool blockReaches(uint32_t from, uint32_t target) const;
    int deepestNesting() const;
    const std::unordered_map<EntityId, size_t>& positions() const;

    std::vector<Layer> layers_;
    std::vector<TextStyle> styles_;
    std::vector<Block> blocks_;
    std::vector<Entity> entities_;
    std::vector<SelectionSet> selections_;
    EntityId nextId_ = 1;
    mutable std::unordered_map<EntityId, size_t> positions_;
    mutable bool positionsValid_ = true;
};

} // namespace cad
