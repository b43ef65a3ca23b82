/*
 * Checks the texts that the vector build draws for diagram cells: descriptions, wire numbers,
 * terminal IDs, rung numbers and contact locations. The fixture swaps the engine's global text
 * styles, font table and rung-number settings for known ones and restores them, because the tests
 * share that state. A test fills cells and text tables through engine calls, or makes a single
 * VdCell itself, then draws into a fresh document with a flip height of 1000. The helpers read
 * texts, bounding boxes and lines back from it. Engine y grows downwards and document y upwards,
 * so an engine y is expected at 1000 - y.
 */
#include "app/printing/vector_cell_texts.h"

#include "tests/app/printing/vector_build_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace relaywright;
using namespace relaywright::vector_test;

namespace {

// A bit position, not a mask: a bold style carries 1 << 4 = 16 in StyleBits and has to come out as
// cad::kStyleBold.
constexpr int32_t kBoldBit = 4;

struct Shown {
    std::string text;
    cad::Box box;
    // Points into the document's own entities, so a Shown is usable only while its Document lives.
    const cad::Entity* entity;
};
std::vector<Shown> textsOf(const cad::Document& d)
{
    std::vector<Shown> texts;
    // Keeps the document's entity order; the tests rely on it when they match an index in the
    // result to a draw call or an item.
    for (const cad::Entity& e : d.entities())
        if (e.kind() == cad::EntityKind::Text) texts.push_back({e.text, d.boundingBox(e), &e});
    return texts;
}
std::vector<const cad::Line*> linesIn(const cad::Document& d)
{
    std::vector<const cad::Line*> lines;
    for (const cad::Entity& e : d.entities())
        if (const auto* l = std::get_if<cad::Line>(&e.shape)) lines.push_back(l);
    return lines;
}

// Cell texts in the benchmarks' diagram: descriptions in Arial 8, wire
// numbers in bold Times 10, terminal IDs in Arial 7 with their boxes as the
// default style has them; the styles, the font table and the rung-number
// settings are put back afterwards.
class VectorCellTexts : public VectorBuildTest {
protected:
    void SetUp() override
    {
        VectorBuildTest::SetUp();
        emptyDiagram(6, 5);
        GETDLLDESCRIPTIONZOOM100STRUCTURE(savedDescription_);
        GETDLLWIREIDZOOM100STRUCTURE(savedWireId_);
        GETDLLTERMINALIDZOOM100STRUCTURE(savedTerminalId_);
        // Font numbers start at 1. The names have to be read before the table is resized below,
        // since TearDown rebuilds it from this copy alone.
        for (int32_t n = 1; n <= GETUBFONTTABLE(); ++n)
            savedFonts_.push_back(VdEngineText(n, GETFONTNAMELENGTH, GETFONTNAME));
        savedRungNumberSize_ = GETRUNGNUMBERFONTSIZE();
        savedJustification_ = GETRUNGNUMBERJUSTIFICATION();

        SIZEFONTTABLEARRAY(2);
        SETFONTNAME(1, "Arial");
        SETFONTNAME(2, "Times New Roman");
        SETDLLDESCRIPTIONZOOM100STRUCTURE(style(1, 8, 0));
        SETDLLWIREIDZOOM100STRUCTURE(style(2, 10, 1 << kBoldBit));
        terminalIds = style(1, 7, 0);
        // Boxes 0 and 1 (plane 0), 2 and 3 (plane 1): left, top, width, height.
        const int32_t boxes[4][4] = {{-2, -15, 16, 15}, {-2, 32, 16, 15}, {-26, 17, 25, 15}, {32, 17, 25, 15}};
        // The structure holds its box fields grouped by kind, four lefts, four tops, four widths,
        // four heights, while the table above has one row per box, so the loop transposes it. The
        // width of box 2 (v = 2, c = 2) goes to fields[10] as 25. This relies on the sixteen
        // fields lying one after another from BoxLeft0.
        int32_t* fields = &terminalIds.BoxLeft0;
        for (int c = 0; c < 4; ++c)
            for (int v = 0; v < 4; ++v) fields[v * 4 + c] = boxes[c][v];
        SETDLLTERMINALIDZOOM100STRUCTURE(terminalIds);
    }
    void TearDown() override
    {
        SETDLLDESCRIPTIONZOOM100STRUCTURE(savedDescription_);
        SETDLLWIREIDZOOM100STRUCTURE(savedWireId_);
        SETDLLTERMINALIDZOOM100STRUCTURE(savedTerminalId_);
        // The table gets its old size back before the names go in, because SETFONTNAME then
        // addresses entries 1 to savedFonts_.size().
        SIZEFONTTABLEARRAY(static_cast<int32_t>(savedFonts_.size()));
        for (size_t n = 0; n < savedFonts_.size(); ++n) SETFONTNAME(static_cast<int32_t>(n + 1), savedFonts_[n].c_str());
        SETRUNGNUMBERFONTSIZE(savedRungNumberSize_);
        SETRUNGNUMBERJUSTIFICATION(savedJustification_);
        VectorBuildTest::TearDown();
    }

    static rw::FONTOPTIONS style(int32_t font, float size, int32_t bits)
    {
        rw::FONTOPTIONS s{};
        s.FontIndex = font;
        s.FontSize = size;
        s.StyleBits = bits;
        // Red is the low byte, so this is expected back as fromRgb(255, 0, 0).
        s.TextColour = 0x0000FF;
        return s;
    }
    static void texts(const std::vector<std::string>& descriptions, const std::vector<std::string>& ids)
    {
        // Both tables are resized on each call, so an empty list leaves that table with no
        // entries. Entries count from 1, which leaves 0 free to mean "no text" in a cell's
        // pointer.
        SIZEDESCRIPTIONTEXTARRAY(static_cast<int32_t>(descriptions.size()));
        for (size_t i = 0; i < descriptions.size(); ++i)
            EDITELEMENTINDESCRIPTIONTEXTARRAY(static_cast<int32_t>(i + 1), descriptions[i].c_str());
        SIZEIDBOXTEXTARRAY(static_cast<int32_t>(ids.size()));
        for (size_t i = 0; i < ids.size(); ++i) SETIDBOXTEXT(static_cast<int32_t>(i + 1), ids[i].c_str());
    }

    // Kept after SetUp so that a test can change one box field, install the whole structure again
    // and pass the same values to the box calculation.
    rw::FONTOPTIONS terminalIds{};

private:
    rw::FONTOPTIONS savedDescription_{}, savedWireId_{}, savedTerminalId_{};
    std::vector<std::string> savedFonts_;
    int32_t savedRungNumberSize_ = 0, savedJustification_ = 0;
};

VdCell cellAt(int32_t left, int32_t top)
{
    VdCell cell;
    // Left, top, right, bottom of a 30 by 30 box; a cell at (40, 100) ends at (70, 130).
    cell.box = {left, top, left + 30, top + 30};
    return cell;
}

} // namespace

// A symbol's description in the description font, a wire's number in the
// wire-ID font, both at the bottom of their boxes; a pointer of 0 shows
// nothing, -1 not even a box.
TEST_F(VectorCellTexts, DescriptionsAndWireNumbersInTheirOwnFonts)
{
    setCell(2, 1, 2, {bench::kNoContactSymbol, 1, 1});
    setCell(2, 1, 3, {bench::kWireCell, 1, 1});
    setCell(2, 1, 4, {bench::kNoContactSymbol, 1, 1});
    SETLADINDEXDESCRIPTIONPTR(2, 1, 2, 1);
    SETLADINDEXDESCRIPTIONPTR(2, 1, 3, 2);
    SETLADINDEXDESCRIPTIONPTR(2, 1, 4, 0);
    texts({"K1", "104"}, {});
    const VdGridRange range{1, 6, 1, 5};
    cad::Document d;
    // Descriptions are drawn before wire numbers, which is why shown[0] is "K1" and shown[1] is
    // "104" below.
    DisplayDrawVDDescriptionTextProcedure(d, range, 1000);
    DisplayDrawVDWireNumberTextProcedure(d, range, 1000);
    const std::vector<Shown> shown = textsOf(d);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "K1");
    EXPECT_EQ(shown[1].text, "104");
    const auto faceOf = [&d](const Shown& s) {
        const cad::TextStyle& style = d.textStyles()[std::get<cad::Text>(s.entity->shape).style];
        return std::pair{style.face, style.flags};
    };
    EXPECT_EQ(faceOf(shown[0]), (std::pair<std::string, uint32_t>{"Arial", 0}));
    EXPECT_EQ(faceOf(shown[1]), (std::pair<std::string, uint32_t>{"Times New Roman", cad::kStyleBold}));
    EXPECT_GT(shown[1].box.height(), shown[0].box.height()) << "10 points against 8";
    EXPECT_EQ(shown[0].entity->colour, cad::Colour::fromRgb(255, 0, 0));
    const int32_t layout = ACCESSDIAGRAMSPACINGTEXTLAYOUTTYPE(0, 0);
    for (const auto& [text, column] : {std::pair{shown[0], 2}, std::pair{shown[1], 3}}) {
        const VdBox cell = boxOf(2, 1, column);
        std::array<int32_t, 4> box{};
        // Fills box as left, top, right, bottom in engine coordinates: box[3] is flipped for the
        // bottom check, and the mean of box[0] and box[2] gives the centre.
        GETDESCBOXXY(1.0f, layout, 2, 1, column, cell.data(), box.data());
        EXPECT_NEAR(text.box.bottom, 1000.0 - box[3], 1.0) << "at the bottom of the box";
        EXPECT_NEAR((text.box.left + text.box.right) / 2, (box[0] + box[2]) / 2.0, 1.0) << "centred in plane 1";
    }
}

// Terminal IDs: the first line only; none in a plane whose ID box is 1 wide
// or less.
TEST_F(VectorCellTexts, TerminalIdsOneLineAndOnlyInPlanesWithBoxes)
{
    setCell(2, 1, 2, {bench::kRelayCoilSymbol, 1, 1});
    setCell(3, 0, 3, {bench::kNoContactSymbol, 1, 1});
    // Each of the two cells gets text 1 as its type 1 ID and text 2 as its type 2 ID, hence four
    // texts from two cells.
    for (int32_t type : {1, 2}) {
        SETLADINDEXIDBOXPTR(type, 2, 1, 2, type);
        SETLADINDEXIDBOXPTR(type, 3, 0, 3, type);
    }
    texts({}, {"A1 LONG TERMINAL NAME", "A2"});
    const VdGridRange range{1, 6, 1, 5};
    cad::Document both;
    DisplayDrawVDTerminalIDText(both, range, 1000);
    std::vector<Shown> shown = textsOf(both);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].text, "A1") << "the first line of the plane 0 box";
    EXPECT_EQ(shown[2].text, "A1");
    EXPECT_EQ(shown[3].text, "A2");

    // Either dimension at 1 is enough to drop the IDs, so width and height are tried in turn. Only
    // box 0 is changed, yet both texts of the plane 0 cell have to disappear.
    for (const auto& [width, height] : {std::pair{1, 15}, std::pair{16, 1}}) {
        terminalIds.BoxWidth0 = width;
        terminalIds.BoxHeight0 = height;
        SETDLLTERMINALIDZOOM100STRUCTURE(terminalIds);
        cad::Document planeOne;
        DisplayDrawVDTerminalIDText(planeOne, range, 1000);
        shown = textsOf(planeOne);
        ASSERT_EQ(shown.size(), 2u) << "plane 1 only";
        const VdBox cell = boxOf(2, 1, 2);
        std::array<int32_t, 4> idBox{};
        GETIDBOXXYFROMSYMXY(1.0f, terminalIds, 1, 2, 1, cell.data(), idBox.data());
        // Lower on the page means a smaller document y, so the 4 is subtracted after the flip.
        EXPECT_NEAR(shown[0].box.bottom, 1000.0 - idBox[3] - 4, 1.5) << "at the bottom of its box, 4 lower";
        EXPECT_NEAR(shown[0].box.right, idBox[2] - 1, 0.5) << "right-aligned";
    }
}

// VdNumberText is checked by itself first, then a drawn rung number, whose value is read from the
// cell's Property2. Justification 0 anchors the text at the box's left edge, 1 at its right edge.
TEST_F(VectorCellTexts, RungNumbersInTheirShortestFormBesideTheBox)
{
    const struct {
        float value;
        const char* text;
    } numbers[] = {{7, "7"}, {12.5f, "12.5"}, {100, "100"}, {0.1f, "0.1"}, {-3, "-3"}};
    for (const auto& n : numbers) EXPECT_EQ(VdNumberText(n.value), n.text);

    SETRUNGNUMBERFONTSIZE(10);
    for (int32_t justification : {0, 1}) {
        SETRUNGNUMBERJUSTIFICATION(justification);
        VdCell cell = cellAt(40, 100);
        cell.cell.Property2 = 12.5f;
        cad::Document d;
        DrawVDRungNumberText(d, cell, 1000);
        const std::vector<Shown> shown = textsOf(d);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, "12.5");
        const auto& t = std::get<cad::Text>(shown[0].entity->shape);
        // The box runs from x 40 to 70 with its top at 100, so the text is anchored at one of
        // those edges and 9 below the top, at document y 1000 - 109 = 891.
        EXPECT_EQ(t.insertion, (cad::Point{justification ? 70.0 : 40.0, 1000.0 - 109}));
        EXPECT_EQ(t.horizontal, justification ? cad::kAlignRight : cad::kAlignLeft);
        EXPECT_EQ(d.textStyles()[t.style].face, "Arial");
    }
}

// Six characters an item, whole items only; "_" underlines; items run on
// after each other and wrap to a new line while one fits; the item that does
// not fit where no line is left becomes "..." without its underline.
TEST_F(VectorCellTexts, ContactLocationItemsWrapUnderlineAndEndInDots)
{
    const VdCell cell = cellAt(100, 100);
    // Each call returns a new document on the heap, so the entity pointers taken from it stay good
    // when the unique_ptr is moved, until d is assigned again.
    const auto draw = [&](std::string_view text, int32_t width, int32_t height) {
        auto d = std::make_unique<cad::Document>();
        DrawVDContactLocationText(*d, cell, gdi::RECT{0, 0, width, height}, text, 1000);
        return d;
    };

    // 13 characters: two items, the last character ignored.
    auto d = draw(" 3    _4    X", 200, 40);
    std::vector<Shown> shown = textsOf(*d);
    ASSERT_EQ(shown.size(), 2u);
    // The comma marks that another item follows; the last item, "4", has none. The padding spaces
    // and the leading marker character are not part of the shown text.
    EXPECT_EQ(shown[0].text, "3,");
    EXPECT_EQ(shown[1].text, "4");
    EXPECT_EQ(shown[0].box.top, shown[1].box.top) << "one line";
    EXPECT_NEAR(shown[1].box.left, shown[0].box.right + 2, 0.5);
    ASSERT_EQ(linesIn(*d).size(), 1u) << "the underline of 4";
    // Refers into the document, not into the temporary vector, so it remains valid until d is
    // replaced below.
    const cad::Line& underline = *linesIn(*d)[0];
    // Document y grows upwards, so the line lies 2 above the bottom of the text's bounding box.
    EXPECT_EQ(underline.start.y, shown[1].box.bottom + 2);
    EXPECT_EQ(underline.start.x, shown[1].box.left);
    EXPECT_EQ(underline.end.x, shown[1].box.right);

    // Too narrow for two items on a line, high enough for two lines only.
    d = draw(" 11111 22222_33333", 40, 25);
    shown = textsOf(*d);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].text, "22222,") << "moved, its text trimmed";
    // One left of the cell's left edge at 100: the rectangle starting at 0 is taken relative to
    // the cell, and a wrapped item starts at its left side again.
    EXPECT_EQ(std::get<cad::Text>(shown[1].entity->shape).insertion.x, 99);
    EXPECT_LT(shown[1].box.top, shown[0].box.bottom) << "on the next line";
    EXPECT_EQ(shown[2].text, "...") << "no line left for the third";
    EXPECT_TRUE(linesIn(*d).empty()) << "the underlined item that became \"...\" has none";
}
