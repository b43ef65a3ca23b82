#include "app/colours/colour_schemes.h"
#include "app/input/diagram_poll_driver.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/window_divider.h"
#include "app/records/engine_codes.h"
#include "app/settings/settings.h"
#include "tests/app/cell_planes.h"
#include "tests/app/empty_diagram.h"
#include "tests/app/event_pump.h"
#include "engine/rw16.h"
#include "platform/user/user.h"
#include "tests/app/editing/in_place_edit_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <functional>

using namespace relaywright;

namespace {

constexpr int32_t kObjectSelected = 1;

// The main window split, both windows at zoom 2 so they scroll both ways.
class WindowViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The geometry below assumes terminal-ID boxes without a left margin
        // (a started program leaves its own boxes behind).
        const rw::FONTOPTIONS noBoxes{};
        SETDLLTERMINALIDZOOM100STRUCTURE(noBoxes);
        for (int32_t n = 0; n <= 1; ++n) SETDLLTERMINALIDSTRUCTURE(n, noBoxes);
        resetEngineToEmptyDiagram();
        ColorScheme scheme;
        applyDefaultColorScheme(scheme);
        handSchemeToEngine(0, scheme);
        window_.resize(900, 600);
        window_.show();
        QApplication::processEvents();
        for (int32_t n = 0; n <= 1; ++n) window_.CreateDisplayBitmap(n);
        programSettings().app.DividerLeft = 400 * 15;
        window_.SetSplitScreen(1);
        QApplication::processEvents();
        diagramDisplay().DisplayReady = true;
        for (int32_t n = 0; n <= 1; ++n)
            window_.ZoomDiagramWindow(n, 2.0F, true, 0, 2, false, false, false, 0, 0);
        PreviousZoom() = {};
    }
    void TearDown() override
    {
        for (int32_t n = 0; n <= 1; ++n) SETSCREENZOOMVALUE(n, 1.0F);
        programSettings().app = AppSettings{};
        PreviousZoom() = {};
        diagramDisplay() = DiagramDisplayState{};
        // A press whose release a test leaves out (the divider's) stays down
        // only when no deactivation reached the program: release it here.
        user::ResetKeyState();
    }

    void wheel(QWidget& target, QPoint at, int delta, Qt::KeyboardModifiers modifiers)
    {
        QWheelEvent event(at, target.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&target, &event);
    }
    float zoom(int32_t n) { return GETSCREENZOOMVALUE(n); }
    QToolButton& toolbarButton(int32_t n, int32_t id)
    {
        return *qobject_cast<QToolButton*>(window_.cttbWindow(n).widgetForAction(window_.windowToolbarItem(n, id)));
    }

    frmmain window_;
};

} // namespace

TEST_F(WindowViews, CtrlWheelZoomsAtTheCursorAndReverseFlipsOnlyZooming)
{
    DiagramSurfaceWidget& surface = window_.picwindow(0);
    const QPoint cursor(surface.width() / 3, surface.height() / 3);
    window_.HScrollWindow(0).setValue(40);
    window_.VScrollWindow(0).setValue(60);
    const int32_t width = GETDISPLAYTOTALSIZEX(0);
    const double pointX = (cursor.x() + 40) / static_cast<double>(width);

    wheel(surface, cursor, -120, Qt::ControlModifier); // toward the user: in
    EXPECT_NEAR(zoom(0), 2.1F, 1e-4);
    EXPECT_NEAR((cursor.x() + window_.HScrollWindow(0).value()) / static_cast<double>(GETDISPLAYTOTALSIZEX(0)),
                pointX, 1.0 / width);
    EXPECT_TRUE(PreviousZoom()[0].held());

    programSettings().app.ReverseMouseWheel = true;
    wheel(surface, cursor, -120, Qt::ControlModifier);
    EXPECT_NEAR(zoom(0), 2.0F, 1e-4);

    // Plain turns scroll by the small change, whatever the setting.
    const int before = window_.VScrollWindow(0).value();
    int step = window_.VScrollWindow(0).singleStep();
    wheel(surface, cursor, -120, Qt::NoModifier);
    EXPECT_EQ(window_.VScrollWindow(0).value(), before + step);
    // Touchpad deltas add up to a notch.
    step = window_.VScrollWindow(0).singleStep();
    const int afterNotch = window_.VScrollWindow(0).value();
    wheel(surface, cursor, 60, Qt::NoModifier);
    EXPECT_EQ(window_.VScrollWindow(0).value(), afterNotch);
    wheel(surface, cursor, 60, Qt::NoModifier);
    EXPECT_EQ(window_.VScrollWindow(0).value(), afterNotch - step);
}

TEST_F(WindowViews, CtrlWheelNotchesKeepAGridJunctionUnderThePointer)
{
    DiagramSurfaceWidget& surface = window_.picwindow(0);
    constexpr int32_t kRung = 4, kColumn = 3;
    // The top-left corner of a cell's symbol box, where the window shows it.
    const auto junction = [this] {
        const float z = zoom(0);
        return QPoint(GETSYMBOLLC(z, kColumn, kHorizontal) - window_.HScrollWindow(0).value(),
                      GETSYMBOLUR(z, kRung, kHorizontal) - window_.VScrollWindow(0).value());
    };
    struct Case {
        float zoom;
        QPoint pointer; // where the view puts the junction
    };
    for (const Case& c : {Case{1.0F, {97, 71}}, Case{1.0F, {160, 133}}, Case{2.0F, {121, 88}}, Case{0.7F, {101, 119}}}) {
        window_.ZoomDiagramWindow(0, c.zoom, true, 0, 2, false, false, false, 0, 0);
        const QPoint origin = junction();
        window_.HScrollWindow(0).setValue(origin.x() - c.pointer.x());
        window_.VScrollWindow(0).setValue(origin.y() - c.pointer.y());
        const QPoint pointer = junction();
        ASSERT_EQ(pointer, c.pointer) << c.zoom;
        for (int notch = 0; notch < 3; ++notch) wheel(surface, pointer, -120, Qt::ControlModifier);
        EXPECT_NEAR(zoom(0), c.zoom + 0.3F, 1e-4);
        const QPoint in = junction() - pointer;
        EXPECT_LE(std::max(std::abs(in.x()), std::abs(in.y())), 1) << c.zoom << ": " << in.x() << "," << in.y();
        wheel(surface, pointer, 360, Qt::ControlModifier); // three notches back in one turn
        EXPECT_NEAR(zoom(0), c.zoom, 1e-4);
        const QPoint back = junction() - pointer;
        EXPECT_LE(std::max(std::abs(back.x()), std::abs(back.y())), 1) << c.zoom << ": " << back.x() << "," << back.y();
    }
}

TEST_F(WindowViews, TheWheelActsWhereTheCursorIs)
{
    // The focused bar of window 0 gets the turn while the cursor is over
    // window 1's horizontal bar: that bar scrolls, the focus leaves the bar.
    DiagramScrollBar& focused = window_.VScrollWindow(0);
    DiagramScrollBar& over = window_.HScrollWindow(1);
    ASSERT_TRUE(over.isEnabled());
    const QPoint overBar = focused.mapFromGlobal(over.mapToGlobal(over.rect().center()));
    const int before = over.value(), focusedBefore = focused.value(), step = over.singleStep();
    wheel(focused, overBar, -120, Qt::NoModifier);
    EXPECT_EQ(over.value(), before + step);
    EXPECT_EQ(focused.value(), focusedBefore);
    EXPECT_EQ(QApplication::focusWidget(), &window_.picwindow(0));
}

TEST_F(WindowViews, ZoomCommandsAndTheirToolbar)
{
    // Zoom previous twice returns to the first view.
    window_.RunWindowToolbarCommand(0, 1, 1);
    EXPECT_NEAR(zoom(0), 2.1F, 1e-4);
    window_.RunWindowToolbarCommand(0, 6, 1);
    EXPECT_NEAR(zoom(0), 2.0F, 1e-4);
    window_.RunWindowToolbarCommand(0, 6, 1);
    EXPECT_NEAR(zoom(0), 2.1F, 1e-4);

    // 9.95 + 0.1 gives 10 and disables zoom in.
    window_.ZoomDiagramWindow(0, 9.95F, true, 1, 2, false, false, false, -1, -1);
    window_.RunWindowToolbarCommand(0, 1, 1);
    EXPECT_FLOAT_EQ(zoom(0), 10.0F);
    EXPECT_FALSE(window_.windowToolbarItem(0, 1)->isEnabled());

    // Without a selection, zoom to selection is disabled and does nothing.
    EXPECT_FALSE(window_.windowToolbarItem(0, 5)->isEnabled());
    window_.RunWindowToolbarCommand(0, 5, 1);
    EXPECT_FLOAT_EQ(zoom(0), 10.0F);

    // The entire width fits the diagram's width into the frame.
    window_.RunWindowToolbarCommand(0, 4, 1);
    EXPECT_NEAR(GETDISPLAYTOTALSIZEX(0), window_.picwindow(0).width(), 3);
    EXPECT_FALSE(window_.HScrollWindow(0).isEnabled());
    EXPECT_EQ(window_.HScrollWindow(0).value(), 0);
}

TEST_F(WindowViews, ZoomToSelectionAndToTheUsedWidthTakeTheDrawingObjects)
{
    // One rectangle from (200, 100) to (400, 150) at zoom 1, on an empty grid.
    rw::DRAWINGOBJECT box{};
    box.ObjectType = 3;
    box.X1 = 200, box.Y1 = 100, box.X2 = 400, box.Y2 = 150;
    SIZEDRAWINGOBJECTARRAY(0, 1);
    ACCESSDRAWINGOBJECTSTRUCTURE(kSetOperation, 0, 1, box);
    SETALLDRAWINGOBJECTGRIDREFERENCEVALUES(2);
    const int32_t layer = GETGLBDISPLAYDRAWINGLAYER(), lock = GETGLBDISPLAYDRAWINGLAYERLOCK();
    SETGLBDISPLAYDRAWINGLAYER(1);
    SETGLBDISPLAYDRAWINGLAYERLOCK(0);
    const int frameWidth = window_.picwindow(0).width(), frameHeight = window_.picwindow(0).height();

    // The used width is the object's: its left edge comes to the window's left.
    window_.RunWindowToolbarCommand(0, 8, 1);
    const float usedZoom = limitZoom(frameWidth / 200.0F);
    EXPECT_NEAR(zoom(0), usedZoom, 1e-3);
    EXPECT_NEAR(window_.HScrollWindow(0).value(), 200 * usedZoom, 2);
    // A locked drawing layer leaves nothing used on this empty grid.
    SETGLBDISPLAYDRAWINGLAYERLOCK(1);
    window_.RunWindowToolbarCommand(0, 3, 1);
    const float extents = zoom(0);
    window_.RunWindowToolbarCommand(0, 8, 1);
    EXPECT_FLOAT_EQ(zoom(0), extents);
    SETGLBDISPLAYDRAWINGLAYERLOCK(0);

    // A selected object alone enables zoom to selection, which centres it.
    EXPECT_FALSE(window_.windowToolbarItem(0, 5)->isEnabled());
    ACCESSDRAWINGOBJECTSTATUS(kSetOperation, 0, 1, kObjectSelected);
    window_.UpdateWindowToolbar(0);
    ASSERT_TRUE(window_.windowToolbarItem(0, 5)->isEnabled());
    window_.RunWindowToolbarCommand(0, 5, 1);
    const float fit = limitZoom(std::min(frameWidth / 200.0F, frameHeight / 50.0F));
    // (the object's corners are whole pixels at the window's zoom before they are divided by it)
    EXPECT_NEAR(zoom(0), fit, 0.01);
    EXPECT_NEAR(window_.HScrollWindow(0).value() + frameWidth / 2, 300 * fit, 4);
    EXPECT_NEAR(window_.VScrollWindow(0).value() + frameHeight / 2, 125 * fit, 4);

    SIZEDRAWINGOBJECTARRAY(0, 0);
    SETGLBDISPLAYDRAWINGLAYER(layer);
    SETGLBDISPLAYDRAWINGLAYERLOCK(lock);
}

TEST_F(WindowViews, AHeldZoomButtonRepeatsUntilThePointerLeavesIt)
{
    QToolButton& zoomIn = toolbarButton(0, 1);
    QTest::mouseMove(&zoomIn);
    QTest::mousePress(&zoomIn, Qt::LeftButton);
    EXPECT_NEAR(zoom(0), 2.1F, 1e-4); // the step at the press
    auto* timer = window_.findChild<QTimer*>(QStringLiteral("timerZoom0"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 500);
    // then every 50 ms
    EXPECT_TRUE(event_pump::waitUntil([&] { return zoom(0) > 2.25F; }, event_pump::kGenerousMs));
    EXPECT_FALSE(PreviousZoom()[0].zoom > 2.05F);    // the repeats store no view
    // The pressed button keeps the pointer: move it over the extents item.
    QToolButton& extents = toolbarButton(0, 3);
    QTest::mouseMove(&zoomIn, zoomIn.mapFromGlobal(extents.mapToGlobal(extents.rect().center())));
    EXPECT_TRUE(event_pump::waitUntil([&] { return !timer->isActive(); }, event_pump::kGenerousMs));
    const float stopped = zoom(0);
    EXPECT_LT(stopped, 5.0F);
    // Nothing may happen now: a timer of the repeat's 50 ms period ticks
    // three times (however slow the machine, the repeat had its turns) without a step.
    QTimer periods;
    int ticks = 0;
    QObject::connect(&periods, &QTimer::timeout, [&ticks] { ++ticks; });
    periods.start(50);
    ASSERT_TRUE(event_pump::waitUntil([&ticks] { return ticks >= 3; }, event_pump::kGenerousMs));
    EXPECT_FLOAT_EQ(zoom(0), stopped);
    QTest::mouseRelease(&zoomIn, Qt::LeftButton);
}

// The items act at the press; a right press zooms without storing the view.
TEST_F(WindowViews, ToolbarItemsActAtThePressOfEitherButton)
{
    QToolButton& width = toolbarButton(0, 4);
    QTest::mousePress(&width, Qt::LeftButton);
    const float fitted = zoom(0);
    EXPECT_NE(fitted, 2.0F) << "the entire width before the release";
    QTest::mouseRelease(&width, Qt::LeftButton);
    EXPECT_FLOAT_EQ(zoom(0), fitted) << "the release does it no second time";

    PreviousZoom()[0] = PreviousView{};
    QToolButton& zoomIn = toolbarButton(0, 1);
    QTest::mousePress(&zoomIn, Qt::RightButton);
    EXPECT_NEAR(zoom(0), fitted + 0.1F, 1e-4);
    EXPECT_FALSE(PreviousZoom()[0].held());
    QTest::mouseRelease(&zoomIn, Qt::RightButton);
}

TEST_F(WindowViews, TheDividerKeepsItsLimitsAndOnlyDragsWhileSplit)
{
    DiagramSplitter& splitter = window_.diagramSplitter();
    WindowDivider& divider = *splitter.divider();
    EXPECT_EQ(splitter.sizes().at(0), 400);
    EXPECT_EQ(divider.closeButton().text(), QStringLiteral(">>"));
    EXPECT_EQ(divider.cursor().shape(), Qt::SplitHCursor);
    const auto drag = [&](int dx) {
        const QPoint from = divider.rect().topLeft() + QPoint(5, 5);
        QTest::mousePress(&divider, Qt::LeftButton, {}, from);
        QTest::mouseMove(&divider, from + QPoint(dx, 0));
        QTest::mouseRelease(&divider, Qt::LeftButton, {}, from + QPoint(dx, 0));
        QApplication::processEvents();
    };
    drag(-1000);
    EXPECT_EQ(splitter.sizes().at(0), 150);
    drag(2000);
    EXPECT_EQ(splitter.sizes().at(0), splitter.width() - divider::kDragRightMargin);
    EXPECT_EQ(programSettings().app.DividerLeft, splitter.sizes().at(0) * 15);

    // A saved place beyond 80 px before the right edge is pulled back and saved.
    programSettings().app.DividerLeft = 5000 * 15;
    window_.resize(window_.width() - 30, window_.height());
    QApplication::processEvents();
    EXPECT_EQ(splitter.sizes().at(0), splitter.width() - divider::kSavedRightMargin);
    EXPECT_EQ(programSettings().app.DividerLeft, splitter.sizes().at(0) * 15);

    // Closed: the divider waits at the right edge with "<<" and does not drag.
    QTest::mousePress(&divider.closeButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(diagramDisplay().SplitScreen, 0);
    EXPECT_EQ(divider.closeButton().text(), QStringLiteral("<<"));
    EXPECT_EQ(divider.cursor().shape(), Qt::ArrowCursor);
    const int parked = splitter.sizes().at(0);
    EXPECT_EQ(parked, splitter.width() - divider::kWidth);
    drag(-300);
    EXPECT_EQ(splitter.sizes().at(0), parked);
    EXPECT_FALSE(window_.windowToolbarItem(0, 7)->isVisible());
}

TEST_F(WindowViews, ACellTextBeingTypedIsStoredBeforeTheViewZoomsOrScrolls)
{
    DiagramSurfaceWidget& surface = window_.picwindow(0);
    const QPoint cursor(surface.width() / 2, surface.height() / 2);
    in_place_test::putWireCell(2, 2);
    const struct {
        const char* what;
        std::function<void()> act;
        bool commits;
    } cases[] = {
        {"Ctrl+wheel zoom", [&] { wheel(surface, cursor, -120, Qt::ControlModifier); }, true},
        {"toolbar zoom", [&] { window_.RunWindowToolbarCommand(0, 2, 1); }, true},
        {"wheel scroll", [&] { wheel(surface, cursor, -120, Qt::NoModifier); }, true},
        {"scroll bar", [&] { window_.HScrollWindow(0).setValue(window_.HScrollWindow(0).value() + 30); }, true},
        {"quiet set", [&] { window_.VScrollWindow(0).setValueQuietly(10); }, false},
    };
    for (const auto& c : cases) {
        ASSERT_NE(in_place_test::openDescription(0, 2, 2, QString::fromLatin1(c.what)), nullptr);
        c.act();
        EXPECT_EQ(!inPlaceEditState().active, c.commits) << c.what;
        EndInPlaceTextEdits();
        EXPECT_EQ(in_place_test::descriptionOf(2, 1, 2), c.what);
    }
}

TEST_F(WindowViews, TheDiagramPollRestsWhileTheDividerDragsAndComesBackAsItWas)
{
    WindowDivider& divider = *window_.diagramSplitter().divider();
    const QPoint from = divider.rect().topLeft() + QPoint(5, 5);
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), QPointF(divider.mapToGlobal(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&divider, &event);
    };
    for (const bool pollingBefore : {true, false}) {
        SetDiagramPolling(pollingBefore);
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        EXPECT_FALSE(window_.pollDriver().enabled());
        send(QEvent::MouseMove, from + QPoint(-40, 0), Qt::NoButton, Qt::LeftButton);
        EXPECT_FALSE(window_.pollDriver().enabled());
        send(QEvent::MouseButtonRelease, from + QPoint(-40, 0), Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(window_.pollDriver().enabled(), pollingBefore);
    }
    // Losing the activation loses the release: the drag ends there.
    QApplication::setActiveWindow(&window_);
    ASSERT_TRUE(window_.isActiveWindow());
    SetDiagramPolling(true);
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    QApplication::setActiveWindow(nullptr);
    QApplication::processEvents();
    ASSERT_FALSE(window_.isActiveWindow());
    EXPECT_TRUE(window_.pollDriver().enabled());
    EXPECT_TRUE(divider.closeButton().isVisibleTo(&divider));
}
