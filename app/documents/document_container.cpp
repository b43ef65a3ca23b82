/*
 * Turns a StoredDocument into one byte container and back: magic, version, section count, then
 * tagged sections that each carry their length. Writing walks the sections twice through the same
 * templates, first counting bytes for the length fields and then writing them. Reading runs one
 * cursor over the bytes, checks each value as it comes, and throws a Failure at the first wrong
 * one, which readContainer turns into a status. The two halves mirror each other field for field,
 * so a change of layout has to be made in both.
 */
#include "app/documents/document_container.h"

#include "shared/le_codec.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace relaywright::docfile {

namespace {

// The CR LF pair sits inside the magic, so a copy that rewrites line endings no longer matches and
// is reported as NotOurs.
constexpr std::array<uint8_t, kMagicSize> kMagic{'R', 'W', 'D', 'o', 'c', 0x0D, 0x0A, 0x1A};

// Packs four characters with the first in the lowest byte: "PAGE" gives 0x45474150. The array
// length of 5 counts the terminating zero, so a literal of another length does not compile.
constexpr uint32_t tag(const char (&name)[5])
{
    // Going through uint8_t first keeps a negative char from spreading its sign bit over the
    // higher bytes.
    return static_cast<uint32_t>(static_cast<uint8_t>(name[0])) |
           (static_cast<uint32_t>(static_cast<uint8_t>(name[1])) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(name[2])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(name[3])) << 24);
}
constexpr uint32_t kPageTag = tag("PAGE"), kListTag = tag("LIST"), kBodyTag = tag("BODY"), kAreaTag = tag("AREA"),
                   kFieldTag = tag("FLDS"), kPictureTag = tag("PICS");

constexpr double kGeometry = 100000; // pixels or points, either sign
constexpr double kTwipsMax = 200000;

// Each row gives an id, the one kind it may be stored as, and its smallest and largest value, both
// allowed. For lists of lengths or tabs the bounds hold for each entry; text and colour rows carry
// zeros that are not consulted. The reader refuses an id without a row, so a property that gets
// written needs one here, or the container cannot be read back. Lookup is by id, so the order of
// rows is free.
constexpr PropertySpec kSpecs[] = {
    {prop::kFontFamily, Kind::Text, 0, 0},
    {prop::kFontFamilies, Kind::TextList, 0, 0},
    {prop::kFontPointSize, Kind::Real, 1, 1638},
    {prop::kFontWeight, Kind::Int, 1, 1000},
    {prop::kFontItalic, Kind::Bool, 0, 1},
    {prop::kFontUnderline, Kind::Bool, 0, 1},
    {prop::kUnderlineStyle, Kind::Int, 0, 7},
    {prop::kFontStrikeOut, Kind::Bool, 0, 1},
    {prop::kFontOverline, Kind::Bool, 0, 1},
    {prop::kFontCapitalization, Kind::Int, 0, 4},
    {prop::kLetterSpacing, Kind::Real, -1000, 1000},
    {prop::kWordSpacing, Kind::Real, -1000, 1000},
    {prop::kVerticalAlignment, Kind::Int, 0, 8},
    {prop::kForeground, Kind::Colour, 0, 0},
    {prop::kBackground, Kind::Colour, 0, 0},
    {prop::kUnderlineColour, Kind::Colour, 0, 0},
    {prop::kIsAnchor, Kind::Bool, 0, 1},
    {prop::kAnchorHref, Kind::Text, 0, 0},
    {prop::kObjectType, Kind::Int, 0, 1},
    {prop::kImageName, Kind::Text, 0, 0},
    {prop::kImageWidth, Kind::Real, 0, 5000},
    {prop::kImageHeight, Kind::Real, 0, 5000},
    {prop::kFieldId, Kind::Int, 1, 1000000},
    {prop::kToolTip, Kind::Text, 0, 0},
    {prop::kAlignment, Kind::Int, 0, 0x1FF},
    {prop::kTopMargin, Kind::Real, -kGeometry, kGeometry},
    {prop::kBottomMargin, Kind::Real, -kGeometry, kGeometry},
    {prop::kLeftMargin, Kind::Real, -kGeometry, kGeometry},
    {prop::kRightMargin, Kind::Real, -kGeometry, kGeometry},
    {prop::kTextIndent, Kind::Real, -kGeometry, kGeometry},
    {prop::kIndent, Kind::Int, 0, 100},
    {prop::kLineHeight, Kind::Real, 0, kGeometry},
    {prop::kLineHeightType, Kind::Int, 0, 4},
    {prop::kNonBreakableLines, Kind::Bool, 0, 1},
    {prop::kTabPositions, Kind::TabList, 0, kGeometry},
    {prop::kPageBreakPolicy, Kind::Int, 0, 3},
    {prop::kHeadingLevel, Kind::Int, 0, 6},
    {prop::kBlockMarker, Kind::Int, 0, 2},
    {prop::kLayoutDirection, Kind::Int, 0, 2},
    {prop::kListStyle, Kind::Int, -8, -1},
    {prop::kListIndent, Kind::Int, 0, 100},
    {prop::kListNumberPrefix, Kind::Text, 0, 0},
    {prop::kListNumberSuffix, Kind::Text, 0, 0},
    {prop::kFrameBorder, Kind::Real, 0, 1000},
    {prop::kFrameBorderColour, Kind::Colour, 0, 0},
    {prop::kFrameBorderStyle, Kind::Int, 0, 10},
    {prop::kFrameMargin, Kind::Real, 0, kGeometry},
    {prop::kFramePadding, Kind::Real, 0, kGeometry},
    {prop::kFrameWidth, Kind::Length, 0, kGeometry},
    {prop::kFrameHeight, Kind::Length, 0, kGeometry},
    {prop::kFrameTopMargin, Kind::Real, 0, kGeometry},
    {prop::kFrameBottomMargin, Kind::Real, 0, kGeometry},
    {prop::kFrameLeftMargin, Kind::Real, 0, kGeometry},
    {prop::kFrameRightMargin, Kind::Real, 0, kGeometry},
    {prop::kFramePosition, Kind::Int, 0, 2},
    {prop::kColumnWidths, Kind::LengthList, 0, kGeometry},
    {prop::kCellSpacing, Kind::Real, 0, 1000},
    {prop::kCellPadding, Kind::Real, 0, 1000},
    {prop::kHeaderRowCount, Kind::Int, 0, kMaxTableRows},
    {prop::kBorderCollapse, Kind::Bool, 0, 1},
    {prop::kCellTopPadding, Kind::Real, 0, 1000},
    {prop::kCellBottomPadding, Kind::Real, 0, 1000},
    {prop::kCellLeftPadding, Kind::Real, 0, 1000},
    {prop::kCellRightPadding, Kind::Real, 0, 1000},
};

// ---- writing ------------------------------------------------------------------
// Every writer below writes to an rw::le::Writer or counts into a ByteCount:
// the container is sized first and its bytes written once.
class ByteCount {
public:
    // Each member has to add exactly as many bytes as the writer's member of the same name
    // appends. A difference would store a wrong section length, which the reader refuses when the
    // section does not end where announced.
    void u8(uint8_t) { bytes_ += 1; }
    void u16(uint16_t) { bytes_ += 2; }
    void u32(uint32_t) { bytes_ += 4; }
    void i32(int32_t) { bytes_ += 4; }
    void u64(uint64_t) { bytes_ += 8; }
    // Only the length counts; the data itself is not looked at.
    void bytes(std::span<const uint8_t> data) { bytes_ += data.size(); }
    size_t size() const { return bytes_; }

private:
    size_t bytes_ = 0;
};

// A byte length followed by the bytes, with no terminator: "ab" takes 6 bytes and an empty text 4.
template <typename Out> void writeText(Out& w, const std::string& text)
{
    w.u32(static_cast<uint32_t>(text.size()));
    w.bytes({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

template <typename Out> void writeReal(Out& w, double value)
{
    // The bit pattern is copied rather than converted, so a value comes back exactly as it was
    // stored.
    uint64_t bits = 0;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    w.u64(bits);
}

// Nine bytes, the type and then the value; the reader's count(9) for length lists relies on this
// size.
template <typename Out> void writeLength(Out& w, const Length& length)
{
    w.u8(length.type);
    writeReal(w, length.value);
}

// The properties go out in the order they are held, and the reader accepts only ascending ids, so
// the set must already be sorted and free of duplicates. An empty set takes 2 bytes; one Bool
// property takes 6: count 2, id 2, kind 1, value 1.
template <typename Out> void writeProperties(Out& w, const Properties& properties)
{
    w.u16(static_cast<uint16_t>(properties.size()));
    for (const Property& p : properties) {
        w.u16(p.id);
        w.u8(static_cast<uint8_t>(p.kind));
        switch (p.kind) {
        // Any non-zero value is stored as 1, because the reader accepts only 0 and 1.
        case Kind::Bool: w.u8(p.integer != 0 ? 1 : 0); break;
        case Kind::Int: w.i32(p.integer); break;
        case Kind::Real: writeReal(w, p.real); break;
        case Kind::Text: writeText(w, p.text); break;
        case Kind::Colour: w.u32(p.colour); break;
        case Kind::Length: writeLength(w, p.length); break;
        case Kind::LengthList:
            w.u32(static_cast<uint32_t>(p.lengths.size()));
            for (const Length& length : p.lengths) writeLength(w, length);
            break;
        // Each tab takes 13 bytes: position 8, type 1, delimiter 4. The reader divides by this
        // number to bound the count.
        case Kind::TabList:
            w.u32(static_cast<uint32_t>(p.tabs.size()));
            for (const Tab& tab : p.tabs) {
                writeReal(w, tab.position);
                w.u8(tab.type);
                w.u32(tab.delimiter);
            }
            break;
        case Kind::TextList:
            w.u32(static_cast<uint32_t>(p.texts.size()));
            for (const std::string& text : p.texts) writeText(w, text);
            break;
        }
    }
}

// Declared ahead because flows, items, tables and frames write one another in a circle.
template <typename Out> void writeFlow(Out& w, const FlowItems& flow);

template <typename Out> void writeBlock(Out& w, const Block& block)
{
    writeProperties(w, block.format);
    writeProperties(w, block.charFormat);
    // An index into the document's stored lists, or -1 for a paragraph in no list.
    w.i32(block.list);
    w.u32(static_cast<uint32_t>(block.fragments.size()));
    // The smallest fragment is 6 bytes, an empty text (4) with an empty format (2), which is the
    // size block() counts with.
    for (const Fragment& fragment : block.fragments) {
        writeText(w, fragment.text);
        writeProperties(w, fragment.format);
    }
}

template <typename Out> void writeTable(Out& w, const Table& table)
{
    w.u32(table.rows);
    w.u32(table.columns);
    writeProperties(w, table.format);
    w.u32(static_cast<uint32_t>(table.cells.size()));
    // A cell needs at least 22 bytes: four numbers (16), an empty format (2) and the item count of
    // an empty flow (4). Its position is stored with it, so cells need not fill the grid.
    for (const TableCell& cell : table.cells) {
        w.u32(cell.row);
        w.u32(cell.column);
        w.u32(cell.rowSpan);
        w.u32(cell.columnSpan);
        writeProperties(w, cell.format);
        writeFlow(w, cell.content);
    }
}

template <typename Out> void writeItem(Out& w, const FlowItem& item)
{
    // The type byte tells the reader which of the three layouts follows; it accepts the values 1
    // to 3.
    w.u8(static_cast<uint8_t>(item.type));
    switch (item.type) {
    case FlowItem::Type::Block: writeBlock(w, item.block); break;
    case FlowItem::Type::Table: writeTable(w, item.table); break;
    case FlowItem::Type::Frame:
        writeProperties(w, item.frame.format);
        writeFlow(w, item.frame.content);
        break;
    }
}

template <typename Out> void writeFlow(Out& w, const FlowItems& flow)
{
    // itemsPayload writes this same count followed by items, so both ways of producing a body must
    // keep the same shape.
    w.u32(static_cast<uint32_t>(flow.size()));
    for (const FlowItem& item : flow) writeItem(w, item);
}

template <typename Out> void writePage(Out& w, const PageSettings& p)
{
    // Thirteen numbers, 52 bytes, without ids: only their order says which is which, so
    // ContainerReader::page must list the same fields in the same order.
    for (int32_t value : {p.width, p.height, p.left, p.right, p.top, p.bottom, p.landscape, p.viewMode, p.zoom,
                          p.headerFooterSet, p.headerDistance, p.footerDistance, p.background})
        w.i32(value);
}

// Calls `section(tag, payload)` for each section in order, where
// `payload(out)` writes the section's payload to either kind of writer; the
// body's payload is `body`.
template <typename Body, typename Visit> void forEachSection(const StoredDocument& document, Body body, Visit section)
{
    // This sequence runs once for sizing and once for writing. Both passes must visit the same
    // sections in the same order, since the lengths are matched to them by position alone.
    section(kPageTag, [&](auto& w) { writePage(w, document.page); });
    section(kListTag, [&](auto& w) {
        w.u32(static_cast<uint32_t>(document.lists.size()));
        for (const Properties& list : document.lists) writeProperties(w, list);
    });
    section(kBodyTag, body);
    // One section for each area. They are written in the order held, and the reader wants the area
    // numbers ascending.
    for (const Area& area : document.areas)
        section(kAreaTag, [&](auto& w) {
            w.u8(area.area);
            writeFlow(w, area.content);
        });
    // Without fields the section is left out altogether, and reading then leaves the vector empty;
    // pictures are handled the same way.
    if (!document.fields.empty())
        section(kFieldTag, [&](auto& w) {
            w.u32(static_cast<uint32_t>(document.fields.size()));
            for (const Field& field : document.fields) {
                w.i32(field.id);
                writeText(w, field.data);
            }
        });
    if (!document.pictures.empty())
        section(kPictureTag, [&](auto& w) {
            w.u32(static_cast<uint32_t>(document.pictures.size()));
            for (const Picture& picture : document.pictures) {
                writeText(w, picture.name);
                w.u32(static_cast<uint32_t>(picture.bytes.size()));
                w.bytes(picture.bytes);
            }
        });
}

// ---- reading ------------------------------------------------------------------
struct Failure {
    // Carries the reason from any depth of the reader straight to readContainer, the one place
    // that catches it.
    ReadStatus status;
};

// A cursor over the container's bytes after the magic. Each method starts at the current position
// and leaves it just behind what it read. Raw reads are preceded by need() or count(), so running
// out of bytes ends in Truncated before the read is tried.
class ContainerReader {
public:
    // Both members cover the same span, which is what lets a position of r_ be used as an index
    // into bytes_.
    explicit ContainerReader(std::span<const uint8_t> bytes) : bytes_(bytes), r_(bytes) {}

    rw::le::Reader& reader() { return r_; }

    void need(size_t bytes)
    {
        if (r_.remaining() < bytes) throw Failure{ReadStatus::Truncated};
    }
    // A count of records each at least `smallest` bytes long.
    uint32_t count(size_t smallest)
    {
        need(4);
        const uint32_t n = r_.u32();
        // Bounding the count by the bytes left keeps a damaged count from reserving huge memory or
        // starting a long loop. With 100 bytes left and records of at least 22, a count of 4
        // passes and 5 is Truncated.
        if (smallest > 0 && n > r_.remaining() / smallest) throw Failure{ReadStatus::Truncated};
        return n;
    }
    // Static so that readSections can apply the same rule to what it reads itself; a failure is
    // reported as BadValue.
    static void check(bool condition)
    {
        if (!condition) throw Failure{ReadStatus::BadValue};
    }

    std::string text()
    {
        // With a record size of 1 the count is itself the byte length, already known to fit in
        // what is left.
        const uint32_t n = count(1);
        const auto bytes = r_.span(n);
        return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    double real(const PropertySpec& spec)
    {
        need(8);
        const uint64_t bits = r_.u64();
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        // Infinities and NaN are refused along with values outside the property's bounds; the
        // bounds themselves pass.
        check(std::isfinite(value) && value >= spec.minimum && value <= spec.maximum);
        return value;
    }
    Length length(const PropertySpec& spec)
    {
        need(9);
        Length l;
        l.type = r_.u8();
        check(l.type <= 2);
        // Type 2 is limited to 100 in place of the property's own maximum. A frame width of 250
        // therefore passes as type 1 and is refused as type 2.
        const PropertySpec range{spec.id, spec.kind, spec.minimum, l.type == 2 ? 100.0 : spec.maximum};
        l.value = real(range);
        return l;
    }

    // The roles a format is read in: each mostly repeats the format it had last.
    enum class Role : uint8_t { Paragraph, ParagraphCharacters, Fragment, Other };

    // A long text repeats a few formats: bytes equal to those of a format read
    // just before are that format again, shared rather than read anew. The
    // format the role took last is tried first.
    Properties properties(Role role = Role::Other)
    {
        const std::span<const uint8_t> rest = bytes_.subspan(r_.pos());
        // Comparing only the beginning of what is left is enough: a stored format holds its own
        // counts and lengths, so equal bytes also end at the same place. An empty span marks a
        // slot not yet filled, since a real format has at least 2 bytes.
        const auto repeats = [&rest](const RecentFormat& recent) {
            const std::span<const uint8_t> stored = recent.first;
            return !stored.empty() && rest.size() >= stored.size() &&
                   std::equal(stored.begin(), stored.end(), rest.begin());
        };
        RecentFormat& last = lastOfRole_[static_cast<size_t>(role)];
        if (!repeats(last)) {
            // A hit here becomes the role's last format but does not move within recent_, which
            // stays ordered by when each format was first read.
            const auto found = std::find_if(recent_.begin(), recent_.end(), repeats);
            if (found != recent_.end()) {
                last = *found;
            } else {
                // The start is kept because newProperties moves the cursor, and the bytes between
                // the two positions become the key for later comparisons. If it throws, nothing is
                // remembered.
                const size_t start = r_.pos();
                Properties read = newProperties();
                // At eight remembered formats the one read longest ago makes room, even if it was
                // matched since; a role may still hold its own copy.
                if (recent_.size() == kRecentFormats) recent_.pop_back();
                recent_.insert(recent_.begin(), {bytes_.subspan(start, r_.pos() - start), read});
                last = recent_.front();
                return read;
            }
        }
        // Nothing was parsed on this path, so the cursor has to be moved past the repeated bytes
        // by hand.
        r_.skip(last.first.size());
        return last.second;
    }

    // Reads a count and that many items. The body and the areas start at depth 0, and each table
    // cell or frame adds one; depth kMaxNesting itself is still read. The limit bounds the
    // recursion, whatever the bytes ask for.
    FlowItems flow(int32_t depth)
    {
        if (depth > kMaxNesting) throw Failure{ReadStatus::TooDeep};
        const uint32_t n = count(1);
        FlowItems items;
        items.reserve(n);
        for (uint32_t i = 0; i < n; ++i) {
            need(1);
            const uint8_t type = r_.u8();
            check(type >= 1 && type <= 3);
            FlowItem& item = items.emplace_back(); // filled in place: a long text has thousands
            item.type = static_cast<FlowItem::Type>(type);
            // The nested calls fill vectors of their own, so the reference to this item stays
            // valid while they run.
            if (item.type == FlowItem::Type::Block) block(item.block);
            else if (item.type == FlowItem::Type::Table) item.table = table(depth);
            else {
                item.frame.format = properties();
                item.frame.content = flow(depth + 1);
            }
        }
        return items;
    }

    PageSettings page()
    {
        need(13 * 4);
        PageSettings p;
        // The order must match writePage, as nothing in the bytes names the fields.
        for (int32_t* field : {&p.width, &p.height, &p.left, &p.right, &p.top, &p.bottom, &p.landscape, &p.viewMode,
                               &p.zoom, &p.headerFooterSet, &p.headerDistance, &p.footerDistance, &p.background})
            *field = r_.i32();
        const auto inRange = [](int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; };
        check(inRange(p.width, 1, kTwipsMax) && inRange(p.height, 1, kTwipsMax));
        for (int32_t margin : {p.left, p.right, p.top, p.bottom, p.headerDistance, p.footerDistance})
            check(inRange(margin, 0, kTwipsMax));
        // View mode 1 is refused although it lies between accepted values.
        check(inRange(p.landscape, 0, 1) && (p.viewMode == 0 || p.viewMode == 2 || p.viewMode == 3));
        check(inRange(p.zoom, 10, 400) && inRange(p.headerFooterSet, 0, 15));
        // -1 is accepted besides the 24-bit colours and cannot be mistaken for one of them.
        check(inRange(p.background, -1, 0xFFFFFF));
        return p;
    }

private:
    Properties newProperties()
    {
        need(2);
        const uint16_t n = r_.u16();
        // Id and kind alone take 3 bytes, so a count above a third of the remaining bytes cannot
        // be true and fails before the reserve.
        if (n > r_.remaining() / 3) throw Failure{ReadStatus::Truncated};
        std::vector<Property> out;
        out.reserve(n);
        for (uint16_t i = 0; i < n; ++i) {
            need(3);
            Property p;
            p.id = r_.u16();
            p.kind = static_cast<Kind>(r_.u8());
            const PropertySpec* spec = propertySpec(p.id);
            // The stored kind decides how many bytes the value takes, so it must agree with the
            // table before the value is read.
            check(spec != nullptr && spec->kind == p.kind);
            // Strictly ascending ids also rule out the same property twice.
            check(out.empty() || out.back().id < p.id);
            value(p, *spec);
            out.push_back(std::move(p));
        }
        return out;
    }

    // Reads the value in the layout writeProperties gave its kind and holds it to the bounds of
    // `spec`. The caller has already matched the kind to the table.
    void value(Property& p, const PropertySpec& spec)
    {
        switch (p.kind) {
        case Kind::Bool:
            need(1);
            p.integer = r_.u8();
            check(p.integer <= 1);
            break;
        case Kind::Int:
            need(4);
            p.integer = r_.i32();
            check(p.integer >= spec.minimum && p.integer <= spec.maximum);
            break;
        case Kind::Real: p.real = real(spec); break;
        case Kind::Text: p.text = text(); break;
        case Kind::Colour:
            need(4);
            p.colour = r_.u32();
            break;
        case Kind::Length: p.length = length(spec); break;
        case Kind::LengthList: {
            const uint32_t n = count(9);
            // The shared column limit applies to each length list, on top of the bound from the
            // remaining bytes.
            check(n <= kMaxTableColumns);
            for (uint32_t i = 0; i < n; ++i) p.lengths.push_back(length(spec));
            break;
        }
        case Kind::TabList: {
            const uint32_t n = count(13);
            for (uint32_t i = 0; i < n; ++i) {
                Tab tab;
                tab.position = real(spec);
                need(5);
                tab.type = r_.u8();
                tab.delimiter = r_.u32();
                // The delimiter is stored in 32 bits but must fit in 16, the size of one UTF-16
                // code unit.
                check(tab.type <= 3 && tab.delimiter <= 0xFFFF);
                p.tabs.push_back(tab);
            }
            break;
        }
        case Kind::TextList: {
            // Each text has at least its 4-byte length, even when empty.
            const uint32_t n = count(4);
            for (uint32_t i = 0; i < n; ++i) p.texts.push_back(text());
            break;
        }
        // Reached only if a kind gets a row in kSpecs but no case here.
        default: check(false);
        }
    }

    void block(Block& b)
    {
        b.format = properties(Role::Paragraph);
        b.charFormat = properties(Role::ParagraphCharacters);
        need(4);
        b.list = r_.i32();
        // Only the lower bound can be checked now, because the list section may come after the
        // body; listsResolve checks the upper one when all sections are read.
        check(b.list >= -1);
        const uint32_t n = count(6);
        b.fragments.reserve(n);
        for (uint32_t i = 0; i < n; ++i) {
            Fragment& f = b.fragments.emplace_back();
            f.text = text();
            f.format = properties(Role::Fragment);
        }
    }

    Table table(int32_t depth)
    {
        need(8);
        Table t;
        t.rows = r_.u32();
        t.columns = r_.u32();
        // Checked before anything is multiplied or allocated, so the limits also bound the size of
        // the grid below.
        check(t.rows >= 1 && t.rows <= kMaxTableRows && t.columns >= 1 && t.columns <= kMaxTableColumns);
        t.format = properties();
        const uint32_t n = count(22);
        // Fewer cells than grid positions are allowed, since a merged cell covers several; more
        // could not fit without overlapping.
        check(n <= t.rows * t.columns);
        // One mark for each grid position, row after row: in a table of 4 columns, row 2, column 1
        // is mark 9.
        std::vector<uint8_t> covered(size_t{t.rows} * t.columns, 0);
        for (uint32_t i = 0; i < n; ++i) {
            need(16);
            TableCell cell;
            cell.row = r_.u32();
            cell.column = r_.u32();
            cell.rowSpan = r_.u32();
            cell.columnSpan = r_.u32();
            check(cell.row < t.rows && cell.column < t.columns && cell.rowSpan >= 1 && cell.columnSpan >= 1);
            // Subtracting avoids an overflow that adding would allow. With 3 rows, a cell in row 2
            // and a span of 0xFFFFFFFF, the sum would wrap round to 1 and pass, while 3 - 2 = 1
            // refuses it. The line above makes sure the subtraction cannot go below zero.
            check(cell.rowSpan <= t.rows - cell.row && cell.columnSpan <= t.columns - cell.column);
            for (uint32_t r = cell.row; r < cell.row + cell.rowSpan; ++r)
                for (uint32_t c = cell.column; c < cell.column + cell.columnSpan; ++c) {
                    uint8_t& mark = covered[size_t{r} * t.columns + c];
                    check(mark == 0); // merged areas never overlap
                    mark = 1;
                }
            cell.format = properties();
            cell.content = flow(depth + 1);
            t.cells.push_back(std::move(cell));
        }
        return t;
    }

    using RecentFormat = std::pair<std::span<const uint8_t>, Properties>; // stored bytes, format read
    static constexpr size_t kRecentFormats = 8;
    // The remembered formats point into these bytes, so the input has to outlive the reader.
    std::span<const uint8_t> bytes_;
    rw::le::Reader r_;
    std::vector<RecentFormat> recent_; // the latest first
    // One slot for each Role, indexed by its value; a new role needs a larger array.
    std::array<RecentFormat, 4> lastOfRole_;
};

// Every list index of the flow names a stored list.
bool listsResolve(const FlowItems& flow, size_t lists)
{
    // Descends into cells and frames as well. The flow was built by ContainerReader::flow, so the
    // depth is already limited.
    for (const FlowItem& item : flow) {
        switch (item.type) {
        case FlowItem::Type::Block:
            // Negative means no list and needs no match. With 2 stored lists, 0 and 1 pass and 2
            // fails.
            if (item.block.list >= 0 && static_cast<size_t>(item.block.list) >= lists) return false;
            break;
        case FlowItem::Type::Table:
            for (const TableCell& cell : item.table.cells)
                if (!listsResolve(cell.content, lists)) return false;
            break;
        case FlowItem::Type::Frame:
            if (!listsResolve(item.frame.content, lists)) return false;
            break;
        }
    }
    return true;
}

// Fills `doc` section by section. The sections may come in any order; one that is absent leaves
// its part of `doc` as it was. Checks that need several sections wait until the loop is done.
void readSections(ContainerReader& in, uint16_t sections, StoredDocument& doc)
{
    rw::le::Reader& r = in.reader();
    // Marks the sections that may appear once. Areas repeat and take no slot; their ascending
    // order keeps out duplicates instead.
    bool seen[6] = {};
    for (uint16_t s = 0; s < sections; ++s) {
        in.need(8);
        const uint32_t sectionTag = r.u32();
        const uint32_t length = r.u32();
        // Makes sure the whole section is present before any of it is read; `end` is then a
        // position inside the bytes and is compared with the cursor after the payload.
        in.need(length);
        const size_t end = r.pos() + length;
        const auto once = [&](int slot) {
            ContainerReader::check(!seen[slot]);
            seen[slot] = true;
        };
        if (sectionTag == kPageTag) {
            once(0);
            doc.page = in.page();
        } else if (sectionTag == kListTag) {
            once(1);
            const uint32_t n = in.count(2);
            for (uint32_t i = 0; i < n; ++i) doc.lists.push_back(in.properties());
        } else if (sectionTag == kBodyTag) {
            once(2);
            doc.body = in.flow(0);
        } else if (sectionTag == kAreaTag) {
            in.need(1);
            Area area;
            area.area = r.u8();
            ContainerReader::check(area.area == 1 || area.area == 2 || area.area == 4 || area.area == 8);
            // Together with the four values allowed above, ascending order limits a document to
            // four areas, each present once.
            ContainerReader::check(doc.areas.empty() || doc.areas.back().area < area.area);
            area.content = in.flow(0);
            doc.areas.push_back(std::move(area));
        } else if (sectionTag == kFieldTag) {
            once(4);
            const uint32_t n = in.count(8);
            for (uint32_t i = 0; i < n; ++i) {
                in.need(4);
                Field field;
                field.id = r.i32();
                // Field ids start at 1 and ascend strictly, so none appears twice; the writer does
                // not sort them, so the document must hold them in this order.
                ContainerReader::check(field.id >= 1 && (doc.fields.empty() || doc.fields.back().id < field.id));
                field.data = in.text();
                doc.fields.push_back(std::move(field));
            }
        } else if (sectionTag == kPictureTag) {
            once(5);
            const uint32_t n = in.count(8);
            for (uint32_t i = 0; i < n; ++i) {
                Picture picture;
                picture.name = in.text();
                // Names are compared as std::string orders them, byte by byte, and must ascend
                // strictly, which excludes a second picture of the same name.
                ContainerReader::check(doc.pictures.empty() || doc.pictures.back().name < picture.name);
                const uint32_t size = in.count(1);
                const auto bytes = r.span(size);
                picture.bytes.assign(bytes.begin(), bytes.end());
                doc.pictures.push_back(std::move(picture));
            }
        } else {
            // An unknown tag is refused, not skipped, so a reader without a branch for a new
            // section cannot read containers that hold it.
            ContainerReader::check(false);
        }
        // A section ends exactly where its length says.
        ContainerReader::check(r.ok() && r.pos() == end);
    }
    // Bytes left over after the announced number of sections are refused too.
    ContainerReader::check(r.atEnd());
    // Run here because the lists may be stored after the flows that name them.
    ContainerReader::check(listsResolve(doc.body, doc.lists.size()));
    for (const Area& area : doc.areas) ContainerReader::check(listsResolve(area.content, doc.lists.size()));
}

} // namespace

Properties::Properties(std::vector<Property> properties)
{
    // An empty set leaves the pointer null and allocates nothing; otherwise the vector is const
    // from here on, so formats can share it.
    if (!properties.empty()) shared_ = std::make_shared<const std::vector<Property>>(std::move(properties));
}

bool TableCell::operator==(const TableCell& o) const
{
    return row == o.row && column == o.column && rowSpan == o.rowSpan && columnSpan == o.columnSpan &&
           format == o.format && content == o.content;
}

bool Table::operator==(const Table& o) const
{
    return rows == o.rows && columns == o.columns && format == o.format && cells == o.cells;
}

bool TextFrame::operator==(const TextFrame& o) const { return format == o.format && content == o.content; }

bool FlowItem::operator==(const FlowItem& o) const
{
    // All three contents are compared, whatever the type. Two blocks with equal text still differ
    // if their unused table or frame members do, so those should stay at their defaults.
    return type == o.type && block == o.block && table == o.table && frame == o.frame;
}

bool hasContainerMagic(std::span<const uint8_t> bytes)
{
    // The size is tested first, so the comparison does not run past the end of a shorter input.
    return bytes.size() >= kMagicSize && std::equal(kMagic.begin(), kMagic.end(), bytes.begin());
}

// The result points into the static table and stays valid; an unknown id gives nullptr, which the
// caller has to test.
const PropertySpec* propertySpec(uint16_t id)
{
    const auto found = std::find_if(std::begin(kSpecs), std::end(kSpecs), [id](const PropertySpec& s) { return s.id == id; });
    return found == std::end(kSpecs) ? nullptr : found;
}

namespace {

// The sections' sizes, the body's payload written by `body`.
template <typename Body> std::vector<uint32_t> sectionSizes(const StoredDocument& document, Body body)
{
    // The sizes come out in the order of forEachSection, so writeSections can take them one after
    // another.
    std::vector<uint32_t> sizes;
    forEachSection(document, body, [&](uint32_t, const auto& payload) {
        ByteCount count;
        payload(count);
        sizes.push_back(static_cast<uint32_t>(count.size()));
    });
    return sizes;
}

size_t containerSizeOf(const std::vector<uint32_t>& sizes)
{
    // The 4 is the version and the section count, the 8 a section's tag and length. A document
    // with no lists, items, areas, fields or pictures comes to 12 + 3 * 8 + 52 + 4 + 4 = 96 bytes.
    size_t total = kMagic.size() + 4;
    for (uint32_t size : sizes) total += 8 + size;
    return total;
}

// The body's payload of its items' bytes.
auto itemsPayload(std::span<const ItemBytes> body)
{
    // The span is captured by value, but the bytes it refers to are not copied and must last until
    // the payload has been written.
    return [body](auto& w) {
        w.u32(static_cast<uint32_t>(body.size()));
        for (const ItemBytes& item : body) w.bytes(item);
    };
}

// The container's bytes, the body's payload written by `body`.
template <typename Body> std::vector<uint8_t> writeSections(const StoredDocument& document, Body body)
{
    // The lengths stand before the payloads, so they have to be known first. The same `body` runs
    // in both passes and must write the same bytes each time.
    const std::vector<uint32_t> sizes = sectionSizes(document, body);
    const size_t total = containerSizeOf(sizes);
    rw::le::Writer out;
    out.reserve(total);
    for (uint8_t byte : kMagic) out.u8(byte);
    out.u16(kContainerVersion);
    out.u16(static_cast<uint16_t>(sizes.size()));
    size_t section = 0;
    forEachSection(document, body, [&](uint32_t sectionTag, const auto& payload) {
        out.u32(sectionTag);
        // `section` moves on in step with this second pass, giving each section the size measured
        // for it in the first.
        out.u32(sizes[section++]);
        payload(out);
    });
    return out.take();
}

} // namespace

std::vector<uint8_t> writeContainer(const StoredDocument& document)
{
    return writeSections(document, [&](auto& w) { writeFlow(w, document.body); });
}

// Takes the body from ready bytes and leaves document.body unread, while the other sections still
// come from `document`. Each entry should be one item as writeFlowItem gives it, or the body
// cannot be read back.
std::vector<uint8_t> writeContainer(const StoredDocument& document, std::span<const ItemBytes> body)
{
    return writeSections(document, itemsPayload(body));
}

// Runs the sizing pass alone: the length the matching writeContainer would produce, without
// building the bytes.
size_t containerSize(const StoredDocument& document, std::span<const ItemBytes> body)
{
    return containerSizeOf(sectionSizes(document, itemsPayload(body)));
}

// Gives the bytes one item has inside a body. List indices are stored as numbers, so the bytes
// suit only a document whose lists keep the same positions.
std::vector<uint8_t> writeFlowItem(const FlowItem& item)
{
    ByteCount count;
    writeItem(count, item);
    rw::le::Writer out;
    out.reserve(count.size());
    writeItem(out, item);
    return out.take();
}

ReadResult readContainer(std::span<const uint8_t> bytes)
{
    if (!hasContainerMagic(bytes)) return {ReadStatus::NotOurs, std::nullopt};
    // The magic is cut off here, so the reader's positions count from the version field.
    ContainerReader in(bytes.subspan(kMagicSize));
    try {
        in.need(4);
        const uint16_t version = in.reader().u16();
        const uint16_t sections = in.reader().u16();
        // Decided before any section is looked at, as a newer layout might fail in ways that would
        // be reported as damage.
        if (version > kContainerVersion) return {ReadStatus::NewerVersion, std::nullopt};
        ContainerReader::check(version >= 1);
        StoredDocument doc;
        readSections(in, sections, doc);
        return {ReadStatus::Ok, std::move(doc)};
    } catch (const Failure& failure) {
        // The partly filled document goes away with the try block, so the caller gets a complete
        // document or none.
        return {failure.status, std::nullopt};
    }
}

std::string readStatusText(ReadStatus status)
{
    // Without a default case, compilers that check enum switches can point out a status that has
    // no text yet.
    switch (status) {
    case ReadStatus::Ok: return "";
    case ReadStatus::NotOurs: return "The document is not in this program's own format";
    case ReadStatus::Truncated: return "The stored document is cut short";
    case ReadStatus::NewerVersion: return "The stored document was written by a newer version of the program";
    case ReadStatus::BadValue: return "The stored document holds a value that cannot be right";
    case ReadStatus::TooDeep: return "The stored document nests tables and text frames too deeply";
    }
    return "";
}

} // namespace relaywright::docfile
