/*
 * Tests the panel button table and the simulation script, two engine tables reached through
 * exported calls. The button tests build records with one-based entries, store them, run a delete,
 * move or reset over the table and read the records back. The script tests drive one entry point
 * whose first argument picks the operation, so a step list is built, changed and read by operation
 * number. Both tables outlive a single test, so each fixture clears its own on teardown.
 */
#include "engine/model/drawing_layer.h"
#include "engine/model/model_services.h"
#include "engine/model/panel_buttons.h"
#include "engine/model/setup.h"
#include "engine/rw16.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace rw16;

namespace {

struct Cell {
    int32_t rung, plane, column;
};

// Entries are one-based: cell i goes to slot i + 1 and slot 0 stays zero. Action is 10 + i, so a
// test can tell which entry has moved; the third cell gets 12. The caption is padded with blanks,
// has no terminator and must not exceed the field's 64 characters.
rw::PBASSIGNMENT button(const std::string& caption, const std::vector<Cell>& cells, int32_t classType = 3)
{
    rw::PBASSIGNMENT b{};
    std::fill(std::begin(b.Caption), std::end(b.Caption), ' ');
    std::copy(caption.begin(), caption.end(), b.Caption);
    for (size_t i = 0; i < cells.size(); ++i) {
        const auto e = static_cast<size_t>(i + 1);
        b.Rung[e] = cells[i].rung;
        b.Plane[e] = cells[i].plane;
        b.Column[e] = cells[i].column;
        b.ClassType[e] = classType;
        b.Action[e] = static_cast<int32_t>(10 + i);
    }
    b.EntryCount = static_cast<int32_t>(cells.size());
    return b;
}

// Starts from a zeroed record, so a number the engine refuses reads as zeros and not as leftover
// data.
rw::PBASSIGNMENT readButton(int32_t n)
{
    rw::PBASSIGNMENT b{};
    GETPANELBUTTONSTRUCTURE(n, b);
    return b;
}

std::vector<int32_t> entryRungs(const rw::PBASSIGNMENT& b)
{
    std::vector<int32_t> rungs;
    for (int32_t i = 1; i <= b.EntryCount; ++i) rungs.push_back(b.Rung[i]);
    return rungs;
}

class PanelButtons : public ::testing::Test {
protected:
    void SetUp() override { SIZEPANELBUTTONASSIGNMENTARRAY(kLastPanelButton); }
    void TearDown() override
    {
        panelButtons() = {};
        modelServices().symbolClassType = savedClassType_;
        SIZELADINDEXARRAY(0, 0);
    }

    // Copied while gtest constructs the fixture, before a test body can replace the service, so
    // TearDown can put the earlier function back.
    const std::function<int32_t(int32_t)> savedClassType_ = modelServices().symbolClassType;
};

rw::ScriptStep step(int32_t enabled, int32_t classType = 3, int32_t rung = 0, int32_t plane = 0,
                    int32_t column = 0)
{
    rw::ScriptStep s{};
    s.Enabled = enabled;
    s.ClassType = classType;
    s.Rung = rung;
    s.Plane = plane;
    s.Column = column;
    return s;
}

// Takes the step by value, so whatever the operation writes into it is lost. Tests that need the
// record back, as with operation 4, call the engine directly with their own variable.
int32_t script(int32_t op, int32_t n, rw::ScriptStep s = {}) { return ACCESSSIMULATIONSCRIPTARRAY(op, n, s); }

// Operation 1 with count 0 drops the old steps first; operation 3 then appends, so step numbers
// follow the vector's order from 1.
void loadScript(const std::vector<rw::ScriptStep>& steps)
{
    script(1, 0);
    for (const rw::ScriptStep& s : steps) script(3, 0, s);
}

// Operation 0 gives the step count and operation 4 copies step k out. Rung serves as a label here:
// tests give steps different rungs and compare the resulting order.
std::vector<int32_t> scriptRungs()
{
    std::vector<int32_t> rungs;
    for (int32_t k = 1; k <= script(0, 0); ++k) {
        rw::ScriptStep s{};
        ACCESSSIMULATIONSCRIPTARRAY(4, k, s);
        rungs.push_back(s.Rung);
    }
    return rungs;
}

class SimulationScript : public ::testing::Test {
protected:
    void TearDown() override
    {
        scriptSteps() = {};
        setUpDrawingLayer();
    }
};

} // namespace

TEST_F(PanelButtons, NewTableHasBlankCaptionsAndZeros)
{
    const rw::PBASSIGNMENT b = readButton(7);
    EXPECT_EQ(std::string(b.Caption, sizeof b.Caption), std::string(64, ' '));
    EXPECT_EQ(b.EntryCount, 0);
    for (size_t i = 0; i < rw::kPanelButtonEntries; ++i)
        EXPECT_EQ(b.Rung[i] | b.Plane[i] | b.Column[i] | b.ClassType[i] | b.Action[i], 0);
    // Number 20 lies past the table, so the read must leave the caller's record as it was.
    rw::PBASSIGNMENT untouched = button("x", {});
    GETPANELBUTTONSTRUCTURE(20, untouched);
    EXPECT_EQ(untouched.Caption[0], 'x');
}

TEST_F(PanelButtons, DeletingACellClosesTheGap)
{
    SETPANELBUTTONSTRUCTURE(0, button("A", {{1, 0, 1}, {2, 1, 2}, {3, 0, 3}}));
    SETPANELBUTTONSTRUCTURE(3, button("B", {{2, 1, 2}, {5, 0, 5}}));
    SETPANELBUTTONSTRUCTURE(4, button("C", {{2, 1, 2}}));

    // The last argument limits the delete to button 3. Buttons 0 and 4 still hold the cell, hence
    // the count of 2.
    DELETEPANELBUTTONASSIGNMENTS(2, 1, 2, 3);
    EXPECT_EQ(entryRungs(readButton(3)), std::vector<int32_t>({5}));
    EXPECT_EQ(ISASSIGNEDTOPANELBUTTON(2, 1, 2), 2);

    // With -1 the delete runs over all buttons. Button 0 loses its middle entry, entry 3 moves to
    // slot 2 with all its fields, and the freed slot 3 is zeroed.
    DELETEPANELBUTTONASSIGNMENTS(2, 1, 2, -1);
    const rw::PBASSIGNMENT a = readButton(0);
    EXPECT_EQ(entryRungs(a), std::vector<int32_t>({1, 3}));
    EXPECT_EQ(a.Action[2], 12); // C's action moved down with it
    EXPECT_EQ(a.ClassType[3], 0);
    EXPECT_EQ(readButton(4).EntryCount, 0);
    EXPECT_EQ(ISASSIGNEDTOPANELBUTTON(2, 1, 2), 0);
}

TEST_F(PanelButtons, MovingACellUpdatesEveryButton)
{
    SETPANELBUTTONSTRUCTURE(1, button("A", {{1, 0, 1}, {4, 1, 4}}, 7));
    SETPANELBUTTONSTRUCTURE(19, button("B", {{4, 1, 4}}, 7));
    // Moves cell 4, 1, 4 to 9, 0, 8. Matching entries get the new address but keep class type 7,
    // and the count of 2 shows that button 19 was reached as well as button 1.
    UPDATEPANELBUTTONASSIGNMENTS(4, 1, 4, 9, 0, 8);
    const rw::PBASSIGNMENT a = readButton(1);
    EXPECT_EQ(a.Rung[2], 9);
    EXPECT_EQ(a.Plane[2], 0);
    EXPECT_EQ(a.Column[2], 8);
    EXPECT_EQ(a.ClassType[2], 7);
    EXPECT_EQ(a.Rung[1], 1);
    EXPECT_EQ(ISASSIGNEDTOPANELBUTTON(9, 0, 8), 2);
}

TEST_F(PanelButtons, InvalidButtonsAreEmptiedAndMarked)
{
    SIZELADINDEXARRAY(5, 5);
    SETLADINDEXSYMBOLPTR(1, 0, 1, 2); // symbol 2: class type 3
    SETLADINDEXSYMBOLPTR(2, 0, 1, 4); // symbol 4: class type 9
    SETLADINDEXSYMBOLPTR(3, 0, 1, -1);
    // An entry stays valid while its cell's symbol has the class type stored in the entry, here 3.
    // Symbol 2 matches, symbol 4 gives 9, and a cell without a symbol fails too.
    modelServices().symbolClassType = [](int32_t symbol) { return symbol == 2 ? 3 : symbol == 4 ? 9 : -1; };

    SETPANELBUTTONSTRUCTURE(0, button("Start", {{1, 0, 1}, {2, 0, 1}}));
    SETPANELBUTTONSTRUCTURE(1, button("Wire", {{3, 0, 1}}));
    SETPANELBUTTONSTRUCTURE(2, button("Keep", {{1, 0, 1}}));
    SETPANELBUTTONSTRUCTURE(3, button(std::string(60, 'W'), {{4, 0, 1}}));
    RESETINVALIDPANELBUTTONS();

    // One bad entry is enough: cell 1 of this button is valid, yet the whole button is emptied
    // because cell 2 is not.
    const rw::PBASSIGNMENT start = readButton(0);
    EXPECT_EQ(std::string(start.Caption, 6), "*Start");
    EXPECT_EQ(start.EntryCount, 0);
    EXPECT_EQ(start.Rung[1] | start.ClassType[1] | start.Action[2], 0);
    EXPECT_EQ(readButton(1).Caption[0], '*');
    EXPECT_EQ(readButton(2).EntryCount, 1);
    EXPECT_EQ(std::string(readButton(2).Caption, 4), "Keep");
    // The star pushes the text right and the marked caption ends at 60 characters: 60 letters
    // become a star and 59 letters, followed by four blanks.
    const rw::PBASSIGNMENT full = readButton(3);
    EXPECT_EQ(std::string(full.Caption, 64), "*" + std::string(59, 'W') + "    ");
}

TEST_F(PanelButtons, DamagedEntryCountStaysWithinTheEntries)
{
    rw::PBASSIGNMENT b = button("X", {{1, 0, 1}});
    // One real entry with a count of 200. The count is held to 10, so removing the single match
    // leaves 9.
    b.EntryCount = 200;
    SETPANELBUTTONSTRUCTURE(5, b);
    EXPECT_EQ(ISASSIGNEDTOPANELBUTTON(1, 0, 1), 1);
    DELETEPANELBUTTONASSIGNMENTS(1, 0, 1, 5);
    EXPECT_EQ(readButton(5).EntryCount, 9);
}

TEST_F(SimulationScript, CreateResizeAndBadCounts)
{
    EXPECT_EQ(script(1, 3), 3);
    // A negative count is refused with 0 and the three existing steps survive, unlike count 0,
    // which empties the table.
    EXPECT_EQ(script(1, -1), 0);
    EXPECT_EQ(script(0, 0), 3);
    EXPECT_EQ(script(2, 5), 5);
    EXPECT_EQ(script(1, 0), 0);
    EXPECT_EQ(script(0, 0), 0);
    EXPECT_EQ(script(42, 1), 0);
}

TEST_F(SimulationScript, InsertAppendAndRemove)
{
    loadScript({step(1, 3, 1), step(1, 3, 2)});
    // Operation 7 inserts at the given position: 0 means the front, 8 lies past the end and
    // appends, and 2 puts the step before the old second one.
    EXPECT_EQ(script(7, 0, step(1, 3, 9)), 3);
    EXPECT_EQ(script(7, 3 + 5, step(1, 3, 8)), 4);
    EXPECT_EQ(script(7, 2, step(1, 3, 7)), 5);
    EXPECT_EQ(scriptRungs(), std::vector<int32_t>({9, 7, 1, 2, 8}));

    // Positions 0 and 6 are outside the five steps, so nothing is removed.
    EXPECT_EQ(script(-1, 0), 0);
    EXPECT_EQ(script(-1, 6), 0);
    EXPECT_EQ(script(-1, 2), 4);
    EXPECT_EQ(scriptRungs(), std::vector<int32_t>({9, 1, 2, 8}));

    rw::ScriptStep out = step(0, 0, 77);
    EXPECT_EQ(ACCESSSIMULATIONSCRIPTARRAY(4, 5, out), 0);
    EXPECT_EQ(out.Rung, 77);
    EXPECT_EQ(script(5, 4, step(1, 3, 6)), 1);
    EXPECT_EQ(scriptRungs().back(), 6);
}

TEST_F(SimulationScript, InsertIntoATableNeverCreated)
{
    EXPECT_EQ(script(0, 0), 0);
    EXPECT_EQ(script(7, 0, step(1, 3, 4)), 1);
    EXPECT_EQ(scriptRungs(), std::vector<int32_t>({4}));
}

TEST_F(SimulationScript, NextEnabledStepAndDoneMarks)
{
    loadScript({step(0), step(1), step(0), step(1)});
    // Each pair is a start and the next enabled step after it. The start itself is not considered,
    // so 2 gives 4, and 0 means none was found or the start is out of range.
    const std::vector<std::pair<int32_t, int32_t>> cases{{0, 2}, {2, 4}, {4, 0}, {-1, 0}, {9, 0}};
    for (const auto& [after, next] : cases) EXPECT_EQ(script(8, after), next) << after;

    EXPECT_EQ(script(6, 5), 1);
    // Step 3 is disabled, so the mark is not limited to enabled steps.
    rw::ScriptStep s{};
    ACCESSSIMULATIONSCRIPTARRAY(4, 3, s);
    EXPECT_EQ(s.Done, 5);
}

TEST_F(SimulationScript, DrawingObjectSteps)
{
    // Object steps carry the object's step number in Rung and its handle in Plane.
    loadScript({step(1, -1, 1, 500), step(1, -2, 2, 500), step(1, -1, 4, 500), step(1, kPromptStepClassType, 3, 500),
                step(1, 3, 1, 600)});
    // The result is the lowest unused step number: 1, 2 and 4 are taken, and the prompt step's 3
    // does not count. An object without steps gets 1.
    EXPECT_EQ(script(10, 500), 3);
    EXPECT_EQ(script(10, 700), 1);
    EXPECT_EQ(script(11, 500), 4);

    SIZEDRAWINGOBJECTARRAY(0, 3);
    for (int32_t n = 1; n <= 3; ++n) {
        rw::DRAWINGOBJECT o{};
        o.ObjectType = kLineObject;
        o.Handle = n == 2 ? 500 : 600;
        o.Options = 4;
        ACCESSDRAWINGOBJECTSTRUCTURE(1, 0, n, o);
    }
    // Sets the lowest bit of Options, 4 to 5, on objects whose handle occurs in an object step.
    EXPECT_EQ(script(9, 0), 1);
    const std::vector<int32_t> options{drawingObjects(0)->at(1)->Options, drawingObjects(0)->at(2)->Options,
                                       drawingObjects(0)->at(3)->Options};
    EXPECT_EQ(options, std::vector<int32_t>({4, 5, 4})); // the cell step's 600 is no handle
}

TEST_F(SimulationScript, MovingACellUpdatesItsSteps)
{
    loadScript({step(1, 3, 2, 1, 5), step(1, 3, 2, 0, 5)});
    // The second step differs just in its plane, which is enough to leave it in place.
    UPDATESIMULATIONSCRIPTPOSITION(2, 1, 5, 8, 0, 3);
    EXPECT_EQ(scriptRungs(), std::vector<int32_t>({8, 2}));
    EXPECT_EQ(ISASSIGNEDTOSIMULATIONSCRIPT(8, 0, 3), 0);
}
