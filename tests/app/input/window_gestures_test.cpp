// The gestures of the split screen in the started program (offscreen): a
// press with a window's synchronise button down reaches the gesture through
// the poll, and the drag scrolls the other window along. Saves a picture of
// the split screen at two zooms.

#include "app/dialogs/form_helpers.h"
#include "app/display/drag_driver.h"
#include "app/display/pointers.h"
#include "app/mainwindow/main_window.h"
#include "app/settings/settings.h"
#include "engine/rw16.h"
#include "tests/app/event_pump.h"
#include "tests/app/program_window_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTimer>

namespace relaywright {
namespace {

using event_pump::settle;

// The program split at 520 px, window 0 at zoom 1.5 and window 1 at zoom 3.
class SplitScreenGestures : public ::testing::Test {
protected:
    void SetUp() override
    {
        main_ = program_.start();
        ASSERT_NE(main_, nullptr);
        program_test::ProgramInHome::showSingleWindow(*main_, 1100, 760);
        settle();
        programSettings().app.DividerLeft = 520 * kTwipsPerPixel;
        main_->SetSplitScreen(1);
        settle();
        main_->ResizeDiagramWindows(false, true);
        main_->ZoomDiagramWindow(0, 1.5F, true, 0, 1, false, false, false, 0, 0);
        main_->ZoomDiagramWindow(1, 3.0F, true, 0, 1, false, false, false, 0, 0);
        main_->picwindow(0).setFocus();
        settle();
    }
    void TearDown() override { program_.stop(); }

    static void send(QWidget& target, QEvent::Type type, QPoint local, Qt::MouseButton button,
                     Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(local), QPointF(target.mapToGlobal(local)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&target, &event);
    }

    // Presses the left button at `from`, moves to `to` once the drag is under
    // way, and releases there after the move's step has run.
    void drag(QWidget& surface, QPoint from, QPoint to)
    {
        bool moved = false, released = false;
        int ticksSinceMove = 0;
        QElapsedTimer clock;
        clock.start();
        QTimer driver;
        driver.setInterval(15);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            if (released) return;
            if (!moved) {
                if (!DragDriver::underWay() && clock.elapsed() < event_pump::kGenerousMs) return;
                send(surface, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
                moved = true;
                return;
            }
            if (++ticksSinceMove < 3) return;
            send(surface, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
            released = true;
        });
        driver.start();
        send(surface, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        EXPECT_TRUE(event_pump::waitUntil([&] { return released; }, event_pump::stepsDeadlineMs(2)))
            << "the drag ended";
        settle();
    }

    frmmain* main_ = nullptr;
    program_test::ProgramInHome program_;
};

TEST_F(SplitScreenGestures, TheSyncDragKeepsThePointUnderTheCursorAtTheOtherWindowsCentre)
{
    DiagramSurfaceWidget& surface = main_->picwindow(0);
    const QWidget& other = main_->picwindow(1);
    main_->windowToolbarItem(0, 7)->setChecked(true);
    main_->HScrollWindow(0).setValue(60);
    main_->VScrollWindow(0).setValue(40);
    const QPoint from(surface.width() / 2, surface.height() / 2);
    send(surface, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    settle();
    EXPECT_EQ(diagramPointers().shown(0), pointerPictureOf(12, activePointersShown()))
        << "the poll shows the synchronise pointer while the button is down";

    const QPoint to = from + QPoint(-70, 50);
    const int h0 = main_->HScrollWindow(0).value(), v0 = main_->VScrollWindow(0).value();
    const double ratio = static_cast<double>(GETDISPLAYTOTALSIZEX(1)) / GETDISPLAYTOTALSIZEX(0);
    const QPointF target((h0 + to.x()) * ratio, (v0 + to.y()) * ratio);
    // The other window can bring the point to its centre (its bars do not stop it).
    ASSERT_GT(target.x() - other.width() / 2, 0);
    ASSERT_LT(target.x() - other.width() / 2, main_->HScrollWindow(1).maximum());
    ASSERT_LT(target.y() - other.height() / 2, main_->VScrollWindow(1).maximum());
    ASSERT_GT(target.y() - other.height() / 2, 0);

    const int32_t modified = ACCESSDIAGRAMMODIFIEDFLAG(2);
    drag(surface, from, to);
    EXPECT_FALSE(DragDriver::underWay());
    EXPECT_EQ(main_->HScrollWindow(0).value(), h0) << "inside the window its own view stays";
    EXPECT_EQ(main_->VScrollWindow(0).value(), v0);
    EXPECT_NEAR(main_->HScrollWindow(1).value() + other.width() / 2, target.x(), 1.0);
    EXPECT_NEAR(main_->VScrollWindow(1).value() + other.height() / 2, target.y(), 1.0);
    EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(2), modified) << "the press changed nothing in the diagram";

    main_->grab().save(QString::fromStdString(::testing::TempDir() + "split_screen_two_zooms.png"));
}

} // namespace
} // namespace relaywright
