/*
 * Paints the assignment links, the group links and the connecting line highlight over a diagram of
 * three rungs, and counts the pixels of a colour in the whole picture or inside one symbol's box.
 * The fixture fills the global range and member tables that the links are drawn from. A test then
 * chooses what shows through the mode values, the highlight entries or the highlight values, and
 * paints. These settings persist between paints, so a test clears one before it looks at another.
 */
#include "engine/display/edit_overlays.h"

#include "engine/display/symbol_geometry.h"
#include "engine/model/assignments.h"
#include "tests/engine/display/overlay_test_support.h"
#include "tests/platform/gdi/gdi_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace rw16;
using namespace overlay_test;
using gdi_test::MemoryCanvas;

namespace {

constexpr int kSize = 420;
constexpr int32_t kRelayCoil = 7;

// The call takes a block of six values; the tests vary the first three and leave the rest 0. All
// zeros means that nothing is being worked on.
void setModeValues(int32_t kind, int32_t assignment, int32_t group)
{
    const std::array<int32_t, 6> values{kind, assignment, group, 0, 0, 0};
    SETASSIGNMENTMODEVALUES(values.data());
}

// An entry's number and its kind are stored by separate calls and are read together, so they are
// set as a pair.
void setEntry(int32_t entry, int32_t number, int32_t kind)
{
    SETGLBHIGHLIGHTGROUPPTR(entry, number);
    SETGLBHIGHLIGHTGROUPTYPES(entry, kind);
}

// Assignment 1: parent (1, 1, 1) with children (3, 1, 1), (3, 1, 3) and a
// record at the parent's own cell. Switch group 1: (1, 1, 3), (2, 1, 4), (3, 1, 4).
class EditOverlays : public OverlayTest {
protected:
    void SetUp() override
    {
        setUpDiagram(3, 4);
        place(1, 1, 1, 5);
        // The parent's cell points at assignment 1, whose range {1, 3} names the first and last
        // record in the assignment table. Groups use the same scheme with their own range and
        // member tables.
        SETLADINDEXASSIGNMENTPTR(1, 1, 1, 1);
        assignmentRanges().dim(0, 1);
        *assignmentRanges().at(1) = {1, 3};
        assignmentTable().dim(0, 3);
        // The second record is the parent's own cell, there to show that no link is drawn from a
        // symbol to itself.
        const std::array<std::array<int32_t, 3>, 3> children{{{3, 1, 1}, {1, 1, 1}, {3, 1, 3}}};
        for (int32_t i = 1; i <= 3; ++i) {
            const auto& c = children[static_cast<size_t>(i - 1)];
            rw::LADASSIGNMENT record{};
            record.ChildRung = c[0], record.ChildPlane = c[1], record.ChildColumn = c[2];
            // The record is filled in its wide form and narrowed into the table's stored form.
            rw::narrow(record, *assignmentTable().at(i));
        }
        groupRanges(GroupKind::Switch).dim(0, 1);
        *groupRanges(GroupKind::Switch).at(1) = {1, 3};
        groupMembers(GroupKind::Switch).dim(0, 3);
        const std::array<std::array<int32_t, 3>, 3> members{{{1, 1, 3}, {2, 1, 4}, {3, 1, 4}}};
        for (int32_t i = 1; i <= 3; ++i) {
            const auto& m = members[static_cast<size_t>(i - 1)];
            *groupMembers(GroupKind::Switch).at(i) = rw::GROUPMEMBER{2, m[0], m[1], m[2]};
        }
    }
    // The modes, entries and tables are global and would otherwise show up in the next test's
    // pictures.
    void TearDown() override
    {
        setModeValues(0, 0, 0);
        for (int32_t e = 0; e < 3; ++e) setEntry(e, 0, 0);
        SETHIGHLIGHTCONNECTINGLINEVALUES(-1, 0, 0, 0, 0, 0, 0, 0, 0);
        assignmentRanges().dim(0, 0);
        assignmentTable().dim(0, 0);
        groupRanges(GroupKind::Switch).dim(0, 0);
        groupMembers(GroupKind::Switch).dim(0, 0);
        OverlayTest::TearDown();
    }

    // The three overlays in the display frame's order.
    static QImage paint(const std::string& name)
    {
        MemoryCanvas canvas(kSize, kSize);
        const OverlayView view{canvas.dc, 0, 0, 1.0f};
        drawAssignmentLinks(view);
        drawGroupLinks(view);
        DISPLAYDRAWHIGHLIGHTCONNECTINGLINESPROCEDURE(canvas.dc, 0, 0, 1.0f);
        // The deep copy lets the picture outlive the canvas, which is destroyed on return.
        QImage image = canvas.image().copy();
        savePicture(image, name);
        return image;
    }
    static QRect box(int32_t rung, int32_t plane, int32_t column) { return qRect(symbolBox(1.0f, rung, plane, column, 0, 0)); }
};

TEST_F(EditOverlays, AssignmentLinksRunBetweenTheSymbolsFromTheParent)
{
    setModeValues(kRelayCoil, 1, 0);
    setEntry(1, 0, 1);
    const QImage image = paint("edit_overlays_assignment");
    EXPECT_GT(countColour(image, kOrange), 100);
    // The lines stop half a box and two pixels short of the centres, clear of the symbols.
    for (const QRect& b : {box(1, 1, 1), box(3, 1, 1), box(3, 1, 3)})
        EXPECT_EQ(countColour(image, kOrange, b.adjusted(6, 6, -6, -6)), 0);
    // Something leaves the parent towards both children, nothing towards the parent's own record.
    const QRect parent = box(1, 1, 1);
    // The strip starts at the parent's bottom row and reaches 30 rows down, where links to the
    // children on rung 3 have to leave.
    EXPECT_GT(countColour(image, kOrange, QRect(parent.left(), parent.bottom(), parent.width(), 30)), 5);

    // With permission 10 set, the same mode and entries draw no links at all.
    setPermissionSetting(10, 1);
    EXPECT_EQ(countColour(paint("edit_overlays_troubleshooting"), kOrange), 0);
}

TEST_F(EditOverlays, GroupLinksOfTheWorkedOnGroupAndOfTheEntries)
{
    setModeValues(2, 0, 1); // switch group 1 worked on
    EXPECT_GT(countColour(paint("edit_overlays_switch_group"), kOrange), 60);
    // Without this the worked-on group would still be drawn along with the entry tested next.
    setModeValues(0, 0, 0);
    // Entry 2 of a switch group in the group colour; of kind 1 or 2 nothing.
    setEntry(2, 1, 3);
    EXPECT_GT(countColour(paint("edit_overlays_entry_2"), kYellow), 60);
    for (const int32_t kind : {1, 2}) {
        setEntry(2, 1, kind);
        EXPECT_EQ(countColour(paint("edit_overlays_entry_2_none"), kYellow) +
                      countColour(paint("edit_overlays_entry_2_none"), kCyan),
                  0)
            << kind;
    }
    setEntry(2, 0, 0);
    // Entry 1 of an assignment: drawn unless it is the one assignment mode works on.
    setEntry(1, -1, 1);
    EXPECT_GT(countColour(paint("edit_overlays_entry_1"), kCyan), 60);
    setModeValues(1, 1, 0);
    EXPECT_EQ(countColour(paint("edit_overlays_entry_1_skipped"), kCyan), 0);
    setModeValues(3, 1, 0);
    EXPECT_GT(countColour(paint("edit_overlays_entry_1_other_kind"), kCyan), 60);
}

TEST_F(EditOverlays, ConnectingLineHighlightLooks)
{
    // Rung 2 along: a wire cell with both lines, an empty cell, a cell whose line is in the buffer.
    place(2, 1, 1, kWireCell);
    // Bits 1 and 2 mark both lines of the cell as held in the buffer.
    SETLADINDEXRBLINE(2, 1, 3, 1 | 2);
    const auto frameRed = gdi::RGB(255, 0, 0) & 0xFFFFFF;
    const auto frameGreen = gdi::RGB(0, 255, 0) & 0xFFFFFF;
    // The second value picks the look: 1 erases in red, 0 draws in green. The third is a rung and
    // the fourth a column; the column counts when the rung is 0.
    SETHIGHLIGHTCONNECTINGLINEVALUES(0, 1, 2, 9, 0, 0, 0, 0, 0); // rung 2 wins over column 9
    const QImage erase = paint("edit_overlays_erase");
    EXPECT_GT(countColour(erase, static_cast<int32_t>(frameRed), box(2, 1, 1)), 20) << "the wire cell's box";
    EXPECT_EQ(countColour(erase, static_cast<int32_t>(frameRed), box(2, 1, 2)), 0);
    // Moved right by 31, the box covers the line stub after the cell. Two columns are trimmed at
    // each side so that pixels of neighbouring frames are not counted.
    const QRect bufferedStub = box(2, 1, 3).translated(31, 0);
    EXPECT_EQ(countColour(erase, static_cast<int32_t>(frameRed), bufferedStub.adjusted(2, 0, -2, 0)), 0);

    SETHIGHLIGHTCONNECTINGLINEVALUES(0, 0, 0, 2, 0, 0, 0, 0, 0); // column 2 down, draw look
    const QImage draw = paint("edit_overlays_draw");
    // A column runs through the plane 0 cells and a rung through those of plane 1, so the plane 1
    // cell beside it stays unmarked.
    EXPECT_GT(countColour(draw, static_cast<int32_t>(frameGreen), box(1, 0, 2)), 20) << "empty cells show their box";
    EXPECT_EQ(countColour(draw, static_cast<int32_t>(frameGreen), box(1, 1, 2)), 0);

    // A range that ends past the last rung is dropped whole and not cut to fit; ending it at rung
    // 3 draws it.
    SETHIGHLIGHTCONNECTINGLINEVALUES(1, 0, 1, 2, 0, 1, 0, 4, 0); // plane 0 rungs 1..4 of 3: nothing
    EXPECT_EQ(countColour(paint("edit_overlays_range_beyond"), static_cast<int32_t>(frameGreen)), 0);
    SETHIGHLIGHTCONNECTINGLINEVALUES(1, 0, 1, 2, 0, 1, 0, 3, 0);
    EXPECT_GT(countColour(paint("edit_overlays_range"), static_cast<int32_t>(frameGreen)), 60);
    // Permission 10, which hides the assignment links, leaves this highlight on.
    setPermissionSetting(10, 1);
    EXPECT_GT(countColour(paint("edit_overlays_range_troubleshooting"), static_cast<int32_t>(frameGreen)), 60);
}

} // namespace
