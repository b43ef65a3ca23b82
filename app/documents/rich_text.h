#pragma once
// A document's text as the outside file formats carry it, apart from Qt:
// blocks that are paragraphs (runs of formatted text and pictures) or tables
// (rows of cells of paragraphs). The RTF and Office Open XML readers and
// writers work on it (plain C++, fuzzed); rich_text_qt.h converts it to and
// from the documents' QTextDocument.

#include <cstdint>
#include <string>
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

struct Paragraph {
    std::vector<Run> runs;
    Align align = Align::Left;
    int32_t leftIndentTwips = 0, firstIndentTwips = 0;
    bool pageBreakBefore = false;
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

struct Document {
    std::vector<Block> blocks;
    bool operator==(const Document&) const = default;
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

} // namespace relaywright::richtext
