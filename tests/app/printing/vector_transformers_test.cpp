/*
 * Checks how a transformer's jumper brackets, connection labels and lead lines are drawn into a
 * CAD document around one fixed box. The tests run tables of cases: each case draws into a new
 * document, so nothing carries over, and the entities are read back and compared with points
 * written as offsets from the box's edges. Y grows upward here (T is 500, B is 469), so T plus
 * something lies above the box and B minus something below it. The coordinates are whole numbers,
 * which lets the doubles be compared exactly.
 */
#include "app/printing/vector_transformers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace relaywright;

namespace {

// The first cell's box, flipped: 31 wide, 31 high.
constexpr VdXfmrBox kBox{100, 500, 131, 469};

// Keeps document order and skips entities of other kinds, so an empty result means that no
// polyline was drawn.
std::vector<std::vector<cad::Point>> polylinesOf(const cad::Document& d)
{
    std::vector<std::vector<cad::Point>> found;
    for (const cad::Entity& e : d.entities())
        if (const auto* p = std::get_if<cad::Polyline>(&e.shape)) found.push_back(p->vertices);
    return found;
}

// The labels written, by their text, with their insertion points.
std::map<std::string, cad::Point> labelsOf(const cad::Document& d)
{
    // Keyed by the full text, padding included; a repeated text would keep only its last point, so
    // labels looked up here must differ.
    std::map<std::string, cad::Point> labels;
    for (const cad::Entity& e : d.entities())
        if (const auto* t = std::get_if<cad::Text>(&e.shape)) labels[e.text] = t->insertion;
    return labels;
}

// Fields not set here stay zero. The seven labels differ, so a drawn text tells which field it
// came from.
rw::XFMR transformer(int32_t plane, int32_t kind, int32_t jumper, int32_t orientation)
{
    rw::XFMR t{};
    t.Plane = plane, t.Kind = kind, t.WindingType = jumper, t.Orientation = orientation;
    const char* labels[] = {"L1  ", "L2  ", "L3  ", "L4  ", "L5  ", "L6  ", "L7  "};
    char* fields[] = {t.Label1, t.Label2, t.Label3, t.Label4, t.Label5, t.Label6, t.Label7};
    // Copies just the four characters, without the literal's terminating zero, so the padding
    // blanks are part of the label.
    for (int i = 0; i < 7; ++i) std::memcpy(fields[i], labels[i], 4);
    return t;
}

} // namespace

// Plane 1 puts brackets left or right of the box, plane 0 above or below it; orientation 1 moves a
// single bracket to the opposite side. Jumper 0 draws none.
TEST(VectorTransformers, BracketsByJumperKindPlaneAndOrientation)
{
    using Points = std::vector<cad::Point>;
    struct Case {
        int32_t plane, jumper, orientation;
        std::vector<Points> brackets;
    };
    const double L = kBox.L, T = kBox.T, R = kBox.R, B = kBox.B;
    // The open side of a bracket faces the box. Case {1, 2, 0} runs (98, 496), (94, 496), (94,
    // 474), (98, 474), within the box's height; case {1, 1, 0} has two, reaching up to 528 and
    // down to 441.
    const Case cases[] = {
        {1, 0, 0, {}},
        {0, 0, 1, {}},
        {1, 2, 0, {{{L - 2, T - 4}, {L - 6, T - 4}, {L - 6, T - 26}, {L - 2, T - 26}}}},
        {1, 2, 1, {{{R + 2, T - 4}, {R + 6, T - 4}, {R + 6, T - 26}, {R + 2, T - 26}}}},
        {1, 1, 0,
         {{{L - 2, T - 4}, {L - 6, T - 4}, {L - 6, T + 28}, {L - 2, T + 28}},
          {{L - 2, B + 4}, {L - 6, B + 4}, {L - 6, B - 28}, {L - 2, B - 28}}}},
        {0, 2, 0, {{{L + 4, T + 2}, {L + 4, T + 5}, {L + 26, T + 5}, {L + 26, T + 2}}}},
        {0, 2, 1, {{{L + 4, B - 2}, {L + 4, B - 5}, {L + 26, B - 5}, {L + 26, B - 2}}}},
        {0, 3, 0,
         {{{L + 4, T + 2}, {L + 4, T + 5}, {L - 28, T + 5}, {L - 28, T + 2}},
          {{R - 4, T + 2}, {R - 4, T + 5}, {R + 28, T + 5}, {R + 28, T + 2}}}},
    };
    for (const Case& c : cases) {
        cad::Document d;
        DrawVDXfmrJumperLines(d, c.plane, kBox, c.jumper, c.orientation);
        // Also fixes the number of brackets, their order and the order of their vertices.
        EXPECT_EQ(polylinesOf(d), c.brackets) << c.plane << "/" << c.jumper << "/" << c.orientation;
    }
}

// Labels 2 and 3 by the rules of each plane; label 6 never for kind 4; every
// label as stored, blanks kept, in Arial 6 hanging from its point.
TEST(VectorTransformers, LabelsByTheRulesOfEachPlane)
{
    struct Case {
        int32_t plane, kind, jumper;
        std::vector<std::string> labels;
    };
    // With jumper 0 in plane 1, kind 3 has neither label 2 nor 3, kind 6 gains label 2, and kinds
    // 7 and 9 gain both; jumper 1 gives kind 3 both as well.
    const Case cases[] = {
        {1, 6, 0, {"L1  ", "L2  ", "L4  ", "L5  ", "L6  ", "L7  "}},
        {1, 7, 0, {"L1  ", "L2  ", "L3  ", "L4  ", "L5  ", "L6  ", "L7  "}},
        {1, 3, 1, {"L1  ", "L2  ", "L3  ", "L4  ", "L5  ", "L6  ", "L7  "}},
        {1, 9, 0, {"L1  ", "L2  ", "L3  ", "L4  ", "L5  ", "L6  ", "L7  "}},
        {1, 3, 0, {"L1  ", "L4  ", "L5  ", "L6  ", "L7  "}},
        {1, 4, 3, {"L1  ", "L4  ", "L5  ", "L7  "}},
        {0, 11, 0, {"L1  ", "L2  ", "L3  ", "L4  ", "L5  ", "L6  ", "L7  "}},
        {0, 4, 5, {"L1  ", "L2  ", "L3  ", "L4  ", "L5  ", "L7  "}},
        {0, 3, 0, {"L1  ", "L4  ", "L5  ", "L6  ", "L7  "}},
    };
    for (const Case& c : cases) {
        cad::Document d;
        DrawVDXfmrConnectionLabels(d, kBox, transformer(c.plane, c.kind, c.jumper, 0));
        std::vector<std::string> written;
        // Takes every entity, so anything drawn besides the expected labels breaks the comparison,
        // as does a changed order.
        for (const cad::Entity& e : d.entities()) written.push_back(e.text);
        EXPECT_EQ(written, c.labels) << c.plane << "/" << c.kind << "/" << c.jumper;
    }

    // A blank label is written as its blanks; the texts hang from their points.
    rw::XFMR blank = transformer(1, 3, 0, 0);
    // Only one label is blanked, so the key of four blanks is unique in the map.
    std::memcpy(blank.Label5, "    ", 4);
    cad::Document d;
    DrawVDXfmrConnectionLabels(d, kBox, blank);
    const auto labels = labelsOf(d);
    ASSERT_TRUE(labels.count("    "));
    const cad::Entity& first = d.entities()[0];
    EXPECT_EQ(std::get<cad::Text>(first.shape).vertical, 8);
    EXPECT_EQ(d.textStyles()[std::get<cad::Text>(first.shape).style].face, "Arial");
}

// The orientation flag moves the labels as the table says (plane 1: to the
// other side; plane 0: top and bottom swap).
TEST(VectorTransformers, OrientationMovesTheLabels)
{
    const double L = kBox.L, T = kBox.T, R = kBox.R, B = kBox.B;
    struct Case {
        int32_t plane, orientation;
        cad::Point label1, label5;
    };
    // The two sides are not exact mirrors: in plane 1 label 1 moves from x 86 to 134, but label 5
    // from 135 to 88.
    const Case cases[] = {
        {1, 0, {L - 14, T + 29}, {R + 4, T + 29}},
        {1, 1, {R + 3, T + 29}, {L - 12, T + 29}},
        {0, 0, {L - 35, T + 6}, {L - 35, B - 16}},
        {0, 1, {L - 35, B - 17}, {L - 35, T + 5}},
    };
    for (const Case& c : cases) {
        cad::Document d;
        // Kind 3 without a jumper still writes labels 1 and 5 in both planes, the two looked up
        // below.
        DrawVDXfmrConnectionLabels(d, kBox, transformer(c.plane, 3, 0, c.orientation));
        const auto labels = labelsOf(d);
        EXPECT_EQ(labels.at("L1  "), c.label1) << c.plane << "/" << c.orientation;
        EXPECT_EQ(labels.at("L5  "), c.label5) << c.plane << "/" << c.orientation;
    }
}

// Side 1 is the left edge in plane 1 and the top in plane 0; side 2 is the right edge or the
// bottom.
TEST(VectorTransformers, LeadLinesOfBothSides)
{
    const rw::SymbolSize size{31, 37, 30, 15};
    const double L = kBox.L, T = kBox.T, R = kBox.R, B = kBox.B;
    struct Case {
        int32_t plane, side;
        // Start x, start y, end x, end y; the direction counts, each line running away from the
        // box.
        std::vector<std::array<double, 4>> lines;
    };
    // Leads begin 30 units beyond the box: case {1, 1} goes from y 530 to 575 and from 439 to 394
    // at x 100, 45 units each, while plane 0 leads are 59 long.
    const Case cases[] = {
        {1, 1, {{L, T + 30, L, T + 75}, {L, B - 30, L, B - 75}}},
        {1, 2, {{R, T + 30, R, T + 75}, {R, B - 30, R, B - 75}}},
        {0, 1, {{L - 30, T, L - 89, T}, {R + 30, T, R + 89, T}}},
        {0, 2, {{L - 30, B, L - 89, B}, {R + 30, B, R + 89, B}}},
    };
    for (const Case& c : cases) {
        cad::Document d;
        DrawVDXfmrLeadLines(d, size, c.plane, kBox, c.side);
        std::vector<std::array<double, 4>> lines;
        for (const cad::Entity& e : d.entities()) {
            // Throws if the entity is not a line, which fails the test.
            const auto& l = std::get<cad::Line>(e.shape);
            lines.push_back({l.start.x, l.start.y, l.end.x, l.end.y});
        }
        EXPECT_EQ(lines, c.lines) << c.plane << "/" << c.side;
    }
}
