// Power-point sets and transformers in the real main window (started as the
// program starts, offscreen): the Components menu's Add commands, the
// transformer drag through the poll, the cell-menu commands, the crossover
// step, scrolling a cell into view, and a picture of every kind of set and
// transformer.

#include "app/commands/command_table.h"
#include "app/commands/commands.h"
#include "app/commands/menus.h"
#include "app/dialogs/message_box.h"
#include "app/display/diagram_surfaces.h"
#include "app/display/drag_driver.h"
#include "app/display/window_zoom.h"
#include "app/editing/editing_window_steps.h"
#include "app/editing/power_points.h"
#include "app/editing/scroll_cell_into_view.h"
#include "app/editing/undo_service.h"
#include "app/input/poll_state.h"
#include "app/mainwindow/main_window.h"
#include "engine/rw16.h"
#include "platform/user/user.h"
#include "tests/app/cell_planes.h"
#include "tests/app/editing/program_press_support.h"
#include "tests/app/event_pump.h"
#include "tests/app/message_recorder.h"
#include "tests/app/modal_windows.h"
#include "tests/app/program_window_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QMouseEvent>

#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace relaywright {
namespace {

using event_pump::settle;
using press_test::driveGesture;

// Symbol values found in the two end cells of a transformer. They are negative, while the middle
// cell carries the transformer's own symbol code.
constexpr int32_t kFirstEnd = -2, kLastEnd = -3;

// ---- Steps of the scroll to a cell (no window needed) ------------------------
TEST(CellScrollSteps, GoBy500sThen100sThen10sThenTheRestAndStopAtTheEnds)
{
    // From 0 to 2500 the stops are 500, 1000 and 1500, then 1600 to 2400, then 2410 to 2490, then
    // 2500. With 1000 left the steps already shrink to 100, and with 100 left to 10, so the
    // movement slows before it ends.
    std::vector<int32_t> expected;
    int32_t value = 0;
    for (int32_t step : {500, 500, 500}) expected.push_back(value += step);
    for (int i = 0; i < 9; ++i) expected.push_back(value += 100);
    for (int i = 0; i < 9; ++i) expected.push_back(value += 10);
    expected.push_back(value += 10);
    EXPECT_EQ(cellScrollSteps(0, 2500, 100000), expected);
    EXPECT_EQ(value, 2500);

    // The first step back would lead from 300 to -200. It is held at 0 and the list ends there,
    // though 1001 was asked for.
    EXPECT_EQ(cellScrollSteps(300, -1001, 5000), (std::vector<int32_t>{0})) << "back stops at 0";
    // 100 + 500 is 600. With 734 left the next step is 100, which reaches the maximum of 700, and
    // the remaining 634 are dropped.
    EXPECT_EQ(cellScrollSteps(100, 1234, 700), (std::vector<int32_t>{600, 700})) << "forward stops at the maximum";
    EXPECT_EQ(cellScrollSteps(40, -7, 100), (std::vector<int32_t>{33}));
    EXPECT_TRUE(cellScrollSteps(40, 0, 100).empty());
}

TEST(CellScrollSteps, TheDistanceCentresTheBoxOnTheSideItLeftBy)
{
    // Outer range 0..800: half is 400.
    EXPECT_EQ(cellScrollDistance(-300, -200, 0, 800), -700);
    // On the far side the box's far edge counts: 1000 - 400 = 600. On the near side it is the near
    // edge: -300 - 400 = -700. A box wholly inside the range needs no scrolling.
    EXPECT_EQ(cellScrollDistance(900, 1000, 0, 800), 600);
    EXPECT_EQ(cellScrollDistance(10, 790, 0, 800), 0);
}

TEST(PowerPointAdditions, EveryKindNamesItsEngineCall)
{
    // Kinds run from 0 to 14; one step outside at either end gives an empty result instead of an
    // engine call.
    EXPECT_FALSE(powerPointAdditionOf(-1));
    EXPECT_FALSE(powerPointAdditionOf(15));
    // With the diagram shown from its top, the search starts at rung 1. Once it is scrolled, the
    // search starts two rungs further down: 5 gives 7.
    EXPECT_EQ(additionSearchStart(1), 1);
    EXPECT_EQ(additionSearchStart(5), 7);
}

// ---- The program's main window ----------------------------------------------
class PowerPoints : public ::testing::Test {
protected:
    void SetUp() override
    {
        main_ = program_.start();
        ASSERT_NE(main_, nullptr);
        // The size is fixed because the tests turn cells into mouse positions and count on which
        // cells the window shows.
        program_test::ProgramInHome::showSingleWindow(*main_, 1000, 740);
        settle();
        // The new diagram's power point set goes: each test places its own.
        while (GETUBPOWERPOINT() >= 4) DELETEPOWERPOINTSET(1, -1);
        ASSERT_LE(GETUBXFMR(), 0);
        // Undo and the modified flag are reset after the starting set is deleted, so what a test
        // finds in them later comes from its own steps.
        RedrawDiagramWindows();
        ResetUndoRedo();
        ACCESSDIAGRAMMODIFIEDFLAG(0);
        surface().setFocus();
        settle();
    }
    void TearDown() override
    {
        // The replaced placing calls capture locals of the test by reference, and those are gone
        // by now. They have to be put back before the program stops.
        resetPowerPointPlacing();
        program_.stop();
    }

    DiagramSurfaceWidget& surface() { return main_->picwindow(0); }
    DiagramScrollBar& hBar() { return main_->HScrollWindow(0); }
    DiagramScrollBar& vBar() { return main_->VScrollWindow(0); }

    // Goes through the menu's own dispatch, so the command table is tested along with the command.
    bool runMenu(int32_t id) { return main_->commandBars().dispatch().Execute(CommandBar::MainMenu, id); }

    QPoint boxCentre(int32_t rung, int32_t plane, int32_t column)
    {
        int32_t box[4] = {};
        // The box depends on zoom and scroll position, so the point holds only until either
        // changes. Fetch it again after scrolling.
        GETSYMBOLBOXXY(GETSCREENZOOMVALUE(0), rung, plane, column, box, hBar().value(), vBar().value());
        return QPoint((box[0] + box[2]) / 2, (box[1] + box[3]) / 2);
    }

    void send(QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(local), QPointF(surface().mapToGlobal(local)), button, buttons,
                          Qt::NoModifier);
        // sendEvent delivers at once and returns when the widget has handled the event. A press
        // that starts a drag loop therefore doesn't return until the drag is over, which is why
        // drag() leaves the moves to driveGesture.
        QApplication::sendEvent(&surface(), &event);
    }

    // Press at the first cell, move through the others, release at the last;
    // each move waits until the press handler is in its drag loop.
    void drag(const std::vector<std::array<int32_t, 3>>& cells)
    {
        std::vector<QPoint> path;
        // All points are worked out before the press. The cells of a drag must be in view from the
        // start, since a later scroll wouldn't move the points.
        for (const auto& c : cells) path.push_back(boxCentre(c[0], c[1], c[2]));
        driveGesture(path, Qt::LeftButton, [&](QEvent::Type type, QPoint at, Qt::MouseButton button,
                                               Qt::MouseButtons held) { send(type, at, button, held); });
    }

    static int32_t symbolAt(int32_t rung, int32_t plane, int32_t column)
    {
        return GETLADINDEXSYMBOLPTR(rung, plane, column);
    }
    // Passing 2 asks for the flag without changing it, while the tests pass 0 to clear it.
    static bool modified() { return ACCESSDIAGRAMMODIFIEDFLAG(2) != 0; }
    static bool undoCleared() { return !CurrentUndoHistory().canUndo && !CurrentUndoHistory().canRedo; }

    static rw::XFMR transformer(int32_t n)
    {
        rw::XFMR x{};
        ACCESSXFMRSTRUCTURE(n, x, 0);
        return x;
    }
    static std::array<int32_t, 3> middleOf(int32_t n)
    {
        const rw::XFMR x = transformer(n);
        return {x.Rung, x.Plane, x.Column};
    }
    static std::vector<int32_t> pointCell(int32_t record)
    {
        rw::POWERPOINT p{};
        GETPOWERPOINTSTRUCTURE(record, p);
        return {p.Rung, p.Plane, p.Column};
    }
    static std::vector<int32_t> probeAttachment(int32_t probe)
    {
        int32_t r = 0, p = 0, c = 0, v4 = 0, v5 = 0;
        // Mode 2 reads the attachment into the variables and mode 1, below, writes it. The last
        // two values come back as side and connection, so a probe attached with connection 5 reads
        // as {rung, plane, column, 1, 5}.
        ACCESSPROBE(2, probe, r, p, c, v4, v5);
        return {r, p, c, v4, v5};
    }
    static void attachProbe(int32_t probe, int32_t rung, int32_t plane, int32_t column, int32_t connection)
    {
        int32_t side = 1;
        ACCESSPROBE(1, probe, rung, plane, column, side, connection);
    }

    // Scrolls window 0 until rung `rung` is the first it shows.
    void showFromRung(int32_t rung)
    {
        // The bar moves two units at a time and settles after each, because the first shown rung
        // follows only once the window has caught up. If no position shows the rung first, the
        // ASSERT after the loop reports it.
        for (int32_t v = 0; v <= vBar().maximum() && GETDLLDISPLAYSTARTSTOPRUNGSTART(0) != rung; v += 2) {
            vBar().setValue(v);
            settle();
        }
        ASSERT_EQ(GETDLLDISPLAYSTARTSTOPRUNGSTART(0), rung);
    }

    frmmain* main_ = nullptr;
    program_test::ProgramInHome program_;
    relaywright::testing::MessageRecorder messages_;
};

// One recorded call to the engine. The arguments keep the order of the call, without the positions
// pointer and the two output values.
struct PlacingCall {
    bool transformer;
    std::vector<int32_t> arguments;
};

TEST_F(PowerPoints, EachAddCommandAsksTheEngineForItsSetOrTransformerFromTheFirstShownRung)
{
    std::vector<PlacingCall> calls;
    powerPointPlacing().setPowerPoints = [&](int32_t type, int32_t style, int32_t rung, int32_t column,
                                             const int32_t* positions, int32_t show, int32_t lines, int32_t& outRung,
                                             int32_t& outColumn) {
        EXPECT_EQ(positions, nullptr);
        calls.push_back({false, {type, style, rung, column, show, lines}});
        outRung = outColumn = 0;
        return 0;
    };
    powerPointPlacing().setTransformer = [&](int32_t type, int32_t subtype, int32_t style, int32_t rung,
                                             int32_t orientation, int32_t column, int32_t show, int32_t lineMode,
                                             int32_t& outRung, int32_t& outColumn) {
        calls.push_back({true, {type, subtype, style, rung, orientation, column, show, lineMode}});
        outRung = outColumn = 0;
        return 0;
    };
    const int32_t style = GetCurrentWireStyle();
    struct Row {
        int32_t id;
        bool transformer;
        int32_t type, subtype;
    };
    // Menu ids don't follow the engine types: 188, 189 and 190 stand for types 10, 11 and 9. Types
    // 4 and 5 come in three subtypes each.
    const Row rows[] = {{169, false, 3, 0}, {170, false, 1, 0}, {171, false, 2, 0}, {172, false, 7, 0},
                        {175, true, 6, 0},  {181, true, 5, 0},  {182, true, 5, 1},  {183, true, 5, 2},
                        {184, true, 4, 0},  {185, true, 4, 1},  {186, true, 4, 2},  {187, true, 8, 0},
                        {190, true, 9, 0},  {189, true, 11, 0}, {188, true, 10, 0}};
    // The expected rung and column of 1 hold only while the window shows the diagram from its
    // first cell.
    ASSERT_EQ(GETDLLDISPLAYSTARTSTOPRUNGSTART(0), 1);
    ASSERT_EQ(GETDLLDISPLAYSTARTSTOPCOLSTART(0), 1);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        // Emptied for each row, so the size check proves that one command makes exactly one engine
        // call.
        calls.clear();
        ASSERT_TRUE(runMenu(row.id));
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].transformer, row.transformer);
        const std::vector<int32_t> expected =
            row.transformer ? std::vector<int32_t>{row.type, row.subtype, style, 1, 1, 1, 1, 0}
                            : std::vector<int32_t>{row.type, style, 1, 1, 1, 1};
        EXPECT_EQ(calls[0].arguments, expected);
    }

    showFromRung(5);
    calls.clear();
    ASSERT_TRUE(runMenu(169));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arguments[2], 7) << "rung 5 shown first: the search starts two rungs lower";
    EXPECT_EQ(calls[0].arguments[3], 1);
}

TEST_F(PowerPoints, AnAddedSetIsScrolledIntoViewAndTheSixteenthIsRefusedWithUndoCleared)
{
    ASSERT_TRUE(runMenu(169));
    ASSERT_EQ(GETUBPOWERPOINT(), 4);
    EXPECT_EQ(GETPOWERPOINTPOWERTYPE(1), 3);
    EXPECT_EQ(symbolAt(pointCell(1)[0], pointCell(1)[1], pointCell(1)[2]), 1);
    EXPECT_TRUE(modified());
    // These fourteen and the set from the menu make fifteen. A transformer brings a power-point
    // set of its own, so all fifteen add four records each, 60 in all, and eleven of them are
    // transformers.
    for (int32_t kind : {1, 2, 10, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14}) InsertPowerPointsOrTransformer(kind);
    ASSERT_EQ(GETUBPOWERPOINT(), 60) << "fifteen sets and transformers";
    ASSERT_EQ(GETUBXFMR(), 11);
    for (int32_t n = 1; n <= 11; ++n) EXPECT_GT(transformer(n).Rung, 0);
    ASSERT_TRUE(messages_.shown.empty());

    // Undo and redo are switched on first; otherwise the check at the end would pass without the
    // command having cleared anything. The refused addition clears them too.
    SetUndoAvailable(true, true);
    ASSERT_TRUE(runMenu(175));
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text,
              "The total number of power points and transformers combined cannot exceed fifteen.");
    EXPECT_EQ(GETUBPOWERPOINT(), 60);
    EXPECT_EQ(GETUBXFMR(), 11);
    EXPECT_TRUE(undoCleared());
}

TEST_F(PowerPoints, ScrollingToAVisibleCellDoesNothingAndToAFarOneStepsUntilItShows)
{
    const int32_t h = hBar().value(), v = vBar().value();
    // A cell already in view must leave both bars untouched, even where it could be centred
    // better.
    ScrollCellIntoView(0, 2, kHorizontal, 2);
    EXPECT_EQ(hBar().value(), h);
    EXPECT_EQ(vBar().value(), v);

    rw::DIAGRAMSIZE size{};
    GETDLLDIAGRAMSIZESTRUCTURE(size);
    ASSERT_GT(vBar().maximum(), 0) << "the diagram is taller than the window";
    std::vector<int> values;
    // Each bar value is recorded on its way, since the final value alone wouldn't show that the
    // view moved in steps.
    QObject::connect(&vBar(), &QScrollBar::valueChanged, [&](int value) { values.push_back(value); });
    ScrollCellIntoView(0, size.Rungs, kHorizontal, 1);
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.back(), vBar().maximum()) << "the far edge stops at the bar's maximum";
    // The values rise strictly, so the scroll neither overshoots and comes back nor stops at the
    // same place twice.
    for (size_t i = 1; i < values.size(); ++i) EXPECT_GT(values[i], values[i - 1]);
    const int32_t rect[4] = {0, 0, surface().width(), surface().height()};
    EXPECT_NE(ISCELLVISIBLE(0, size.Rungs, kHorizontal, 1, hBar().value(), vBar().value(), rect), 0);
}

TEST_F(PowerPoints, ASideBySideTransformerDroppedOnAHorizontalCellTurnsStackedWithItsProbes)
{
    InsertPowerPointsOrTransformer(3);
    ASSERT_EQ(GETUBXFMR(), 1);
    const std::array<int32_t, 3> start = middleOf(1);
    ASSERT_EQ(start[1], kVertical) << "side by side first";
    const int32_t r = start[0], c = start[2];
    const int32_t middleCode = symbolAt(r, kVertical, c);
    int32_t record = 0, set = 0, terminal = 0;
    GETPOWERPOINTNUMBER(r, kVertical, c, record, set, terminal);
    // The middle cell is terminal 2 of its set, so `record` is the middle's record, and record - 1
    // and record + 1 belong to the two ends.
    ASSERT_EQ(terminal, 2);
    // The probes get different connections, 5 and 6, so the checks below can tell whether each
    // followed its own end or the two were swapped.
    attachProbe(0, r, kVertical, c - 1, 5); // first end
    attachProbe(1, r, kVertical, c + 1, 6); // last end
    SetUndoAvailable(true, true);

    // Dropped on a horizontal cell the transformer stands upright: with its middle at rung 4 its
    // ends are at rungs 3 and 5 of the same column.
    drag({start, {4, kHorizontal, 3}});
    EXPECT_EQ(middleOf(1), (std::array<int32_t, 3>{4, kHorizontal, 3}));
    EXPECT_EQ((std::vector<int32_t>{symbolAt(3, kHorizontal, 3), symbolAt(4, kHorizontal, 3),
                                    symbolAt(5, kHorizontal, 3)}),
              (std::vector<int32_t>{kFirstEnd, middleCode, kLastEnd}));
    // All three old cells must be empty, or the diagram would keep parts of a transformer that has
    // no record there.
    for (int32_t col : {c - 1, c, c + 1}) EXPECT_EQ(symbolAt(r, kVertical, col), 0);
    EXPECT_EQ(pointCell(record - 1), (std::vector<int32_t>{3, kHorizontal, 3}));
    EXPECT_EQ(pointCell(record), (std::vector<int32_t>{4, kHorizontal, 3}));
    EXPECT_EQ(pointCell(record + 1), (std::vector<int32_t>{5, kHorizontal, 3}));
    EXPECT_EQ(probeAttachment(0), (std::vector<int32_t>{3, kHorizontal, 3, 1, 5})) << "the first end's probe";
    EXPECT_EQ(probeAttachment(1), (std::vector<int32_t>{5, kHorizontal, 3, 1, 6})) << "the last end's probe";
    rw::LADINDEX middle{};
    GETLADINDEX(4, kHorizontal, 3, middle);
    EXPECT_EQ(middle.Enabled, 1);
    EXPECT_TRUE(modified());
    EXPECT_TRUE(undoCleared());
}

TEST_F(PowerPoints, ATransformerNeverReachesTheEdgesAndADragBackChangesNothing)
{
    rw::DIAGRAMSIZE size{};
    GETDLLDIAGRAMSIZESTRUCTURE(size);
    InsertPowerPointsOrTransformer(3);
    // Moved to a spot with room on all sides first, so the refusals below can come only from the
    // targets and not from the starting place.
    drag({middleOf(1), {3, kVertical, 4}});
    ASSERT_EQ(middleOf(1), (std::array<int32_t, 3>{3, kVertical, 4}));
    const auto cellsOf = [](int32_t rung, int32_t plane, int32_t column) {
        std::vector<rw::LADINDEX> cells;
        for (int32_t d : {-1, 0, 1}) {
            rw::LADINDEX cell{};
            // A transformer lies along the columns on the vertical plane and along the rungs on
            // the horizontal one, so the neighbours are read in that direction.
            if (plane == kVertical) GETLADINDEX(rung, plane, column + d, cell);
            else GETLADINDEX(rung + d, plane, column, cell);
            cells.push_back(cell);
        }
        return cells;
    };
    const std::vector<rw::LADINDEX> before = cellsOf(3, kVertical, 4);
    // Set after the first drag, which changed the diagram. From here on undo must stay available
    // and the flag clear, since none of the following drags may count as a change.
    SetUndoAvailable(true, false);
    ACCESSDIAGRAMMODIFIEDFLAG(0);

    // Targets whose ends would leave the diagram.
    const std::array<int32_t, 3> edges[] = {{3, kVertical, 1}, {3, kVertical, size.Columns}, {1, kHorizontal, 4}};
    // Around column 1 an end would fall on column 0, around the last column one past it, and
    // stacked around rung 1 on rung 0. Each drop must leave the transformer where it was.
    for (const auto& target : edges) {
        // Packs the target into one number for the failure text: (1, 1, 4) prints as 114 and (3,
        // 0, 1) as 301.
        SCOPED_TRACE(target[0] * 100 + target[1] * 10 + target[2]);
        drag({{3, kVertical, 4}, target});
        EXPECT_EQ(middleOf(1), (std::array<int32_t, 3>{3, kVertical, 4}));
    }
    // Away (turning stacked) and back to the start.
    drag({{3, kVertical, 4}, {5, kHorizontal, 4}, {3, kVertical, 4}});
    EXPECT_EQ(middleOf(1), (std::array<int32_t, 3>{3, kVertical, 4}));
    const std::vector<rw::LADINDEX> after = cellsOf(3, kVertical, 4);
    // The whole record is compared byte by byte, so a line, joint or flag lost on the way out and
    // back is found as well, not only a wrong symbol.
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(std::memcmp(&before[i], &after[i], sizeof after[i]), 0) << "cell " << i;
    EXPECT_EQ(symbolAt(5, kHorizontal, 4), 0);
    EXPECT_TRUE(CurrentUndoHistory().canUndo) << "nothing changed, so undo stays";
    EXPECT_FALSE(modified());
}

TEST_F(PowerPoints, AnotherTransformerAcrossTheTargetBlocksTheDrop)
{
    InsertPowerPointsOrTransformer(3);
    InsertPowerPointsOrTransformer(3);
    ASSERT_EQ(GETUBXFMR(), 2);
    drag({middleOf(1), {4, kVertical, 4}});
    ASSERT_EQ(middleOf(1), (std::array<int32_t, 3>{4, kVertical, 4}));
    const std::array<int32_t, 3> second = middleOf(2);
    ASSERT_EQ(second, (std::array<int32_t, 3>{1, kVertical, 5}));
    const CellAddress3 at2{1, kVertical, 5}, at1{4, kVertical, 4};
    // Stacked at (4, 1, 4) its crossing cells are (4, 0, 4) and (5, 0, 4):
    // the first transformer's middle holds (4, 0, 4).
    EXPECT_FALSE(IsTransformerTargetFree(at2, {4, kHorizontal, 4}));
    // Around column 5 the second would need columns 4 to 6 of rung 4, where the first holds 3 to
    // 5.
    EXPECT_FALSE(IsTransformerTargetFree(at2, {4, kVertical, 5})) << "overlaps the first";
    EXPECT_TRUE(IsTransformerTargetFree(at2, {4, kHorizontal, 6}));
    EXPECT_TRUE(IsTransformerTargetFree(at1, {4, kHorizontal, 4})) << "its own cells never block";
    EXPECT_TRUE(IsTransformerTargetFree(at1, {4, kVertical, 5}));
    // The same target as in the first check, now with the mouse: the drag must obey the test for
    // free cells and leave the second transformer in place.
    drag({second, {4, kHorizontal, 4}});
    EXPECT_EQ(middleOf(2), second);
}

TEST_F(PowerPoints, ADraggedPowerPointTakesItsRecordAndProbeAlong)
{
    InsertPowerPointsOrTransformer(1);
    const std::vector<int32_t> first = pointCell(1);
    attachProbe(0, first[0], first[1], first[2], 5);
    SetUndoAvailable(true, true);
    // A single power point is dragged here, from its first place to a horizontal cell. Cell,
    // record and probe each store the position for themselves, so all three are checked.
    drag({{first[0], first[1], first[2]}, {3, kHorizontal, 2}});
    EXPECT_EQ(pointCell(1), (std::vector<int32_t>{3, kHorizontal, 2}));
    EXPECT_EQ(symbolAt(3, kHorizontal, 2), 1);
    EXPECT_EQ(symbolAt(first[0], first[1], first[2]), 0);
    EXPECT_EQ(probeAttachment(0)[0], 3);
    EXPECT_NE(ISCELLPOWERPOINT(3, kHorizontal, 2), 0);
    EXPECT_TRUE(undoCleared());
    EXPECT_TRUE(modified());
}

TEST_F(PowerPoints, RemovingASetAsksAndNoLeavesIt)
{
    InsertPowerPointsOrTransformer(0);
    const std::vector<int32_t> first = pointCell(1);
    attachProbe(0, first[0], first[1], first[2], 5);
    SetUndoAvailable(true, true);
    // The answer is set before the command, since the recorder gives it at once in place of a
    // message box that would wait.
    messages_.answer(msgbox::kResultNo);
    RemovePowerPointSet(first[0], first[1], first[2]);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, "Are you sure you want to remove this power point set?");
    // The second button of a Yes/No box is No, so pressing Enter without reading keeps the set.
    EXPECT_EQ(messages_.shown[0].flags, msgbox::kYesNo | msgbox::kIconQuestion | msgbox::kDefaultButton2);
    EXPECT_EQ(messages_.shown[0].title, "The Relaywright");
    EXPECT_EQ(GETUBPOWERPOINT(), 4);
    EXPECT_EQ(symbolAt(first[0], first[1], first[2]), 1);
    // After No the diagram is unchanged, so the earlier edit must still be undoable. Only the
    // removal itself clears undo.
    EXPECT_TRUE(CurrentUndoHistory().canUndo);

    messages_.answer(msgbox::kResultYes);
    RemovePowerPointSet(first[0], first[1], first[2]);
    EXPECT_LE(GETUBPOWERPOINT(), 0);
    EXPECT_EQ(symbolAt(first[0], first[1], first[2]), 0);
    EXPECT_EQ(probeAttachment(0)[0], 0) << "the probe on the set was taken off";
    EXPECT_TRUE(undoCleared());
}

// Every command of the cell menus clears undo and redo and marks the diagram
// modified, so a later Undo cannot silently revert it with the edit before.
TEST_F(PowerPoints, TheCellMenuCommandsClearUndoAndMarkTheDiagramModified)
{
    InsertPowerPointsOrTransformer(3); // transformer 1, its set is set 1
    InsertPowerPointsOrTransformer(0); // set 2
    const std::array<int32_t, 3> m = middleOf(1);
    // The transformer's set has records 1 to 4, so record 5 is the first point of set 2.
    const std::vector<int32_t> point = pointCell(5);
    // Run before each command, so a command that forgets to clear undo or set the flag can't pass
    // on what the one before it did.
    const auto fresh = [] {
        SetUndoAvailable(true, true);
        ACCESSDIAGRAMMODIFIEDFLAG(0);
    };

    fresh();
    RotateTransformer(m[0], m[1], m[2] - 1); // from an end cell
    EXPECT_EQ(transformer(1).Orientation, 1);
    EXPECT_TRUE(undoCleared());
    EXPECT_TRUE(modified());

    fresh();
    ConvertPowerPointSetType(point[0], point[1], point[2], 7);
    EXPECT_EQ(GETPOWERPOINTPOWERTYPE(5), 7);
    EXPECT_TRUE(undoCleared());
    EXPECT_TRUE(modified());

    fresh();
    // The handler must be in place before the command runs, because the modal dialog keeps the
    // command from returning until it is accepted.
    modal_windows::whenModal<QColorDialog>([](QColorDialog& dialog) {
        dialog.setCurrentColor(QColor(0x12, 0x34, 0x56));
        dialog.accept();
    });
    ChangePowerPointFlowColor(point[0], point[1], point[2]);
    // The stored colour has red in the lowest byte: red 0x12, green 0x34 and blue 0x56 give
    // 0x563412.
    EXPECT_EQ(GETPOWERPOINTFLOWCOLOR(5), 0x563412);
    EXPECT_TRUE(undoCleared());
    EXPECT_TRUE(modified());

    fresh();
    // The rotation above kept the transformer's cells, so its last end is still one column right
    // of the middle. Deleting the transformer must detach this probe, which then reads rung 0.
    attachProbe(1, m[0], m[1], m[2] + 1, 6);
    DeleteTransformer(m[0], m[1], m[2]);
    EXPECT_LE(GETUBXFMR(), 0);
    EXPECT_EQ(symbolAt(m[0], m[1], m[2]), 0);
    EXPECT_EQ(probeAttachment(1)[0], 0);
    EXPECT_TRUE(undoCleared());
    EXPECT_TRUE(modified());

    fresh();
    // The cells are empty now. A command that finds nothing must return without touching undo or
    // the flag, in contrast to the calls above.
    ConvertPowerPointSetType(m[0], m[1], m[2], 1); // no power point there now
    RotateTransformer(m[0], m[1], m[2]);
    EXPECT_TRUE(CurrentUndoHistory().canUndo) << "nothing there, nothing changed";
    EXPECT_FALSE(modified());
}

TEST_F(PowerPoints, TheCrossoverStyleStepsOnAndPastTheMaximumReturnsToZero)
{
    const int32_t most = GETXOVERMAXSELECTIONS();
    ASSERT_GT(most, 0);
    SETLADXOVER(3, 3, 0);
    SetUndoAvailable(true, true);
    CycleCrossOverStyle(3, 3);
    EXPECT_EQ(GETLADXOVER(3, 3), 1);
    EXPECT_TRUE(undoCleared());
    EXPECT_TRUE(modified());
    // Starts at the highest style, so one more step has to wrap to 0 instead of leaving the valid
    // range.
    SETLADXOVER(3, 3, most);
    CycleCrossOverStyle(3, 3);
    EXPECT_EQ(GETLADXOVER(3, 3), 0);
}

TEST_F(PowerPoints, EveryKindOfSetAndTransformer)
{
    for (int32_t kind = 0; kind <= 14; ++kind) InsertPowerPointsOrTransformer(kind);
    ASSERT_EQ(GETUBXFMR(), 11);
    ASSERT_TRUE(messages_.shown.empty());
    main_->resize(1500, 1000);
    settle();
    // At half size more of the diagram fits in the window, and so do both ends of the drag to rung
    // 8 that follows.
    main_->ZoomDiagramWindow(0, 0.5f, true, static_cast<int32_t>(ZoomAnchor::TopLeft), 0, false, false, false, 0, 0);
    hBar().setValue(0);
    vBar().setValue(0);
    settle();
    const std::array<int32_t, 3> from = middleOf(1);
    // The first transformer is set upright, so the picture shows a stacked one among those lying
    // side by side.
    drag({from, {8, kHorizontal, 3}});
    ASSERT_EQ(middleOf(1), (std::array<int32_t, 3>{8, kHorizontal, 3}));
    RedrawDiagramWindows();
    settle();
    const std::string path = ::testing::TempDir() + "power_points_every_kind.png";
    // Only the saving is checked. The picture isn't compared with anything and is meant to be
    // looked at.
    ASSERT_TRUE(surface().grab().save(QString::fromStdString(path)));

    // At full size, the stacked transformer beside a side-by-side one.
    main_->ZoomDiagramWindow(0, 1.0f, true, static_cast<int32_t>(ZoomAnchor::TopLeft), 0, false, false, false, 0, 0);
    hBar().setValue(0);
    vBar().setValue(0);
    // Scrolled after the zoom, since the change of size moves the cells. Rung 9 is the lower end
    // of the transformer whose middle is at rung 8.
    ScrollCellIntoView(0, 9, kHorizontal, 3);
    RedrawDiagramWindows();
    settle();
    ASSERT_TRUE(surface().grab().save(QString::fromStdString(::testing::TempDir() + "power_points_stacked.png")));
}

} // namespace
} // namespace relaywright
