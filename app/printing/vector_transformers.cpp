/*
 * Adds a transformer's brackets, labels and lead lines to the vector drawing.
 * DisplayDrawVDXfmrsProcedure walks the engine's records, turns each one's cell into a box whose y
 * is flipped once, and hands that box to the three drawing functions. Label places are constant
 * data: the record's kind, jumper kind and plane choose the rows, then plane and orientation
 * choose one spot in each row. The offsets are written for y growing upwards.
 */
#include "app/printing/vector_transformers.h"

#include "app/printing/vector_adders.h"
#include "app/printing/vector_text.h"
#include "app/records/engine_codes.h"
#include "engine/rw16.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace relaywright {
namespace {

constexpr int32_t kNoJumper = 0, kOneBracket = 2;
constexpr int32_t kLabelPoints = 6;

const VdTarget kUnflipped{kGridLayer, 0, std::nullopt};

// The coordinates are x, y pairs in one flat list; the span only borrows them for the length of
// the call.
void addPolyline(cad::Document& document, std::initializer_list<double> coordinates)
{
    AddVDPolyline(document, std::span<const double>(coordinates.begin(), coordinates.size()), VdPen{}, VdFill{},
                  kUnflipped);
}

enum class Edge : uint8_t { L, R, T, B };

double edge(const VdXfmrBox& box, Edge e)
{
    switch (e) {
    case Edge::L: return box.L;
    case Edge::R: return box.R;
    case Edge::T: return box.T;
    case Edge::B: return box.B;
    }
    return 0;
}

// A label's insertion point: an edge and an offset for x and for y.
struct LabelSpot {
    // Offsets count from the named edge: for a box with L 100 and T 800, {E::L, -14, E::T, 29} is
    // the point 86, 829.
    Edge x;
    int32_t dx;
    Edge y;
    int32_t dy;
};

// One row of label places: the label and its place in plane 1 and plane 0,
// orientation flag set or clear (none where the row does not apply).
struct LabelRow {
    int32_t label;
    std::optional<LabelSpot> horizontalSet, horizontalClear, verticalSet, verticalClear;
};

using E = Edge;
// Labels 1 to 4 go at the side the jumper brackets take, labels 5 to 7 at the opposite one: in
// plane 1 with the flag set, label 1 is at R + 3 and label 5 at L - 12.
const LabelRow kLabel1{1, {{E::R, 3, E::T, 29}}, {{E::L, -14, E::T, 29}}, {{E::L, -35, E::B, -17}}, {{E::L, -35, E::T, 6}}};
const LabelRow kLabel2OfKind6{2, {{E::R, 3, E::T, 4}}, {{E::L, -14, E::T, 4}}, {{E::L, 2, E::B, 14}}, {{E::L, 2, E::T, -8}}};
const LabelRow kLabel2FirstRule{2, {{E::R, 3, E::T, -14}}, {{E::L, -14, E::T, -14}}, {{E::L, -2, E::B, -17}}, {{E::L, -2, E::T, 6}}};
const LabelRow kLabel3FirstRule{3, {{E::R, 3, E::B, 4}}, {{E::L, -14, E::B, 5}}, {{E::L, 20, E::B, -17}}, {{E::L, 20, E::T, 6}}};
// labelRows takes the second rule in the horizontal plane only, so the vertical places stay empty.
const LabelRow kLabel2SecondRule{2, {{E::R, 3, E::T, -4}}, {{E::L, -14, E::T, -4}}, std::nullopt, std::nullopt};
const LabelRow kLabel3SecondRule{3, {{E::R, 3, E::B, -6}}, {{E::L, -14, E::B, -6}}, std::nullopt, std::nullopt};
const LabelRow kLabel4{4, {{E::R, 3, E::B, -38}}, {{E::L, -14, E::B, -38}}, {{E::L, 54, E::B, -17}}, {{E::L, 54, E::T, 6}}};
const LabelRow kLabel5{5, {{E::L, -12, E::T, 29}}, {{E::R, 4, E::T, 29}}, {{E::L, -35, E::T, 5}}, {{E::L, -35, E::B, -16}}};
const LabelRow kLabel6{6, {{E::L, -12, E::T, 4}}, {{E::R, 2, E::T, 4}}, {{E::L, 2, E::T, 9}}, {{E::L, 2, E::B, -16}}};
const LabelRow kLabel7{7, {{E::L, -13, E::B, -38}}, {{E::R, 4, E::B, -38}}, {{E::L, 54, E::T, 5}}, {{E::L, 54, E::B, -16}}};

constexpr int32_t kCentreTappedKind = 6;
constexpr int32_t kKindWithoutLabel6 = 4;

// The rows written, in label order: labels 2 and 3 by the kind and the
// jumper kind, label 6 not for kind 4.
std::vector<const LabelRow*> labelRows(const rw::XFMR& t)
{
    std::vector<const LabelRow*> rows{&kLabel1};
    const int32_t kind = t.Kind, jumper = t.WindingType;
    // Kind 6 is tested before the jumper kind and gets label 2 but no label 3.
    if (kind == kCentreTappedKind) {
        rows.push_back(&kLabel2OfKind6);
    } else if (t.Plane == kHorizontalPlane) {
        // The order of the tests decides mixed cases: kind 7 with jumper kind 2 matches here
        // first, so label 2 goes at T - 14 and not at T - 4.
        if (jumper == 1 || kind == 7 || kind == 8)
            rows.insert(rows.end(), {&kLabel2FirstRule, &kLabel3FirstRule});
        else if (jumper == 2 || kind == 9 || kind == 10)
            rows.insert(rows.end(), {&kLabel2SecondRule, &kLabel3SecondRule});
    } else if (jumper != kNoJumper || (kind >= 8 && kind <= 11)) {
        // Without a jumper, kinds 8 to 11 qualify in this plane, against 7 to 10 in the horizontal
        // one.
        rows.insert(rows.end(), {&kLabel2FirstRule, &kLabel3FirstRule});
    }
    rows.insert(rows.end(), {&kLabel4, &kLabel5});
    if (kind != kKindWithoutLabel6) rows.push_back(&kLabel6);
    rows.push_back(&kLabel7);
    return rows;
}

// A label's 4 characters as stored, up to a NUL.
std::string labelText(const rw::XFMR& t, int32_t label)
{
    const std::array<const char*, 7> labels{t.Label1, t.Label2, t.Label3, t.Label4, t.Label5, t.Label6, t.Label7};
    const char* text = labels[static_cast<size_t>(label - 1)];
    // A field filled to its last character has no NUL, so the length is given; Label1's size
    // serves for all seven, which must stay equally long.
    std::string value(text, sizeof t.Label1);
    if (const size_t end = value.find('\0'); end != std::string::npos) value.resize(end);
    return value;
}

VdXfmrBox transformerBox(const rw::XFMR& t, double invertHeight)
{
    std::array<int32_t, 4> box{};
    GETSYMBOLBOXXY(1.0f, t.Rung, t.Plane, t.Column, box.data(), 0, 0);
    // With invertHeight 1000 a top of 200 becomes 800 and a bottom of 260 becomes 740; 0 leaves y
    // as the engine gives it.
    const auto flipped = [invertHeight](double y) { return invertHeight != 0 ? invertHeight - y : y; };
    return VdXfmrBox{double(box[0]), flipped(box[1]), double(box[2]), flipped(box[3])};
}

} // namespace

void DisplayDrawVDXfmrsProcedure(cad::Document& document, double invertHeight)
{
    rw::SymbolSize size{};
    GETDLLSYMBOLSIZESTRUCTURE(size, 2);
    for (int32_t n = 1; n <= GETUBXFMR(); ++n) {
        rw::XFMR transformer{};
        ACCESSXFMRSTRUCTURE(n, transformer, 0);
        const VdXfmrBox box = transformerBox(transformer, invertHeight);
        DrawVDXfmrJumperLines(document, transformer.Plane, box, transformer.WindingType, transformer.Orientation);
        DrawVDXfmrConnectionLabels(document, box, transformer);
        DrawVDXfmrLeadLines(document, size, transformer.Plane, box, 1);
        DrawVDXfmrLeadLines(document, size, transformer.Plane, box, 2);
    }
}

void DrawVDXfmrJumperLines(cad::Document& document, int32_t plane, const VdXfmrBox& box, int32_t jumperKind,
                           int32_t orientation)
{
    if (jumperKind == kNoJumper) return;
    const bool turned = orientation != 0;
    // The names bind by position to the struct's members; all are doubles, so reordering them
    // there would swap edges here without a compile error.
    const auto [L, T, R, B] = box;
    const double X = turned ? R : L, Y = turned ? B : T;
    const double o = turned ? 2 : -2, m = turned ? 6 : -6;
    const double u = turned ? -2 : 2, t = turned ? -5 : 5;
    if (plane == kHorizontalPlane) {
        if (jumperKind == kOneBracket) {
            // With L 100, T 800 and the flag clear this runs 98,796 to 94,796 to 94,774 to 98,774:
            // a bracket open towards the cell.
            addPolyline(document, {X + o, T - 4, X + m, T - 4, X + m, T - 26, X + o, T - 26});
            return;
        }
        // Each of the two brackets crosses an edge of the cell, from 4 inside it to 28 beyond it.
        addPolyline(document, {X + o, T - 4, X + m, T - 4, X + m, T + 28, X + o, T + 28});
        addPolyline(document, {X + o, B + 4, X + m, B + 4, X + m, B - 28, X + o, B - 28});
        return;
    }
    if (jumperKind == kOneBracket) {
        addPolyline(document, {L + 4, Y + u, L + 4, Y + t, L + 26, Y + t, L + 26, Y + u});
        return;
    }
    addPolyline(document, {L + 4, Y + u, L + 4, Y + t, L - 28, Y + t, L - 28, Y + u});
    addPolyline(document, {R - 4, Y + u, R - 4, Y + t, R + 28, Y + t, R + 28, Y + u});
}

void DrawVDXfmrConnectionLabels(cad::Document& document, const VdXfmrBox& box, const rw::XFMR& transformer)
{
    const VdFont font{"Arial", kLabelPoints, false, false, false};
    const double ascent = GetFontTextMetrics(font).tmAscent;
    const std::string style = GetVDTextStyleName(document, font);
    const bool turned = transformer.Orientation != 0;
    const bool horizontal = transformer.Plane == kHorizontalPlane;
    for (const LabelRow* row : labelRows(transformer)) {
        const std::optional<LabelSpot>& spot = horizontal ? (turned ? row->horizontalSet : row->horizontalClear)
                                                          : (turned ? row->verticalSet : row->verticalClear);
        if (!spot) continue;
        AddVDText(document, edge(box, spot->x) + spot->dx, edge(box, spot->y) + spot->dy,
                  labelText(transformer, row->label), ascent, 1, style, {cad::kAlignLeft, kHangingCode}, 0, 0,
                  kUnflipped);
    }
}

void DrawVDXfmrLeadLines(cad::Document& document, const rw::SymbolSize& size, int32_t plane, const VdXfmrBox& box,
                         int32_t side)
{
    const auto [L, T, R, B] = box;
    const double c = size.CentreOffset;
    if (plane == kHorizontalPlane) {
        // Any side other than 1 counts as 2.
        const double x = side == 1 ? L : R;
        const double v = 2.0 * size.VerticalLineLength;
        // With c 10, a VerticalLineLength of 20 and T 800 the line runs from 825 to 850; a doubled
        // length under 15 would make it run back towards the cell.
        AddVDLine(document, x, T + c + 15, x, T + c + v, VdPen{}, kUnflipped);
        AddVDLine(document, x, B - c - 15, x, B - c - v, VdPen{}, kUnflipped);
        return;
    }
    const double y = side == 1 ? T : B;
    const double h = 2.0 * size.HorizontalLineLength;
    AddVDLine(document, L - c - 15, y, L - c - h, y, VdPen{}, kUnflipped);
    AddVDLine(document, R + c + 15, y, R + c + h, y, VdPen{}, kUnflipped);
}

} // namespace relaywright
