/*
 * Checks the in-memory vector document: its tables of layers, text styles and blocks, the ids of
 * entities, the references that adding refuses, and the geometry of bounding boxes, transforms and
 * text cells. Most tests build a small document, change it through its methods and compare ids or
 * boxes with values worked out by hand. Order matters when building one, because a layer, style or
 * block must exist before an entity that refers to it is added.
 */
#include "platform/cad/document.h"

#include "platform/cad/text_layout.h"
#include "tests/platform/cad/cad_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

using namespace cad;
using cad_test::entityOf;
using cad_test::expectBox;
using cad_test::kPi;

namespace {

// Lists the ids of the model space in drawing order, back to front; entities inside blocks are not
// included.
std::vector<EntityId> idsOf(const Document& d)
{
    std::vector<EntityId> ids;
    for (const Entity& e : d.entities()) ids.push_back(e.id());
    return ids;
}

} // namespace

TEST(VectorDocument, StartsWithLayerZeroAndNamesLayersWhateverTheirCase)
{
    Document d;
    ASSERT_EQ(d.layers().size(), 1u);
    EXPECT_EQ(d.layers()[0].name, "0");
    const uint32_t grid = d.addLayer("Grid");
    // Adding a layer again under another case returns the existing number, whereas text styles and
    // blocks throw on a repeated name, as checked below.
    EXPECT_EQ(d.addLayer("GRID"), grid);
    EXPECT_EQ(d.findLayer("grid"), grid);
    EXPECT_FALSE(d.findLayer("Legend"));
    EXPECT_FALSE(d.layers()[grid].frozen || d.layers()[grid].locked);
    d.addTextStyle({"Plain", "Arial", 0});
    EXPECT_THROW(d.addTextStyle({"PLAIN", "Arial", kStyleBold}), std::invalid_argument);
    d.addBlock("K");
    EXPECT_THROW(d.addBlock("k"), std::invalid_argument);
}

// Ids name entities through removals and reordering; a selection keeps the
// ids it was made with and skips those removed since.
TEST(VectorDocument, IdsSurviveRemovalReorderingAndSelections)
{
    Document d;
    const uint32_t grid = d.addLayer("Grid");
    std::vector<EntityId> ids;
    // Circle i has its centre at x = i and radius 1; those with odd i lie on "Grid", so the layer
    // selection must pick numbers 1 and 3.
    for (int i = 0; i < 4; ++i) ids.push_back(d.add(entityOf(Circle{{double(i), 0}, 1}, i % 2 ? grid : 0)).id());
    EXPECT_EQ(idsOf(d), ids);
    const std::string_view layers[] = {"grid"};
    const SelectionSet& set = d.selectLayers("Temp", layers);
    EXPECT_EQ(set.entities, (std::vector<EntityId>{ids[1], ids[3]}));
    d.remove(ids[1]);
    // Removing an id that names nothing has no effect and does not throw.
    d.remove(12345);
    ASSERT_EQ(d.find(ids[1]), nullptr);
    ASSERT_NE(d.find(ids[2]), nullptr);
    // Taking out an entity moves the later ones up a place, so a lookup by id must still reach the
    // right circle and not its neighbour.
    EXPECT_EQ(std::get<Circle>(d.find(ids[2])->shape).centre.x, 2);
    d.sendToBack(ids[3]);
    d.bringToFront(ids[0]);
    // Removal leaves 0, 2, 3; sending 3 to the back gives 3, 0, 2, and bringing 0 to the front
    // gives 3, 2, 0.
    EXPECT_EQ(idsOf(d), (std::vector<EntityId>{ids[3], ids[2], ids[0]}));
    EXPECT_EQ(std::get<Circle>(d.find(ids[3])->shape).centre.x, 3);
    // The selection still lists the removed circle 1, which is skipped. Only circle 3 is left,
    // centred at x = 3 with radius 1, hence 2 to 4 across.
    expectBox(d.boundingBox(d.selection("TEMP")->entities), 2, -1, 4, 1);
    d.removeSelection("Temp");
    EXPECT_EQ(d.selection("Temp"), nullptr);
    const uint32_t block = d.addBlock("B");
    const EntityId inBlock = d.add(entityOf(Line{}), block).id();
    EXPECT_EQ(d.find(inBlock), nullptr); // not in the model space
    // Blocks and model space draw their ids from one rising sequence.
    EXPECT_GT(inBlock, ids[3]);
}

TEST(VectorDocument, RefusesBadReferencesSelfInsertsAndDeepNesting)
{
    Document d;
    EXPECT_THROW(d.add(entityOf(Line{}, 5)), std::invalid_argument);
    EXPECT_THROW(d.add(entityOf(Text{})), std::invalid_argument); // no style 0 yet
    EXPECT_THROW(d.add(entityOf(cad_test::insertOf(3))), std::invalid_argument);
    const uint32_t a = d.addBlock("A");
    const uint32_t b = d.addBlock("B");
    d.add(entityOf(cad_test::insertOf(b)), a);
    // "A" already inserts "B", so this would close a loop through two blocks, which could not be
    // drawn or measured to an end.
    EXPECT_THROW(d.add(entityOf(cad_test::insertOf(a)), b), std::invalid_argument);
    EXPECT_THROW(d.add(entityOf(cad_test::insertOf(a)), a), std::invalid_argument);
    // An add that throws must leave the block as it was.
    EXPECT_TRUE(d.blocks()[b].entities.empty());
    // A chain of blocks may nest 32 deep, not 33.
    uint32_t inner = b;
    // "B" is empty and counts as depth 1, so the block made in round n is n deep and the last one
    // reaches the limit exactly. Inserting that one into a further block goes one past it.
    for (int depth = 2; depth <= kDeepestNesting; ++depth) {
        const uint32_t next = d.addBlock("C" + std::to_string(depth));
        d.add(entityOf(cad_test::insertOf(inner)), next);
        inner = next;
    }
    const uint32_t tooDeep = d.addBlock("TOO DEEP");
    EXPECT_THROW(d.add(entityOf(cad_test::insertOf(inner)), tooDeep), std::invalid_argument);
    EXPECT_TRUE(d.blocks()[tooDeep].entities.empty());
}

TEST(VectorDocument, BoundingBoxesReachTheExtremesOfCurvesAndInserts)
{
    Document d;
    const uint32_t block = d.addBlock("L");
    d.add(entityOf(Line{{0, 0}, {10, 0}}), block);
    struct Case {
        const char* what;
        Shape shape;
        Box box;
    };
    // The hop of a crossing: bulge -pi/3 over 8 units bows about 4.19 up.
    const double hopRadius = 4 / std::sin(2 * std::atan(1.0471975511966));
    // A bulge is the tangent of a quarter of the arc's angle, positive when counter-clockwise, so
    // bulge 1 is a half circle; from (0, 0) to (10, 0) it dips to -5. The hop turns more than half
    // a circle: its radius is about 4.004, so it reaches slightly past both ends of the chord. The
    // closing segment from (10, 10) to (0, 0) has centre (5, 5) and radius 7.071, which gives
    // -2.071 and 12.071. Equal start and end angles mean a whole ellipse.
    const Case cases[] = {
        {"line", Line{{3, 4}, {-1, 9}}, {-1, 4, 3, 9}},
        {"rectangle", Rectangle{{1, 2}, 3, 4}, {1, 2, 4, 6}},
        {"counter-clockwise half circle", Polyline{{{0, 0}, {10, 0}}, {1}, false}, {0, -5, 10, 0}},
        {"hop", Polyline{{{-4, 0}, {4, 0}}, {-1.0471975511966}, false}, {-hopRadius, 0, hopRadius, hopRadius + std::sqrt(hopRadius * hopRadius - 16)}},
        {"closed with a bulged closing segment", Polyline{{{0, 0}, {10, 0}, {10, 10}}, {0, 0, 1}, true},
         {-2.0710678118654755, 0, 10, 12.071067811865476}},
        {"whole upright ellipse", Ellipse{{0, 0}, 20, 10, kPi / 2, 0, 0}, {-10, -20, 10, 20}},
        {"quarter of a lying ellipse", Ellipse{{0, 0}, 20, 10, 0, 0, kPi / 2}, {0, 0, 20, 10}},
        {"circle", Circle{{5, 5}, 2}, {3, 3, 7, 7}},
        {"image", Image{"x.png", {1, 1}, 2, 3, 25}, {1, 1, 3, 4}},
        {"insert turned a quarter and doubled", Insert{block, {100, 100}, 2, 2, kPi / 2}, {100, 100, 100, 120}},
        {"insert mirrored", Insert{block, {100, 100}, -1, 1, 0}, {90, 100, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The entity is measured without being added; the document is needed only to look up the
        // block of an insert.
        expectBox(d.boundingBox(entityOf(c.shape)), c.box.left, c.box.bottom, c.box.right, c.box.top, 1e-9);
    }
}

// Scaling and moving a selection, then applying the inverse, puts every shape
// back; lengths and pen widths scale, and a negative scale turns by half a turn.
TEST(VectorDocument, TransformsAndTheirInversesRestoreEveryShape)
{
    Document d = cad_test::everyKind();
    const std::vector<EntityId> ids = idsOf(d);
    // The copy must be taken before the first transform, as the restored shapes are compared with
    // it.
    const Document before = d;
    // Scaling comes first, then the shift: x = 40 becomes 40 * 0.37 - 12.5 = 2.3. The other way
    // round it would be 27.5 * 0.37 = 10.175.
    const Transform t = Transform::scaling(0.37).then(Transform::translation(-12.5, 840));
    d.transform(ids, t);
    const auto& round = std::get<Polyline>(d.entities()[3].shape);
    EXPECT_NEAR(round.vertices[1].x, 40 * 0.37 - 12.5, 1e-12);
    // Lengths take the scale but not the shift.
    EXPECT_NEAR(d.entities()[3].penWidth, 1.5 * 0.37, 1e-12);
    EXPECT_NEAR(std::get<Text>(d.entities()[6].shape).height, 7.7 * 0.37, 1e-12);
    d.transform(ids, *t.inverse());
    // Each entity is measured in its own document, since texts and inserts need its styles and
    // blocks.
    const auto box = [](const Document& doc, const Entity& e) { return doc.boundingBox(e); };
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(i);
        const Box b = box(before, before.entities()[i]);
        expectBox(box(d, d.entities()[i]), b.left, b.bottom, b.right, b.top, 1e-9);
        EXPECT_NEAR(d.entities()[i].penWidth, before.entities()[i].penWidth, 1e-12);
    }
    // Scaling by zero flattens everything to a point, so there is no way back and no inverse is
    // given.
    EXPECT_FALSE(Transform::scaling(0).inverse());
    Document turned = cad_test::everyKind();
    // The ids come from the first document; they fit here because everyKind adds its entities in
    // the same order each time. The rectangle from (10, 10) to (40, 30) lands at (-40, -30) to
    // (-10, -10).
    turned.transform(ids, Transform::scaling(-1));
    const Box r = turned.boundingBox(turned.entities()[1]);
    expectBox(r, -40, -30, -10, -10);
}

// The text cell: ascent h / 0.77, left, right or middle at x by the
// horizontal code, top at y or middle at y by the vertical code, stretched
// by the width factor.
TEST(VectorDocument, TextCellsFollowHeightAlignmentAndWidthFactor)
{
    Document d;
    const uint32_t plain = d.addTextStyle({"P", "DejaVu Sans", 0});
    const uint32_t bold = d.addTextStyle({"B", "DejaVu Sans", kStyleBold});
    // Measures "Motor M1" without adding it. The style argument replaces whatever style the text
    // was given, so bold must be passed here.
    const auto cell = [&](Text t, uint32_t style = 0) {
        t.style = style;
        Entity e = entityOf(t);
        e.text = "Motor M1";
        return d.boundingBox(e);
    };
    const Box left = cell(Text{{100, 50}, 7.7, 1, 0, plain, kAlignLeft, 8});
    const TextPlacement place = placeText(Text{{100, 50}, 7.7, 1, 0, plain, kAlignLeft, 8}, d.textStyles()[plain], "M");
    // 7.7 / 0.77 = 10.
    EXPECT_NEAR(place.ascent, 10, 1e-9);
    EXPECT_NEAR(left.top, 50, 1e-9);
    EXPECT_NEAR(left.left, 100, 1e-9);
    // The placement was made for "M" alone, yet the heights agree: the height of a cell comes from
    // the face and not from its letters.
    EXPECT_NEAR(left.height(), place.ascent + place.descent, 1e-9);
    EXPECT_GT(left.width(), 30);
    const Box right = cell(Text{{100, 50}, 7.7, 1, 0, 0, kAlignRight, 0});
    EXPECT_NEAR(right.right, 100, 1e-9);
    const Box middle = cell(Text{{100, 50}, 7.7, 1, 0, 0, kAlignCentre, kAlignMiddle});
    EXPECT_NEAR((middle.left + middle.right) / 2, 100, 1e-9);
    EXPECT_NEAR((middle.bottom + middle.top) / 2, 50, 1e-9);
    const Box wide = cell(Text{{100, 50}, 7.7, 2, 0, 0, kAlignLeft, 0});
    EXPECT_NEAR(wide.width(), 2 * left.width(), 1e-9);
    EXPECT_GT(cell(Text{{100, 50}, 7.7, 1, 0, 0, kAlignLeft, 0}, bold).width(), left.width());
    const Box upright = cell(Text{{100, 50}, 7.7, 1, kPi / 2, 0, kAlignLeft, 0});
    // Turned a quarter, the text runs upwards from its anchor, so the height of the lying cell
    // becomes the width and the left end becomes the bottom.
    EXPECT_NEAR(upright.width(), left.height(), 1e-9);
    EXPECT_NEAR(upright.bottom, 50, 1e-9);
}

TEST(VectorDocument, PaletteNumbers)
{
    struct Case {
        int n;
        Colour rgb;
    };
    // 1 and 10 are the same red, 11 is that red halfway to white, and 12 is the red at four
    // fifths, 255 * 0.8 = 204. 7 and 255 both give white, and 0 gives black.
    for (const Case c : {Case{1, Colour::fromRgb(255, 0, 0)}, Case{7, Colour::fromRgb(255, 255, 255)},
                         Case{8, Colour::fromRgb(128, 128, 128)}, Case{10, Colour::fromRgb(255, 0, 0)},
                         Case{11, Colour::fromRgb(255, 128, 128)}, Case{12, Colour::fromRgb(204, 0, 0)},
                         Case{50, Colour::fromRgb(255, 255, 0)}, Case{254, Colour::fromRgb(190, 190, 190)},
                         Case{255, Colour::fromRgb(255, 255, 255)}, Case{0, Colour::fromRgb(0, 0, 0)}}) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(paletteRgb(c.n), c.rgb);
    }
}
