#pragma once
// A document's text as the outside file formats carry it, apart from Qt:
// blocks that are paragraphs (runs of formatted text and pictures) or tables
// (rows of cells of paragraphs); paragraphs may be items of numbered or
// bulleted lists, nested up to kListLevels deep; the page the text is set on
// and the headers and footers of its pages. The RTF and Office Open XML
// readers and writers work on it (plain C++, fuzzed); rich_text_qt.h converts
// it to and from the documents' QTextDocument.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace relaywright::richtext {

struct CharFormat {
    bool bold = false, italic = false, underline = false, strike = false;
    std::string font;   // family, UTF-8; empty: the default
    double points = 0;  // 0: the default size
    int32_t colour = -1; // 0xRRGGBB, -1 the default
    bool operator==(const CharFormat&) const = default;
};

struct Run {
    std::string text; // UTF-8; "\t" tab, "\n" line break within the paragraph
    CharFormat format;
    // A picture instead of text: its encoded bytes ("png" or "jpeg") and its
    // shown size in twips (0: the picture's own).
    std::vector<uint8_t> picture;
    std::string pictureType;
    int32_t widthTwips = 0, heightTwips = 0;
    bool operator==(const Run&) const = default;
};

enum class Align : uint8_t { Left, Center, Right, Justify };

// How a list level marks its items (the list styles the document pane draws).
enum class ListStyle : uint8_t { Disc, Circle, Square, Decimal, LowerAlpha, UpperAlpha, LowerRoman, UpperRoman };

inline constexpr int32_t kListLevels = 9;

struct ListLevel {
    ListStyle style = ListStyle::Disc;
    // Around a number ("1." by default); bullets have none.
    std::string prefix, suffix = ".";
    bool operator==(const ListLevel&) const = default;
};

// One list: the marks of its levels. Its items number on across other
// paragraphs; a deeper level starts again after each item above it.
struct List {
    std::array<ListLevel, kListLevels> levels;
    bool operator==(const List&) const = default;
};

// Where writers put a level's text: 720 twips a level in, the mark hanging 360 before it.
inline constexpr int32_t kListIndentTwips = 720, kListHangTwips = 360;

// An item's own left indent (beyond its level's) from where a file starts its
// text; the mark keeps room to hang.
inline int32_t listItemIndent(int32_t level, int32_t textLeftTwips)
{
    return (textLeftTwips > kListHangTwips ? textLeftTwips : kListHangTwips) - kListIndentTwips * (level + 1);
}

bool isBullet(ListStyle style);
// A new list's levels as word processors mark them: bullets a disc, a circle
// and a square in turn; numbers "1.", "a.", "i." in turn.
List defaultList(bool numbered);
// The bullet a level's mark text shows ("o" and "\u25e6" a circle, squares, else a disc).
ListStyle bulletStyleOf(std::string_view markText);
// An item's mark as a reader without lists shows it: "•", "3.", "(b)", "iv)".
std::string listMarkText(const ListLevel& level, int32_t number);

struct Paragraph {
    std::vector<Run> runs;
    Align align = Align::Left;
    // An item of a list: its indents are its level's and then the left
    // indent below (the first line always hangs at the mark).
    int32_t leftIndentTwips = 0, firstIndentTwips = 0;
    bool pageBreakBefore = false;
    int32_t list = 0; // 0: not in a list, else the list's number in Document::lists (from 1)
    int32_t listLevel = 0; // 0 to kListLevels - 1
    bool operator==(const Paragraph&) const = default;
};

struct Table {
    // rows x cells x paragraphs of a cell
    std::vector<std::vector<std::vector<Paragraph>>> rows;
    bool operator==(const Table&) const = default;
};

struct Block {
    bool isTable = false;
    Paragraph paragraph;
    Table table;
    bool operator==(const Block&) const = default;
};

// The page a file sets its text on, in twips, as it lies (a landscape page is
// wider than tall): paper, margins and the distances of the header from the
// paper's top and of the footer from its bottom.
struct PageSetup {
    int32_t width = 12240, height = 15840;
    int32_t left = 1440, right = 1440, top = 1440, bottom = 1440;
    bool landscape = false;
    int32_t headerDistance = 720, footerDistance = 720;
    bool operator==(const PageSetup&) const = default;
};

// The headers and footers of the pages: those of every page, and those of the
// first page alone when it has its own.
enum class BandKind : uint8_t { Header, FirstHeader, Footer, FirstFooter };

// A header or footer: text of its own, whose list items name the document's lists.
struct Band {
    BandKind kind = BandKind::Header;
    std::vector<Block> blocks;
    bool operator==(const Band&) const = default;
};

struct Document {
    std::vector<Block> blocks;
    std::vector<List> lists;
    std::optional<PageSetup> page; // nullopt: the file sets up no page
    std::vector<Band> bands;       // at most one of a kind, in the order of BandKind
    bool firstPageBands = false;   // the first page shows the first-page bands
    bool operator==(const Document&) const = default;
    // The band of `kind`; nullptr when there is none.
    const Band* band(BandKind kind) const;
};

// The whole text of a document, paragraphs on lines of their own, cells by tabs.
std::string plainText(const Document& document);

// What a reader answers: the document, or the reason it could not be read.
struct ReadResult {
    bool ok = false;
    Document document;
    std::string error;
};

// Text limits every reader keeps, so that no file makes it allocate without bound.
inline constexpr size_t kMostBlocks = 200000;
inline constexpr size_t kMostNesting = 200;
inline constexpr size_t kMostLists = 4096; // list definitions a file may hold; more are left out
inline constexpr size_t kMostListText = 64; // characters of a level's mark text
// Page lengths a reader takes (twips, 48 inches); header and footer distances
// beyond the program's 4 inches are brought down to them.
inline constexpr int32_t kMostPageTwips = 69120, kMostBandDistance = 5760;

} // namespace relaywright::richtext
