/*
 * Checks how symbol pictures become blocks and inserts of a vector drawing. Most tests fill the
 * engine's shared arrays first: loadSymbols writes the symbol table, its ranges and its
 * primitives, and placeSymbol writes cells that point into that table. built then turns those
 * arrays into a document, and the tests read back its blocks and inserts. Others call the naming,
 * drawing and angle functions directly. The last test compares the result with the engine's own
 * print, point by point. Grid coordinates count y downwards and block coordinates upwards, so most
 * expected values contain a flip at 31.
 */
#include "app/printing/vector_symbols.h"

#include "app/printing/vector_build.h"
#include "platform/cad/geometry.h"
#include "tests/app/printing/vector_build_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace relaywright;
using namespace relaywright::vector_test;

namespace {

// The values of the Kind field that these tests build. Kinds 2 and 3 use only the box corners,
// while arcs, texts and polygons also put data into further fields.
constexpr int32_t kLineElement = 2, kRectangleElement = 3, kArc = 7, kText = 10, kPolygon = 11;
// Single bits of DisplayBits. An entity's tag is this whole field in decimal, so a primitive with
// only the second bit set is tagged "8".
constexpr int32_t kNotPrinted = 1 << 2, kKeepsOrientation = 1 << 3;

rw::SYMBOLDRAWINGOBJECT primitive(int32_t kind, std::array<int32_t, 4> c, int32_t usage = 0)
{
    // Value initialisation leaves the fields not set here at zero, so the helpers below need to
    // fill only what their kind adds.
    rw::SYMBOLDRAWINGOBJECT p{};
    p.Kind = kind;
    p.DisplayBits = usage;
    p.X1 = c[0], p.Y1 = c[1], p.X2 = c[2], p.Y2 = c[3];
    return p;
}

// A text primitive of up to four characters in its box, Arial of `points`.
rw::SYMBOLDRAWINGOBJECT textPrimitive(const char* text, std::array<int32_t, 4> box, int32_t usage = 0)
{
    rw::SYMBOLDRAWINGOBJECT p = primitive(kText, box, usage);
    uint32_t codes = 0;
    // The first character goes into the lowest byte: " R# " becomes 0x20235220. The cast through
    // uint8_t keeps a character above 127 from spreading its sign into the higher bytes.
    // Characters after the fourth are dropped.
    for (size_t i = 0; i < std::min<size_t>(4, std::strlen(text)); ++i)
        codes |= static_cast<uint32_t>(static_cast<uint8_t>(text[i])) << (8 * i);
    // For a text this field carries the packed characters and not a colour.
    p.FillColour = static_cast<int32_t>(codes);
    p.Y3 = 8;
    return p;
}

// A polygon through the points (grid coordinates), packed as the engine keeps it.
rw::SYMBOLDRAWINGOBJECT polygonPrimitive(const std::vector<std::array<int32_t, 2>>& points)
{
    // Room for ten x, y pairs, so callers must pass at most ten points. Pairs left at -1 are
    // unused, which lets a polygon of fewer points be told from one with points at (0, 0).
    std::array<int32_t, 20> array{};
    array.fill(-1);
    for (size_t i = 0; i < points.size(); ++i) array[2 * i] = points[i][0], array[2 * i + 1] = points[i][1];
    rw::SYMBOLDRAWINGOBJECT p = primitive(kPolygon, {});
    // The packing spreads the twenty numbers over all eight coordinate fields, so it has to come
    // after primitive(), which writes four of them.
    FILLPOLYLINEINTEGERSFROMPOINTARRAY(array.data(), p.X1, p.Y1, p.X2, p.Y2, p.X3, p.Y3, p.X4, p.Y4);
    p.FillColour = 0x00C000;
    return p;
}

// An arc of the box (8, 8)-(22, 22) from its right to its top (the upper
// right quarter, counter-clockwise on the screen).
rw::SYMBOLDRAWINGOBJECT quarterArc()
{
    rw::SYMBOLDRAWINGOBJECT p = primitive(kArc, {8, 8, 22, 22});
    // Seen from the box's middle (15, 15), the start (22, 15) lies due right and the end (15, 8)
    // straight up, as grid y grows downwards.
    p.X3 = 22, p.Y3 = 15, p.X4 = 15, p.Y4 = 8;
    return p;
}

struct SymbolSpec {
    std::string name;
    std::string library;
    std::vector<rw::SYMBOLDRAWINGOBJECT> primitives; // frame 0
};

template <size_t N>
void setText(char (&field)[N], const std::string& text)
{
    // The fields have a fixed width, are padded with blanks and get no terminating zero. Blanks
    // must go in first, since the copy covers only the text's own length; a longer text is cut at
    // N.
    std::memset(field, ' ', N);
    std::memcpy(field, text.data(), std::min(N, text.size()));
}

// Entry 1 stands for the power point; the specs are entries 2, 3, ...
void loadSymbols(const std::vector<SymbolSpec>& specs)
{
    std::vector<rw::SYMBOLDRAWINGOBJECT> primitives;
    // Ranges are pairs of first and last primitive, counted from 1, and a last below the first
    // means an empty range. Each table entry owns two of them in a row; these two belong to entry
    // 1, which draws nothing.
    std::vector<rw::PTRRANGE> ranges{{0, -1}, {0, -1}};
    SIZELADSYMBOLARRAY(static_cast<int32_t>(specs.size()) + 1, 0);
    for (size_t s = 0; s < specs.size(); ++s) {
        rw::LADSYMBOL symbol{};
        setText(symbol.SymbolName, specs[s].name);
        setText(symbol.LibraryName, specs[s].library);
        symbol.ClassType = 10, symbol.Class = 24;
        // The index, counted from 1, of the range pushed below, so it must be taken before the
        // push. The first spec gets 3, the second 5, and so on in steps of two.
        symbol.FirstDrawRange = static_cast<int32_t>(ranges.size()) + 1;
        SETLADSYMBOLSTRUCTURE(static_cast<int32_t>(s) + 2, symbol);
        // Taken before the insert, while the size still counts only earlier primitives. If the
        // first spec has one primitive and the second has two, their ranges are {1, 1} and {2, 3}.
        const auto first = static_cast<int16_t>(primitives.size() + 1);
        primitives.insert(primitives.end(), specs[s].primitives.begin(), specs[s].primitives.end());
        ranges.push_back({first, static_cast<int16_t>(primitives.size())});
        ranges.push_back({0, -1});
    }
    SIZELADDRAWPTRSARRAY(static_cast<int32_t>(ranges.size()), 0);
    for (size_t i = 0; i < ranges.size(); ++i) SETLADDRAWPTRSSTRUCTURE(static_cast<int32_t>(i + 1), ranges[i]);
    SIZELADDRAWARRAY(static_cast<int32_t>(primitives.size()), 0);
    for (size_t i = 0; i < primitives.size(); ++i) SETLADDRAWSTRUCTURE(static_cast<int32_t>(i + 1), primitives[i]);
}

// Gives each test a diagram of 6 by 6 cells on top of the base fixture. The helpers write to the
// engine's arrays and not to members, so symbols and cells have to be in place before built is
// called.
class VectorSymbols : public VectorBuildTest {
protected:
    void SetUp() override
    {
        VectorBuildTest::SetUp();
        SETDLLDIAGRAMSIZESTRUCTURE(rw::DIAGRAMSIZE{6, 6});
        SIZELADINDEXARRAY(6, 6);
        SIZELADXOVERARRAY(6, 6);
        SIZERUNGUSAGEARRAY();
    }

    // The symbol is an index into the table of loadSymbols, so 2 means the first spec. The
    // orientation is stored in the cell and not in the symbol, which is why one symbol may need
    // several blocks.
    static void placeSymbol(int32_t rung, int32_t plane, int32_t column, int32_t symbol, int32_t orientation = 0)
    {
        rw::LADINDEX cell{};
        cell.SymbolCode = symbol;
        cell.Rotated = orientation;
        cell.Enabled = 1;
        SETLADINDEX(rung, plane, column, cell);
    }
    static VectorDrawing built()
    {
        SETRUNGUSAGEARRAY(0, 0);
        VectorDrawing drawing;
        // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void. A
        // failed build is reported, but the test goes on with whatever the drawing holds.
        EXPECT_EQ(BuildVectorDrawing(drawing), 0);
        return drawing;
    }
    // The pointers lead into the document's own entities, so the document must outlive them. They
    // keep the order of the entities, which tests rely on when they match inserts to cells.
    static std::vector<const cad::Insert*> insertsOf(const cad::Document& d)
    {
        std::vector<const cad::Insert*> inserts;
        for (const cad::Entity& e : d.entities())
            if (const auto* insert = std::get_if<cad::Insert>(&e.shape)) inserts.push_back(insert);
        return inserts;
    }
    // Throws if the block has no entity n or if it is not a line, which fails the test at once
    // instead of reading a wrong shape.
    static const cad::Line& lineOf(const cad::Block& block, size_t n) { return std::get<cad::Line>(block.entities.at(n).shape); }
};

// For turned coordinates, where trigonometry may leave tiny rounding errors; unturned ones are
// compared exactly.
bool near(cad::Point a, cad::Point b) { return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9; }

} // namespace

// Two cells with the same symbol, plane and orientation must share block 0 and differ only in
// their insert positions. The block name joins the symbol name, frame, plane and orientation.
TEST_F(VectorSymbols, OneBlockPerPictureAndAnInsertPerCell)
{
    loadSymbols({{"CONTACT", "", {primitive(kLineElement, {0, 15, 10, 15})}}});
    placeSymbol(2, 1, 2, 2);
    placeSymbol(3, 1, 4, 2);
    const VectorDrawing drawing = built();
    ASSERT_EQ(drawing.document.blocks().size(), 1u);
    EXPECT_EQ(drawing.document.blocks()[0].name, "CONTACT_0_1_0");
    const std::vector<const cad::Insert*> inserts = insertsOf(drawing.document);
    ASSERT_EQ(inserts.size(), 2u);
    for (const auto& [insert, at] : {std::pair{inserts[0], boxOf(2, 1, 2)}, std::pair{inserts[1], boxOf(3, 1, 4)}}) {
        EXPECT_EQ(insert->block, 0u);
        // A block's origin is the lower left of its cell, 31 units below the cell's top. Grid row
        // py then lands at DrawingHeight - top - 31 + (31 - py), which is the engine's row with y
        // flipped.
        EXPECT_EQ(insert->position, (cad::Point{double(at[0]), drawing.DrawingHeight - at[1] - 31.0}));
    }
    // Dereferenced without a check, which holds because the assertion above has already found two
    // inserts.
    const cad::Entity& firstInsert = *std::find_if(drawing.document.entities().begin(),
                                                    drawing.document.entities().end(),
                                                    [](const cad::Entity& e) { return e.kind() == cad::EntityKind::Insert; });
    EXPECT_EQ(firstInsert.tag, "1,0");
    EXPECT_EQ(drawing.document.layers()[firstInsert.layer].name, "Grid");
    // A grid point (px, py) at (px, 31 - py) of the block: the primitive where the engine draws it.
    const cad::Block& block = drawing.document.blocks()[0];
    ASSERT_EQ(block.entities.size(), 1u);
    EXPECT_EQ(lineOf(block, 0).start, (cad::Point{0, 16}));
    EXPECT_EQ(lineOf(block, 0).end, (cad::Point{10, 16}));
    EXPECT_EQ(block.entities[0].tag, "0");
}

// Plane 0 turns the picture a quarter clockwise; orientation 1 half turns
// it, 4 mirrors it top to bottom, 8 left to right; a primitive that keeps its
// orientation stays; one not printed is left out.
TEST_F(VectorSymbols, PlanesAndOrientationsTurnTheBlock)
{
    loadSymbols({{"LEAD", "", {primitive(kLineElement, {0, 5, 10, 5}), primitive(kLineElement, {20, 0, 30, 0}, kKeepsOrientation),
                               primitive(kLineElement, {0, 30, 30, 30}, kNotPrinted)}}});
    struct Case {
        int32_t plane, orientation;
        cad::Point start, end;
    };
    // The first line (0, 26)-(10, 26) in block units (y up, centre (15, 16)).
    const Case cases[] = {
        {1, 0, {0, 26}, {10, 26}}, {1, 1, {30, 6}, {20, 6}},   {1, 4, {0, 6}, {10, 6}},
        {1, 8, {30, 26}, {20, 26}}, {0, 0, {25, 31}, {25, 21}}, {0, 1, {5, 1}, {5, 11}},
        {0, 4, {25, 1}, {25, 11}},  {0, 8, {5, 31}, {5, 21}},   {1, 2, {0, 26}, {10, 26}},
    };
    // The plane's turn comes before the mirroring. The start (0, 26) lies at (-15, 10) from the
    // centre; a quarter clockwise makes that (10, 15), or point (25, 31), and orientation 4 then
    // flips it to (25, 1). Mirroring first would give (5, 31), the result of orientation 8.
    // Orientation 2 changes nothing.
    for (const Case& c : cases) {
        // A new drawing for each case, so that block 0 is the one just drawn and not one left from
        // an earlier orientation.
        VectorDrawing drawing;
        DrawVDSymbol(drawing, [] {
            rw::LADSYMBOL s{};
            GETLADSYMBOLSTRUCTURE(2, s);
            return s;
        }(), 2, 100, 100, c.plane, 0, c.orientation);
        ASSERT_EQ(drawing.document.blocks().size(), 1u);
        const cad::Block& block = drawing.document.blocks()[0];
        ASSERT_EQ(block.entities.size(), 2u) << "the line not printed is left out";
        EXPECT_TRUE(near(lineOf(block, 0).start, c.start) && near(lineOf(block, 0).end, c.end))
            << c.plane << "/" << c.orientation << ": (" << lineOf(block, 0).start.x << ", " << lineOf(block, 0).start.y
            << ")-(" << lineOf(block, 0).end.x << ", " << lineOf(block, 0).end.y << ")";
        EXPECT_EQ(lineOf(block, 1).start, (cad::Point{20, 31})) << "kept its orientation";
        EXPECT_EQ(block.entities[1].tag, "8");
    }
}

// The plane is part of a block's identity even where it makes no difference: the upright symbol
// gets two blocks with equal lines. Blocks appear in the order in which their cells are met, plane
// 0 before plane 1 here.
TEST_F(VectorSymbols, BothPlanesMakeTwoBlocksAndKeptOrientationsAreNotTurned)
{
    loadSymbols({{"TURNED", "", {primitive(kLineElement, {0, 15, 10, 15})}},
                 {"UPRIGHT", "", {primitive(kLineElement, {0, 15, 10, 15}, kKeepsOrientation)}}});
    placeSymbol(2, 0, 2, 2);
    placeSymbol(2, 1, 2, 2);
    placeSymbol(3, 0, 3, 3);
    placeSymbol(3, 1, 3, 3);
    const VectorDrawing drawing = built();
    const auto& blocks = drawing.document.blocks();
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_EQ(blocks[0].name, "TURNED_0_0_0");
    EXPECT_EQ(blocks[1].name, "TURNED_0_1_0");
    EXPECT_EQ(lineOf(blocks[0], 0).start, (cad::Point{15, 31})) << "plane 0 turned: the lead comes from the top";
    EXPECT_EQ(lineOf(blocks[1], 0).start, (cad::Point{0, 16}));
    EXPECT_EQ(lineOf(blocks[2], 0).start, lineOf(blocks[3], 0).start) << "kept in both planes";
    EXPECT_EQ(insertsOf(drawing.document).size(), 4u);
}

TEST_F(VectorSymbols, BlockNamesReplaceDotsAndSlashesAndKnowTheLibrary)
{
    struct Case {
        const char* name;
        const char* library;
        int32_t frame, plane, orientation;
        std::string block;
    };
    // Dots become \x01, slashes \x02 and backslashes \x03; \x04 precedes a library and \x05 a
    // table entry. Outer blanks are trimmed, so a name of blanks counts as none. The literals are
    // split because a hex escape swallows the hex digits after it: "\x03B" would be one character.
    const Case cases[] = {
        {"NO CONTACT", "", 0, 1, 0, "NO CONTACT_0_1_0"},
        {" 1.5 A\\B/C ", "", 2, 0, 8, "1\x01" "5 A\x03" "B\x02" "C_2_0_8"},
        {"FUSE", "STANDARD LIBRARY", 1, 1, 4, "FUSE_1_1_4\x04STANDARD LIBRARY"},
        {"FUSE", "MY LIB.V2", 0, 1, 0, "FUSE_0_1_0\x04MY LIB\x01V2"},
        // Nameless symbols are known by their table entry (12 here).
        {"", "", 1, 0, 4, "\x05" "12_1_0_4"},
        {"   ", "OLD.LIB", 0, 1, 0, "\x05" "12_0_1_0\x04OLD\x01LIB"},
    };
    for (const Case& c : cases) {
        rw::LADSYMBOL symbol{};
        setText(symbol.SymbolName, c.name);
        setText(symbol.LibraryName, c.library);
        EXPECT_EQ(VdSymbolBlockName(symbol, 12, c.frame, c.plane, c.orientation), c.block) << c.name;
    }
}

// Diagrams made elsewhere and older ones keep no symbol names: each symbol
// still gets its own picture, and two cells of one symbol share it.
TEST_F(VectorSymbols, NamelessSymbolsKeepTheirOwnPictures)
{
    loadSymbols({{"", "", {primitive(kLineElement, {0, 15, 10, 15})}},
                 {"", "", {primitive(kRectangleElement, {10, 10, 20, 20})}}});
    placeSymbol(2, 1, 2, 2);
    placeSymbol(2, 1, 3, 3);
    placeSymbol(3, 1, 2, 2);
    const VectorDrawing drawing = built();
    ASSERT_EQ(drawing.document.blocks().size(), 2u);
    EXPECT_EQ(drawing.document.blocks()[0].entities[0].kind(), cad::EntityKind::Line);
    EXPECT_EQ(drawing.document.blocks()[1].entities[0].kind(), cad::EntityKind::Rectangle);
    // Inserts follow the cells, the two of rung 2 and then the one of rung 3, which returns to the
    // first symbol's block.
    std::vector<uint32_t> blocks;
    for (const cad::Insert* insert : insertsOf(drawing.document)) blocks.push_back(insert->block);
    EXPECT_EQ(blocks, (std::vector<uint32_t>{0, 1, 0}));
}

// A symbol is known by library and name: two same-named symbols of two
// libraries keep their own pictures.
TEST_F(VectorSymbols, SameNamedSymbolsOfTwoLibrariesKeepTheirPictures)
{
    // Without the library in the block name both lamps would be LAMP_0_1_0, and the second cell
    // would show the first one's line.
    loadSymbols({{"LAMP", "RED LIBRARY", {primitive(kLineElement, {0, 15, 10, 15})}},
                 {"LAMP", "BLUE LIBRARY", {primitive(kRectangleElement, {10, 10, 20, 20})}}});
    placeSymbol(2, 1, 2, 2);
    placeSymbol(2, 1, 3, 3);
    const VectorDrawing drawing = built();
    ASSERT_EQ(drawing.document.blocks().size(), 2u);
    EXPECT_EQ(drawing.document.blocks()[0].entities[0].kind(), cad::EntityKind::Line);
    EXPECT_EQ(drawing.document.blocks()[1].entities[0].kind(), cad::EntityKind::Rectangle);
}

// Calls the function for one primitive directly. The two numbers after the primitive shift it, and
// 31 is the height for the flip: grid point (px, py) lands at (x + px, y + 31 - py). What cannot
// be drawn returns null and must leave the block empty.
TEST_F(VectorSymbols, PrimitiveTable)
{
    cad::Document d;
    const uint32_t block = d.addBlock("B");
    EXPECT_EQ(AddVDSymbolDrawObject(d, primitive(kLineElement, {0, 0, 1, 1}), 0, 0, 31, std::nullopt), nullptr)
        << "no block, nothing";
    EXPECT_EQ(AddVDSymbolDrawObject(d, textPrimitive("    ", {4, 8, 27, 23}), 0, 0, 31, block), nullptr);
    EXPECT_EQ(AddVDSymbolDrawObject(d, polygonPrimitive({{3, 3}}), 0, 0, 31, block), nullptr);
    EXPECT_EQ(AddVDSymbolDrawObject(d, primitive(1, {3, 3, 3, 3}), 0, 0, 31, block), nullptr) << "a point";
    EXPECT_TRUE(d.blocks()[block].entities.empty());

    // A text: trimmed, centred on its box's middle (one unit down), Arial of its size.
    const cad::Entity* text = AddVDSymbolDrawObject(d, textPrimitive(" R# ", {4, 8, 27, 24}, 3), 100, 200, 31, block);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "R#");
    EXPECT_EQ(text->tag, "3");
    const auto& t = std::get<cad::Text>(text->shape);
    // The box's middle is (15.5, 16) on the grid. Row 16 flips to 15, and the text sits one unit
    // lower, at 214 with the shift of 200.
    EXPECT_EQ(t.insertion, (cad::Point{100 + 15.5, 200 + 15 - 1}));
    EXPECT_EQ(t.horizontal, cad::kAlignCentre);
    EXPECT_EQ(t.vertical, cad::kAlignMiddle);
    EXPECT_EQ(d.textStyles()[t.style].face, "Arial");
    EXPECT_TRUE(d.entities().empty()) << "the width-factor sample does not stay";

    // A polygon: closed and filled, its points on the grid flipped.
    const cad::Entity* polygon =
        AddVDSymbolDrawObject(d, polygonPrimitive({{12, 20}, {18, 20}, {12, 26}}), 100, 200, 31, block);
    ASSERT_NE(polygon, nullptr);
    const auto& p = std::get<cad::Polyline>(polygon->shape);
    // For the first point, 100 + 12 = 112 and 200 + 31 - 20 = 211. The closing edge is carried by
    // the flag and not by a repeated first point.
    EXPECT_EQ(p.vertices, (std::vector<cad::Point>{{112, 211}, {118, 211}, {112, 205}}));
    EXPECT_TRUE(p.closed);
    EXPECT_TRUE(polygon->filled);

    // An arc: the parameters of its end points' directions seen from the box's middle.
    const cad::Entity* arc = AddVDSymbolDrawObject(d, quarterArc(), 0, 0, 31, block);
    ASSERT_NE(arc, nullptr);
    const auto& e = std::get<cad::Ellipse>(arc->shape);
    EXPECT_NEAR(e.startAngle, 0, 1e-9);
    EXPECT_NEAR(e.endAngle, cad::kPi / 2, 1e-9);
    EXPECT_EQ(arc->tag, "0");
}

TEST(VectorSymbolAngles, AngleFromPointsCountsCounterClockwiseFromEast)
{
    const struct {
        double x, y, angle;
    } cases[] = {{1, 0, 0}, {0, 1, cad::kPi / 2}, {-1, 0, cad::kPi}, {0, -1, 3 * cad::kPi / 2}, {0, 0, 0}};
    // Results run from 0 up to a full turn and never go negative, so straight down is 3/2 pi and
    // not -1/2 pi as from atan2. Two equal points have no direction and yield 0.
    for (const auto& c : cases) EXPECT_NEAR(GetAngleFromPoints(0, 0, c.x, c.y), c.angle, 1e-12) << c.x << "," << c.y;
}

// An asymmetric picture (leads, a box in its upper half, an arc, a polygon)
// in both planes and the four orientations, drawn by the engine for print
// and by the export: every outline of the export lies on the engine's ink.
TEST_F(VectorSymbols, TurnsAndMirrorsLieOnTheEnginesInk)
{
    loadSymbols({{"ASYMMETRIC",
                  "",
                  {primitive(kLineElement, {0, 15, 10, 15}), primitive(kLineElement, {20, 15, 30, 15}),
                   primitive(kRectangleElement, {10, 3, 20, 9}), quarterArc(), polygonPrimitive({{12, 20}, {18, 20}, {12, 26}}),
                   textPrimitive("K", {4, 20, 12, 28})}}});
    const int32_t orientations[] = {0, 1, 4, 8};
    // Rung 2 takes plane 1 and rung 4 plane 0, with one column per orientation. No two cells share
    // all three of symbol, plane and orientation, hence the eight blocks.
    for (int32_t i = 0; i < 4; ++i) {
        placeSymbol(2, 1, i + 2, 2, orientations[i]);
        placeSymbol(4, 0, i + 2, 2, orientations[i]);
    }
    const VectorDrawing drawing = built();
    EXPECT_EQ(drawing.document.blocks().size(), 8u);
    const int width = drawing.DrawingWidth + 40, height = drawing.DrawingHeight + 40;
    const QImage engine = enginePrintOfCells(width, height, 6, 6);
    // Both pictures are saved only for looking at after a failure; the checks below use the
    // engine's image and the document's coordinates.
    renderOneToOne(drawing.document, drawing.DrawingHeight, width, height)
        .save(QString::fromStdString(::testing::TempDir() + "vector_symbols_turned.png"));
    engine.save(QString::fromStdString(::testing::TempDir() + "vector_symbols_turned_engine.png"));

    size_t checked = 0;
    for (const cad::Entity& e : drawing.document.entities()) {
        const auto* insert = std::get_if<cad::Insert>(&e.shape);
        if (!insert) continue;
        const cad::Block& block = drawing.document.blocks()[insert->block];
        for (const cad::Entity& inner : block.entities) {
            if (const auto* text = std::get_if<cad::Text>(&inner.shape)) {
                EXPECT_EQ(text->rotation, 0) << "texts stay upright";
                continue;
            }
            std::vector<cad::Point> points;
            if (const auto* line = std::get_if<cad::Line>(&inner.shape)) points = {line->start, line->end};
            if (const auto* rect = std::get_if<cad::Rectangle>(&inner.shape))
                points = {rect->corner, {rect->corner.x + rect->width, rect->corner.y + rect->height}};
            if (const auto* polyline = std::get_if<cad::Polyline>(&inner.shape)) points = polyline->vertices;
            if (const auto* ellipse = std::get_if<cad::Ellipse>(&inner.shape)) {
                const cad::Arc arc = cad::ellipseArc(*ellipse);
                // Thirteen points from start to end, both included, since an arc's end points
                // alone would not show a sweep that runs the wrong way round.
                for (int k = 0; k <= 12; ++k) points.push_back(arc.at(arc.start + arc.sweep * k / 12));
            }
            for (const cad::Point& p : points) {
                // Block points become drawing points by adding the insert's position, as inserts
                // carry no turn of their own here: the turn is already in the block. ASSERT stops
                // at the first miss instead of reporting each one.
                ASSERT_TRUE(inkNear(engine, drawing.DrawingHeight, insert->position.x + p.x, insert->position.y + p.y))
                    << block.name << " (" << p.x << ", " << p.y << ")";
                ++checked;
            }
        }
    }
    // Guards against a loop that passes because it compared nothing. A cell gives 4 points from
    // lines, 2 from the rectangle, 13 from the arc and 3 from the polygon, so eight cells come to
    // 176.
    EXPECT_GT(checked, 100u);
}
