#pragma once
// The stored form of a text document inside a diagram file (the documents'
// own format 3): a versioned container of ours, written field by field and
// deterministically (the same document always gives the same bytes).
//
//   magic "RWDoc" CR LF 1A (8 bytes), u16 version, u16 section count, then
//   each section as u32 tag, u32 length, payload:
//   "PAGE" page settings, "LIST" list formats, "BODY" the text flow,
//   "AREA" one header or footer area (u8 area, flow), "FLDS" link fields
//   (id, data text), "PICS" pictures (name, encoded bytes).
//
// A flow is a list of blocks, tables and text frames; a format is a list of
// properties (our id, kind, value) whose ids, kinds and ranges this header's
// table fixes. The reader takes hostile bytes: every count and length is
// checked against what is left, nesting is limited, a value outside its range
// or an unknown id fails the read, and nothing is allocated beyond the input's
// size. This module has no Qt: the fuzz target links it alone.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace relaywright::docfile {

inline constexpr uint16_t kContainerVersion = 1;
inline constexpr size_t kMagicSize = 8;
// True when `bytes` begin with the container's magic (whatever follows).
bool hasContainerMagic(std::span<const uint8_t> bytes);

// Property kinds.
enum class Kind : uint8_t { Bool = 1, Int = 2, Real = 3, Text = 4, Colour = 5, Length = 6, LengthList = 7,
                            TabList = 8, TextList = 9 };

struct Length {
    uint8_t type = 0; // 0 variable, 1 fixed, 2 percentage
    double value = 0;
    bool operator==(const Length&) const = default;
};
struct Tab {
    double position = 0;
    uint8_t type = 0; // 0 left, 1 right, 2 centre, 3 delimiter
    uint32_t delimiter = 0;
    bool operator==(const Tab&) const = default;
};

struct Property {
    uint16_t id = 0;
    Kind kind = Kind::Int;
    int32_t integer = 0;  // Bool (0/1), Int
    double real = 0;      // Real
    uint32_t colour = 0;  // Colour, ARGB
    std::string text;     // Text, UTF-8
    Length length;        // Length
    std::vector<Length> lengths;
    std::vector<Tab> tabs;
    std::vector<std::string> texts;
    bool operator==(const Property&) const = default;
};
// A format: properties in ascending id order, never changed once made and
// shared by its copies (a long text repeats a few formats through thousands
// of blocks and fragments).
class Properties {
public:
    using const_iterator = std::vector<Property>::const_iterator;
    Properties() = default;
    Properties(std::vector<Property> properties);
    Properties(std::initializer_list<Property> properties) : Properties(std::vector<Property>(properties)) {}

    const_iterator begin() const { return shared_ ? shared_->begin() : const_iterator(); }
    const_iterator end() const { return shared_ ? shared_->end() : const_iterator(); }
    size_t size() const { return shared_ ? shared_->size() : 0; }
    bool empty() const { return !shared_; }
    const Property& operator[](size_t index) const { return (*shared_)[index]; }
    bool operator==(const Properties& other) const
    {
        return shared_ == other.shared_ || (shared_ && other.shared_ && *shared_ == *other.shared_);
    }

private:
    std::shared_ptr<const std::vector<Property>> shared_; // null when empty
};

// What the table says of a property id (nullptr: unknown).
struct PropertySpec {
    uint16_t id;
    Kind kind;
    double minimum; // Int and Real, and Length values
    double maximum;
};
const PropertySpec* propertySpec(uint16_t id);

// Our property ids.
namespace prop {
// characters
inline constexpr uint16_t kFontFamily = 1, kFontFamilies = 2, kFontPointSize = 3, kFontWeight = 4,
                          kFontItalic = 5, kFontUnderline = 6, kUnderlineStyle = 7, kFontStrikeOut = 8,
                          kFontOverline = 9, kFontCapitalization = 10, kLetterSpacing = 11, kWordSpacing = 12,
                          kVerticalAlignment = 13, kForeground = 14, kBackground = 15, kUnderlineColour = 16,
                          kIsAnchor = 17, kAnchorHref = 18, kObjectType = 19, kImageName = 20, kImageWidth = 21,
                          kImageHeight = 22, kFieldId = 23, kToolTip = 24;
// paragraphs
inline constexpr uint16_t kAlignment = 40, kTopMargin = 41, kBottomMargin = 42, kLeftMargin = 43,
                          kRightMargin = 44, kTextIndent = 45, kIndent = 46, kLineHeight = 47,
                          kLineHeightType = 48, kNonBreakableLines = 49, kTabPositions = 50,
                          kPageBreakPolicy = 51, kHeadingLevel = 53, kBlockMarker = 54, kLayoutDirection = 55;
// lists
inline constexpr uint16_t kListStyle = 60, kListIndent = 61, kListNumberPrefix = 62, kListNumberSuffix = 63;
// text frames
inline constexpr uint16_t kFrameBorder = 70, kFrameBorderColour = 71, kFrameBorderStyle = 72, kFrameMargin = 73,
                          kFramePadding = 74, kFrameWidth = 75, kFrameHeight = 76, kFrameTopMargin = 77,
                          kFrameBottomMargin = 78, kFrameLeftMargin = 79, kFrameRightMargin = 80, kFramePosition = 81;
// tables and cells
inline constexpr uint16_t kColumnWidths = 90, kCellSpacing = 91, kCellPadding = 92, kHeaderRowCount = 93,
                          kBorderCollapse = 94, kCellTopPadding = 100, kCellBottomPadding = 101,
                          kCellLeftPadding = 102, kCellRightPadding = 103;
} // namespace prop

struct Fragment {
    std::string text; // UTF-8; a picture is U+FFFC with an image format
    Properties format;
    bool operator==(const Fragment&) const = default;
};

struct Block {
    Properties format;     // paragraph
    Properties charFormat; // the paragraph's own character format
    int32_t list = -1;     // index into StoredDocument::lists
    std::vector<Fragment> fragments;
    bool operator==(const Block&) const = default;
};

// The flow items hold flows of their own: their comparisons are written out
// (a compiler may not follow defaulted ones through the recursion).
struct FlowItem;
struct TableCell {
    uint32_t row = 0, column = 0, rowSpan = 1, columnSpan = 1;
    Properties format;
    std::vector<FlowItem> content;
    bool operator==(const TableCell&) const;
};

struct Table {
    uint32_t rows = 0, columns = 0;
    Properties format;
    std::vector<TableCell> cells; // top-left cell of each merged area, row by row
    bool operator==(const Table&) const;
};

struct TextFrame {
    Properties format;
    std::vector<FlowItem> content;
    bool operator==(const TextFrame&) const;
};

struct FlowItem {
    enum class Type : uint8_t { Block = 1, Table = 2, Frame = 3 };
    Type type = Type::Block;
    Block block;
    Table table;
    TextFrame frame;
    bool operator==(const FlowItem&) const;
};
using FlowItems = std::vector<FlowItem>;

// Page settings in twips, with the view the user left. Size and margins are
// those of the page standing in portrait; a landscape page is that page
// turned a quarter clockwise (shownPage, document_page.h).
struct PageSettings {
    int32_t width = 12240, height = 15840;
    int32_t left = 1440, right = 1440, top = 1440, bottom = 1440;
    int32_t landscape = 0;       // 0 portrait, 1 landscape
    int32_t viewMode = 0;        // 0 normal, 2 page layout, 3 floating text
    int32_t zoom = 100;          // percent, 10..400
    int32_t headerFooterSet = 0; // bits 1 header, 2 first-page header, 4 footer, 8 first-page footer
    int32_t headerDistance = 720, footerDistance = 720;
    int32_t background = -1;     // RGB 0x00BBGGRR, -1 none
    bool operator==(const PageSettings&) const = default;
};

struct Area {
    uint8_t area = 1; // 1, 2, 4 or 8
    FlowItems content;
    bool operator==(const Area&) const = default;
};
struct Field {
    int32_t id = 0;
    std::string data;
    bool operator==(const Field&) const = default;
};
struct Picture {
    std::string name;
    std::vector<uint8_t> bytes;
    bool operator==(const Picture&) const = default;
};

struct StoredDocument {
    PageSettings page;
    std::vector<Properties> lists;
    FlowItems body;
    std::vector<Area> areas;     // ascending area
    std::vector<Field> fields;   // ascending id
    std::vector<Picture> pictures; // ascending name
    bool operator==(const StoredDocument&) const = default;
};

// The container's bytes.
std::vector<uint8_t> writeContainer(const StoredDocument& document);
// One item of a flow as the container's bytes hold it (its kind, then what
// it holds): a long body's items are kept one by one.
std::vector<uint8_t> writeFlowItem(const FlowItem& item);
using ItemBytes = std::span<const uint8_t>;
// The container's bytes with the body given as its items' bytes, in order,
// in place of `document.body`: the bytes writeContainer gives with that body.
std::vector<uint8_t> writeContainer(const StoredDocument& document, std::span<const ItemBytes> body);
// The length of those bytes, told without making them.
size_t containerSize(const StoredDocument& document, std::span<const ItemBytes> body);

enum class ReadStatus : uint8_t { Ok, NotOurs, Truncated, NewerVersion, BadValue, TooDeep };
struct ReadResult {
    ReadStatus status = ReadStatus::Ok;
    std::optional<StoredDocument> document;
};
ReadResult readContainer(std::span<const uint8_t> bytes);
// A sentence for a failed read (the "Document Error" message's description).
std::string readStatusText(ReadStatus status);

inline constexpr int32_t kMaxNesting = 8;      // tables and frames inside each other
inline constexpr uint32_t kMaxTableRows = 2000, kMaxTableColumns = 63;

} // namespace relaywright::docfile
