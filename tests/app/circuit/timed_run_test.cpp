// Timed circuits run by the program end to end on the held engine clock: the
// power switch's power-on, clicks through the run-time mouse, passes from the
// run scheduler at their own times.
// - The start/stop circuit with its 2-second on-delay timer: one click on
//   START (a real press and release through the run's event filter) runs the
//   motor 2 s later; STOP drops everything.
// - A relay and two contacts linked by clicks in assignment mode, one made
//   "Delayed" on the assignment panel and the relay's on-delay typed into the
//   delay dialog: the instantaneous contact moves at once, the delayed one
//   after the delay.

#include "app/circuit/assignment_links.h"
#include "app/circuit/assignment_mode.h"
#include "app/circuit/assignment_panel.h"
#include "app/circuit/delay_setting_dialog.h"
#include "app/circuit/power_switch.h"
#include "app/circuit/run_loop.h"
#include "engine/rw16.h"
#include "tests/app/circuit/run_test_clock.h"
#include "tests/engine/simulation/simulation_log_list.h"
#include "tests/engine/simulation/start_stop_circuit.h"
#include "tests/app/editing/library_test_support.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace relaywright {
namespace {

using startstop::Cell;
using startstop::energized;
using startstop::frame;
using startstop::kHorizontal;
using testing::EngineTestClock;
using testing::TestPassTimer;

constexpr int32_t kSymbolBoxArea = 1;

class TimedRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(library_test::loadShippedClassData());
        log_.emplace();
        SETGLBPOWERSWITCH(kPowerOff);

        testing::useQuietRunServices(pointed_);
        window_.resize(200, 200);
    }
    void TearDown() override
    {
        if (GETGLBPOWERSWITCH() != kPowerOff) PowerSwitchPress();
        resetRunLoop();
        resetRunServices();
        resetPowerSwitchServices();
        startstop::clearCircuit();
        log_.reset();
    }

    // A left click on the diagram window over the cell: the press and its
    // release reach the run as the program's events do.
    void click(Cell c)
    {
        pointed_ = c;
        QTest::mouseClick(&window_, Qt::LeftButton);
    }
    void powerOn()
    {
        PowerSwitchPress();
        ASSERT_EQ(GETGLBPOWERSWITCH(), kPowerOn);
        ASSERT_TRUE(RunActive()) << "the power-on hands the circuit to the run";
        timer_.runFor(100);
        EXPECT_FALSE(timer_.passPending()) << "a settled circuit runs no pass";
    }

    EngineTestClock clock_;
    TestPassTimer timer_{clock_};
    Cell pointed_{};
    QWidget window_;
    std::optional<log_test::SimulationLogList> log_;
};

TEST_F(TimedRun, OneClickOnStartRunsTheMotorTwoSecondsLaterAndStopDropsIt)
{
    startstop::buildCircuit(1, startstop::Operation::PushButtons);
    const startstop::Copy c = startstop::copyAt(0);
    powerOn();
    EXPECT_FALSE(energized(c.cr()));

    const int64_t clicked = clock_.now();
    click(c.start());
    ASSERT_TRUE(timer_.passPending()) << "the click asks for a pass";
    const int64_t timing = timer_.runUntilTrue([&] { return energized(c.tr()); }, 100);
    ASSERT_GE(timing, 0) << "the timer's coil takes power after the click";
    EXPECT_LT(timing - clicked, 20);
    EXPECT_TRUE(energized(c.cr()));
    EXPECT_EQ(frame(c.start()), 0) << "the click released START again";
    EXPECT_EQ(frame(c.sealIn()), 1) << "sealed in";

    const int32_t passes = timer_.runFor(1900);
    EXPECT_EQ(frame(c.trContact()), 0) << "still timing";
    EXPECT_FALSE(energized(c.m()));
    EXPECT_GE(passes, 185) << "a pass every 10 ms while the delay runs";
    EXPECT_LE(passes, 195);

    const int64_t closed = timer_.runUntilTrue([&] { return frame(c.trContact()) == 1; }, 500);
    ASSERT_GE(closed, 0) << "the delayed contact closes";
    EXPECT_GE(closed - timing, 2000);
    EXPECT_LE(closed - timing, 2000 + 10 + 1) << "within one timing tick of 2 s";
    const int64_t running = timer_.runUntilTrue([&] { return energized(c.m()); }, 100);
    ASSERT_GE(running, 0) << "the motor runs";
    EXPECT_LE(running - closed, 10);

    timer_.runFor(1000);
    EXPECT_FALSE(timer_.passPending()) << "settled again once the motor runs";

    click(c.stop());
    timer_.runFor(100);
    EXPECT_FALSE(energized(c.cr()));
    EXPECT_FALSE(energized(c.tr()));
    EXPECT_EQ(frame(c.trContact()), 0);
    EXPECT_FALSE(energized(c.m()));
}

// Three rungs between the rails: a hand contact S feeding relay K, and two
// free contacts A and B of the same symbol, each feeding a coil of its own.
struct LinkedRelay {
    Cell s{1, kHorizontal, 2}, k{1, kHorizontal, 4};
    Cell a{2, kHorizontal, 2}, x{2, kHorizontal, 4};
    Cell b{3, kHorizontal, 2}, y{3, kHorizontal, 4};

    void build() const
    {
        using namespace startstop;
        startDiagram(3, {"K", "X", "Y", "S"});
        place(s, kNOContactSymbol);
        place({1, kHorizontal, 3}, kWire);
        place(k, kCoilSymbol);
        for (const int32_t rung : {2, 3}) {
            place({rung, kHorizontal, 1}, kWire);
            place({rung, kHorizontal, 3}, kWire);
        }
        place(a, kNOContactSymbol);
        place(x, kCoilSymbol);
        place(b, kNOContactSymbol);
        place(y, kCoilSymbol);
        placeRails(1, 3);
        SETRUNGUSAGEARRAY(0, 0);
    }
};

// The page of the panel showing the cell.
QFrame* pageOf(const AssignmentPanel& panel, Cell c)
{
    const QString cells = QString("%1,%2,%3").arg(c.rung).arg(c.plane).arg(c.column);
    for (QFrame* page : panel.pageArea()->findChildren<QFrame*>(QString(), Qt::FindDirectChildrenOnly))
        if (page->isVisible() && page->property("cells").toString().endsWith(cells)) return page;
    return nullptr;
}

// The place of the page's toolbar item with that tip.
QWidget* toolOf(const QFrame& page, const QString& tip)
{
    for (QWidget* place : page.findChildren<QWidget*>())
        if (place->objectName().startsWith("picItem") && place->isVisible() && place->toolTip() == tip) return place;
    return nullptr;
}

TEST_F(TimedRun, AContactMadeDelayedOnThePanelOperatesAfterTheDelayTypedIntoTheDialog)
{
    const LinkedRelay circuit;
    circuit.build();

    // Assignment mode: K, then A and B, clicked in diagram window 0.
    AssignmentPanel panel;
    panel.resize(420, 500);
    panel.show();
    ConnectAssignmentPanel(panel);
    AssignmentModeServices& modeServices = assignmentModeServices();
    modeServices.hitTest = [this](int32_t) {
        return AssignmentHit{pointed_.rung, pointed_.plane, pointed_.column, kSymbolBoxArea};
    };
    modeServices.SetWindowCursor = nullptr;
    modeServices.RedrawDiagramWindows = nullptr;
    modeServices.waitForButtonUp = nullptr;
    ResetAssignmentModeValues(true);
    for (const Cell c : {circuit.k, circuit.a, circuit.b}) {
        pointed_ = c;
        AssignmentModeMouseDown(0, 0);
    }
    ASSERT_EQ(GETTOTALASSIGNMENTS(circuit.k.rung, circuit.k.plane, circuit.k.column), 2);

    // B's page expanded and its contact made "Delayed".
    QFrame* page = pageOf(panel, circuit.b);
    ASSERT_NE(page, nullptr);
    QWidget* expand = toolOf(*page, "Display additional information.");
    ASSERT_NE(expand, nullptr);
    QTest::mouseClick(expand, Qt::LeftButton);
    page = pageOf(panel, circuit.b);
    ASSERT_NE(page, nullptr);
    QRadioButton* delayed = nullptr;
    for (QRadioButton* option : page->findChildren<QRadioButton*>())
        if (option->isVisible() && option->text().startsWith("Delayed")) delayed = option;
    ASSERT_NE(delayed, nullptr);
    delayed->click();
    const auto reaction = [](Cell c) {
        return GETLADASSIGNMENTMODE(GETASSIGNMENTINDEXFROMCHILDPOSITION(c.rung, c.plane, c.column));
    };
    EXPECT_EQ(reaction(circuit.a), 0);
    EXPECT_EQ(reaction(circuit.b), 1);

    // The relay's delays: "2" typed into the ON seconds of the delay dialog, "Ok".
    QFrame* parentPage = pageOf(panel, circuit.k);
    ASSERT_NE(parentPage, nullptr);
    QWidget* delays = toolOf(*parentPage, "Set the delay times.");
    ASSERT_NE(delays, nullptr);
    bool typed = false;
    QTimer::singleShot(0, [&typed] {
        auto* dialog = dynamic_cast<frmDelaySetting*>(QApplication::activeModalWidget());
        if (!dialog) return;
        dialog->onField(2)->setText("2");
        dialog->okButton()->click();
        typed = true;
    });
    QTest::mouseClick(delays, Qt::LeftButton);
    ASSERT_TRUE(typed) << "the delay dialog opened";
    float onDelay = 0;
    GETLADINDEXPROPERTY1(circuit.k.rung, circuit.k.plane, circuit.k.column, onDelay);
    EXPECT_FLOAT_EQ(onDelay, 2.0f);
    ResetAssignmentModeValues(false);
    resetAssignmentModeServices();

    // Power on, S closed by a click: A at once, B after 2 s.
    powerOn();
    const int64_t clicked = clock_.now();
    click(circuit.s);
    const int64_t relayOn = timer_.runUntilTrue([&] { return energized(circuit.k); }, 100);
    ASSERT_GE(relayOn, 0);
    EXPECT_LT(relayOn - clicked, 10);
    const int64_t aMoved = timer_.runUntilTrue([&] { return frame(circuit.a) == 1 && energized(circuit.x); }, 100);
    ASSERT_GE(aMoved, 0);
    EXPECT_LT(aMoved - relayOn, 10) << "the instantaneous contact moves at once";
    EXPECT_EQ(frame(circuit.b), 0);

    const int64_t bMoved = timer_.runUntilTrue([&] { return frame(circuit.b) == 1; }, 3000);
    ASSERT_GE(bMoved, 0) << "the delayed contact moves";
    EXPECT_GE(bMoved - relayOn, 2000);
    EXPECT_LE(bMoved - relayOn, 2000 + 10 + 1);
    timer_.runFor(50);
    EXPECT_TRUE(energized(circuit.y));
}

} // namespace
} // namespace relaywright
