// Connecting lines with the real engine: drags in the connecting-lines mode
// of the real main window (offscreen), the fills and toggles, the
// connecting-wire panel, and a picture of drawn wires.

#include "app/editing/connecting_lines.h"

#include "app/display/diagram_surfaces.h"
#include "app/display/drag_driver.h"
#include "app/editing/editing_window_steps.h"
#include "app/editing/undo_service.h"
#include "app/input/interface_modes.h"
#include "app/input/poll_state.h"
#include "app/mainwindow/connecting_wire_panel.h"
#include "app/mainwindow/main_window.h"
#include "app/tables/global_values.h"
#include "engine/rw16.h"
#include "platform/user/qt_services.h"
#include "platform/user/user.h"
#include "tests/app/cell_planes.h"
#include "tests/app/editing/undo_test_support.h"
#include "tests/app/empty_diagram.h"
#include "tests/app/engine_call_codes.h"
#include "tests/app/event_pump.h"
#include "tests/app/window_render_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QMouseEvent>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using namespace relaywright;

namespace {

using event_pump::settle;

constexpr int32_t kSymbol = 20; // any symbol reference: the lines only look at its stubs

rw::LADINDEX cellAt(int32_t rung, int32_t plane, int32_t column)
{
    rw::LADINDEX cell{};
    GETLADINDEX(rung, plane, column, cell);
    return cell;
}

// Reference, left/top byte, right/bottom byte.
std::tuple<int32_t, int32_t, int32_t> lines(int32_t rung, int32_t plane, int32_t column)
{
    const rw::LADINDEX cell = cellAt(rung, plane, column);
    return {cell.SymbolCode, cell.LTLine, cell.RBLine};
}

void putSymbol(int32_t rung, int32_t plane, int32_t column)
{
    rw::LADINDEX cell{};
    cell.SymbolCode = kSymbol;
    cell.Enabled = 1;
    SETLADINDEX(rung, plane, column, cell);
}

// The pointer where a test puts it, for the hit tests.
class PlacedPointer : public user::Pointer {
public:
    QPoint position() const override { return at; }
    void setPosition(const QPoint& position) override { at = position; }
    QPoint at;
};

class ConnectingLineMode : public ::testing::Test {
protected:
    void SetUp() override
    {
        user::InstallQtServices();
        user::ResetKeyState();
        pollState() = PollState{};
        resetEngineToEmptyDiagram();
        SETGLBPOWERSWITCH(0);
        ACCESSDIAGRAMMODIFIEDFLAG(0);
        ConnectingWireType() = 0;
        window_ = std::make_unique<frmmain>();
        window_->resize(900, 700);
        window_->show();
        QApplication::setActiveWindow(window_.get());
        settle();
        for (int32_t n = 0; n <= 1; ++n) window_->CreateDisplayBitmap(n);
        window_->SetAllScrollBarValues();
        diagramDisplay().DisplayReady = true;
        surface().setFocus();
        settle();
        ASSERT_TRUE(window_->isActiveWindow());
        SetInterfaceMode(kConnectingLinesMode, 0, 0);
    }
    void TearDown() override
    {
        SetInterfaceMode(kEditingMode, 0, 0);
        window_.reset();
        diagramDisplay() = DiagramDisplayState{};
        user::ResetKeyState();
        ConnectingWireType() = 0;
    }

    DiagramSurfaceWidget& surface() { return window_->picwindow(0); }

    // The middle of a part of a cell, found by the connecting-line hit test
    // along the line through the middle of the cell's box.
    QPoint at(int32_t rung, int32_t plane, int32_t column, int32_t kind)
    {
        const int32_t cell[3] = {rung, plane, column};
        int32_t topLeft[2] = {}, bottomRight[2] = {};
        GETCELLSBOUNDINGRECT(0, cell, cell, cell, cell, topLeft, bottomRight);
        const QPoint middle((topLeft[0] + bottomRight[0]) / 2, (topLeft[1] + bottomRight[1]) / 2);
        const bool horizontal = plane == kHorizontal;
        const int from = horizontal ? topLeft[0] - 40 : topLeft[1] - 40;
        const int to = horizontal ? bottomRight[0] + 40 : bottomRight[1] + 40;
        auto pointer = std::make_shared<PlacedPointer>();
        user::SetPointer(pointer);
        std::vector<QPoint> found;
        for (int v = from; v <= to; ++v) {
            const QPoint local = horizontal ? QPoint(v, middle.y()) : QPoint(middle.x(), v);
            pointer->at = surface().mapToGlobal(local);
            int32_t r = 0, p = 0, c = 0, k = 0, rect[4] = {};
            GETHOTAREA(surface().hwnd(), 0, 0, r, p, c, k, rect, 0, 0, 1);
            if (r == rung && p == plane && c == column && k == kind) found.push_back(local);
        }
        user::InstallQtServices();
        EXPECT_FALSE(found.empty()) << rung << "," << plane << "," << column << " kind " << kind;
        return found.empty() ? QPoint() : found[found.size() / 2];
    }

    void mouse(QEvent::Type type, QPoint local, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(local), QPointF(surface().mapToGlobal(local)), button, buttons, modifiers);
        QApplication::sendEvent(&surface(), &event);
    }

    // Presses at the first point, moves through the others inside the drag
    // and releases at the last.
    void drag(const std::vector<QPoint>& points, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        if (modifiers & Qt::ShiftModifier) user::NotifyKeyDown(user::VK_SHIFT);
        mouse(QEvent::MouseMove, points.front(), Qt::NoButton, modifiers);
        settle();
        bool done = false;
        auto next = std::make_shared<std::function<void(size_t)>>();
        const QDeadlineTimer pressDeadline(event_pump::kGenerousMs);
        *next = [this, points, modifiers, next, &done, pressDeadline](size_t i) {
            // The press reaches the handler in a poll tick, however late a
            // loaded machine runs it; wait for its drag (or its handling
            // without one).
            const bool pressHandled = DragDriver::underWay() || pollState().PressDispatched;
            if (i == 1 && !pressHandled && !pressDeadline.hasExpired()) {
                QTimer::singleShot(1, [next] { (*next)(1); });
                return;
            }
            if (i < points.size() && DragDriver::underWay()) {
                mouse(QEvent::MouseMove, points[i], Qt::LeftButton, modifiers);
                QTimer::singleShot(0, [next, i] { (*next)(i + 1); });
                return;
            }
            mouse(QEvent::MouseButtonRelease, points.back(), Qt::NoButton, modifiers);
            done = true;
        };
        QTimer::singleShot(0, [next] { (*next)(1); });
        mouse(QEvent::MouseButtonPress, points.front(), Qt::LeftButton, modifiers);
        event_pump::waitUntil([&] { return done; }, event_pump::kGenerousMs);
        settle();
        EXPECT_TRUE(done);
        EXPECT_FALSE(DragDriver::underWay());
        *next = nullptr;
        if (modifiers & Qt::ShiftModifier) user::NotifyKeyUp(user::VK_SHIFT);
    }

    std::unique_ptr<frmmain> window_;
};

TEST_F(ConnectingLineMode, DrawsFromABodyToThePointerAndBackToTheStart)
{
    SetUndoAvailable(true, true);
    const int32_t resets = CurrentUndoHistory().resets;
    drag({at(3, kHorizontal, 2, 1), at(3, kHorizontal, 3, 1), at(3, kHorizontal, 4, 1), at(3, kHorizontal, 5, 8)});
    EXPECT_EQ(lines(3, kHorizontal, 2), std::make_tuple(-1, 0, 1)) << "the start's body and right line";
    for (int32_t column = 3; column <= 5; ++column)
        EXPECT_EQ(lines(3, kHorizontal, column), std::make_tuple(-1, 1, 1)) << column;
    EXPECT_EQ(GETLADINDEXSYMBOLPTR(3, kHorizontal, 6), 0);
    EXPECT_EQ(cellAt(3, kHorizontal, 4).WireStyle5, GetCurrentWireStyle());
    EXPECT_FALSE(CurrentUndoHistory().canUndo);
    EXPECT_GT(CurrentUndoHistory().resets, resets);
    EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(kReadModified), 1);
    EXPECT_GE(GETRUNGUSAGEEND(3, kHorizontal), 5);

    // Out and back: only the start cell stays a wire.
    drag({at(4, kHorizontal, 2, 1), at(4, kHorizontal, 4, 1), at(4, kHorizontal, 5, 1), at(4, kHorizontal, 2, 1)});
    EXPECT_EQ(lines(4, kHorizontal, 2), std::make_tuple(-1, 0, 0));
    for (int32_t column = 3; column <= 5; ++column)
        EXPECT_EQ(lines(4, kHorizontal, column), std::make_tuple(0, 0, 0)) << column;
}

TEST_F(ConnectingLineMode, ShiftErasesWiresAndDoesNothingOnAnEmptyCell)
{
    for (int32_t column = 2; column <= 5; ++column) SetCellConnectingLine(4, kHorizontal, column, 1, -1, 0, 1, 1, 1, 0);
    drag({at(4, kHorizontal, 2, 7), at(4, kHorizontal, 4, 1), at(4, kHorizontal, 5, 8)}, Qt::ShiftModifier);
    for (int32_t column = 2; column <= 5; ++column)
        EXPECT_EQ(lines(4, kHorizontal, column), std::make_tuple(0, 0, 0)) << column;

    SetCellConnectingLine(4, kHorizontal, 7, 1, -1, 0, 1, 1, 1, 0);
    drag({at(4, kHorizontal, 6, 1), at(4, kHorizontal, 7, 1), at(4, kHorizontal, 8, 1)}, Qt::ShiftModifier);
    EXPECT_EQ(lines(4, kHorizontal, 6), std::make_tuple(0, 0, 0));
    EXPECT_EQ(lines(4, kHorizontal, 7), std::make_tuple(-1, 1, 1)) << "a drag begun on an empty cell erases nothing";
}

TEST_F(ConnectingLineMode, ARunStopsAtASymbol)
{
    putSymbol(2, kHorizontal, 6);
    drag({at(2, kHorizontal, 3, 1), at(2, kHorizontal, 5, 1), at(2, kHorizontal, 7, 1), at(2, kHorizontal, 8, 1)});
    for (int32_t column = 3; column <= 5; ++column) EXPECT_EQ(GETLADINDEXSYMBOLPTR(2, kHorizontal, column), -1);
    EXPECT_EQ(lines(2, kHorizontal, 6), std::make_tuple(kSymbol, 0, 0));
    for (int32_t column = 7; column <= 8; ++column) EXPECT_EQ(lines(2, kHorizontal, column), std::make_tuple(0, 0, 0));
}

// F held at the press fills down to the last rung; every rung the run
// covers has its usage renewed, so each new wire counts for the power-on
// compile (not only the rung under the pointer).
TEST_F(ConnectingLineMode, FAtThePressFillsAVerticalRunToTheLastRung)
{
    user::NotifyKeyDown('F');
    drag({at(2, kVertical, 4, 1)});
    user::NotifyKeyUp('F');
    EXPECT_EQ(GETLADINDEXSYMBOLPTR(1, kVertical, 4), 0);
    for (int32_t rung = 2; rung <= kEmptyDiagramRungs; ++rung) {
        ASSERT_EQ(GETLADINDEXSYMBOLPTR(rung, kVertical, 4), -1) << rung;
        EXPECT_LE(GETRUNGUSAGESTART(rung, kVertical), 4) << rung;
        EXPECT_GE(GETRUNGUSAGEEND(rung, kVertical), 4) << rung;
    }
}

TEST_F(ConnectingLineMode, DefectiveDashedMakesDashedDefectiveWires)
{
    connectingWirePanel()->wireTypes().setCurrentIndex(3);
    ASSERT_EQ(ConnectingWireType(), 3);
    // The mode held by F11 from the editing mode.
    SetInterfaceMode(kEditingMode, 0, 0);
    user::NotifyKeyDown(user::VK_F1 + 10);
    drag({at(3, kHorizontal, 2, 1), at(3, kHorizontal, 3, 1)});
    user::NotifyKeyUp(user::VK_F1 + 10);
    for (int32_t column = 2; column <= 3; ++column) {
        const rw::LADINDEX cell = cellAt(3, kHorizontal, column);
        EXPECT_EQ(cell.SymbolCode, -1);
        EXPECT_EQ(cell.LineStyleBits & 0x30, 0x30) << column;
        EXPECT_EQ(cell.Defective, 1) << column;
    }
}

// ---- fills and toggles, headless ------------------------------------------------

class ConnectingLineCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetEngineToEmptyDiagram();
        ACCESSDIAGRAMMODIFIEDFLAG(0);
        ConnectingWireType() = 0;
    }
    void TearDown() override { SIZELADINDEXARRAY(0, 0); }
    undo_test::ScopedTempFolder undoFolder_;
};

TEST_F(ConnectingLineCommands, FillRightFromAContactsRightStubWiresUpToTheNextOccupiedCell)
{
    SetUndoAvailable(false, false);
    putSymbol(2, kHorizontal, 3);
    putSymbol(2, kHorizontal, 8);
    FillLineRight(1, 2, 3);
    EXPECT_EQ(CurrentUndoHistory().lastRecordedKind, 10);
    EXPECT_TRUE(CurrentUndoHistory().canUndo);
    EXPECT_EQ(lines(2, kHorizontal, 3), std::make_tuple(kSymbol, 0, 1));
    for (int32_t column = 4; column <= 7; ++column)
        EXPECT_EQ(lines(2, kHorizontal, column), std::make_tuple(-1, 1, 1)) << column;
    EXPECT_EQ(lines(2, kHorizontal, 8), std::make_tuple(kSymbol, 0, 0));
    EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(kReadModified), 1);
    EXPECT_GE(GETRUNGUSAGEEND(2, kHorizontal), 7);

    // From the left stub only the left line is drawn.
    FillLineRight(0, 2, 8);
    EXPECT_EQ(lines(2, kHorizontal, 8), std::make_tuple(kSymbol, 1, 0));
    EXPECT_EQ(GETLADINDEXSYMBOLPTR(2, kHorizontal, 9), 0);
}

TEST_F(ConnectingLineCommands, AFillPassesABranchAndStopsAtACrossing)
{
    // At node (3, 5) a wire comes down from above only; at node (3, 8) one
    // passes straight through.
    SetCellConnectingLine(3, kVertical, 5, 1, -1, 0, 1, 1, 1, 0);
    SetCellConnectingLine(3, kVertical, 8, 1, -1, 0, 1, 1, 1, 0);
    SetCellConnectingLine(4, kVertical, 8, 1, -1, 0, 1, 1, 1, 0);
    FillLineRight(1, 3, 2);
    for (int32_t column = 2; column <= 7; ++column) EXPECT_EQ(GETLADINDEXSYMBOLPTR(3, kHorizontal, column), -1) << column;
    EXPECT_EQ(GETLADINDEXSYMBOLPTR(3, kHorizontal, 8), 0);

    // Upward the crossing at node (2, 9) is horizontal.
    SetCellConnectingLine(2, kHorizontal, 8, 1, -1, 0, 1, 1, 1, 0);
    SetCellConnectingLine(2, kHorizontal, 9, 1, -1, 0, 1, 1, 1, 0);
    FillLineUp(0, 5, 9);
    for (int32_t rung = 3; rung <= 5; ++rung) EXPECT_EQ(GETLADINDEXSYMBOLPTR(rung, kVertical, 9), -1) << rung;
    EXPECT_EQ(GETLADINDEXSYMBOLPTR(2, kVertical, 9), 0);
    // Downward nothing stops it before the last rung.
    FillLineDown(1, 48, 11);
    for (int32_t rung = 48; rung <= kEmptyDiagramRungs; ++rung)
        EXPECT_EQ(GETLADINDEXSYMBOLPTR(rung, kVertical, 11), -1) << rung;
}

TEST_F(ConnectingLineCommands, TogglesSwitchOneEndAndClearUndo)
{
    SetUndoAvailable(true, true);
    ToggleLeftTopLine(2, kVertical, 3);
    EXPECT_EQ(lines(2, kVertical, 3), std::make_tuple(0, 1, 0));
    EXPECT_FALSE(CurrentUndoHistory().canUndo);
    EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(kReadModified), 1);
    ToggleRightBottomLine(2, kVertical, 3);
    ToggleLeftTopLine(2, kVertical, 3);
    EXPECT_EQ(lines(2, kVertical, 3), std::make_tuple(0, 0, 1));
}

TEST(ConnectingWireTypeChoice, PositionsOneToFourGiveTheFourTypes)
{
    ConnectingWireType() = 2;
    for (int32_t position : {0, 5, -1}) {
        SetConnectingWireType(position);
        EXPECT_EQ(ConnectingWireType(), 2) << position;
    }
    for (int32_t position = 1; position <= 4; ++position) {
        SetConnectingWireType(position);
        EXPECT_EQ(ConnectingWireType(), position - 1);
    }
    ConnectingWireType() = 0;
}

TEST(ConnectingWirePanel, TheColourComboGivesTheCurrentWireStyle)
{
    globalValues().wireStyles = makeStandardWireStyles();
    QWidget frame;
    ConnectingWirePanel panel(frame);
    ASSERT_EQ(connectingWirePanel(), &panel);
    panel.refillWireStyles(5);
    EXPECT_EQ(panel.wireStyles().count(), 21);
    EXPECT_EQ(GetCurrentWireStyle(), 6);
    panel.wireTypes().setCurrentIndex(1);
    EXPECT_EQ(ConnectingWireType(), 1);
    panel.wireTypes().setCurrentIndex(0);

    ControlStates states;
    states.emplace_back(control::kWireStyleCombo, 0).enabled = false;
    states.emplace_back(control::kWireTypeCombo, 0).enabled = true;
    ApplyConnectingWirePanelStates(states);
    EXPECT_FALSE(panel.wireStyles().isEnabled());
    EXPECT_TRUE(panel.wireTypes().isEnabled());
}

// Wires drawn in the engine and painted: horizontal and vertical runs, a tee,
// a crossing, dashed and defective wires in two colours.
TEST_F(ConnectingLineCommands, DrawnWiresPicture)
{
    ACCESSDIAGRAMWIRESTYLEARRAY(1, 21);
    storeWireStylesInEngine(makeStandardWireStyles());
    ACCESSGLBWIRECOLORSENABLED(1, 1);
    const auto wire = [](int32_t rung, int32_t plane, int32_t column, int32_t style) {
        SetCellConnectingLine(rung, plane, column, 1, style, style, 1, 1, 1, 0);
    };
    constexpr int32_t kRed = 6, kBlue = 11;
    // A run along rung 2 with a tee down at column 3 and a crossing at column 7.
    for (int32_t column = 1; column <= 9; ++column) wire(2, kHorizontal, column, kRed);
    wire(3, kVertical, 3, kRed);
    for (int32_t rung = 1; rung <= 4; ++rung) wire(rung, kVertical, 7, kBlue);
    // Dashed, defective, and both, in blue on rung 4 and in red on rung 5.
    for (int32_t type = 1; type <= 3; ++type) {
        ConnectingWireType() = type;
        const int32_t column = 2 * type - 1;
        for (int32_t c = column; c <= column + 1; ++c) {
            wire(4, kHorizontal, c, kBlue);
            wire(5, kHorizontal, c, kRed);
        }
    }
    ConnectingWireType() = 0;
    SETRUNGUSAGEARRAY(0, 0);
    const QImage picture = renderWindow(640, 300);
    ACCESSGLBWIRECOLORSENABLED(1, 0);
    ACCESSDIAGRAMWIRESTYLEARRAY(1, 0);
    const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / "connecting_lines_wires.png";
    ASSERT_TRUE(picture.save(QString::fromStdString(path.string())));
    int reds = 0, blues = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            if (pixel == qRgb(255, 0, 0)) ++reds;
            if (pixel == qRgb(0, 0, 255)) ++blues;
        }
    EXPECT_GT(reds, 200);
    EXPECT_GT(blues, 200);
}

} // namespace
