/*
 * Checks the loop that DragDriver::run keeps going while a mouse button is held. As run returns
 * only after the release, the test presses first and queues single-shot timers, which send the
 * moves and the release from inside the loop while a step function counts its calls. The key state
 * is shared by the process, so it is reset at both ends.
 */
#include "app/mainwindow/drag_driver.h"

#include "platform/user/qt_services.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

using namespace relaywright;

namespace {

void sendMouse(QWidget& widget, QEvent::Type type, QPoint local, Qt::MouseButtons buttons)
{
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

    int steps = 0;
    bool nestedRan = true;
    QTimer::singleShot(0, [&] {
        sendMouse(window, QEvent::MouseMove, QPoint(110, 70), Qt::LeftButton);
        nestedRan = DragDriver::run(&window, [] {});
    });
    QTimer::singleShot(20, [&] { sendMouse(window, QEvent::MouseMove, QPoint(250, 70), Qt::LeftButton); });
    QTimer::singleShot(220, [&] { sendMouse(window, QEvent::MouseButtonRelease, QPoint(250, 70), Qt::NoButton); });
    EXPECT_TRUE(DragDriver::run(&window, [&] { ++steps; }));
    EXPECT_FALSE(nestedRan) << "no drag inside a drag";
    // The two moves give two steps. The pointer then rests at x 250, outside the 200 px window,
    // from about 20 to 220 ms, and at least four more steps must come in that time.
    EXPECT_GE(steps, 2 + 4) << "resting past the edge steps on its own";
    EXPECT_FALSE(DragDriver::underWay());

    // Inside the window only the moves step.
    sendMouse(window, QEvent::MouseButtonPress, QPoint(100, 70), Qt::LeftButton);
    steps = 0;
    QTimer::singleShot(0, [&] { sendMouse(window, QEvent::MouseMove, QPoint(90, 70), Qt::LeftButton); });
    QTimer::singleShot(20, [&] { sendMouse(window, QEvent::MouseMove, QPoint(80, 70), Qt::LeftButton); });
    QTimer::singleShot(140, [&] { sendMouse(window, QEvent::MouseButtonRelease, QPoint(80, 70), Qt::NoButton); });
    EXPECT_TRUE(DragDriver::run(&window, [&] { ++steps; }));
    // The pointer also rests here, at x 80 from about 20 to 140 ms, but inside the window that
    // adds nothing to the two moves.
    EXPECT_EQ(steps, 2);
    user::ResetKeyState();
}
