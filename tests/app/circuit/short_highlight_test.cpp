// A short at power-on, seen in the real main window (started as the program
// starts, offscreen): after the breaker trips, the diagram window's back
// buffer shows the shorted path in its flow colour and the branches hanging
// off it as plain wires. Writes short_highlight.png to the test temporary
// folder.

#include "app/circuit/power_switch.h"
#include "app/circuit/run_loop.h"
#include "app/display/diagram_surfaces.h"
#include "app/mainwindow/main_window.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "tests/app/event_pump.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_window_support.h"
#include "tests/engine/simulation/start_stop_circuit.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <set>

namespace relaywright {
namespace {

using event_pump::settle;

using startstop::Cell;

// Flow colours of the rails' power points (Windows colour values).
constexpr int32_t kLineColour = 0x0000FF, kNeutralColour = 0xFF0000;

void setFlowColour(int32_t record, int32_t colour)
{
    rw::POWERPOINT point{};
    GETPOWERPOINTSTRUCTURE(record, point);
    point.FlowColour = colour;
    SETPOWERPOINTSTRUCTURE(record, point);
}

QRgb asRgb(int32_t colour) { return qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

class ShortHighlight : public ::testing::Test {
protected:
    void SetUp() override
    {
        main_ = program_.start();
        ASSERT_NE(main_, nullptr);
        main_->SetSplitScreen(0);
        main_->resize(900, 700);
        settle();
    }
    void TearDown() override
    {
        if (GETGLBPOWERSWITCH() == kPowerTripped) PowerSwitchPress();
        resetRunLoop();
        startstop::clearCircuit();
        program_.stop();
    }

    // The colours drawn inside the cell's box in window 0's back buffer.
    std::set<QRgb> coloursIn(Cell c) const
    {
        const QImage* buffer = gdi::BitmapImage(main_->picwindow(0).backBuffer().bitmap);
        int32_t box[4] = {};
        GETSYMBOLBOXXY(GETSCREENZOOMVALUE(0), c.rung, c.plane, c.column, box, main_->HScrollWindow(0).value(),
                       main_->VScrollWindow(0).value());
        std::set<QRgb> colours;
        for (int y = box[1]; y <= box[3]; ++y)
            for (int x = box[0]; x <= box[2]; ++x)
                if (buffer->valid(x, y)) colours.insert(buffer->pixel(x, y) | 0xFF000000u);
        return colours;
    }

    program_test::ProgramInHome program_;
    frmmain* main_ = nullptr;
};

TEST_F(ShortHighlight, TheShortedPathShowsInTheBackBufferAfterTheTrip)
{
    startstop::buildShortedCircuit();
    setFlowColour(1, kLineColour);
    setFlowColour(2, kNeutralColour);
    main_->ResetScrollBars();
    RedrawDiagramWindows();
    settle();

    testing::MessageRecorder messages;
    PowerSwitchPress();
    settle();
    ASSERT_EQ(GETGLBPOWERSWITCH(), kPowerTripped);
    ASSERT_EQ(messages.shown.size(), 1u);
    ASSERT_TRUE(gdi::BitmapImage(main_->picwindow(0).backBuffer().bitmap)
                    ->save(QString::fromStdString(::testing::TempDir() + "short_highlight.png")));

    const std::set<QRgb> flow{asRgb(kLineColour), asRgb(kNeutralColour)};
    const auto showsFlow = [&](Cell c) {
        for (const QRgb colour : coloursIn(c))
            if (flow.count(colour)) return true;
        return false;
    };
    const startstop::Copy copy = startstop::copyAt(0);
    // Rung 4 joins the rails through the closed contact and the wire in place of the motor.
    const Cell shortedWire = copy.m(), shortedLead{copy.top + 3, startstop::kHorizontal, 1};
    EXPECT_TRUE(showsFlow(shortedWire));
    EXPECT_TRUE(showsFlow(shortedLead));
    // Rung 3's lead reaches only the coil of TR: a branch off the short, plain.
    const Cell deadEnd{copy.top + 2, startstop::kHorizontal, 1};
    EXPECT_FALSE(showsFlow(deadEnd));
    EXPECT_FALSE(coloursIn(deadEnd).empty());
}

} // namespace
} // namespace relaywright
