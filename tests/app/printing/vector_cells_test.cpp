#include "app/printing/vector_cells.h"

#include "app/printing/vector_adders.h"

#include "app/settings/settings.h"
#include "tests/app/printing/vector_build_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace relaywright;
using namespace relaywright::vector_test;

namespace {

using Ends = std::array<double, 4>;

// The lines of one cell, unflipped (flip height 0).
std::vector<Ends> cellLines(int32_t rung, int32_t column, const VectorBuildParts& parts = {})
{
    VectorDrawing drawing;
    DisplayDrawVDCellsProcedure(drawing, parts, VdGridRange{rung, rung, column, column}, 0);
    std::vector<Ends> ends;
    for (const cad::Entity& e : drawing.document.entities())
        if (const auto* l = std::get_if<cad::Line>(&e.shape)) ends.push_back({l->start.x, l->start.y, l->end.x, l->end.y});
    return ends;
}

class VectorCells : public VectorBuildTest {
protected:
    void SetUp() override
    {
        VectorBuildTest::SetUp();
        emptyDiagram(4, 5);
    }
};

} // namespace

// Plane 1 stubs run left and right at the box's line, plane 0 stubs up and
// down; bit 3 shortens a stub by the connection offset; bit 3 alone draws nothing.
TEST_F(VectorCells, StubsOfBothPlanesFullShortAndAbsent)
{
    struct Case {
        const char* what;
        int32_t plane, start, end;
        std::vector<Ends> (*expected)(const VdBox& b);
    };
    const Case cases[] = {
        {"plane 1, both full", 1, 1, 1,
         [](const VdBox& b) -> std::vector<Ends> {
             return {{b[0] - 30.0, b[1] + 15.0, double(b[0]), b[1] + 15.0},
                     {double(b[2]), b[1] + 15.0, b[2] + 30.0, b[1] + 15.0}};
         }},
        {"plane 1, short left, no right", 1, 1 | 8, 0,
         [](const VdBox& b) -> std::vector<Ends> { return {{b[0] - 15.0, b[1] + 15.0, double(b[0]), b[1] + 15.0}}; }},
        {"plane 0, full top, short bottom", 0, 1, 1 | 8,
         [](const VdBox& b) -> std::vector<Ends> {
             return {{b[0] + 15.0, b[1] - 30.0, b[0] + 15.0, double(b[1])},
                     {b[0] + 15.0, double(b[3]), b[0] + 15.0, b[3] + 15.0}};
         }},
        {"only the short bit", 1, 8, 8, [](const VdBox&) -> std::vector<Ends> { return {}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setCell(2, c.plane, 2, {0, c.start, c.end});
        EXPECT_EQ(cellLines(2, 2), c.expected(boxOf(2, c.plane, 2)));
        setCell(2, c.plane, 2, {});
    }
}

// A hop at a neighbouring crossing shortens the stubs in its own direction
// by 4: plane 1 beside a horizontal hop, plane 0 beside a vertical one.
TEST_F(VectorCells, HopsShortenTheStubsOfTheirOwnDirection)
{
    setCell(2, 1, 2, {0, 1, 1});
    setCell(2, 0, 3, {0, 1, 1});
    struct Case {
        int32_t selection;
        double planeOneCut, planeZeroCut;
    };
    for (const Case c : {Case{0, 0, 0}, Case{1, 4, 0}, Case{2, 0, 4}}) {
        SCOPED_TRACE(c.selection);
        SETLADXOVER(2, 2, c.selection); // the crossing right of (2, 1, 2) and below (2, 0, 3)
        const VdBox h = boxOf(2, 1, 2), v = boxOf(2, 0, 3);
        const std::vector<Ends> expected{
            {v[0] + 15.0, v[1] - 30.0, v[0] + 15.0, double(v[1])},
            {v[0] + 15.0, double(v[3]), v[0] + 15.0, v[3] + 30.0 - c.planeZeroCut},
        };
        EXPECT_EQ(cellLines(2, 3), expected);
        const std::vector<Ends> horizontal{
            {h[0] - 30.0, h[1] + 15.0, double(h[0]), h[1] + 15.0},
            {double(h[2]), h[1] + 15.0, h[2] + 30.0 - c.planeOneCut, h[1] + 15.0},
        };
        EXPECT_EQ(cellLines(2, 2), horizontal);
    }
}

// The four corner stubs of the extra-line word, in colour 0 (the foreground).
TEST_F(VectorCells, ExtraStubsAtTheFourCorners)
{
    struct Case {
        int32_t plane, bits;
        Ends (*expected)(const VdBox& b);
    };
    const Case cases[] = {
        {1, 0x01, [](const VdBox& b) { return Ends{double(b[0]), double(b[3]), b[0] - 30.0, double(b[3])}; }},
        {1, 0x0C, [](const VdBox& b) { return Ends{double(b[0]), double(b[1]), b[0] - 15.0, double(b[1])}; }},
        {1, 0x10, [](const VdBox& b) { return Ends{double(b[2]), double(b[3]), b[2] + 30.0, double(b[3])}; }},
        {1, 0xC0, [](const VdBox& b) { return Ends{double(b[2]), double(b[1]), b[2] + 15.0, double(b[1])}; }},
        {0, 0x01, [](const VdBox& b) { return Ends{double(b[0]), double(b[1]), double(b[0]), b[1] - 30.0}; }},
        {0, 0x0C, [](const VdBox& b) { return Ends{double(b[2]), double(b[1]), double(b[2]), b[1] - 15.0}; }},
        {0, 0x30, [](const VdBox& b) { return Ends{double(b[0]), double(b[3]), double(b[0]), b[3] + 15.0}; }},
        {0, 0x40, [](const VdBox& b) { return Ends{double(b[2]), double(b[3]), double(b[2]), b[3] + 30.0}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.plane << " " << c.bits);
        setCell(3, c.plane, 2, {0, 0, 0, c.bits});
        EXPECT_EQ(cellLines(3, 2), std::vector<Ends>{c.expected(boxOf(3, c.plane, 2))});
        setCell(3, c.plane, 2, {});
    }
}

// Wire colours off: the scheme's connecting-line colour; on: the wire
// style's colour. Extra stubs keep colour 0. A power point's line is never
// dashed, a wire cell's when either of its lines is.
TEST_F(VectorCells, ColoursAndDashes)
{
    globalValues().wireStyles = makeStandardWireStyles();
    programSettings().colorSchemes[0].Name = "Test";
    programSettings().colorSchemes[0].ConnectingLines = 0x332211;
    setCell(2, 1, 2, {-1, 1, 1, 0x01, 1 << 5, 2, 3});
    setCell(2, 1, 3, {1, 1, 1, 0, (1 << 4) | (1 << 5)});
    const auto build = [] {
        VectorDrawing drawing;
        DisplayDrawVDCellsProcedure(drawing, {}, VdGridRange{2, 2, 2, 3}, 0);
        std::vector<const cad::Entity*> lines;
        for (const cad::Entity& e : drawing.document.entities()) lines.push_back(&e);
        return std::make_pair(std::move(drawing), lines);
    };
    {
        auto [drawing, e] = build();
        ASSERT_EQ(e.size(), 7u); // wire: 2 stubs, an extra stub, its line; power point: 2 stubs, its line
        const cad::Colour scheme = cad::Colour::fromRgb(0x11, 0x22, 0x33);
        EXPECT_EQ(e[0]->colour, scheme);
        EXPECT_EQ(e[0]->penStyle, cad::PenStyle::Solid);
        EXPECT_EQ(e[1]->colour, scheme);
        EXPECT_EQ(e[1]->penStyle, cad::PenStyle::Dot);
        EXPECT_EQ(e[2]->colour, cad::Colour::fromIndex(7)); // the extra stub
        EXPECT_EQ(e[3]->penStyle, cad::PenStyle::Dot);      // the wire's line, dashed by bit 5
        EXPECT_EQ(e[3]->colour, scheme);
        EXPECT_EQ(e[5]->penStyle, cad::PenStyle::Dot);   // the power point's right stub
        EXPECT_EQ(e[6]->penStyle, cad::PenStyle::Solid); // its line
        for (const cad::Entity* x : e) EXPECT_EQ(drawing.document.layers()[x->layer].name, "Grid");
    }
    ACCESSGLBWIRECOLORSENABLED(1, -1);
    {
        auto [drawing, e] = build();
        const auto rgb = [](int32_t c) { return VdPenColour(c); };
        EXPECT_EQ(e[0]->colour, rgb(globalValues().wireStyles[2].WireColour));
        EXPECT_EQ(e[1]->colour, rgb(globalValues().wireStyles[3].WireColour));
        EXPECT_EQ(e[2]->colour, cad::Colour::fromIndex(7));
        EXPECT_EQ(e[3]->colour, rgb(globalValues().wireStyles[3].WireColour)); // the line takes the right/bottom colour
    }
}

// What a cell holds goes to the build's parts: symbols, rung numbers and
// contact locations with a location; parts of a multi-cell symbol and
// locations of 0 get only their stubs. Plane 0 comes before plane 1.
TEST_F(VectorCells, CellContentsGoToTheBuildsParts)
{
    SIZELADSYMBOLARRAY(bench::kLastGeneratedSymbol + 2, -1);
    rw::LADSYMBOL rungNumber{};
    rungNumber.Class = 25;
    SETLADSYMBOLSTRUCTURE(bench::kLastGeneratedSymbol + 1, rungNumber);
    rw::LADSYMBOL contacts{};
    contacts.Class = 26;
    SETLADSYMBOLSTRUCTURE(bench::kLastGeneratedSymbol + 2, contacts);
    setCell(1, 1, 1, {bench::kLastGeneratedSymbol + 1});
    setCell(1, 1, 2, {bench::kLastGeneratedSymbol + 2, 1, 0, 0, 0, 0, 0, 0});
    setCell(1, 1, 3, {bench::kLastGeneratedSymbol + 2, 1, 0, 0, 0, 0, 0, 2});
    setCell(1, 0, 4, {bench::kMotorSymbol, 1, 1});
    setCell(1, 1, 4, {-4, 1, 0});
    std::vector<std::string> calls;
    VectorBuildParts parts;
    parts.drawSymbol = [&](VectorDrawing&, const VdCell& c, double flip) {
        calls.push_back("symbol " + std::to_string(c.rung) + "," + std::to_string(c.plane) + "," +
                        std::to_string(c.column) + " class " + std::to_string(c.symbolClass) + " flip " +
                        std::to_string(int(flip)));
        EXPECT_EQ(c.box, boxOf(c.rung, c.plane, c.column));
    };
    parts.drawRungNumber = [&](VectorDrawing&, const VdCell& c, double) {
        calls.push_back("rung number " + std::to_string(c.column));
    };
    parts.drawContactLocationText = [&](VectorDrawing&, const VdCell& c, const gdi::RECT&, const std::string&,
                                        double) { calls.push_back("contacts " + std::to_string(c.column)); };
    VectorDrawing drawing;
    DisplayDrawVDCellsProcedure(drawing, parts, VdGridRange{1, 1, 1, 4}, 500);
    EXPECT_EQ(calls, (std::vector<std::string>{"rung number 1", "contacts 3", "symbol 1,0,4 class 35 flip 500"}));
    // Stubs of the location cell of 0, the location cell, the motor and the multi-cell part.
    EXPECT_EQ(linesOf(drawing.document).size(), 1u + 1u + 2u + 1u);
}

// Dots at tees, hops at crossings by their selection, a dot at the left end
// of a row that a vertical wire joins; nothing on the diagram's last rung.
TEST_F(VectorCells, JunctionDotsAndHops)
{
    // Rung 2 from column 1 to 5 crossed by a vertical wire at column 3, with a
    // tee at its left end; rung 3 meeting that wire in a tee; a tee on rung 4.
    for (int32_t column : {1, 2, 3, 4}) wire(2, 1, column);
    for (int32_t column : {1, 2, 3}) wire(3, 1, column);
    for (int32_t column : {3, 4}) wire(4, 1, column);
    for (int32_t rung : {2, 3}) wire(rung, 0, 3);
    for (int32_t rung : {2, 3}) wire(rung, 0, 1);
    wire(4, 0, 4);
    SETRUNGUSAGEARRAY(0, 0);
    ASSERT_EQ(CELLINTERSECTLT(2, 1, 1), 3);
    ASSERT_EQ(CELLINTERSECTRB(2, 1, 2), 4);
    ASSERT_EQ(CELLINTERSECTRB(3, 1, 2), 3);
    ASSERT_EQ(CELLINTERSECTRB(4, 1, 3), 3);
    const auto centreOf = [](int32_t rung, int32_t column) {
        std::array<int32_t, 4> box{};
        GETXOVERXY(1.0f, rung, column, box.data(), 0, 0);
        return cad::Point{box[0] + 8.0, box[1] + 8.0};
    };
    struct Case {
        int32_t selection;
        cad::EntityKind kind;
        std::vector<cad::Point> hop; // its ends from the centre
    };
    for (const Case& c : {Case{0, cad::EntityKind::Circle, {}}, Case{1, cad::EntityKind::Polyline, {{-4, 0}, {4, 0}}},
                          Case{2, cad::EntityKind::Polyline, {{0, -4}, {0, 4}}}}) {
        SCOPED_TRACE(c.selection);
        SETLADXOVER(2, 2, c.selection);
        cad::Document d;
        DisplayDrawVDXoversProcedure(d, VdGridRange{1, 4, 1, 5}, 1000);
        ASSERT_EQ(d.entities().size(), 3u);
        const auto flipped = [](cad::Point p) { return cad::Point{p.x, 1000 - p.y}; };
        // Rung 2: the left-end dot, then the crossing; rung 3: the tee's dot.
        const auto& leftEnd = std::get<cad::Circle>(d.entities()[0].shape);
        EXPECT_EQ(leftEnd.centre, flipped(centreOf(2, 0)));
        EXPECT_EQ(leftEnd.radius, 2);
        EXPECT_TRUE(d.entities()[0].filled);
        EXPECT_EQ(d.entities()[0].fillColour, cad::Colour::fromRgb(0, 0, 0));
        EXPECT_EQ(d.entities()[0].colour, cad::Colour::fromIndex(7));
        const cad::Entity& crossing = d.entities()[1];
        EXPECT_EQ(crossing.kind(), c.kind);
        const cad::Point centre = centreOf(2, 2);
        if (c.kind == cad::EntityKind::Polyline) {
            const auto& hop = std::get<cad::Polyline>(crossing.shape);
            EXPECT_EQ(hop.vertices, (std::vector<cad::Point>{flipped({centre.x + c.hop[0].x, centre.y + c.hop[0].y}),
                                                             flipped({centre.x + c.hop[1].x, centre.y + c.hop[1].y})}));
            EXPECT_EQ(hop.bulges, std::vector<double>{-1.0471975511966});
            EXPECT_FALSE(crossing.filled);
            EXPECT_EQ(crossing.colour, cad::Colour::fromIndex(7));
        } else {
            EXPECT_EQ(std::get<cad::Circle>(crossing.shape).centre, flipped(centre));
        }
        EXPECT_EQ(std::get<cad::Circle>(d.entities()[2].shape).centre, flipped(centreOf(3, 2)));
    }
    cad::Document lastRung;
    DisplayDrawVDXoversProcedure(lastRung, VdGridRange{4, 4, 1, 5}, 0);
    EXPECT_TRUE(lastRung.entities().empty());
}

// The diagram's last column is left out too; with one column that takes the
// dot at the left end of a row with it.
TEST_F(VectorCells, NoJunctionsOnTheLastColumn)
{
    emptyDiagram(4, 1);
    wire(2, 1, 1);
    wire(2, 0, 1);
    wire(3, 0, 1);
    SETRUNGUSAGEARRAY(0, 0);
    ASSERT_EQ(CELLINTERSECTLT(2, 1, 1), 3);
    cad::Document d;
    DisplayDrawVDXoversProcedure(d, VdGridRange{1, 4, 1, 1}, 0);
    EXPECT_TRUE(d.entities().empty());
    emptyDiagram(4, 2);
    wire(2, 1, 1);
    wire(2, 0, 1);
    wire(3, 0, 1);
    DisplayDrawVDXoversProcedure(d, VdGridRange{1, 4, 1, 2}, 0);
    EXPECT_EQ(d.entities().size(), 1u);
}
