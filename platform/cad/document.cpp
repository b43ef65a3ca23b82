/*
 * Holds the drawing in memory: entities in back-to-front order, plus layers, text styles, blocks
 * and named selections, and computes boxes and moves over them. References between them are
 * indexes or ids, not pointers; add checks the indexes, and the code that follows them later does
 * not check again. Blocks may insert other blocks, and the recursive walks end because add refuses
 * cycles and nesting that is too deep. Ids lead to entities through a lazily built index, which
 * removal and reordering mark stale.
 */
#include "platform/cad/document.h"

#include "platform/cad/geometry.h"
#include "platform/cad/text_layout.h"
#include "shared/code_page.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_set>

namespace cad {
namespace {

// A linear search ignoring case; of equal names the first wins. The result is an index, good only
// while the list keeps its order.
template <class Named>
std::optional<uint32_t> findNamed(const std::vector<Named>& list, std::string_view name)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (rw::codepage::equalsNoCase(list[i].name, name)) return static_cast<uint32_t>(i);
    return std::nullopt;
}

// The greys at the end of the palette, 250..255.
constexpr std::array<uint8_t, 6> kPaletteGreys{51, 80, 105, 130, 190, 255};
// The brightness steps of the hue rows 10..249.
constexpr std::array<double, 5> kPaletteValues{255, 204, 153, 127, 76};

// saturation runs from 0 to 1 and value from 0 to 255, so the channels stay within 0 to 255
// without clamping. hueDegrees must lie from 0 to below 360, as the last branch takes all from 300
// on.
Colour hsvColour(double hueDegrees, double saturation, double value)
{
    const double c = value * saturation;
    const double h = hueDegrees / 60;
    const double x = c * (1 - std::abs(std::fmod(h, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    if (h < 1) r = c, g = x;
    else if (h < 2) r = x, g = c;
    else if (h < 3) g = c, b = x;
    else if (h < 4) g = x, b = c;
    else if (h < 5) r = x, b = c;
    else r = c, b = x;
    const double m = value - c;
    const auto channel = [m](double v) { return static_cast<uint8_t>(std::lround(v + m)); };
    return Colour::fromRgb(channel(r), channel(g), channel(b));
}

// The corners of a box, for boxes of turned or scaled contents.
std::array<Point, 4> corners(const Box& b)
{
    return {Point{b.left, b.bottom}, Point{b.right, b.bottom}, Point{b.right, b.top}, Point{b.left, b.top}};
}

struct InsertPlacement {
    const Insert& insert;
    Point apply(Point p) const
    {
        // Scale, then turn, then move: the block point (1, 0) with scale 2, a quarter turn and
        // position (10, 5) lands on (10, 7).
        const double x = p.x * insert.scaleX, y = p.y * insert.scaleY;
        const double c = std::cos(insert.rotation), s = std::sin(insert.rotation);
        return {insert.position.x + x * c - y * s, insert.position.y + x * s + y * c};
    }
};

double scaled(double length, const Transform& t) { return length * std::abs(t.scale); }

// A uniform scale by a negative factor is a half turn.
double turnedBy(double angle, const Transform& t) { return t.scale < 0 ? angle + kPi : angle; }

void transformShape(Shape& shape, const Transform& t)
{
    std::visit(
        [&t](auto& s) {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, Line>) {
                s.start = t.apply(s.start);
                s.end = t.apply(s.end);
            } else if constexpr (std::is_same_v<S, Rectangle> || std::is_same_v<S, Image>) {
                // A negative scale swaps the corners, so the box sorts them again. With scale -1
                // and no offset, corner (1, 2), width 3 and height 4 become corner (-4, -6) with
                // the same size.
                Box box;
                box.add(t.apply(s.corner));
                box.add(t.apply({s.corner.x + s.width, s.corner.y + s.height}));
                s.corner = {box.left, box.bottom};
                s.width = box.width();
                s.height = box.height();
            } else if constexpr (std::is_same_v<S, Polyline>) {
                // The bulges stay as they are: a uniform scale or a half turn changes no arc's
                // angle or sense.
                for (Point& p : s.vertices) p = t.apply(p);
            } else if constexpr (std::is_same_v<S, Ellipse>) {
                s.centre = t.apply(s.centre);
                s.majorRadius = scaled(s.majorRadius, t);
                s.minorRadius = scaled(s.minorRadius, t);
                s.axisAngle = turnedBy(s.axisAngle, t);
            } else if constexpr (std::is_same_v<S, Circle>) {
                s.centre = t.apply(s.centre);
                s.radius = scaled(s.radius, t);
            } else if constexpr (std::is_same_v<S, Text>) {
                s.insertion = t.apply(s.insertion);
                s.height = scaled(s.height, t);
                s.rotation = turnedBy(s.rotation, t);
            } else {
                s.position = t.apply(s.position);
                // Only the insert changes, since its block may be shared with others. The absolute
                // value keeps a mirrored insert mirrored; the sign of t.scale goes into the
                // rotation.
                s.scaleX *= std::abs(t.scale);
                s.scaleY *= std::abs(t.scale);
                s.rotation = turnedBy(s.rotation, t);
            }
        },
        shape);
}

} // namespace

void Box::add(Point p)
{
    if (empty()) {
        left = right = p.x;
        bottom = top = p.y;
        return;
    }
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    bottom = std::min(bottom, p.y);
    top = std::max(top, p.y);
}

void Box::include(const Box& other)
{
    if (other.empty()) return;
    add(Point{other.left, other.bottom});
    add(Point{other.right, other.top});
}

Colour paletteRgb(int n)
{
    static constexpr std::array<Colour, 10> kFirst{
        Colour::fromRgb(0, 0, 0),       Colour::fromRgb(255, 0, 0),   Colour::fromRgb(255, 255, 0),
        Colour::fromRgb(0, 255, 0),     Colour::fromRgb(0, 255, 255), Colour::fromRgb(0, 0, 255),
        Colour::fromRgb(255, 0, 255),   Colour::fromRgb(255, 255, 255), Colour::fromRgb(128, 128, 128),
        Colour::fromRgb(192, 192, 192)};
    if (n < 1 || n > 255) return kFirst[0];
    if (n < 10) return kFirst[static_cast<size_t>(n)];
    if (n >= 250) {
        const uint8_t grey = kPaletteGreys[static_cast<size_t>(n - 250)];
        return Colour::fromRgb(grey, grey, grey);
    }
    // Rows of ten per hue, 15 degrees apart: five brightness steps, each at
    // full and at half saturation.
    const double hue = (n / 10 - 1) * 15.0;
    // Example: 31 is hue 30, step 1: half saturation at value 255, which hsvColour turns into 255,
    // 191, 128.
    const int step = n % 10;
    return hsvColour(hue, step % 2 == 0 ? 1.0 : 0.5, kPaletteValues[static_cast<size_t>(step / 2)]);
}

size_t Polyline::segmentCount() const
{
    if (vertices.size() < 2) return 0;
    return vertices.size() - 1 + (closed ? 1 : 0);
}

Transform Transform::then(const Transform& next) const
{
    // This transform first, next after it: scale 2 with offset (1, 0), then scale 3 with offset
    // (0, 5), gives scale 6 with offset (3, 5).
    return Transform{scale * next.scale, next.apply(offset)};
}

std::optional<Transform> Transform::inverse() const
{
    // A scale too close to zero has a reciprocal that overflows, so it has no inverse either.
    if (scale == 0 || !std::isfinite(1 / scale)) return std::nullopt;
    return Transform{1 / scale, {-offset.x / scale, -offset.y / scale}};
}

Document::Document() { layers_.push_back(Layer{"0"}); }

std::optional<uint32_t> Document::findLayer(std::string_view name) const { return findNamed(layers_, name); }

uint32_t Document::addLayer(std::string_view name)
{
    if (const auto found = findLayer(name)) return *found;
    layers_.push_back(Layer{std::string(name)});
    return static_cast<uint32_t>(layers_.size() - 1);
}

std::optional<uint32_t> Document::findTextStyle(std::string_view name) const { return findNamed(styles_, name); }

uint32_t Document::addTextStyle(TextStyle style)
{
    if (findTextStyle(style.name)) throw std::invalid_argument("text style name taken: " + style.name);
    styles_.push_back(std::move(style));
    return static_cast<uint32_t>(styles_.size() - 1);
}

std::optional<uint32_t> Document::findBlock(std::string_view name) const { return findNamed(blocks_, name); }

uint32_t Document::addBlock(std::string_view name)
{
    if (findBlock(name)) throw std::invalid_argument("block name taken: " + std::string(name));
    blocks_.push_back(Block{std::string(name), {}});
    return static_cast<uint32_t>(blocks_.size() - 1);
}

// Walks the inserts depth first. It would not end on a cycle, which checkReferences keeps out by
// asking here before an insert is stored.
bool Document::blockReaches(uint32_t from, uint32_t target) const
{
    if (from == target) return true;
    for (const Entity& e : blocks_[from].entities)
        if (const auto* insert = std::get_if<Insert>(&e.shape); insert && blockReaches(insert->block, target))
            return true;
    return false;
}

int Document::deepestNesting() const
{
    // Zero marks a block not yet measured, as a block alone counts 1. With A inserting B and B
    // inserting C, the depths are 3, 2 and 1, each worked out once.
    std::vector<int> depths(blocks_.size(), 0);
    const auto depthOf = [&](const auto& self, uint32_t block) -> int {
        if (depths[block] == 0) {
            int depth = 1;
            for (const Entity& e : blocks_[block].entities)
                if (const auto* insert = std::get_if<Insert>(&e.shape))
                    depth = std::max(depth, self(self, insert->block) + 1);
            depths[block] = depth;
        }
        return depths[block];
    };
    int deepest = 0;
    for (uint32_t b = 0; b < blocks_.size(); ++b) deepest = std::max(deepest, depthOf(depthOf, b));
    return deepest;
}

// An absent block means the drawing itself. The index tests stand before blockReaches, which
// indexes blocks_ without a check.
void Document::checkReferences(const Entity& entity, std::optional<uint32_t> block) const
{
    if (entity.layer >= layers_.size()) throw std::invalid_argument("no such layer");
    if (block && *block >= blocks_.size()) throw std::invalid_argument("no such block");
    if (const auto* text = std::get_if<Text>(&entity.shape); text && text->style >= styles_.size())
        throw std::invalid_argument("no such text style");
    if (const auto* insert = std::get_if<Insert>(&entity.shape)) {
        if (insert->block >= blocks_.size()) throw std::invalid_argument("no such block");
        if (block && blockReaches(insert->block, *block)) throw std::invalid_argument("a block would insert itself");
    }
}

// The reference points into a vector, so a later add to the same list can leave it dangling.
// Entities of a block stay out of positions_.
Entity& Document::add(Entity entity, std::optional<uint32_t> block)
{
    checkReferences(entity, block);
    entity.id_ = nextId_++;
    if (block) {
        std::vector<Entity>& list = blocks_[*block].entities;
        list.push_back(std::move(entity));
        // The new insert also deepens the blocks that lead to this one, so the whole document is
        // measured after storing it, and it is taken out again if too deep.
        if (std::holds_alternative<Insert>(list.back().shape) && deepestNesting() > kDeepestNesting) {
            list.pop_back();
            throw std::invalid_argument("blocks would nest too deep");
        }
        return list.back();
    }
    if (positionsValid_) positions_.emplace(entity.id_, entities_.size());
    return entities_.emplace_back(std::move(entity));
}

// Rebuilds the index on the first lookup after a removal or reordering, so a run of such changes
// costs one pass.
const std::unordered_map<EntityId, size_t>& Document::positions() const
{
    if (!positionsValid_) {
        positions_.clear();
        for (size_t i = 0; i < entities_.size(); ++i) positions_.emplace(entities_[i].id_, i);
        positionsValid_ = true;
    }
    return positions_;
}

// Knows the drawing's own entities, not those inside blocks. The pointer holds until entities are
// added, removed or reordered.
const Entity* Document::find(EntityId id) const
{
    const auto& index = positions();
    const auto found = index.find(id);
    return found == index.end() ? nullptr : &entities_[found->second];
}

Entity* Document::find(EntityId id) { return const_cast<Entity*>(std::as_const(*this).find(id)); }

// Unknown ids are passed over. Selections keep the ids removed here; boundingBox over ids skips
// them.
void Document::remove(std::span<const EntityId> ids)
{
    const std::unordered_set<EntityId> gone(ids.begin(), ids.end());
    if (std::erase_if(entities_, [&gone](const Entity& e) { return gone.contains(e.id_); }) > 0)
        positionsValid_ = false;
}

void Document::sendToBack(EntityId id)
{
    const auto at = std::find_if(entities_.begin(), entities_.end(), [id](const Entity& e) { return e.id_ == id; });
    if (at == entities_.end()) return;
    // Moves one entity and keeps the order of the others: A B C with C sent back becomes C A B.
    std::rotate(entities_.begin(), at, at + 1);
    positionsValid_ = false;
}

void Document::bringToFront(EntityId id)
{
    const auto at = std::find_if(entities_.begin(), entities_.end(), [id](const Entity& e) { return e.id_ == id; });
    if (at == entities_.end()) return;
    std::rotate(at, at + 1, entities_.end());
    positionsValid_ = false;
}

// The set is a snapshot of ids: entities added to these layers later are not in it. Layer names
// not found are ignored, and a selection of the same name, ignoring case, is replaced.
const SelectionSet& Document::selectLayers(std::string_view name, std::span<const std::string_view> layerNames)
{
    std::vector<bool> wanted(layers_.size(), false);
    for (const std::string_view layerName : layerNames)
        if (const auto found = findLayer(layerName)) wanted[*found] = true;
    SelectionSet set{std::string(name), {}};
    for (const Entity& e : entities_)
        if (wanted[e.layer]) set.entities.push_back(e.id_);
    removeSelection(name);
    return selections_.emplace_back(std::move(set));
}

const SelectionSet* Document::selection(std::string_view name) const
{
    const auto found = findNamed(selections_, name);
    return found ? &selections_[*found] : nullptr;
}

void Document::removeSelection(std::string_view name)
{
    if (const auto found = findNamed(selections_, name)) selections_.erase(selections_.begin() + *found);
}

Box Document::boundingBox(const Entity& entity) const
{
    Box box;
    std::visit(
        [&](const auto& s) {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, Line>) {
                box.add(s.start);
                box.add(s.end);
            } else if constexpr (std::is_same_v<S, Rectangle> || std::is_same_v<S, Image>) {
                box.add(s.corner);
                box.add({s.corner.x + s.width, s.corner.y + s.height});
            } else if constexpr (std::is_same_v<S, Polyline>) {
                for (const Point& p : s.vertices) box.add(p);
                // An arc can bulge past its two vertices, so a curved segment adds its own extent.
                // The modulo closes the ring: with 4 vertices, segment 3 runs to vertex 0. bulges
                // may be shorter than the segments; the rest count as straight.
                for (size_t i = 0; i < s.segmentCount() && i < s.bulges.size(); ++i)
                    if (const auto arc = bulgeArc(s.vertices[i], s.vertices[(i + 1) % s.vertices.size()], s.bulges[i]))
                        arc->addTo(box);
            } else if constexpr (std::is_same_v<S, Ellipse>) {
                ellipseArc(s).addTo(box);
            } else if constexpr (std::is_same_v<S, Circle>) {
                box.add({s.centre.x - s.radius, s.centre.y - s.radius});
                box.add({s.centre.x + s.radius, s.centre.y + s.radius});
            } else if constexpr (std::is_same_v<S, Text>) {
                for (const Point& p : textCell(placeText(s, styles_[s.style], entity.text))) box.add(p);
            } else {
                // The corners of the inner boxes are placed, not the shapes, so the result
                // encloses the contents but can be larger than them: a circle of radius 1 turned
                // by 45 degrees gets a half width of about 1.41.
                const InsertPlacement placement{s};
                for (const Entity& inner : blocks_[s.block].entities)
                    if (const Box innerBox = boundingBox(inner); !innerBox.empty())
                        for (const Point& p : corners(innerBox)) box.add(placement.apply(p));
            }
        },
        entity.shape);
    return box;
}

Box Document::boundingBox(std::span<const EntityId> ids) const
{
    Box box;
    for (const EntityId id : ids)
        if (const Entity* e = find(id)) box.include(boundingBox(*e));
    return box;
}

Box Document::extents() const
{
    Box box;
    // Hidden entities and frozen layers do not count, so the box can be empty although the
    // document is not.
    for (const Entity& e : entities_)
        if (e.visible && !layers_[e.layer].frozen) box.include(boundingBox(e));
    return box;
}

// An id listed twice is transformed twice, so the list must be free of repeats. The order of the
// entities does not change, so the index stays valid.
void Document::transform(std::span<const EntityId> ids, const Transform& t)
{
    for (const EntityId id : ids)
        if (Entity* e = find(id)) {
            transformShape(e->shape, t);
            e->penWidth = scaled(e->penWidth, t);
        }
}

} // namespace cad
