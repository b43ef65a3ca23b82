/*
 * Shapes are added to in-memory drawings through the AddVD functions and checked by what comes
 * back: the returned entity with its shape, colour, pen and fill, and the document's layers,
 * blocks and entity list. A target names the layer, the height that y is flipped against and
 * optionally a block, so one call decides both where an entity is stored and how its position is
 * converted. Expected values are worked out by hand from the arguments, with no engine or printer
 * involved.
 */
#include "app/printing/vector_adders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace relaywright;

namespace {

constexpr double kPi = 3.14159265358979323846;

// A flip height of 0 leaves y as given, so tests using this target expect their input coordinates
// back; without a block the entity goes into the document itself.
const VdTarget kGrid{"Grid", 0, std::nullopt};

} // namespace

TEST(VectorAdders, PenColoursBlackAndWhiteBecomeTheForeground)
{
    struct Case {
        int32_t colour;
        cad::Colour expected;
    };
    // The lowest byte is red: 0x010203 becomes red 3, green 2, blue 1. Only exact black and white
    // turn into index 7; 0xFEFFFF, one step off white, keeps its own colour.
    for (const Case c : {Case{0, cad::Colour::fromIndex(7)}, Case{0xFFFFFF, cad::Colour::fromIndex(7)},
                         Case{0xFEFFFF, cad::Colour::fromRgb(255, 255, 254)}, Case{0x0000FF, cad::Colour::fromRgb(255, 0, 0)},
                         Case{0x010203, cad::Colour::fromRgb(3, 2, 1)}}) {
        SCOPED_TRACE(c.colour);
        EXPECT_EQ(VdPenColour(c.colour), c.expected);
        cad::Document d;
        EXPECT_EQ(AddVDLine(d, 0, 0, 1, 1, VdPen{c.colour, 0, 0}, kGrid).colour, c.expected);
    }
    // An image gets a literal black here, not the index 7 that a black pen would give.
    cad::Document d;
    EXPECT_EQ(AddVDImage(d, "a.bmp", 0, 0, 1, 1, kGrid).colour, cad::Colour::fromRgb(0, 0, 0));
}

// Positions flip, lengths do not; the layer is made on first use; a block
// target puts the entity into the block.
TEST(VectorAdders, FlipHeightLayersAndBlocks)
{
    cad::Document d;
    // With a flip height of 100, y becomes 100 - y: 10 turns into 90 and 30 into 70, while x is
    // kept.
    const cad::Entity& line = AddVDLine(d, 1, 10, 5, 30, VdPen{0, 0, 2}, VdTarget{"Grid", 100, std::nullopt});
    const auto& l = std::get<cad::Line>(line.shape);
    EXPECT_EQ(l.start, (cad::Point{1, 90}));
    EXPECT_EQ(l.end, (cad::Point{5, 70}));
    EXPECT_EQ(line.penStyle, cad::PenStyle::Dot);
    EXPECT_EQ(d.layers()[line.layer].name, "Grid");
    const auto& rect = std::get<cad::Rectangle>(
        AddVDRect(d, 2, 10, 30, 20, VdPen{}, VdFill{0x00FF00, 1}, VdTarget{"Legend", 100, std::nullopt}).shape);
    EXPECT_EQ(rect.corner, (cad::Point{2, 90}));
    EXPECT_EQ(rect.height, 20);
    EXPECT_TRUE(d.entities().back().filled);
    EXPECT_EQ(d.entities().back().fillColour, cad::Colour::fromRgb(0, 255, 0));
    const uint32_t block = d.addBlock("K");
    AddVDCircle(d, 1, 1, 2, VdPen{}, VdFill{}, VdTarget{"Grid", 0, block});
    EXPECT_EQ(d.blocks()[block].entities.size(), 1u);
    EXPECT_EQ(d.entities().size(), 2u);
    // The corners come in reverse order, so the function has to sort them: the corner takes the
    // smaller x and y, the width is 40 - 10 and the height 30 - 5.
    const auto& fromBox = std::get<cad::Rectangle>(AddVDRectFromBox(d, 40, 30, 10, 5, VdPen{}, VdFill{}, kGrid).shape);
    EXPECT_EQ(fromBox.corner, (cad::Point{10, 5}));
    EXPECT_EQ(fromBox.width, 30);
    EXPECT_EQ(fromBox.height, 25);
    const auto& image = std::get<cad::Image>(AddVDImageFromBox(d, "p.bmp", 9, 8, 1, 2, "Legend", 0).shape);
    EXPECT_EQ(image.corner, (cad::Point{1, 2}));
    EXPECT_EQ(image.display, 25);
}

TEST(VectorAdders, RoundedRectanglesCornerIsAThirdOfTheSmallerSideAtMostThirty)
{
    struct Case {
        double width, height, r;
    };
    // A 60 wide box gives 60 / 3 = 20; 120 would give 40 and is held at 30; in the last case the
    // height is the smaller side, 45 / 3 = 15.
    for (const Case c : {Case{60, 300, 20}, Case{120, 300, 30}, Case{300, 45, 15}}) {
        SCOPED_TRACE(c.width);
        cad::Document d;
        const auto& p = std::get<cad::Polyline>(
            AddVDRoundRectFromBox(d, 10, 400, 10 + c.width, 400 - c.height, VdPen{}, VdFill{}, kGrid).shape);
        const double x = 10, y = 400 - c.height, w = c.width, h = c.height, r = c.r;
        // The outline starts on the side with the lowest y, just past its corner, and closes by
        // repeating the first point. That makes nine vertices but eight bulges, 0 for a straight
        // side and 0.4 for a corner in turn.
        const std::vector<cad::Point> expected{{x + r, y},     {x + w - r, y}, {x + w, y + r}, {x + w, y + h - r},
                                               {x + w - r, y + h}, {x + r, y + h}, {x, y + h - r}, {x, y + r},
                                               {x + r, y}};
        EXPECT_EQ(p.vertices, expected);
        EXPECT_EQ(p.bulges, (std::vector<double>{0, 0.4, 0, 0.4, 0, 0.4, 0, 0.4}));
    }
}

TEST(VectorAdders, TallEllipsesTurnTheirAxisAndTheirAngles)
{
    cad::Document d;
    // The box is 20 by 40, so the longer radius lies along y and the axis turns by a quarter.
    // Angles count from that axis, so each loses pi / 2: 0 wraps round to 3 pi / 2 and pi becomes
    // pi / 2.
    const cad::Entity& tall = AddVDEllipseFromBox(d, 17, 0, 0, 20, 40, 0, kPi, VdPen{}, VdFill{}, kGrid);
    const auto& e = std::get<cad::Ellipse>(tall.shape);
    EXPECT_EQ(e.centre, (cad::Point{10, 20}));
    EXPECT_EQ(e.majorRadius, 20);
    EXPECT_EQ(e.minorRadius, 10);
    EXPECT_NEAR(e.axisAngle, kPi / 2, 1e-12);
    EXPECT_NEAR(e.startAngle, 3 * kPi / 2, 1e-12);
    EXPECT_NEAR(e.endAngle, kPi / 2, 1e-12);
    EXPECT_EQ(tall.tag, "17");
    // The arc keeps its place: from the right end of the box round the top.
    const cad::Box box = d.boundingBox(tall);
    EXPECT_NEAR(box.left, 0, 1e-9);
    EXPECT_NEAR(box.right, 20, 1e-9);
    EXPECT_NEAR(box.bottom, 20, 1e-9);
    const auto& wide = std::get<cad::Ellipse>(AddVDEllipse(d, 5, 0, 0, 40, 20, 0, 0, VdPen{}, VdFill{}, kGrid).shape);
    EXPECT_EQ(wide.majorRadius, 20);
    EXPECT_EQ(wide.axisAngle, 0);
    // Equal angles stand for the whole ellipse, so the quarter turn must shift both alike.
    const auto& whole = std::get<cad::Ellipse>(AddVDEllipse(d, 5, 0, 0, 20, 40, 0, 0, VdPen{}, VdFill{}, kGrid).shape);
    EXPECT_EQ(whole.startAngle, whole.endAngle); // still the whole ellipse
}

TEST(VectorAdders, PolylinesTakeTheValuesInPairs)
{
    cad::Document d;
    // A single value makes no point: the result is null and the document stays empty, so callers
    // must check the pointer.
    const std::vector<double> one{5};
    EXPECT_EQ(AddVDPolyline(d, one, VdPen{}, VdFill{}, kGrid), nullptr);
    EXPECT_TRUE(d.entities().empty());
    // The fifth value has no partner and is dropped; the pairs flip against 10, so (1, 2) becomes
    // (1, 8).
    const std::vector<double> five{1, 2, 3, 4, 5};
    const cad::Entity* p = AddVDPolyline(d, five, VdPen{}, VdFill{}, VdTarget{"Grid", 10, std::nullopt});
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::get<cad::Polyline>(p->shape).vertices, (std::vector<cad::Point>{{1, 8}, {3, 6}}));
}

TEST(VectorAdders, TextsAreSeventySevenHundredthsOfTheirHeight)
{
    cad::Document d;
    // The style has to be in the document before a text uses it; an unknown name throws, as the
    // last check shows.
    d.addTextStyle({"S", "Arial", 0});
    cad::Box bounds;
    const cad::Entity& text =
        AddVDText(d, 5, 100, "K1", 10, 1.05, "S", {2, 8}, 0x0000FF, 1, VdTarget{"Grid", 150, std::nullopt}, &bounds);
    const auto& t = std::get<cad::Text>(text.shape);
    EXPECT_DOUBLE_EQ(t.height, 7.7);
    EXPECT_EQ(t.insertion, (cad::Point{5, 50}));
    EXPECT_EQ(t.widthFactor, 1.05);
    EXPECT_EQ(t.horizontal, 2);
    EXPECT_EQ(t.vertical, 8);
    EXPECT_EQ(text.text, "K1");
    EXPECT_EQ(text.penWidth, 1);
    EXPECT_EQ(text.colour, cad::Colour::fromRgb(255, 0, 0));
    // The box ends at the insertion point on the right and at the top, so with this alignment the
    // text runs to the left of the point and below it.
    EXPECT_NEAR(bounds.right, 5, 1e-9);
    EXPECT_NEAR(bounds.top, 50, 1e-9);
    EXPECT_THROW(AddVDText(d, 0, 0, "x", 10, 1, "NO STYLE", {}, 0, 0, kGrid), std::invalid_argument);
}
