// The run over the real main window (started as the program starts,
// offscreen) with the run's own services: the power switch starts the run,
// a clip under the pointer is found and highlighted, a press on START made
// of the window's own mouse events starts the circuit through the pass timer.

#include "app/circuit/power_switch.h"
#include "app/circuit/run_loop.h"
#include "app/circuit/run_probes_and_clips.h"
#include "app/commands/menus.h"
#include "app/display/diagram_surfaces.h"
#include "app/display/pointers.h"
#include "app/mainwindow/main_window.h"
#include "engine/rw16.h"
#include "platform/user/user.h"
#include "tests/app/circuit/run_window_points.h"
#include "tests/app/event_pump.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_window_support.h"
#include "tests/engine/simulation/start_stop_circuit.h"
#include "tests/platform/gdi/gdi_test_support.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace relaywright {
namespace {

using event_pump::settle;
using event_pump::waitUntil;


int32_t clipHighlight()
{
    int32_t unused = 0;
    return ACCESSJUMPER(8, 1, unused, unused, unused, unused, unused);
}

class RunOverMainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        main_ = program_.start();
        ASSERT_NE(main_, nullptr);
        program_test::ProgramInHome::showSingleWindow(*main_, 1000, 740);
        settle();
        startstop::buildCircuit(1, startstop::Operation::PushButtons);
        main_->SetAllScrollBarValues();
        RedrawDiagramWindows();
        surface().setFocus();
        settle();
    }
    void TearDown() override
    {
        if (GETGLBPOWERSWITCH() == 1) PowerSwitchPress();
        int32_t zero[5] = {};
        ACCESSJUMPER(1, 1, zero[0], zero[1], zero[2], zero[3], zero[4]);
        program_.stop();
    }

    DiagramSurfaceWidget& surface() { return main_->picwindow(0); }

    std::optional<QPoint> operatingPoint(startstop::Cell c) { return run_window::operatingPoint(*main_, c); }

    // A pixel of clip 1 as the engine draws it into window 0.
    std::optional<QPoint> clipPixel()
    {
        gdi_test::MemoryCanvas canvas(surface().width(), surface().height());
        DRAWJUMPER(canvas.dc, 1, main_->HScrollWindow(0).value(), main_->VScrollWindow(0).value(),
                   GETSCREENZOOMVALUE(0));
        for (int y = 0; y < surface().height(); ++y)
            for (int x = 0; x < surface().width(); ++x)
                if (canvas.at(x, y) == gdi::RGB(255, 0, 0)) return QPoint(x, y);
        return std::nullopt;
    }

    void pointAt(QPoint local)
    {
        const QPoint global = surface().mapToGlobal(local);
        user::SetCursorPos(global.x(), global.y());
    }

    void mouse(QEvent::Type type, QPoint local, Qt::MouseButtons buttons)
    {
        pointAt(local);
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(local), QPointF(surface().mapToGlobal(local)), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(&surface(), &event);
    }

    program_test::ProgramInHome program_;
    frmmain* main_ = nullptr;
};

// The power-on paints window 0 once, at the end of the sequence, and what it
// shows is what a full redraw of the powered diagram shows, with or without
// the connection marks of a probe lead being placed (the flow repaint draws
// them back over the lines it repaints); the editing menus stay disabled for
// the run.
TEST_F(RunOverMainWindow, PowerOnPaintsOnceWhatAFullRedrawPaints)
{
    for (const int32_t placing : {0, 2}) {
        SCOPED_TRACE("probe placing mode " + std::to_string(placing));
        SetProbePlacingMode(placing, 1);
        testing::MessageRecorder messages;
        int paints = 0;
        surface().onPainted = [&] { ++paints; };
        PowerSwitchPress();
        surface().onPainted = nullptr;
        ASSERT_EQ(GETGLBPOWERSWITCH(), 1);
        EXPECT_EQ(paints, 1);
        const QImage* buffer = gdi::BitmapImage(surface().backBuffer().bitmap);
        ASSERT_NE(buffer, nullptr);
        const QImage afterPress = buffer->copy();
        RedrawDiagramWindows();
        const QImage redrawn = buffer->copy();
        if (afterPress != redrawn) {
            const std::string name = ::testing::TempDir() + "power_on_marks_" + std::to_string(placing);
            afterPress.save(QString::fromStdString(name + "_after_press.png"));
            redrawn.save(QString::fromStdString(name + "_redrawn.png"));
        }
        EXPECT_TRUE(afterPress == redrawn) << "the pictures are in the test temporary folder";
        const QAction* editMenu = activeCommandBars() ? activeCommandBars()->control(2) : nullptr;
        ASSERT_NE(editMenu, nullptr);
        EXPECT_FALSE(editMenu->isEnabled());
        PowerSwitchPress();
        ASSERT_EQ(GETGLBPOWERSWITCH(), 0);
        SetProbePlacingMode(0, 1);
    }
}

TEST_F(RunOverMainWindow, ClipUnderThePointerIsHighlightedAndAClickOnStartRunsTheCircuit)
{
    testing::MessageRecorder messages;
    const startstop::Copy c = startstop::copyAt(0);
    PowerSwitchPress();
    ASSERT_EQ(GETGLBPOWERSWITCH(), 1);
    ASSERT_TRUE(RunActive());

    int32_t r = c.stop().rung, p = c.stop().plane, col = c.stop().column, m = 0, k = 6;
    ACCESSJUMPER(1, 1, r, p, col, m, k);
    RedrawDiagramWindows();
    const std::optional<QPoint> clip = clipPixel();
    ASSERT_TRUE(clip);
    mouse(QEvent::MouseMove, *clip, Qt::NoButton);
    EXPECT_TRUE(waitUntil([] { return clipHighlight() != 0; }, event_pump::kGenerousMs)) << "highlighted";
    EXPECT_TRUE(waitUntil([] { return diagramPointers().shown(0) == pointerPictureOf(9, activePointersShown()); },
                          event_pump::kGenerousMs))
        << "the clip's pointer";
    const std::string path = ::testing::TempDir() + "run_main_window_clip_highlight.png";
    ASSERT_TRUE(main_->grab().save(QString::fromStdString(path)));

    const std::optional<QPoint> start = operatingPoint(c.start());
    ASSERT_TRUE(start);
    mouse(QEvent::MouseMove, *start, Qt::NoButton);
    EXPECT_TRUE(waitUntil([] { return clipHighlight() == 0; }, event_pump::kGenerousMs)) << "the highlight follows the pointer";
    mouse(QEvent::MouseButtonPress, *start, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, *start, Qt::NoButton);
    const auto crSealed = [&] {
        rw::LADINDEX cell{};
        GETLADINDEX(c.cr().rung, c.cr().plane, c.cr().column, cell);
        return (cell.RunState & 1) != 0 && GETLADINDEXFRAME(c.start().rung, c.start().plane, c.start().column) == 0;
    };
    EXPECT_TRUE(waitUntil(crSealed, event_pump::kGenerousMs)) << "CR pulled in and sealed, START released";
}

// A quick ESC tap while a clip is being placed (5 ms: both key events come
// before the next pass) drops the clip, as a held ESC does.
TEST_F(RunOverMainWindow, QuickEscapeTapWhileAClipIsPlacedDropsIt)
{
    testing::MessageRecorder messages;
    PowerSwitchPress();
    ASSERT_EQ(GETGLBPOWERSWITCH(), 1);
    SetJumperPlacingMode(1, 1);
    ASSERT_EQ(JumperPlacingMode(), 1);
    settle();
    QTest::keyPress(&surface(), Qt::Key_Escape);
    std::this_thread::sleep_for(std::chrono::milliseconds(5)); // the finger on the key; no event runs
    QTest::keyRelease(&surface(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([] { return JumperPlacingMode() == 0; }, event_pump::kGenerousMs));
}

} // namespace
} // namespace relaywright
