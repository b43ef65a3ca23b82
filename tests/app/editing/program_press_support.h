#pragma once
// The whole program started offscreen with one diagram window in front and
// the pointer driven as the user drives it: presses, drags and clicks that
// reach the diagram-window poll, points of a cell's hot areas, and the
// states the editing tests read back.

#include "app/display/drag_driver.h"
#include "app/editing/undo_service.h"
#include "app/input/poll_state.h"
#include "app/mainwindow/main_window.h"
#include "app/symbols/symbol_library_state.h"
#include "engine/rw16.h"
#include "platform/user/user.h"
#include "tests/app/event_pump.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_window_support.h"
#include "tests/app/symbols/symbol_library_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTimer>

#include <functional>
#include <utility>
#include <vector>

namespace relaywright::press_test {

using event_pump::settle;

// Presses `button` at the first point of `path`, moves through the others and
// releases at the last, each event sent by `send`. Each move waits until the
// poll has handed the press to its handler (and the handler is in its drag
// loop when it drags), so a busy machine cannot reorder them. `beforeStep`,
// when given, runs before move n (1..) and before the release (n = path
// size), inside the handler's loop.
template <typename Send>
void driveGesture(const std::vector<QPoint>& path, Qt::MouseButton button, Send send,
                  const std::function<void(size_t)>& beforeStep = {})
{
    send(QEvent::MouseMove, path.front(), Qt::NoButton, Qt::NoButton);
    settle();
    size_t next = 1;
    bool released = false;
    bool waitedOneTick = false;
    QElapsedTimer clock;
    clock.start();
    QTimer driver;
    driver.setInterval(15);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        const bool handled = DragDriver::underWay() || pollState().PressDispatched;
        if (released || (!handled && clock.elapsed() < event_pump::kGenerousMs)) return;
        if (!std::exchange(waitedOneTick, true)) return; // the handler's first step runs first
        waitedOneTick = false;
        if (beforeStep) beforeStep(next);
        if (next < path.size()) {
            send(QEvent::MouseMove, path[next++], Qt::NoButton, button);
            return;
        }
        send(QEvent::MouseButtonRelease, path.back(), button, Qt::NoButton);
        released = true;
    });
    driver.start();
    send(QEvent::MouseButtonPress, path.front(), button, button);
    EXPECT_TRUE(event_pump::waitUntil([&] { return released; }, event_pump::stepsDeadlineMs(path.size())))
        << "the gesture ended";
    settle();
}

class ProgramWindowPresses : public ::testing::Test {
protected:
    void SetUp() override
    {
        main_ = program_.start();
        ASSERT_NE(main_, nullptr);
        program_test::ProgramInHome::showSingleWindow(*main_, 1000, 740);
        settle();
        ASSERT_FALSE(symbolLibrary().fileName.empty()) << "the start-up loads a library of the data root";
        ResetUndoRedo();
        ACCESSDIAGRAMMODIFIEDFLAG(0);
        surface().setFocus();
        settle();
    }
    void TearDown() override
    {
        testing::resetSymbolLibrary();
        program_.stop();
    }

    DiagramSurfaceWidget& surface() { return main_->picwindow(0); }

    // The main window in front again with the diagram focused (the tool
    // window, shown, may have taken the activation on this platform).
    void activateMainWindow()
    {
        main_->activateWindow();
        QApplication::setActiveWindow(main_);
        event_pump::waitUntil([this] { return main_->isActiveWindow(); }, event_pump::kGenerousMs);
        surface().setFocus();
        settle();
        ASSERT_TRUE(main_->isActiveWindow());
    }

    QPoint boxCentre(int32_t rung, int32_t plane, int32_t column)
    {
        int32_t box[4] = {};
        GETSYMBOLBOXXY(GETSCREENZOOMVALUE(0), rung, plane, column, box, main_->HScrollWindow(0).value(),
                       main_->VScrollWindow(0).value());
        return QPoint((box[0] + box[2]) / 2, (box[1] + box[3]) / 2);
    }

    int32_t hotAreaKindAt(QPoint local, int32_t& rung, int32_t& plane, int32_t& column)
    {
        const QPoint global = surface().mapToGlobal(local);
        user::SetCursorPos(global.x(), global.y());
        int32_t kind = 0, rect[4] = {};
        GETHOTAREA(surface().hwnd(), 0, 0, rung, plane, column, kind, rect, main_->HScrollWindow(0).value(),
                   main_->VScrollWindow(0).value(), 0);
        return kind;
    }

    // A point of the cell's hot area `kind` near its symbol box.
    QPoint pointOfKind(int32_t rung, int32_t plane, int32_t column, int32_t kind)
    {
        const QPoint centre = boxCentre(rung, plane, column);
        for (int dy = -30; dy <= 30; ++dy)
            for (int dx = -40; dx <= 40; ++dx) {
                int32_t r = 0, p = 0, c = 0;
                if (hotAreaKindAt(centre + QPoint(dx, dy), r, p, c) == kind && r == rung && p == plane && c == column)
                    return centre + QPoint(dx, dy);
            }
        ADD_FAILURE() << "no hot area " << kind << " near " << rung << "," << plane << "," << column;
        return centre;
    }

    QPoint emptyPlaceNear(QPoint local)
    {
        for (int d = 0; d < 40; ++d)
            for (QPoint offset : {QPoint(d, 0), QPoint(0, d), QPoint(-d, 0), QPoint(0, -d)}) {
                int32_t r = 0, p = 0, c = 0;
                if (hotAreaKindAt(local + offset, r, p, c) == 0) return local + offset;
            }
        ADD_FAILURE() << "no empty place";
        return local;
    }

    // A press gives the focus to a widget that takes it by click first, as the
    // window system's press does (a sent event does not). The events carry
    // `modifiers`, which the key state follows.
    void send(QWidget& target, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        if (type == QEvent::MouseButtonPress && (target.focusPolicy() & Qt::ClickFocus) != 0)
            target.setFocus(Qt::MouseFocusReason);
        QMouseEvent event(type, QPointF(local), QPointF(target.mapToGlobal(local)), button, buttons, modifiers);
        QApplication::sendEvent(&target, &event);
    }

    // Press at the first point, move through the others, release at the last
    // (driveGesture).
    void gesture(const std::vector<QPoint>& path, Qt::MouseButton button = Qt::LeftButton,
                 const std::function<void(size_t)>& beforeStep = {})
    {
        driveGesture(
            path, button,
            [&](QEvent::Type type, QPoint at, Qt::MouseButton b, Qt::MouseButtons held) {
                send(surface(), type, at, b, held);
            },
            beforeStep);
    }
    void click(QPoint at, Qt::MouseButton button = Qt::LeftButton) { gesture({at}, button); }

    static int32_t symbolAt(int32_t rung, int32_t plane, int32_t column)
    {
        return GETLADINDEXSYMBOLPTR(rung, plane, column);
    }
    static bool modified() { return ACCESSDIAGRAMMODIFIEDFLAG(2) != 0; }
    void pick(const std::string& name) { testing::pickLibrarySymbol(name); }

    // Holds Shift or Ctrl (or lets them go) as the keyboard would: the key
    // state and the modifiers of the pointer events after it.
    void holdModifiers(Qt::KeyboardModifiers held)
    {
        modifiers = held;
        const auto key = [held](Qt::KeyboardModifier modifier, int virtualKey) {
            if (held & modifier) user::NotifyKeyDown(virtualKey);
            else user::NotifyKeyUp(virtualKey);
        };
        key(Qt::ShiftModifier, user::VK_SHIFT);
        key(Qt::ControlModifier, user::VK_CONTROL);
    }

    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    frmmain* main_ = nullptr;
    program_test::ProgramInHome program_;
    relaywright::testing::MessageRecorder messages_;
};

} // namespace relaywright::press_test
