/*
 * Runs the drag loop on a real window with synthetic mouse events. DragDriver::run does not return
 * until the button is released, so whatever should happen during a drag is queued on zero or short
 * timers, either beforehand or from the step callback.
 */
#include "app/display/drag_driver.h"

#include "platform/user/qt_services.h"
#include "platform/user/user.h"
#include "tests/app/event_pump.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

using namespace relaywright;

namespace {

void sendMouse(QWidget& widget, QEvent::Type type, QPoint local, Qt::MouseButtons buttons)
{
    // A move names no button as its cause; the held ones travel only in the buttons argument.
    QMouseEvent event(type, QPointF(local), QPointF(widget.mapToGlobal(local)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

} // namespace

TEST(DragDriver, StepsOnMovesAndAtTheEdgeUntilTheRelease)
{
    user::InstallQtServices();
    user::ResetKeyState();
    QWidget window;
    window.resize(200, 150);
    window.show();
    QApplication::processEvents();

    EXPECT_FALSE(DragDriver::run(&window, [] {})) << "no button held";
    sendMouse(window, QEvent::MouseButtonPress, QPoint(100, 70), Qt::LeftButton);

    // Two moves, the second past the right edge; resting there keeps stepping
    // until the release that the eighth step asks for.
    int steps = 0;
    bool nestedRan = true;
    // Queued before run starts, because only the loop inside run gets to it.
    QTimer::singleShot(0, [&] {
        sendMouse(window, QEvent::MouseMove, QPoint(110, 70), Qt::LeftButton);
        nestedRan = DragDriver::run(&window, [] {});
    });
    const auto releaseAt = [&](QPoint where) {
        QTimer::singleShot(0, [&window, where] { sendMouse(window, QEvent::MouseButtonRelease, where, Qt::NoButton); });
    };
    // The first step queues the move to x 250, past the 200 px wide window. The test is for
    // exactly 8, so later steps queue no second release.
    const auto atTheEdge = [&] {
        if (++steps == 1)
            QTimer::singleShot(0, [&] { sendMouse(window, QEvent::MouseMove, QPoint(250, 70), Qt::LeftButton); });
        if (steps == 8) releaseAt(QPoint(250, 70));
    };
    QTimer failSafe;
    failSafe.setSingleShot(true);
    QObject::connect(&failSafe, &QTimer::timeout, [&] { releaseAt(QPoint(250, 70)); });
    failSafe.start(event_pump::kGenerousMs); // only a failing driver meets it
    EXPECT_TRUE(DragDriver::run(&window, atTheEdge));
    EXPECT_FALSE(nestedRan) << "no drag inside a drag";
    EXPECT_GE(steps, 8) << "resting past the edge steps on its own";
    EXPECT_FALSE(DragDriver::underWay());

    // Inside the window only the moves step.
    sendMouse(window, QEvent::MouseButtonPress, QPoint(100, 70), Qt::LeftButton);
    steps = 0;
    QTimer::singleShot(0, [&] { sendMouse(window, QEvent::MouseMove, QPoint(90, 70), Qt::LeftButton); });
    const auto inside = [&] {
        if (++steps == 1)
            QTimer::singleShot(0, [&] { sendMouse(window, QEvent::MouseMove, QPoint(80, 70), Qt::LeftButton); });
        // The 80 ms rest gives steps that come without a move time to show up; the count must
        // still be 2.
        if (steps == 2)
            QTimer::singleShot(80, [&] { sendMouse(window, QEvent::MouseButtonRelease, QPoint(80, 70), Qt::NoButton); });
    };
    EXPECT_TRUE(DragDriver::run(&window, inside));
    EXPECT_EQ(steps, 2);
    user::ResetKeyState();
}
