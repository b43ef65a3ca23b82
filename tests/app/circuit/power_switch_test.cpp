// The power switch's sequences with the real engine on small fixture
// diagrams: power-on and its short check, both power-offs, the press rules,
// the troubleshooting access's manual devices, and the large-diagram progress.

#include "app/circuit/power_switch.h"
#include "app/circuit/troubleshooting_snapshot.h"
#include "app/commands/command_table.h"
#include "app/commands/commands.h"
#include "app/settings/settings.h"
#include "app/startup/room_services.h"
#include "app/symbols/symbol_library_services.h"
#include "engine/rw16.h"
#include "tests/app/editing/library_test_support.h"
#include "tests/app/engine_call_codes.h"
#include "tests/app/message_recorder.h"
#include "tests/engine/simulation/simulation_log_list.h"
#include "tests/engine/simulation/start_stop_circuit.h"


#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace relaywright {
namespace {

using startstop::Cell;

// One past the coil symbol, so the selector does not overwrite a symbol the start/stop circuit
// defines.
constexpr int32_t kSelectorSymbol = startstop::kCoilSymbol + 1;
const Cell kSelector{2, startstop::kHorizontal, 4};

// The tests run the real sequences and replace the services around them with recorders, so the
// order of progress, status and refresh calls can be compared as lists. Engine state, controls,
// services and settings are shared by the whole process, which is why SetUp gives them known
// values and TearDown clears them again.
class PowerSwitchSequences : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stops the set-up here if the class data does not load, before anything is built on it.
        ASSERT_NO_FATAL_FAILURE(library_test::loadShippedClassData());
        log_.emplace();
        ACCESSPERMISSIONFLAG(kSet, kSimulationFlag, 0);
        ACCESSPERMISSIONFLAG(kSet, kAccessFlag, 0);
        SETGLBPOWERSWITCH(kPowerOff);
        powerSwitchControls() = PowerSwitchControls{};
        ClearTroubleshootingSnapshot();
        savedSettings_ = programSettings().app;

        PowerSwitchServices& s = powerSwitchServices();
        // Filled first and then partly overridden; the other way round, the start-up's services
        // would replace the recorders below.
        FillPowerSwitchServices(s); // the library window, in-place text and selections, as the start-up gives them
        // The opening percentage goes into the same list as the later ones, so progress_ holds the
        // whole course of the bar.
        s.openProgress = [this](const std::string& caption, int32_t percent) {
            progressCaption_ = caption;
            progress_.push_back(percent);
        };
        s.setProgress = [this](int32_t percent) { progress_.push_back(percent); };
        s.raiseProgress = [this] { ++raises_; };
        s.closeProgress = nullptr;
        s.SetStatusText = [this](int32_t code) { statuses_.push_back(code); };
        s.setCommandCaption = [this](const std::string& caption) { caption_ = caption; };
        // Keeps the power argument of a refresh and drops the second one.
        s.UpdateInterfaceState = [this](int32_t power, int32_t) { refreshes_.push_back(power); };
        // Answers -1, meaning on, for every key; SimulationLogSettingsAtPowerOn puts its own
        // answers in place.
        s.simulationLogSetting = [](const char*) { return -1; };
        // The sequences alone: no run follows a power-on here.
        s.RunSimulationLoop = nullptr;
        s.TrippedStateLoop = nullptr;
    }
    void TearDown() override
    {
        // The recorders hold a pointer to this fixture, so they go before it does.
        resetPowerSwitchServices();
        powerSwitchControls() = PowerSwitchControls{};
        ClearTroubleshootingSnapshot();
        programSettings().app = savedSettings_;
        ERASEFLOWMAPARRAY();
        ERASEFLOWMAPTESTARRAY();
        RESETALLCIRCUITRUNARRAYS();
        SETGLBPOWERSWITCH(kPowerOff);
        ACCESSPERMISSIONFLAG(kSet, kSimulationFlag, 0);
        ACCESSPERMISSIONFLAG(kSet, kAccessFlag, 0);
        startstop::clearCircuit();
        log_.reset();
    }

    // The start/stop circuit with a 2-position selector switch beside it.
    static void buildCircuitWithSelector()
    {
        startstop::buildCircuit(1);
        // The symbol array is widened after the circuit is built and must keep the symbols already
        // in it.
        SIZELADSYMBOLARRAY(kSelectorSymbol, -1);
        startstop::defineSymbol(kSelectorSymbol, 19, 37);
        startstop::place(kSelector, kSelectorSymbol);
        // Done last, when the selector is in its cell.
        SETRUNGUSAGEARRAY(0, 0);
    }

    std::vector<std::string> logLines() const { return log_->lines(); }
    static double highlightAt(Cell c)
    {
        // The flow map has its own rows and columns, so the ladder position is converted first. A
        // value other than 0 means the cell is highlighted.
        int32_t row = 0, column = 0;
        LADDERTOMAPPOS(1, c.rung, c.plane, c.column, row, column);
        return GETFLOWMAPTESTVALUE(row, column);
    }
    static void setFrame(Cell c, int32_t frame)
    {
        // The whole cell is read, changed and written back, so that its other fields survive.
        rw::LADINDEX cell{};
        GETLADINDEX(c.rung, c.plane, c.column, cell);
        cell.Frame = frame;
        SETLADINDEX(c.rung, c.plane, c.column, cell);
    }
    static int32_t frameAt(Cell c) { return GETLADINDEXFRAME(c.rung, c.plane, c.column); }
    static int32_t defectAt(Cell c) { return GETLADINDEXDEFECTIVE(c.rung, c.plane, c.column); }

    // Optional so that SetUp can create it after the class data is loaded and TearDown can end it
    // at a chosen point.
    std::optional<log_test::SimulationLogList> log_;
    AppSettings savedSettings_;
    std::string progressCaption_, caption_;
    // These lists grow over the whole test, across several presses, unless the test clears them.
    std::vector<int32_t> progress_, statuses_, refreshes_;
    int32_t raises_ = 0;
};

TEST_F(PowerSwitchSequences, PowerOnCompilesEnergizesAndPowerOffRestores)
{
    testing::MessageRecorder messages;
    buildCircuitWithSelector();
    // Shown beforehand so that there is something for the power-on to hide and for the power-off
    // to bring back.
    ShowSymbolLibraryWindow(-1);
    // A recovery copy still due is taken first, as the user has the diagram.
    std::vector<int32_t> copiesTaken;
    // Notes the switch state at the moment of the call; kPowerOff in the list shows that the copy
    // came before the switch changed.
    powerSwitchServices().takeDueRecoveryCopy = [&] { copiesTaken.push_back(GETGLBPOWERSWITCH()); };
    PowerSwitchPress();

    EXPECT_EQ(copiesTaken, std::vector<int32_t>{kPowerOff});
    EXPECT_EQ(GETGLBPOWERSWITCH(), kPowerOn);
    EXPECT_FALSE(frmSymbolLibrary::instance().isVisible()) << "hidden for the run";
    EXPECT_EQ(progressCaption_, "Compiling Circuit...");
    EXPECT_EQ(progress_, (std::vector<int32_t>{10, 25, 50, 75, 100}));
    EXPECT_EQ(raises_, 0);
    EXPECT_EQ(caption_, "Powe&r Off");
    // In the first label set the picture is the state plus 1, so on, state 1, gives 2.
    EXPECT_EQ(powerSwitchControls().pictureIndex, 2);
    EXPECT_EQ(powerSwitchControls().tip, "Main Power Switch (Power Is ON)");
    EXPECT_EQ(powerSwitchControls().indicator, QColor(255, 0, 0));
    EXPECT_TRUE(powerSwitchControls().pictureEnabled);
    EXPECT_EQ(statuses_, (std::vector<int32_t>{6, 1}));
    EXPECT_EQ(refreshes_, (std::vector<int32_t>{1}));
    EXPECT_TRUE(messages.shown.empty());

    // The run moves things; the power-off puts every cell back.
    setFrame(kSelector, 1);
    const Cell start = startstop::copyAt(0).start();
    // A defect on a contact that had none; the power-off has to take it away again.
    SETLADINDEXDEFECTIVE(start.rung, start.plane, start.column, 3);
    PowerSwitchPress();

    EXPECT_EQ(GETGLBPOWERSWITCH(), kPowerOff);
    EXPECT_EQ(caption_, "Powe&r On");
    EXPECT_EQ(powerSwitchControls().indicator, QColor(0, 255, 0));
    EXPECT_EQ(frameAt(kSelector), 0);
    EXPECT_EQ(frameAt(start), 1); // held closed before the run
    EXPECT_EQ(defectAt(start), 0);
    EXPECT_EQ(statuses_.back(), 0);
    EXPECT_EQ(logLines().front(), "Circuit Energized");
    // rfind with position 0 tests for a beginning, so the line may carry more text after these
    // words.
    EXPECT_EQ(logLines().back().rfind("Circuit DeEnergized", 0), 0u) << logLines().back();
    EXPECT_TRUE(frmSymbolLibrary::instance().isVisible()) << "shown again after it";
    EXPECT_EQ(copiesTaken.size(), 1u) << "none at the power-off";
    // The callback refers to a local vector and is dropped before that goes out of scope.
    powerSwitchServices().takeDueRecoveryCopy = nullptr;
    ShowSymbolLibraryWindow(0);
}

TEST_F(PowerSwitchSequences, SimulationLogSettingsAtPowerOn)
{
    struct Row {
        int32_t clear, enabled;
        bool cleared, energizedLine;
    };
    startstop::buildCircuit(1);
    // The middle row separates the two settings: the old log is kept, yet the new line is still
    // written.
    for (const Row& r : {Row{-1, -1, true, true}, Row{0, -1, false, true}, Row{0, 0, false, false}}) {
        bool cleared = false;
        PowerSwitchServices& s = powerSwitchServices();
        // The key Clear gets the row's first value, any other key the second.
        s.simulationLogSetting = [&](const char* key) { return std::string(key) == "Clear" ? r.clear : r.enabled; };
        s.clearSimulationLogList = [&] { cleared = true; };
        log_->clear();
        PowerSwitchPress();
        EXPECT_EQ(cleared, r.cleared) << r.clear << " " << r.enabled;
        // The empty test comes first because front() must not be called on an empty list, as in
        // the row with the log off.
        EXPECT_EQ(!logLines().empty() && logLines().front() == "Circuit Energized", r.energizedLine) << r.enabled;
        // Powers off again, so the next row's first press is a power-on.
        PowerSwitchPress();
    }
}

TEST_F(PowerSwitchSequences, ShortAtPowerOnTripsTheBreakerOnce)
{
    testing::MessageRecorder messages;
    startstop::buildShortedCircuit();
    PowerSwitchPress();

    // Compiling runs to its end before the short is dealt with.
    EXPECT_EQ(progress_.back(), 100);
    EXPECT_EQ(GETGLBPOWERSWITCH(), kPowerTripped);
    EXPECT_EQ(caption_, "Powe&r Reset");
    EXPECT_EQ(powerSwitchControls().indicator, QColor(255, 255, 0));
    EXPECT_EQ(powerSwitchControls().pictureIndex, 3);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, kMainBreakerTrippedMessage);
    EXPECT_EQ(messages.shown[0].title, "The Relaywright");
    // The first two codes are those of a normal power-on; the trip adds the other three after
    // them.
    EXPECT_EQ(statuses_, (std::vector<int32_t>{6, 1, 3, 11, 3}));
    // The shorted path is highlighted; the coil rung's dead end is not.
    const startstop::Copy copy = startstop::copyAt(0);
    EXPECT_NE(highlightAt(copy.m()), 0.0);
    EXPECT_EQ(highlightAt(copy.stop()), 0.0);
    EXPECT_EQ(logLines().back().rfind("Main Breaker Tripped", 0), 0u) << logLines().back();
}

TEST_F(PowerSwitchSequences, DeEnergizedLineOnlyWhenPoweredOffFromOn)
{
    struct Row {
        bool shorted;
        bool deEnergizedLine;
    };
    for (const Row row : {Row{false, true}, Row{true, false}}) {
        testing::MessageRecorder messages;
        row.shorted ? startstop::buildShortedCircuit() : startstop::buildCircuit(1);
        log_->clear();
        PowerSwitchPress();
        // For the sound circuit this press goes from on to off. The shorted one tripped at the
        // first press, so here the breaker is reset, which must not log a power-off.
        PowerSwitchPress();
        EXPECT_EQ(GETGLBPOWERSWITCH(), kPowerOff);
        int32_t deEnergized = 0;
        // Each comparison adds 0 or 1, so the sum is the number of such lines and a doubled line
        // would show.
        for (const std::string& line : logLines()) deEnergized += line.rfind("Circuit DeEnergized", 0) == 0;
        EXPECT_EQ(deEnergized, row.deEnergizedLine ? 1 : 0) << row.shorted;
        startstop::clearCircuit();
    }
}

TEST_F(PowerSwitchSequences, PressesTheRulesRefuse)
{
    startstop::buildCircuit(1);
    struct Row {
        int32_t state, simulationFlag, accessFlag;
        bool pictureEnabled;
        int32_t after;
    };
    const Row rows[] = {
        {kPowerDisabled, 0, 0, true, kPowerDisabled},
        {kPowerOff, 0, 0, false, kPowerOff}, // a sequence is running
        {kPowerOff, 1, 0, true, kPowerOff},  // simulation not permitted
        {kPowerOff, 1, 1, true, kPowerOn},   // troubleshooting access may
    };
    for (const Row& r : rows) {
        // Written straight to the engine, so the picture and the caption do not follow; the rules
        // read the state, the two flags and pictureEnabled.
        SETGLBPOWERSWITCH(r.state);
        ACCESSPERMISSIONFLAG(kSet, kSimulationFlag, r.simulationFlag);
        ACCESSPERMISSIONFLAG(kSet, kAccessFlag, r.accessFlag);
        powerSwitchControls().pictureEnabled = r.pictureEnabled;
        // Cleared for each row, so an empty list afterwards proves that no compiling was started.
        progress_.clear();
        PowerCommand();
        EXPECT_EQ(GETGLBPOWERSWITCH(), r.after) << r.state << " " << r.simulationFlag << " " << r.accessFlag;
        EXPECT_EQ(progress_.empty(), r.after != kPowerOn);
        // Only the last row gets the power on, and it is switched off again here.
        if (r.after == kPowerOn) PowerSwitchPress();
    }
}

TEST_F(PowerSwitchSequences, PowerCommandAndClosingEnterThePress)
{
    startstop::buildCircuit(1);
    MainCommands commands;
    const CommandRow* row = findCommand(CommandBar::MainMenu, 3);
    ASSERT_NE(row, nullptr);
    commands.run(*row, 0, 0);
    EXPECT_EQ(GETGLBPOWERSWITCH(), kPowerOn);
    // Closing must take the same way out as a press: the switch ends at off with nothing left
    // running.
    PowerOffBeforeClosing();
    EXPECT_EQ(GETGLBPOWERSWITCH(), kPowerOff);
    PowerOffBeforeClosing(); // off already: nothing
    // One power-on makes five progress steps, as in the first test, so neither call for closing
    // added a step.
    EXPECT_EQ(progress_.size(), 5u);
}

TEST_F(PowerSwitchSequences, TroubleshootingKeepsManualDevicesAcrossPowerOffs)
{
    struct Row {
        int32_t accessFlag;
        int32_t selectorFrame, startDefect;
    };
    // The positions follow from the copy number alone, so they can be taken before a circuit is
    // built.
    const Cell start = startstop::copyAt(0).start();
    const Cell coil = startstop::copyAt(0).cr();
    // Without the access everything returns to its state before the run. With it, the selector
    // keeps frame 1 and the start contact keeps defect 3.
    for (const Row& row : {Row{0, 0, 0}, Row{1, 1, 3}}) {
        buildCircuitWithSelector();
        // Emptied for each row but not between the two runs, since the second power-off must
        // update the entries of the first and not add to them.
        ClearTroubleshootingSnapshot();
        ACCESSPERMISSIONFLAG(kSet, kAccessFlag, row.accessFlag);
        for (int32_t run = 1; run <= 2; ++run) {
            PowerSwitchPress();
            ASSERT_EQ(GETGLBPOWERSWITCH(), kPowerOn);
            setFrame(kSelector, 1);
            SETLADINDEXDEFECTIVE(start.rung, start.plane, start.column, 3);
            setFrame(coil, 1); // a relay the circuit drives
            // Frame and defect of the driven coil must return to 0 even with the access, because
            // it is not a device set by hand.
            SETLADINDEXDEFECTIVE(coil.rung, coil.plane, coil.column, 2);
            PowerSwitchPress();
            ASSERT_EQ(GETGLBPOWERSWITCH(), kPowerOff);
            EXPECT_EQ(frameAt(kSelector), row.selectorFrame) << row.accessFlag << " run " << run;
            EXPECT_EQ(defectAt(start), row.startDefect) << row.accessFlag << " run " << run;
            EXPECT_EQ(frameAt(coil), 0) << row.accessFlag;
            EXPECT_EQ(defectAt(coil), 0) << row.accessFlag;
        }
        // One entry per device, however often the power went off: the
        // selector, and the contacts not driven by a relay (start, stop).
        const ManualDeviceStates& devices = troubleshootingSnapshot().ManualDevices;
        // The list holds one entry more than there are devices: three devices give a size of 4. An
        // empty list is handled apart, as the unsigned 0 - 1 would wrap to a huge number.
        EXPECT_EQ(devices.empty() ? 0u : devices.size() - 1, row.accessFlag == 1 ? 3u : 0u);
        // With the access on, the power-off ends on status 13 instead of 0.
        EXPECT_EQ(statuses_.back(), row.accessFlag == 1 ? 13 : 0);
        startstop::clearCircuit();
    }
}

TEST_F(PowerSwitchSequences, EmptyDiagramPowersOnAndOff)
{
    testing::MessageRecorder messages;
    // A diagram of 10 by 5 with no symbol placed; its size is set before the arrays are made to
    // match.
    SETDLLDIAGRAMSIZESTRUCTURE(rw::DIAGRAMSIZE{10, 5});
    SIZERUNGUSAGEARRAY();
    SIZELADINDEXARRAY(10, 5);
    SIZELADXOVERARRAY(10, 5);
    SETRUNGUSAGEARRAY(0, 0);
    // The access is on so that the power-off also goes through collecting manual devices, here
    // with none to find.
    ACCESSPERMISSIONFLAG(kSet, kAccessFlag, 1);
    PowerSwitchPress();
    EXPECT_EQ(GETGLBPOWERSWITCH(), kPowerOn);
    PowerSwitchPress();
    EXPECT_EQ(GETGLBPOWERSWITCH(), kPowerOff);
    // The one entry allowed is the extra one that belongs to no device.
    EXPECT_LE(troubleshootingSnapshot().ManualDevices.size(), 1u);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PowerSwitchSequences, LargeDiagramBringsTheProgressWindowToTheFront)
{
    // Copies of four rungs by five columns: 1000 copies make 20000 used
    // cells, one more copy makes more.
    for (const auto& [copies, raised] : {std::pair{1000, 0}, std::pair{1001, 1}}) {
        startstop::buildCircuit(copies);
        // Reset for each size, so the count covers the power-on that follows. At 1000 copies, 1000
        // * 4 * 5 is exactly 20000 and must not raise the window; 1001 copies give 20020 and must
        // raise it once.
        raises_ = 0;
        PowerSwitchPress();
        EXPECT_EQ(raises_, raised) << copies << ": " << GETRUNGUSAGEEND(0, 0) << " x " << GETRUNGUSAGEEND(0, 1);
        PowerSwitchPress();
        startstop::clearCircuit();
    }
}

TEST_F(PowerSwitchSequences, SettingsChoosePicturesAndColours)
{
    programSettings().app.PowerSwitchLabelType = -1;
    programSettings().app.PowerSwitchIndicatorType = -1;
    // Neither 0 nor 1, so a callback that was not called would show in the checks.
    int32_t enabled = -1;
    powerSwitchServices().enableCommand = [&](bool on) { enabled = on ? 1 : 0; };
    SetPowerSwitchState(kPowerOff);
    // In the second label set the picture is the state plus 5: off gives 5, and disabled, state 3,
    // gives 8 below.
    EXPECT_EQ(powerSwitchControls().pictureIndex, 5);
    // The indicator setting swaps the colours, so off is red here where the first test saw green.
    EXPECT_EQ(powerSwitchControls().indicator, QColor(255, 0, 0));
    EXPECT_EQ(enabled, 1);
    SetPowerSwitchState(kPowerDisabled);
    EXPECT_EQ(GETGLBPOWERSWITCH(), kPowerDisabled);
    EXPECT_EQ(powerSwitchControls().pictureIndex, 8);
    EXPECT_EQ(powerSwitchControls().tip, "Main Power Switch (Power Is Disabled)");
    // Disabling the switch disables the menu command with it, so neither way in stays open.
    EXPECT_EQ(enabled, 0);
    ShowPowerSwitchImage(7); // another value: the tip stays
    EXPECT_EQ(powerSwitchControls().tip, "Main Power Switch (Power Is Disabled)");
}

} // namespace
} // namespace relaywright
