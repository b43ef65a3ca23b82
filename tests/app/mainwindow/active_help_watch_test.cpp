/*
 * Drives the active help timer with mouse moves sent straight to the QWindow of a shown widget.
 * InstallActiveHelp sets up the timer; the test lets it run out once, then sends further moves
 * while it changes the shared drawing tool and drawing layer state. A blocked move leaves the
 * timer stopped, so the next case starts from the same point, and the last move shows that the
 * timer starts again once everything is idle.
 */
#include "app/mainwindow/active_help_watch.h"

#include "app/editing/drawing_tool_state.h"
#include "app/help/active_help.h"
#include "tests/app/event_pump.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace relaywright {
namespace {

TEST(ActiveHelpWatch, APointerMoveRestartsTheTimerUnlessADrawingToolOrObjectDragIsBusy)
{
    QWidget owner;
    owner.resize(100, 80);
    owner.show();
    InstallActiveHelp(owner);
    QTimer* timer = activeHelpTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), kActiveHelpDelayMs);
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_FALSE(timer->isActive()) << "nothing runs before the pointer moves";
    QWindow* window = owner.windowHandle();
    ASSERT_NE(window, nullptr);
    int x = 10;
    // Only the x position tells one move from the next: x starts at 10, the first ++x sends 11,
    // and the later moveTo(x) sends 11 again.
    const auto moveTo = [window](int at) {
        QMouseEvent event(QEvent::MouseMove, QPointF(at, 10), QPointF(at, 10), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(window, &event);
    };
    moveTo(++x);
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(event_pump::waitUntil([timer] { return !timer->isActive(); }, event_pump::kGenerousMs))
        << "the single shot ends by itself";
    moveTo(x);
    EXPECT_FALSE(timer->isActive()) << "a move repeated at the same place is no move";
    drawingToolState().ToolType = kLineObject;
    moveTo(++x);
    EXPECT_FALSE(timer->isActive()) << "a chosen drawing tool keeps active help quiet";
    drawingToolState().ToolType = kNoDrawingTool;
    drawingLayerActivity().DraggingDrawingObjects = true;
    moveTo(++x);
    EXPECT_FALSE(timer->isActive());
    drawingLayerActivity().DraggingDrawingObjects = false;
    drawingLayerActivity().ResizingDrawingObject = true;
    moveTo(++x);
    EXPECT_FALSE(timer->isActive());
    drawingLayerActivity().ResizingDrawingObject = false;
    moveTo(++x);
    EXPECT_TRUE(timer->isActive());
}

} // namespace
} // namespace relaywright
