/*
 * Turns a drawing into one run of bytes and back, and moves those bytes to and from disk.
 * encodeDocument writes a header, the next entity id, layers, text styles, block names, block
 * entities, the model space and the view, with no field names or offsets, so the reader must take
 * them in exactly that order. The reader tests values as it goes and leaves by exception at the
 * first bad one; decodeDocument turns that into a message. Counts of layers, styles and blocks are
 * read before the entities, whose indexes are checked against them.
 */
#include "platform/cad/document_file.h"

#include "shared/byte_buffer.h"
#include "shared/code_page.h"
#include "shared/writer/file_replace.h"
#include "shared/le_codec.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <set>
#include <stdexcept>

namespace cad {

// The reader's way into the document's tables and ids.
struct DocumentAccess {
    // These references go round Document::add and its checks, so whoever fills the tables through
    // them must check indexes, ids and block nesting itself, as the reader below does.
    static std::vector<Layer>& layers(Document& d) { return d.layers_; }
    static std::vector<TextStyle>& styles(Document& d) { return d.styles_; }
    static std::vector<Block>& blocks(Document& d) { return d.blocks_; }
    static std::vector<Entity>& entities(Document& d) { return d.entities_; }
    static EntityId& nextId(Document& d) { return d.nextId_; }
    static EntityId nextId(const Document& d) { return d.nextId_; }
    static EntityId& id(Entity& e) { return e.id_; }
    // A new document starts with an empty position map marked valid; entities put straight into
    // the vector are not in that map, so it has to be marked stale.
    static void forgetPositions(Document& d) { d.positionsValid_ = false; }
};

namespace {

constexpr std::string_view kMagic = "RWVECTOR";
// The reader refuses bits outside these masks, so a new flag must be added to its check as well as
// to the writer.
constexpr uint8_t kLayerFrozen = 1, kLayerLocked = 2;
constexpr uint8_t kEntityFilled = 1, kEntityVisible = 2;
constexpr const char* kBadId = "an entity id is repeated or out of range";
// Marks used while measuring block depths: not visited yet, and on the path being followed now.
// Real depths end at kDeepestNesting, 32, so they cannot collide with either.
constexpr uint32_t kUnmeasured = UINT32_MAX, kMeasuring = UINT32_MAX - 1;
// The fewest bytes an entity takes: kind, id, layer, two colours, width,
// style, flags, three empty texts and the smallest shape (a circle).
constexpr size_t kSmallestEntity = 1 + 4 + 4 + 5 + 8 + 1 + 1 + 5 + 12 + 24;

// --- writing ----------------------------------------------------------------

class Encoder {
public:
    // Writes the bit pattern rather than digits, so a finite number comes back exactly as it was.
    void f64(double v) { out.u64(std::bit_cast<uint64_t>(v)); }
    void point(Point p) { f64(p.x), f64(p.y); }
    // A four-byte length, then the characters without a terminator: "abc" takes 7 bytes and an
    // empty text 4.
    void text(std::string_view s)
    {
        out.u32(static_cast<uint32_t>(s.size()));
        out.bytes({reinterpret_cast<const uint8_t*>(s.data()), s.size()});
    }
    // Takes five bytes for a palette number too, which keeps the entity's fixed part the same size
    // for both sorts of colour.
    void colour(const Colour& c)
    {
        out.i16(c.index);
        out.u8(c.red), out.u8(c.green), out.u8(c.blue);
    }

    void shape(const Line& s) { point(s.start), point(s.end); }
    void shape(const Rectangle& s) { point(s.corner), f64(s.width), f64(s.height); }
    // The bulges carry a count of their own because they may be absent; the reader accepts none or
    // exactly one per segment.
    void shape(const Polyline& s)
    {
        out.u8(s.closed ? 1 : 0);
        out.u32(static_cast<uint32_t>(s.vertices.size()));
        for (const Point& p : s.vertices) point(p);
        out.u32(static_cast<uint32_t>(s.bulges.size()));
        for (const double b : s.bulges) f64(b);
    }
    void shape(const Ellipse& s)
    {
        point(s.centre);
        for (const double v : {s.majorRadius, s.minorRadius, s.axisAngle, s.startAngle, s.endAngle}) f64(v);
    }
    void shape(const Circle& s) { point(s.centre), f64(s.radius); }
    void shape(const Text& s)
    {
        point(s.insertion);
        f64(s.height), f64(s.widthFactor), f64(s.rotation);
        out.u32(s.style);
        out.u8(s.horizontal), out.u8(s.vertical);
    }
    void shape(const Image& s)
    {
        text(s.file);
        point(s.corner), f64(s.width), f64(s.height);
        out.u8(s.display);
    }
    void shape(const Insert& s)
    {
        out.u32(s.block);
        point(s.position), f64(s.scaleX), f64(s.scaleY), f64(s.rotation);
    }

    void entity(const Entity& e)
    {
        // The kind is the position in the Shape variant plus one, so reordering the variant's
        // alternatives would change the meaning of files already written.
        out.u8(static_cast<uint8_t>(e.kind()));
        out.u32(e.id());
        out.u32(e.layer);
        colour(e.colour);
        f64(e.penWidth);
        out.u8(static_cast<uint8_t>(e.penStyle));
        out.u8(static_cast<uint8_t>((e.filled ? kEntityFilled : 0) | (e.visible ? kEntityVisible : 0)));
        colour(e.fillColour);
        text(e.tag), text(e.name), text(e.text);
        // Overload resolution picks the shape() for the alternative held; a new alternative
        // without an overload does not compile.
        std::visit([this](const auto& s) { shape(s); }, e.shape);
    }
    void entities(std::span<const Entity> list)
    {
        out.u32(static_cast<uint32_t>(list.size()));
        for (const Entity& e : list) entity(e);
    }

    rw::le::Writer out;
};

// --- reading ----------------------------------------------------------------

struct Damaged : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads values in file order and throws Damaged at the first one that breaks a rule, so callers
// get a whole document or none. The three counts at the end start at zero and are set by
// document() before entities are read; until then no layer, style or block index would pass.
class Decoder {
public:
    explicit Decoder(std::span<const uint8_t> bytes) : in_(bytes) {}

    // The text is a clause that decodeDocument sets between "The vector drawing is damaged: " and
    // a full stop. An empty one means the bytes are no drawing at all.
    void require(bool condition, const char* what)
    {
        if (!condition) throw Damaged(what);
    }
    void readable() { require(in_.ok(), "it ends too early"); }

    uint8_t u8() { return checked(in_.u8()); }
    uint16_t u16() { return checked(in_.u16()); }
    uint32_t u32() { return checked(in_.u32()); }
    double f64()
    {
        const double v = std::bit_cast<double>(checked(in_.u64()));
        // Refusing NaN and infinities here spares the later range tests from them.
        require(std::isfinite(v), "a number is not finite");
        return v;
    }
    double length()
    {
        const double v = f64();
        require(v >= 0, "a length is negative");
        return v;
    }
    Point point()
    {
        const double x = f64();
        return {x, f64()};
    }
    std::string text()
    {
        const uint32_t size = u32();
        // Tested before the characters are taken, so a length of 11 with 10 bytes left is refused.
        require(size <= in_.remaining(), "a text runs past the end");
        return in_.text(size);
    }
    // A count of items of at least `itemSize` bytes each.
    uint32_t count(size_t itemSize)
    {
        const uint32_t n = u32();
        // Dividing avoids the overflow that n * itemSize could bring, and the limit keeps a false
        // count from causing a huge reserve or resize. With 100 bytes left and 16 per item, at
        // most 6 pass. It is only an upper bound; the items' own reads still check for the end.
        require(n <= in_.remaining() / itemSize, "a count is larger than the file");
        return n;
    }
    Colour colour()
    {
        Colour c;
        // The writer stored a signed number, so 65535 read here becomes -1, the mark of an RGB
        // colour.
        c.index = static_cast<int16_t>(u16());
        // The comma operator works from left to right, so the bytes are taken in the order
        // written; the same holds for the joined reads below.
        c.red = u8(), c.green = u8(), c.blue = u8();
        require(c.index == Colour::kRgb || (c.index >= 1 && c.index <= 255), "a colour number is out of range");
        return c;
    }

    Shape shape(EntityKind kind)
    {
        switch (kind) {
        case EntityKind::Line: {
            const Point start = point();
            return Line{start, point()};
        }
        case EntityKind::Rectangle: {
            const Point corner = point();
            const double width = length();
            return Rectangle{corner, width, length()};
        }
        case EntityKind::Polyline: return polyline();
        case EntityKind::Ellipse: {
            Ellipse e;
            e.centre = point();
            e.majorRadius = length(), e.minorRadius = length();
            e.axisAngle = f64(), e.startAngle = f64(), e.endAngle = f64();
            return e;
        }
        case EntityKind::Circle: {
            const Point centre = point();
            return Circle{centre, length()};
        }
        case EntityKind::Text: {
            Text t;
            t.insertion = point();
            t.height = length(), t.widthFactor = length(), t.rotation = f64();
            t.style = u32();
            // Needs readStyles to have run. In a file without styles this refuses every text
            // entity.
            require(t.style < styleCount_, "a text names no style");
            t.horizontal = u8(), t.vertical = u8();
            return t;
        }
        case EntityKind::Image: {
            Image i;
            i.file = text();
            i.corner = point();
            i.width = length(), i.height = length();
            i.display = u8();
            return i;
        }
        case EntityKind::Insert: {
            Insert i;
            i.block = u32();
            // Only the index is checked here, since the block named may not have its entities yet;
            // loops and depth are tested by nestingDepth later.
            require(i.block < blockCount_, "an insert names no block");
            i.position = point();
            // Read as plain numbers, not lengths, because a negative scale mirrors the block.
            i.scaleX = f64(), i.scaleY = f64(), i.rotation = f64();
            return i;
        }
        }
        // entity() has already refused unknown kinds; this covers a value that matches no case,
        // which would otherwise run off the end of the function.
        throw Damaged("an entity is of no known kind");
    }

    Polyline polyline()
    {
        Polyline p;
        const uint8_t closed = u8();
        require(closed <= 1, "a polyline's closed flag is not 0 or 1");
        p.closed = closed == 1;
        // A vertex is two numbers of 8 bytes, hence 16; a bulge below is one, hence 8.
        const uint32_t vertices = count(16);
        require(vertices >= 1, "a polyline has no vertex");
        p.vertices.reserve(vertices);
        for (uint32_t i = 0; i < vertices; ++i) p.vertices.push_back(point());
        const uint32_t bulges = count(8);
        // The closed flag and the vertices must be in place before segmentCount() is asked.
        require(bulges == 0 || bulges == p.segmentCount(), "a polyline's bulges do not match its segments");
        p.bulges.reserve(bulges);
        for (uint32_t i = 0; i < bulges; ++i) p.bulges.push_back(f64());
        return p;
    }

    Entity entity(std::vector<EntityId>& ids, EntityId nextId)
    {
        const uint8_t kind = u8();
        require(kind >= 1 && kind <= kLastEntityKind, "an entity is of no known kind");
        Entity e;
        const EntityId id = u32();
        // Ids run from 1 to nextId - 1: with a nextId of 10, 9 passes and 10 does not. Zero stands
        // for an entity outside a document.
        require(id != 0 && id < nextId, kBadId);
        ids.push_back(id);
        DocumentAccess::id(e) = id;
        e.layer = u32();
        require(e.layer < layerCount_, "an entity names no layer");
        e.colour = colour();
        e.penWidth = length();
        const uint8_t style = u8();
        require(style <= kLastPenStyle, "a pen style is out of range");
        e.penStyle = static_cast<PenStyle>(style);
        const uint8_t flags = u8();
        // Unknown bits are refused rather than dropped: 3 sets both flags, while 4 is an error.
        require((flags & ~(kEntityFilled | kEntityVisible)) == 0, "an entity has unknown flags");
        e.filled = (flags & kEntityFilled) != 0;
        e.visible = (flags & kEntityVisible) != 0;
        e.fillColour = colour();
        e.tag = text(), e.name = text(), e.text = text();
        // The kind was the first byte but its shape comes last, after the fields that entities
        // share.
        e.shape = shape(static_cast<EntityKind>(kind));
        return e;
    }

    std::vector<Entity> entities(std::vector<EntityId>& ids, EntityId nextId)
    {
        std::vector<Entity> list;
        const uint32_t n = count(kSmallestEntity);
        list.reserve(n);
        for (uint32_t i = 0; i < n; ++i) list.push_back(entity(ids, nextId));
        return list;
    }

    // Builds the document in file order. Tests that need the whole picture, namely block nesting
    // and repeated ids, wait until the lists they cover are complete.
    Document document()
    {
        // A file too short for the mark fails here as well, and gets the same empty text as one
        // with a different mark.
        require(in_.text(kMagic.size()) == kMagic && in_.ok(), "");
        const uint16_t version = u16();
        // Tested before anything after the version is read, since a newer file may be laid out
        // differently.
        if (version > kFileVersion) throw Newer{version};
        // The second number of the header is read only when the version matches, and must be zero.
        // An older version ends here too.
        require(version == kFileVersion && u16() == 0, "its header is wrong");
        Document d;
        const EntityId nextId = u32();
        readLayers(d);
        readStyles(d);
        // Every id read, checked for repeats once all are in.
        std::vector<EntityId> ids;
        auto& blocks = DocumentAccess::blocks(d);
        // A block needs at least the 4 bytes of its name's length. The count is set before any
        // entity is read, so an insert may name a block that comes later in the list.
        blockCount_ = count(4);
        blocks.resize(blockCount_);
        for (Block& block : blocks) block.name = text();
        requireUniqueNames(blocks, "two blocks have one name");
        for (Block& block : blocks) block.entities = entities(ids, nextId);
        // Runs once all blocks have their entities, because inserts can point forward. Starting
        // from each block in turn also finds loops that the model space never reaches.
        std::vector<uint32_t> depths(blockCount_, kUnmeasured);
        for (uint32_t b = 0; b < blockCount_; ++b) nestingDepth(blocks, b, depths);
        DocumentAccess::entities(d) = entities(ids, nextId);
        // Sorting brings equal ids side by side. The list holds those of the blocks and of the
        // model space together, so an id shared between the two is refused as well.
        std::sort(ids.begin(), ids.end());
        require(std::adjacent_find(ids.begin(), ids.end()) == ids.end(), kBadId);
        DocumentAccess::forgetPositions(d);
        DocumentAccess::nextId(d) = nextId;
        d.view.centre = point();
        d.view.scale = f64();
        require(in_.atEnd(), "bytes follow its end");
        return d;
    }

    // Not derived from Damaged, so that decodeDocument can catch it apart and name the version.
    struct Newer {
        uint16_t version;
    };

private:
    // The argument is evaluated before the call, so the read has already taken place when
    // readable() asks whether it went past the end.
    template <class T>
    T checked(T value)
    {
        readable();
        return value;
    }

    // Names are compared in upper case, so "Walls" and "WALLS" count as the same name.
    template <class Named>
    void requireUniqueNames(const std::vector<Named>& list, const char* what)
    {
        std::set<std::string> names;
        for (const Named& item : list) require(names.insert(rw::codepage::toUpper(item.name)).second, what);
    }

    // How many blocks deep block `b` reaches (1 without inserts); refuses a
    // block that inserts itself, directly or not, and too deep a nesting.
    uint32_t nestingDepth(const std::vector<Block>& blocks, uint32_t b, std::vector<uint32_t>& depths,
                          uint32_t level = 1)
    {
        // Stops the recursion on the way down: a chain of 33 blocks is refused on entering the
        // 33rd.
        require(level <= static_cast<uint32_t>(kDeepestNesting), "its blocks nest too deep");
        // Meeting a block still being measured means the path has come back to it. This must
        // precede the next test, which would return the mark as a depth.
        require(depths[b] != kMeasuring, "a block inserts itself");
        // A block inserted in many places is measured once, which keeps the work in step with the
        // number of inserts.
        if (depths[b] != kUnmeasured) return depths[b];
        depths[b] = kMeasuring;
        uint32_t depth = 1;
        for (const Entity& e : blocks[b].entities)
            if (const auto* insert = std::get_if<Insert>(&e.shape))
                depth = std::max(depth, nestingDepth(blocks, insert->block, depths, level + 1) + 1);
        // The level test misses depth taken from an earlier result: a block that inserts one
        // already measured at 32 is only at level 1, yet comes to 33 here.
        require(depth <= static_cast<uint32_t>(kDeepestNesting), "its blocks nest too deep");
        return depths[b] = depth;
    }

    void readLayers(Document& d)
    {
        auto& layers = DocumentAccess::layers(d);
        // The smallest layer is 5 bytes: an empty name's length and the flags.
        layerCount_ = count(5);
        require(layerCount_ >= 1, "it has no layer");
        // A new document already holds the layer "0"; the loop overwrites that entry along with
        // the rest, so nothing of it is left over.
        layers.resize(layerCount_);
        for (Layer& layer : layers) {
            layer.name = text();
            const uint8_t flags = u8();
            require((flags & ~(kLayerFrozen | kLayerLocked)) == 0, "a layer has unknown flags");
            layer.frozen = (flags & kLayerFrozen) != 0;
            layer.locked = (flags & kLayerLocked) != 0;
        }
        requireUniqueNames(layers, "two layers have one name");
    }

    void readStyles(Document& d)
    {
        auto& styles = DocumentAccess::styles(d);
        // The smallest style is 12 bytes: two text lengths and the flags. Unlike layers, there may
        // be none.
        styleCount_ = count(12);
        styles.resize(styleCount_);
        for (TextStyle& style : styles) {
            style.name = text();
            style.face = text();
            style.flags = u32();
            require((style.flags & ~kStyleFlags) == 0, "a text style has unknown flags");
        }
        requireUniqueNames(styles, "two text styles have one name");
    }

    rw::le::Reader in_;
    uint32_t layerCount_ = 0;
    uint32_t styleCount_ = 0;
    uint32_t blockCount_ = 0;
};

} // namespace

// Any change of order or width here needs the same change in Decoder::document() and the functions
// it calls.
std::vector<uint8_t> encodeDocument(const Document& document)
{
    Encoder e;
    // Written without a length in front, unlike other texts, because the reader knows its size.
    e.out.text(kMagic, kMagic.size());
    e.out.u16(kFileVersion);
    e.out.u16(0);
    // The reader needs this ahead of the entities, as the upper limit for their ids.
    e.out.u32(DocumentAccess::nextId(document));
    e.out.u32(static_cast<uint32_t>(document.layers().size()));
    for (const Layer& layer : document.layers()) {
        e.text(layer.name);
        e.out.u8(static_cast<uint8_t>((layer.frozen ? kLayerFrozen : 0) | (layer.locked ? kLayerLocked : 0)));
    }
    e.out.u32(static_cast<uint32_t>(document.textStyles().size()));
    for (const TextStyle& style : document.textStyles()) {
        e.text(style.name);
        e.text(style.face);
        // Masked because the reader refuses a style with other bits set.
        e.out.u32(style.flags & kStyleFlags);
    }
    e.out.u32(static_cast<uint32_t>(document.blocks().size()));
    // All names go before the first block's entities, as the reader expects two separate passes.
    for (const Block& block : document.blocks()) e.text(block.name);
    for (const Block& block : document.blocks()) e.entities(block.entities);
    e.entities(document.entities());
    e.point(document.view.centre);
    e.f64(document.view.scale);
    return e.out.take();
}

ReadResult decodeDocument(std::span<const uint8_t> bytes)
{
    ReadResult result;
    try {
        // Assigned only when decoding has finished, so a failure leaves the result without a
        // document and with a message. Other exceptions, such as std::bad_alloc, go on to the
        // caller.
        result.document = Decoder(bytes).document();
    } catch (const Decoder::Newer& newer) {
        result.message = "The vector drawing was written by a newer version of the program (file version " +
                         std::to_string(newer.version) + ").";
    } catch (const Damaged& damaged) {
        const std::string_view what = damaged.what();
        result.message = what.empty() ? "The file is not a vector drawing."
                                      : "The vector drawing is damaged: " + std::string(what) + ".";
    }
    return result;
}

bool saveDocument(const Document& document, const std::filesystem::path& path, std::string* error,
                  rw::FileFlush flush)
{
    // The bytes are complete in memory before the file is touched.
    const std::vector<uint8_t> bytes = encodeDocument(document);
    return rw::writeFileReplacing(path, bytes, error, flush);
}

ReadResult loadDocument(const std::filesystem::path& path)
{
    // Opened at the end, so that tellg() gives the size.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) return {std::nullopt, "The vector drawing could not be opened: " + std::string(std::strerror(errno)) + "."};
    // The whole file in one read into a buffer sized once.
    const std::streamoff size = file.tellg();
    // A failed tellg() gives -1; the buffer is then empty and the next test reports the failure.
    rw::ByteBuffer bytes(size > 0 ? static_cast<size_t>(size) : 0);
    // A read that comes up short counts as failed. An empty file passes with zero bytes and is
    // refused by decodeDocument as no drawing.
    if (size < 0 || !file.seekg(0) ||
        !file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return {std::nullopt, "The vector drawing could not be read."};
    return decodeDocument(bytes);
}

} // namespace cad
