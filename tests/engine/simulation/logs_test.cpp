/*
 * Checks the two simulation logs: how times, component names and places are turned into text, and
 * which lines reach the list boxes. The fixture registers memory list boxes and a memory label as
 * windows and gives their ids to the logs, so a line runs from the add call through the log's
 * settings into a list the test can read. Time comes from a fake clock, which makes the elapsed
 * times predictable. Clock, log settings, power switch and description texts outlive a single
 * test, so SetUp saves them and TearDown puts them back.
 */
#include "compile_fixture.h"

#include "engine/model/constants.h"
#include "engine/model/texts_and_fonts.h"
#include "engine/simulation/clock.h"
#include "engine/simulation/log_settings.h"
#include "engine/simulation/log_texts.h"
#include "platform/user/standard_windows.h"

#include <memory>
#include <string>
#include <vector>

namespace rw16::testing {
namespace {

ClockReading fakeNow{2026, 3, 7, 0};
ClockReading fakeClock() { return fakeNow; }
// Adding a half before the cast rounds to the nearest millisecond; a plain cast would cut a float
// product that falls just under the whole number. This holds for times from zero up.
void setNow(float seconds) { fakeNow.millisecondsOfDay = static_cast<int32_t>(seconds * 1000.0f + 0.5f); }

class Logs : public CompileFixture {
protected:
    void SetUp() override
    {
        CompileFixture::SetUp();
        savedSettings_[0] = logSettings(0);
        savedSettings_[1] = logSettings(1);
        savedClock_ = setClockReader(&fakeClock);
        savedPower_ = GETGLBPOWERSWITCH();
        savedDescriptions_ = descriptionTexts();
        descriptionTexts().dim(0, 4);
        for (int32_t log : {0, 1}) {
            lists_[log] = std::make_shared<user::MemoryListBox>();
            listIds_[log] = user::RegisterWindow(lists_[log]);
        }
        label_ = std::make_shared<user::MemoryWindow>();
        labelId_ = user::RegisterWindow(label_);
        SETLOGHWNDS(0, listIds_[0], labelId_);
        SETLOGHWNDS(1, listIds_[1], 0);
        SETLOGMAXLINES(0, 100);
        SETLOGMAXLINES(1, 2000);
        SETLOGENABLED(0, -1);
        SETLOGENABLED(1, -1);
        // The clock goes to zero before the timer is reset, so the last time of log 0 starts at 0
        // and later differences can be worked out by hand.
        setNow(0);
        RESETLOGTIMER(0);
    }
    void TearDown() override
    {
        for (int32_t log : {0, 1}) user::UnregisterWindow(listIds_[log]);
        user::UnregisterWindow(labelId_);
        logSettings(0) = savedSettings_[0];
        logSettings(1) = savedSettings_[1];
        setClockReader(savedClock_);
        SETGLBPOWERSWITCH(savedPower_);
        descriptionTexts() = savedDescriptions_;
        CompileFixture::TearDown();
    }
    std::vector<std::string> lines(int32_t log) const
    {
        std::vector<std::string> result;
        for (const QString& line : lists_[log]->lines) result.push_back(line.toStdString());
        return result;
    }
    std::string topLine(int32_t log) const { return lists_[log]->lines.value(0).toStdString(); }

    std::shared_ptr<user::MemoryListBox> lists_[2];
    user::HWND listIds_[2]{};
    std::shared_ptr<user::MemoryWindow> label_;
    user::HWND labelId_ = 0;
    LogSettings savedSettings_[2];
    ClockReader savedClock_ = nullptr;
    int32_t savedPower_ = 0;
    TextArray savedDescriptions_;
};

TEST(LogTexts, FullTimesAndElapsedTextsCarryRoundedHundredths)
{
    struct Case {
        float seconds;
        const char* text;
    };
    // Rounding to hundredths comes before the split: 59.999 becomes 60.00 and carries into the
    // minutes. A negative time keeps its sign in each nonzero part, so -65.25 is -1 minute, -5
    // seconds and -25 hundredths.
    for (const Case& c : {Case{12.05f, "h0:m0:s12.05"}, Case{3.25f, "h0:m0:s3.25"}, Case{135.05f, "h0:m2:s15.05"},
                          Case{59.999f, "h0:m1:s0.00"}, Case{3599.996f, "h1:m0:s0.00"}, Case{0, "h0:m0:s0.00"},
                          Case{-65.25f, "h0:m-1:s-5.-25"}, Case{86399.5f, "h23:m59:s59.50"}})
        EXPECT_EQ(elapsedTimeText(c.seconds), c.text) << c.seconds;

    // The results start at index 1, and the 77 at index 0 has to survive. 3723.45 is 3600 + 2 * 60
    // + 3.45, giving 1, 2, 3 and 45.
    int32_t parts[5] = {77, 0, 0, 0, 0};
    GETFULLTIMEFROMSECONDS(3723.45f, parts);
    EXPECT_EQ(std::vector<int32_t>(parts, parts + 5), (std::vector<int32_t>{77, 1, 2, 3, 45}));
}

TEST(LogTexts, NamesOfClassesAndPlanes)
{
    struct Case {
        int32_t symbolClass;
        const char* name;
    };
    for (const Case& c : {Case{-1, "Wire"}, Case{1, "Inactive Symbol"}, Case{50, "Inactive Symbol"},
                          Case{3, "SPST Switch"}, Case{73, "DPDT Switch"}, Case{36, "Three Phase Motor"},
                          Case{35, "Single Phase Motor"}, Case{40, "Multi-Position Switch"}, Case{70, "Recycling Relay"},
                          Case{69, "Circuit Breaker"}, Case{0, ""}, Case{8, ""}, Case{74, ""}}) {
        // The caller frees the returned string, also when the class has no name: EXPECT_STREQ
        // tells null from empty, so a real empty string is required.
        char* name = GETCOMMONNAMEFORSYMBOLCLASS(c.symbolClass);
        EXPECT_STREQ(name, c.name) << c.symbolClass;
        RW16_FREESTRING(name);
    }
    for (const auto& [plane, text] : {std::pair{0, "Vertical"}, {1, "Horizontal"}, {2, ""}, {-1, ""}}) {
        char* description = GETGRIDPOSITIONDESCRIPTION(plane);
        EXPECT_STREQ(description, text);
        RW16_FREESTRING(description);
    }
    EXPECT_EQ(signedNumberText(5), " 5");
    EXPECT_EQ(signedNumberText(-5), "-5");
}

TEST_F(Logs, ComponentTextsJoinLinesCollapseBlanksAndTrim)
{
    // The line break becomes one blank and the outer blanks go, but the three inner blanks come
    // out as two: a run is shortened, not reduced to one.
    setTextAt(descriptionTexts(), 1, "  Motor\r\n1   main  ");
    EXPECT_EQ(logComponentText(1, "x"), "Motor 1  main");
    EXPECT_EQ(logComponentText(0, "<No Component Description>"), "<No Component Description>");
    // Index 0 falls back on the given text, while a negative index gives an empty text and ignores
    // it.
    EXPECT_EQ(logComponentText(-1, "x"), "");
}

TEST_F(Logs, SimulationLogLinesWithTheirTimes)
{
    setTextAt(descriptionTexts(), 1, "Motor 1");
    setNow(8.8f);
    // The time -1 is replaced by the clock's 8.8, so the next line at 12.05 shows 12.05 - 8.8 =
    // 3.25 as its second time.
    ADDLINETOSIMULATIONLOG(-1, 33, 0, 0, -1); // no times; sets the last time
    ADDLINETOSIMULATIONLOG(1, 1, 0, -1, 12.05f);
    EXPECT_EQ(topLine(0), "Motor 1, Energized, h0:m0:s12.05 / h0:m0:s3.25");

    struct Case {
        int32_t description, event, number;
        const char* line;
    };
    // Description 0 gives the text for a missing description, and -1 leaves the component out. An
    // event without a text, such as 46, still leaves the separator after the name; with neither
    // part the line is blank.
    for (const Case& c : {Case{1, 0, 0, "Motor 1"}, Case{0, 4, 0, "<No Component Description>, Opened"},
                          Case{-1, 10, 0, "Main Breaker Tripped"}, Case{1, 5, 3, "Motor 1, Changed To Position 3"},
                          Case{1, 35, 5, "Motor 1, Delay Cycle Started [ 5 Seconds ]"},
                          Case{1, 45, 0, "Motor 1, Fuse Blown"}, Case{1, 46, 0, "Motor 1, "}, Case{-1, -3, 0, ""},
                          Case{-1, 0, 0, ""}}) {
        ADDLINETOSIMULATIONLOG(c.description, c.event, c.number, 0, 20);
        EXPECT_EQ(topLine(0), c.line) << c.event;
    }
    // The lines of the loop were written at 20 and moved the last time although they showed none,
    // so 21 gives one second.
    ADDLINETOSIMULATIONLOG(-1, 0, 0, -1, 21);
    EXPECT_EQ(topLine(0), ", h0:m0:s21.00 / h0:m0:s1.00");
    ADDLINETOSIMULATIONLOG(-1, 10, 0, -1, -2); // only exactly -1 means now
    EXPECT_EQ(topLine(0), "Main Breaker Tripped, h0:m0:s-2.00 / h0:m0:s-23.00");
}

TEST_F(Logs, ADisabledLogWritesNothingAndKeepsItsLastTime)
{
    SETLOGENABLED(0, 0);
    ADDLINETOSIMULATIONLOG(-1, 1, 0, -1, 50);
    SETLOGENABLED(1, 0);
    ADDLINETOTROUBLESHOOTINGLOG(3, 0, 0, 0, 0, 0);
    EXPECT_TRUE(lines(0).empty());
    EXPECT_TRUE(lines(1).empty());
    EXPECT_EQ(logSettings(0).lastTime, 0.0f);
}

TEST_F(Logs, ALogHoldsAtMostItsMaximumNewestOnTop)
{
    SETLOGMAXLINES(0, 3);
    EXPECT_EQ(GETLOGMAXLINES(0), 3);
    for (int32_t n = 1; n <= 5; ++n) ADDLINETOSIMULATIONLOG(-1, n, 0, 0, 1);
    EXPECT_EQ(lines(0), (std::vector<std::string>{"Changed To Position 0", "Opened", "Closed"}));
    SETLOGMAXLINES(0, 0);
    ADDLINETOSIMULATIONLOG(-1, 1, 0, 0, 1);
    EXPECT_TRUE(lines(0).empty());
}

TEST_F(Logs, StatusLabelFollowsPowerAndTheEnabledFlag)
{
    struct Case {
        int32_t power, enabled;
        const char* text;
    };
    for (const Case& c : {Case{kPowerOff, -1, "Power Is Off - Log is Paused"},
                          Case{kPowerTripped, -1, "Power Is Off - Log is Paused"}, Case{kPowerOn, 1, "Log Is Running"},
                          Case{kPowerOn, 0, "Log Is Paused"}}) {
        // The power state wins over the flag: without power the label says paused even for an
        // enabled log. The flag is read back as it was set, 1 staying 1 and not becoming -1.
        SETGLBPOWERSWITCH(c.power);
        SETLOGENABLED(0, c.enabled);
        EXPECT_EQ(label_->text().toStdString(), c.text);
        EXPECT_EQ(GETLOGENABLED(0), c.enabled);
    }
}

TEST_F(Logs, TroubleshootingLogBlocksCarryTheDate)
{
    // This is 14:05:09.7, and the last block below shows 14:05:09, so the fraction is cut off, not
    // rounded.
    fakeNow = {2026, 3, 7, (14 * 3600 + 5 * 60 + 9) * 1000 + 700};
    const std::string separator(48, '-');
    ADDLINETOTROUBLESHOOTINGLOG(1, 0, 0, 0, 0, 0);
    EXPECT_EQ(lines(1), (std::vector<std::string>{separator, "03-07-2026", "Log Started:", separator}));
    lists_[1]->clear();
    ADDLINETOTROUBLESHOOTINGLOG(7, 0, 0, 0, 0, 0);
    EXPECT_EQ(lines(1), (std::vector<std::string>{separator, "03-07-2026", separator}));
    lists_[1]->clear();
    ADDLINETOTROUBLESHOOTINGLOG(9, 0, 0, 0, 0, 0);
    EXPECT_EQ(lines(1), (std::vector<std::string>{separator, "03-07-2026, 14:05:09", separator}));
}

TEST_F(Logs, TroubleshootingEventsNameTheirComponentsAndPlaces)
{
    makeDiagram(6, 4);
    defineSymbol(1, 3, 31); // a pushbutton, described
    defineSymbol(2, 1, 64); // a phase monitor, not described
    placeSymbol({2, 0, 1}, 1);
    setField({2, 0, 1}, cellfield::kDescriptionText, 2);
    setTextAt(descriptionTexts(), 2, "Start");
    placeSymbol({3, 0, 2}, 2);
    placeSymbol({5, 1, 3}, -1);
    // These are references into the table of connection names, which outlives the test, so the
    // saved copies have to go back at the end. The comparisons in the loop do not stop the test,
    // so that point is reached after a failure too.
    std::string& five = *connectionDescription(5, 64);
    std::string& six = *connectionDescription(6, 64);
    std::string& first = *connectionDescription(1, 31);
    const std::string saved[3] = {five, six, first};
    // Giving connections 5 and 6 the same text shows that the upper and lower side come from the
    // connection number.
    five = six = "Supply";
    first = "NO 1";
    fakeNow = {2026, 12, 31, (9 * 3600 + 3 * 60 + 4) * 1000};

    struct Case {
        int32_t event, a2, a3, a4, a5, a6;
        const char* text; // after the time prefix; nullptr: no line
    };
    // For event 2 the numbers are probe, rung, plane, column and connection; for events 6, 10, 12,
    // 18 and 20 they begin with rung, plane and column. An empty cell such as (1, 0, 1) leaves the
    // probe line without a name but suppresses the replacement line.
    for (const Case& c : {
             Case{2, 0, 5, 1, 3, 0, "Green probe attached to wire, Rung  5, Column  3, Horizontal"},
             Case{2, 1, 2, 0, 1, 1, "Red probe attached to 'Start' on connection NO 1"},
             Case{2, 1, 3, 0, 2, 5, "Red probe attached to Phase Monitor on connection Supply (Upper Side)"},
             Case{2, 0, 3, 0, 2, 6, "Green probe attached to Phase Monitor on connection Supply (Lower Side)"},
             Case{2, 0, 1, 0, 1, 1, "Green probe attached to "},
             Case{3, 1, 0, 0, 0, 0, "Red probe removed"},
             Case{4, 0, 0, 0, 0, 0, "Probe Mode (Power)"},
             Case{4, 2, 0, 0, 0, 0, "Probe Mode (Continuity)"},
             Case{5, 1, 0, 0, 0, 0, "Probe Activity (ON)"},
             Case{5, 0, 0, 0, 0, 0, "Probe Activity (OFF)"},
             Case{6, 2, 0, 1, 0, 0, "<REPLACEMENT> The component 'Start' has been replaced"},
             Case{6, 3, 0, 2, 0, 0, "<REPLACEMENT> The component class of Phase Monitor has been replaced"},
             Case{6, 5, 1, 3, 0, 0, "The wire at Rung  5, Column  3, Horizontal, has been replaced."},
             Case{6, 1, 0, 1, 0, 0, nullptr},
             Case{10, 2, 0, 1, 0, 0, "Start pressed"},
             Case{12, 3, 0, 2, 4, 0, "Phase Monitor changed to position  4"},
             Case{20, 2, 0, 1, 0, 0, "Start and group deactivated"},
             Case{18, 5, 1, 3, 0, 0, nullptr},
             Case{21, 3, 0, 0, 0, 0, "Green clip #1 attached"},
             Case{22, 8, 0, 0, 0, 0, "Yellow clip #2 removed"},
             Case{21, 9, 0, 0, 0, 0, nullptr},
             Case{8, 0, 0, 0, 0, 0, nullptr},
             Case{23, 0, 0, 0, 0, 0, nullptr},
         }) {
        lists_[1]->clear();
        ADDLINETOTROUBLESHOOTINGLOG(c.event, c.a2, c.a3, c.a4, c.a5, c.a6);
        if (c.text)
            EXPECT_EQ(lines(1), std::vector<std::string>{std::string("09:03:04    ") + c.text}) << c.event;
        else
            EXPECT_TRUE(lines(1).empty()) << c.event << " " << topLine(1);
    }
    five = saved[0];
    six = saved[1];
    first = saved[2];
}

} // namespace
} // namespace rw16::testing
