/*
 * Follows transformers through placing, rotating, highlighting and deleting on the fixture's
 * diagram. A transformer takes three cells in a row, is recorded at its middle cell and owns a set
 * of four power points, so an edit has to keep cells, transformer table and power points in step.
 * The tests compare all three after each operation, along with the messages shown on a refusal.
 * Indexes in both tables start at 1 and close up after a deletion.
 */
#include "engine/model/transformer_editing.h"

#include "engine/model/configuration.h"
#include "engine/model/power_point_sets.h"
#include "tests/engine/model/circuit_editing_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace rw16;
using namespace circuit_editing;

namespace {

using TransformerEditing = CircuitEditing;
using Cells = std::vector<CellAddress>;

const ShownMessage kNoRoomForTransformer{
    "Unable to add transformer. A transformer requires three contingent cells. The diagram "
    "currently does not have three contingent empty cells for the transformer to be placed in.",
    "The Relaywright", 48};
const ShownMessage kFifteenWithTransformers{
    "The total number of power points and transformers combined cannot exceed fifteen.", "The Relaywright", 48};

// Returns 0 on success, 1 when there is no room and 2 when the limit of fifteen is reached. The
// position found is dropped, so callers read it from the transformer itself.
int32_t addTransformer(int32_t kind, int32_t winding, int32_t rung, int32_t column, int32_t orientation = 1)
{
    int32_t outRung = -1, outColumn = -1;
    return SETXFMR(kind, winding, 4, rung, orientation, column, 1, 0, outRung, outColumn);
}

// The export writes nine numbers: rung, plane and column for the first, middle and last cell in
// turn.
Cells cellsOf(int32_t n)
{
    std::array<int32_t, 9> out{};
    GETXFMRCELLPOSITIONS(n, out.data());
    return {{out[0], out[1], out[2]}, {out[3], out[4], out[5]}, {out[6], out[7], out[8]}};
}

// Labels are four characters padded with blanks and have no terminator, so the length is passed
// explicitly.
std::string label(const char (&text)[4]) { return std::string(text, 4); }

rw::LADINDEX cellAt(CellAddress a)
{
    rw::LADINDEX cell{};
    GETLADINDEX(a.rung, a.plane, a.column, cell);
    return cell;
}

} // namespace

TEST_F(TransformerEditing, PlacedAlongTheStartRungWithItsSet)
{
    int32_t outRung = -1, outColumn = -1;
    ASSERT_EQ(SETXFMR(4, 1, 4, 2, 1, 3, 1, 0, outRung, outColumn), 0);
    EXPECT_EQ(outRung, 2);
    EXPECT_EQ(outColumn, 3);
    EXPECT_EQ(cellsOf(1), (Cells{{2, 0, 3}, {2, 0, 4}, {2, 0, 5}}));
    const rw::XFMR x = transformer(1);
    // The column is 4, not the requested 3, because the record points at the middle cell.
    // Orientation is stored as 0 for a transformer along a rung, although the request passed 1.
    EXPECT_EQ((std::array<int32_t, 8>{x.Rung, x.Plane, x.Column, x.Kind, x.WindingType, x.Orientation, x.InService,
                                      x.FirstPowerPoint}),
              (std::array<int32_t, 8>{2, 0, 4, 4, 1, 0, 255, 1}));
    EXPECT_EQ(label(x.Label1) + label(x.Label2) + label(x.Label5) + label(x.Label6) + label(x.Label7),
              "H1  H3  X1      X2  ");
    EXPECT_EQ(symbolCodeAt(2, 0, 3), -2);
    EXPECT_EQ(symbolCodeAt(2, 0, 4), 6);
    EXPECT_EQ(symbolCodeAt(2, 0, 5), -3);
    const rw::LADINDEX first = cellAt({2, 0, 3});
    const rw::LADINDEX middle = cellAt({2, 0, 4});
    EXPECT_EQ((std::array<int32_t, 3>{first.DescriptionText, first.IdBoxText1, first.IdBoxText2}),
              (std::array<int32_t, 3>{-1, -1, -1}));
    EXPECT_EQ(first.WireIdText1, 0);
    EXPECT_EQ((std::array<int32_t, 2>{middle.WireIdText1, middle.WireIdText2}), (std::array<int32_t, 2>{-1, -1}));
    EXPECT_EQ(first.LTLine & 3, 3);
    EXPECT_EQ(middle.LTLine & 1, 0); // kind 4: the middle lines carry the shape bit only
    EXPECT_EQ(middle.Enabled, 1);
    EXPECT_EQ((std::array<int32_t, 4>{first.WireStyle5, first.WireStyle6, middle.WireStyle5, middle.WireStyle6}),
              (std::array<int32_t, 4>{4, 4, 0, 0}));
    const std::array<int32_t, 3> colours{qbColor(12), qbColor(11), qbColor(11)};
    // A set has four entries, but a transformer uses only the first three, so the fourth keeps
    // zeros.
    for (int32_t t = 1; t <= 4; ++t) {
        const rw::POWERPOINT p = powerPoint(t);
        EXPECT_EQ(p.PowerType, t <= 3 ? 4 : 0);
        EXPECT_EQ(p.XfmrNumber, t <= 3 ? 1 : 0);
        EXPECT_EQ(p.Active, t == 1 || t == 3 ? 1 : 0) << t; // kind 4 leaves terminal 2 out
        // Keeps terminal 4 from indexing past the three colours.
        if (t <= 3) {
            EXPECT_EQ(p.FlowColour, colours[static_cast<size_t>(t - 1)]);
        }
        EXPECT_EQ(p.DisplayId, 0);
    }
    EXPECT_EQ(GETXFMRINDEXFROMLOCATION(2, 0, 4), 1);
    // Only the middle cell leads to the transformer's index; an outer cell gives 0.
    EXPECT_EQ(GETXFMRINDEXFROMLOCATION(2, 0, 3), 0);
    // The result is the cell's place within the transformer, here the third.
    EXPECT_EQ(ISCELLXFMR(2, 0, 5), 3);
    EXPECT_TRUE(messages.empty());
}

TEST_F(TransformerEditing, MiddleCodeAndLabelsByKindAndWinding)
{
    struct Case {
        int32_t kind, winding, code;
        const char* firstLabel;
        const char* lastLabel;
    };
    const Case cases[] = {{6, 0, 2, "    ", "    "}, {5, 0, 3, "    ", "    "}, {5, 2, 4, "H1  ", "X2  "},
                          {4, 0, 5, "    ", "    "}, {8, 0, 7, "H1  ", "X4  "}, {9, 0, 8, "H1  ", "X4  "},
                          {11, 0, 9, "H1  ", "X4  "}, {10, 0, 10, "H1  ", "X4  "}};
    // Counts the transformers placed so far, which is also the index of the newest one.
    int32_t n = 0;
    for (const Case& c : cases) {
        // Each request names the same start cell, which is taken after the first pass, so the
        // position is read back from the transformer and not assumed.
        ASSERT_EQ(addTransformer(c.kind, c.winding, 1, 1), 0);
        ++n;
        const rw::XFMR x = transformer(n);
        EXPECT_EQ(symbolCodeAt(x.Rung, x.Plane, x.Column), c.code) << c.kind;
        EXPECT_EQ(label(x.Label1), c.firstLabel) << c.kind;
        EXPECT_EQ(label(x.Label7), c.lastLabel) << c.kind;
    }
}

TEST_F(TransformerEditing, RefusalsChangeNothing)
{
    // Leaves two free cells along rung 1 and two down column 4. Neither run reaches three, so the
    // request must fail for lack of room.
    fillAllBut({{1, 0, 1}, {1, 0, 2}, {2, 1, 4}, {3, 1, 4}});
    EXPECT_EQ(addTransformer(6, 0, 1, 1), 1);
    EXPECT_EQ(messages, std::vector<ShownMessage>{kNoRoomForTransformer});
    EXPECT_EQ(GETUBXFMR(), 0);

    fillAllBut({});
    // Code 0 empties a cell. Rungs 1 to 3 of column 6 now give enough room in plane 1, so a
    // refusal can only come from the limit.
    for (int32_t c = 1; c <= 3; ++c) occupy(5, 1, c, 0);
    for (int32_t r = 1; r <= 3; ++r) occupy(r, 1, 6, 0);
    // Sixty power points are fifteen sets of four, which leaves no set for a transformer.
    SIZEPOWERPOINTARRAY(60);
    messages.clear();
    EXPECT_EQ(addTransformer(6, 0, 1, 1), 2);
    EXPECT_EQ(messages, std::vector<ShownMessage>{kFifteenWithTransformers});
    EXPECT_EQ(GETUBPOWERPOINT(), 60);
    EXPECT_EQ(GETUBXFMR(), 0);
    EXPECT_EQ(symbolCodeAt(1, 1, 6), 0);
}

TEST_F(TransformerEditing, OrientationRequestChoosesThePlaneFirstTried)
{
    // Request 0 tries plane 1 first, where a transformer runs down a column: rungs 2, 3 and 4,
    // with the middle on rung 3.
    ASSERT_EQ(addTransformer(6, 0, 2, 2, 0), 0);
    EXPECT_EQ(cellsOf(1), (Cells{{2, 1, 2}, {3, 1, 2}, {4, 1, 2}}));
    const rw::XFMR x = transformer(1);
    EXPECT_EQ((std::array<int32_t, 3>{x.Rung, x.Plane, x.Column}), (std::array<int32_t, 3>{3, 1, 2}));
}

TEST_F(TransformerEditing, RotatingACentreTappedTransformerTwiceRestoresIt)
{
    ASSERT_EQ(addTransformer(5, 0, 1, 1), 0);
    // A reference into the live table, so it shows later changes, while placed below is a copy
    // taken before the first turn.
    PackedCell& middle = *ladderCell(1, 0, 2);
    // Styles are numbered from 1, so an offset of 5 reaches WireStyle6.
    middle[rw::LadIndexOffset::WireStyle1 + 5] = 9; // a second style on the powered end
    const PackedCell placed = middle;
    int32_t rung = 1, plane = 0, column = 2, bits = 0, connection = 5;
    // Puts probe 0 on connection 5 of the middle cell; the call with 2 further down reads it back.
    ACCESSPROBE(1, 0, rung, plane, column, bits, connection);

    ROTATEXFMR(1, 0, 2);
    const rw::LADINDEX turned = cellAt({1, 0, 2});
    EXPECT_EQ(transformer(1).Orientation, 1);
    EXPECT_EQ(turned.Rotated, 1);
    EXPECT_EQ(turned.LTLine & 3, 3);
    EXPECT_EQ(turned.RBLine & 3, 2);
    // The turn swaps the two ends: the 9 moves from style 6 to style 5, and the 0 goes the other
    // way.
    EXPECT_EQ(turned.WireStyle5, 9);
    EXPECT_EQ(turned.WireStyle6, 0);
    ACCESSPROBE(2, 0, rung, plane, column, bits, connection);
    // The probe stays on its cell but must follow its connection to the turned position.
    EXPECT_EQ(connection, GETROTATEDSYMBOLCONNECTION(1, 5, 0));
    EXPECT_EQ((std::array<int32_t, 3>{rung, plane, column}), (std::array<int32_t, 3>{1, 0, 2}));

    ROTATEXFMR(1, 0, 2);
    EXPECT_EQ(transformer(1).Orientation, 0);
    // Comparing the whole packed cell also catches changes in fields that are not checked one by
    // one.
    EXPECT_EQ(middle, placed);
}

TEST_F(TransformerEditing, WholeTransformerHighlightedFromAnyOfItsCells)
{
    ASSERT_EQ(addTransformer(6, 0, 3, 2, 0), 0); // plane 1, rungs 3..5 of column 2
    SETLADINDEXHIGHLIGHT(3, 1, 2, 1);
    SETLADINDEXHIGHLIGHT(5, 1, 2, 1);
    // Asked from the middle, cells 3 and 5 are tested and both are highlighted. Asked from rung 3,
    // the unlit middle cell makes the answer 0.
    EXPECT_EQ(ISENTIREXFMRHIGHLIGHTED(4, 1, 2), 1);
    EXPECT_EQ(ISENTIREXFMRHIGHLIGHTED(3, 1, 2), 0);
    SETLADINDEXHIGHLIGHT(4, 1, 2, 1);
    EXPECT_EQ(ISENTIREXFMRHIGHLIGHTED(3, 1, 2), 1);
    EXPECT_EQ(ISENTIREXFMRHIGHLIGHTED(5, 1, 2), 1);
    SETLADINDEXHIGHLIGHT(3, 1, 2, 0);
    EXPECT_EQ(ISENTIREXFMRHIGHLIGHTED(3, 1, 2), 1); // the cell passed in is not tested
    EXPECT_EQ(ISENTIREXFMRHIGHLIGHTED(5, 1, 2), 0);
    EXPECT_EQ(ISENTIREXFMRHIGHLIGHTED(1, 1, 1), 0);
}

TEST_F(TransformerEditing, DeletingRenumbersTheSetsAndTransformersBehindIt)
{
    int32_t rung = 0, column = 0;
    // A plain set comes first, so transformer numbers and set numbers differ. It holds power
    // points 1-4, and the transformers start at 5, 9 and 13.
    ASSERT_EQ(SETPOWERPOINTS(1, 1, 6, 1, nullptr, 0, 1, rung, column), 0); // set 1
    ASSERT_EQ(addTransformer(6, 0, 1, 1), 0);                              // transformer 1, set 2
    ASSERT_EQ(addTransformer(4, 0, 2, 1), 0);                              // transformer 2, set 3
    ASSERT_EQ(addTransformer(5, 0, 3, 1), 0);                              // transformer 3, set 4

    std::array<uint8_t, 24> removed{};
    // The packed 24-byte record is handed back as it was before the deletion, so its first power
    // point is still 5.
    DELETEXFMR(1, 0, 2, removed.data());
    rw::XFMR copy{};
    SHORTTOLONGXFMR(removed, copy);
    EXPECT_EQ((std::array<int32_t, 3>{copy.Kind, copy.Column, copy.FirstPowerPoint}),
              (std::array<int32_t, 3>{6, 2, 5}));
    EXPECT_EQ(GETUBXFMR(), 2);
    EXPECT_EQ(GETUBPOWERPOINT(), 12);
    for (int32_t c = 1; c <= 3; ++c) EXPECT_EQ(symbolCodeAt(1, 0, c), 0);
    // Four power points were removed, so the later sets move from 9 to 5 and from 13 to 9.
    EXPECT_EQ(transformer(1).FirstPowerPoint, 5);
    EXPECT_EQ(transformer(2).FirstPowerPoint, 9);
    EXPECT_EQ(transformer(1).Kind, 4);
    // Each transformer's set names the transformer's new index.
    EXPECT_EQ(powerPoint(5).XfmrNumber, 1);
    EXPECT_EQ(powerPoint(9).XfmrNumber, 2);
    EXPECT_EQ(powerPoint(9).SetNumber, 3);
    // The plain set lies before the deleted one and belongs to no transformer, so it must stay as
    // it was.
    EXPECT_EQ(powerPoint(1).XfmrNumber, 0);
    EXPECT_EQ(GETXFMRINDEXFROMLOCATION(3, 0, 2), 2);

    DELETEXFMR(1, 0, 2, nullptr); // nothing there any more
    EXPECT_EQ(GETUBXFMR(), 2);
}
