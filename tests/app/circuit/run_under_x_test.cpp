// The start/stop circuit with its 2-second on-delay timer, saved as a diagram
// file (tests/data/run), run by the whole program on a private X server with
// the real clock: the file opened, the power switch clicked, one click on
// START runs the motor 2 s later, a click on STOP drops everything. Every
// click is an X event: the pointer moved there, the press and its release
// sent to the main window together. The test process's own Qt runs
// offscreen, so `RunUnderX` starts the server and runs this binary's
// `RunOnXServer` test on it; run alone, that one skips. Writes the screen
// with the motor running to run_under_x_motor_running.png in the test
// temporary folder. Skipped where no Xvfb or no X11 headers exist.

#include "app/circuit/power_switch.h"
#include "app/circuit/run_loop.h"
#include "app/display/diagram_surfaces.h"
#include "app/mainwindow/main_window.h"
#include "app/project/diagram_loading.h"
#include "engine/rw16.h"
#include "tests/app/circuit/run_window_points.h"
#include "tests/app/event_pump.h"
#include "tests/app/program_on_x_server.h"
#include "tests/app/program_window_support.h"
#include "tests/app/x_session.h"
#include "tests/engine/simulation/start_stop_circuit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>

#include <filesystem>
#include <optional>

namespace relaywright {
namespace {

using event_pump::settle;
using event_pump::waitUntil;

namespace fs = std::filesystem;
using testing::XSession;
using startstop::energized;

// The child's environment names the X server it runs on.
constexpr const char* kServerVariable = "RW_RUN_ON_X_SERVER";

TEST(RunUnderX, OneClickOnStartRunsTheMotorTwoSecondsLaterAndStopDropsIt)
{
    if (const std::string reason = XSession::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string failure =
        testing::runTestSuiteOnOwnXServer("run_under_x_" + name, QStringLiteral("RunOnXServer"), kServerVariable, 240000);
    EXPECT_EQ(failure, "") << "the run on the X server failed";
}

class RunOnXServer : public testing::ProgramOnXServer {
protected:
    RunOnXServer() : ProgramOnXServer(kServerVariable, QSize(1000, 740)) {}
    void beforeStop() override
    {
        if (GETGLBPOWERSWITCH() != 0) PowerSwitchPress();
    }

    DiagramSurfaceWidget& surface() { return main_->picwindow(0); }

    std::optional<QPoint> operatingPoint(startstop::Cell c)
    {
        const std::optional<QPoint> local = run_window::operatingPoint(*main_, c);
        if (!local) return std::nullopt;
        return surface().mapToGlobal(*local);
    }

    void click(QPoint global) { x_.click(main_->winId(), global.x(), global.y()); }

};

TEST_F(RunOnXServer, SavedStartStopCircuitRunsOnTheRealClock)
{
    const fs::path file = fs::path(::testing::TempDir()) / "run_on_x_server_start_stop_timer.lad";
    fs::copy_file(RW_TEST_DATA_DIR "/run/start_stop_timer.lad", file, fs::copy_options::overwrite_existing);
    OpenDiagram(file.string());
    main_->SetAllScrollBarValues();
    RedrawDiagramWindows();
    settle();
    const startstop::Copy c = startstop::copyAt(0);
    constexpr int32_t kPushButtonClassType = 14;
    const int32_t startSymbol = GETLADINDEXSYMBOLPTR(c.start().rung, c.start().plane, c.start().column);
    ASSERT_GT(startSymbol, 0) << "the saved circuit opened";
    EXPECT_EQ(GETLADSYMBOLCLASSTYPE(startSymbol), kPushButtonClassType);
    const std::optional<QPoint> start = operatingPoint(c.start());
    const std::optional<QPoint> stop = operatingPoint(c.stop());
    ASSERT_TRUE(start && stop);

    auto* powerSwitch = main_->findChild<QWidget*>(QStringLiteral("imgPowerSwitchImage0"));
    ASSERT_NE(powerSwitch, nullptr);
    click(powerSwitch->mapToGlobal(powerSwitch->rect().center()));
    ASSERT_TRUE(waitUntil([] { return GETGLBPOWERSWITCH() == 1 && RunActive(); }, event_pump::kGenerousMs)) << "powered on";
    EXPECT_TRUE(waitUntil([] { return !runScheduler().passPending(); }, event_pump::kGenerousMs)) << "a settled circuit runs no pass";
    EXPECT_FALSE(energized(c.cr()));

    QElapsedTimer sinceClick;
    sinceClick.start();
    click(*start);
    ASSERT_TRUE(waitUntil([&] { return energized(c.cr()) && energized(c.tr()); }, event_pump::kGenerousMs)) << "START pulled CR and TR in";
    EXPECT_FALSE(energized(c.m()));
    ASSERT_TRUE(waitUntil([&] { return energized(c.m()); }, event_pump::kGenerousMs)) << "the motor runs";
    const qint64 motorMs = sinceClick.elapsed();
    // The engine's clock is a float of seconds since midnight (steps of a few ms).
    EXPECT_GE(motorMs, 1990) << "not before the 2 s delay";
    EXPECT_EQ(GETLADINDEXFRAME(c.start().rung, c.start().plane, c.start().column), 0) << "START released";
    EXPECT_TRUE(waitUntil([] { return !runScheduler().passPending(); }, event_pump::kGenerousMs)) << "settled again while the motor runs";
    const std::string picture = ::testing::TempDir() + "run_under_x_motor_running.png";
    EXPECT_TRUE(x_.grabScreen().save(QString::fromStdString(picture)));

    click(*stop);
    EXPECT_TRUE(waitUntil([&] { return !energized(c.cr()) && !energized(c.tr()) && !energized(c.m()); }, event_pump::kGenerousMs))
        << "STOP dropped everything";
}

} // namespace
} // namespace relaywright
