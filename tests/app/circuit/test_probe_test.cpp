// The test probe's meter and the jumper clip buttons with the real engine on
// the running start/stop circuit, the meter's window offscreen: the power
// mode lock and its warning, the slides, the lead buttons, showing and
// closing the window, the clip buttons' looks and commands.

#include "app/circuit/jumper_clip_buttons.h"
#include "app/circuit/test_probe.h"
#include "app/circuit/test_probe_window.h"
#include "app/settings/settings.h"
#include "app/settings/settings_ini.h"
#include "tests/app/circuit/run_fixture.h"
#include "tests/app/message_recorder.h"

#include "app/commands/menus.h"
#include "app/commands/toolbars.h"

#include <QAction>
#include <QMainWindow>

#include <QPainter>
#include <QTemporaryDir>

namespace relaywright::runtest {
namespace {

// Checks the probe meter and the clip buttons against the engine's own probe and jumper state, by
// element visibility, recorded messages, toolbar items and grabbed pictures. The helpers attach
// leads and clips by direct engine calls, so a test calls the matching refresh itself before it
// looks at a button. The fixture loads the meter on top of the running circuit and puts back the
// engine values and settings it saved. The clip buttons are covered in three layers: the look
// worked out from a given state, the toolbar item that shows it, and the command whose effect
// depends on that state.
constexpr int32_t kGreenLead = 0, kRedLead = 1;
constexpr int kPictureGap = 16;

// Operation 1 puts the lead on a connection point of the cell. The position goes through local
// variables because the engine call can also answer through these arguments.
void attachLead(int32_t lead, Cell c, int32_t point)
{
    int32_t r = c.rung, p = c.plane, col = c.column, m = 0, k = point;
    ACCESSPROBE(1, lead, r, p, col, m, k);
}

void attachClip(int32_t clip, Cell c, int32_t point)
{
    int32_t r = c.rung, p = c.plane, col = c.column, m = 0, k = point;
    ACCESSJUMPER(1, clip, r, p, col, m, k);
}

// For operations that answer by return value; the other arguments are placeholders. The readers
// pair with the setters one number below: 11 reads the mode that 10 sets, and 20 reads the audio
// level that 19 sets.
int32_t probeValue(int32_t op)
{
    int32_t unused = 0;
    return ACCESSPROBE(op, 0, unused, unused, unused, unused, unused);
}

// The value travels in the second argument, the place that holds the lead number when a lead is
// attached.
void setProbeValue(int32_t op, int32_t value)
{
    int32_t unused = 0;
    ACCESSPROBE(op, value, unused, unused, unused, unused, unused);
}

// The base fixture supplies the running circuit, so its SetUp comes first and its TearDown last;
// the meter is loaded and unloaded in between.
class TestProbeMeter : public RunFixture {
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        // Settings written by a test go to a temporary folder, so a ticked "only once" box can't
        // silence the warning in another test.
        SetSettingsFolder(settings_.path().toStdString());
        // Saved before the window is loaded, because showing, closing and resizing the meter
        // change these program-wide values.
        savedProbeWindow_ = programSettings().toolWindows[2];
        savedSize_ = programSettings().app.TestProbeSize;
        savedAudio_ = probeValue(20);
        savedMode_ = probeValue(11);
        // Gives the run the meter's own refresh to call when the lead buttons need to change.
        runServices().probeButtonsChanged = SetProbeButtonsState;
        LoadTestProbeWindow(nullptr);
        // Size 0 is the large meter, so each test starts there whatever size the settings held.
        SetSkinSize(0, 0);
    }
    void TearDown() override
    {
        // The window goes before the saved values return, so nothing written during the unload can
        // replace them.
        UnloadTestProbeWindow();
        setProbeValue(19, savedAudio_);
        setProbeValue(10, savedMode_);
        programSettings().toolWindows[2] = savedProbeWindow_;
        programSettings().app.TestProbeSize = savedSize_;
        SetSettingsFolder("");
        RunFixture::TearDown();
    }

    // Valid between the load in SetUp and the unload in TearDown; the pointer is not checked.
    frmTestProbe& window() const { return *testProbeWindow(); }
    // Joins the names of the visible elements in the order asked, each followed by a semicolon.
    // One comparison then proves both what is shown and what is hidden; with nothing visible the
    // result is empty.
    std::string shownOf(std::initializer_list<std::string_view> elements) const
    {
        std::string shown;
        for (const std::string_view e : elements)
            if (window().elementShown(e)) shown += std::string(e) + ";";
        return shown;
    }
    // A click on the mode slide's top knob: the mode it leaves the probe in.
    int32_t tryContinuity()
    {
        MeterElementClick(meter::kModeTop);
        // Read before the slide is put back to 0, or the answer would be 0 every time. A result of
        // 1 means the slide moved, 0 that the lock held it.
        const int32_t mode = probeValue(11);
        SetModeSlideSwitchPosition(0);
        return mode;
    }

    QTemporaryDir settings_;
    ToolWindowRecord savedProbeWindow_{};
    int32_t savedSize_ = 0, savedAudio_ = 0, savedMode_ = 0;
    // Records each message box's text, title and check box text, and returns the answer a test has
    // set.
    testing::MessageRecorder messages;
};

TEST_F(TestProbeMeter, TheModeSlideIsLockedWhileALeadTouchesALivePointWithTheLeadsReason)
{
    // The baseline: with no lead on the circuit the slide does move, so the refusals below come
    // from the leads.
    EXPECT_EQ(tryContinuity(), 1) << "no lead attached";
    // Two blanks before the reason.
    const std::string start = "The mode selection slide is locked in the power mode position because  ";
    struct Case {
        const char* name;
        bool green, red;
        std::string reason;
    };
    const Case cases[] = {
        {"green", true, false, "the green probe is in contact with an energized part of the circuit."},
        {"red", false, true, "the red probe is in contact with an energized part of the circuit."},
        {"both", true, true, "both probes are in contact with an energized part of the circuit."},
    };
    for (const Case& c : cases) {
        // Without this the green lead of the first case would still be attached in the second, and
        // the reason would name both probes.
        detachLeadsAndClips();
        if (c.green) attachLead(kGreenLead, copyAt(0).start(), 5);
        if (c.red) attachLead(kRedLead, copyAt(0).start(), 5);
        messages.shown.clear();
        EXPECT_EQ(tryContinuity(), 0) << c.name;
        // Fatal, because the lines below index the first message.
        ASSERT_EQ(messages.shown.size(), 1u) << c.name;
        EXPECT_EQ(messages.shown[0].text, start + c.reason) << c.name;
        EXPECT_EQ(messages.shown[0].title, "Safety Warning");
        EXPECT_EQ(messages.shown[0].checkText, "Only show this message once per project session.");
    }
}

TEST_F(TestProbeMeter, OnceTickedTheWarningIsSkippedTwiceAndThePowerOnRestartsTheCount)
{
    attachLead(kGreenLead, copyAt(0).start(), 5);
    messages.answer(msgbox::kResultOk, 1); // the check box ticked
    std::vector<size_t> shownAfter;
    for (int n = 0; n < 4; ++n) {
        // The answer is -1 for a locked slide whether or not the message appears, so only the
        // message count tells the calls apart.
        EXPECT_EQ(IsProbePowerModeLocked(), -1);
        shownAfter.push_back(messages.shown.size());
    }
    EXPECT_EQ(shownAfter, (std::vector<size_t>{1, 1, 1, 2})) << "message, silent, silent, message";
    // The tick is stored as 1 in the settings file; the default of 0 would come back if it had not
    // been written.
    EXPECT_EQ(iniInt(GetIniValue(MainSettingsFile(), "Test Probe", "Power Mode Lock Message", IniValue(0.0), kIniNumber)), 1);

    // Uses up one of the two silent refusals. Without the reset that follows, the second call
    // after it would show message 3; with the reset both stay silent and the count is still 2.
    IsProbePowerModeLocked(); // silent
    powerSwitchServices().resetPowerModeLockMessages(); // a power-on
    IsProbePowerModeLocked();
    IsProbePowerModeLocked();
    EXPECT_EQ(messages.shown.size(), 2u) << "two silent refusals again after the power-on";
    IsProbePowerModeLocked();
    EXPECT_EQ(messages.shown.size(), 3u);
}

TEST_F(TestProbeMeter, TheAudioSlideCyclesLeftMiddleRightLeftOnTheShownKnob)
{
    SetAudioSlideSwitchPosition(0);
    const std::initializer_list<std::string_view> knobs{meter::kAudioLeft, meter::kAudioMiddle, meter::kAudioRight};
    std::vector<std::string> seen{shownOf(knobs)};
    std::vector<int32_t> levels{probeValue(20)};
    for (int n = 0; n < 3; ++n) {
        const std::string shown = shownOf(knobs);
        // Drops the closing semicolon to get the bare element name. The click goes to the knob now
        // shown, as a user's would.
        MeterElementClick(shown.substr(0, shown.size() - 1));
        seen.push_back(shownOf(knobs));
        levels.push_back(probeValue(20));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"AudioSlideLeftButton;", "AudioSlideMiddleButton;",
                                              "AudioSlideRightButton;", "AudioSlideLeftButton;"}));
    EXPECT_EQ(levels, (std::vector<int32_t>{0, 1, 2, 0}));
}

TEST_F(TestProbeMeter, LeadButtonsFollowPlacingAndAttachingAndTheIndicatorSitsOnItsElement)
{
    const std::initializer_list<std::string_view> red{meter::kAttachRed, meter::kAttachRedActive, meter::kZoomRed};
    EXPECT_EQ(shownOf(red), "AttachRedProbe;");
    MeterElementClick(meter::kAttachRed);
    // Placing mode 2 belongs to the red lead, although the engine numbers that lead 1.
    EXPECT_EQ(ProbePlacingMode(), 2);
    EXPECT_EQ(shownOf(red), "AttachRedProbeActivated;");
    SetProbePlacingMode(0, 0);
    attachLead(kRedLead, copyAt(0).stop(), 6);
    // The lead was attached straight in the engine, so the buttons are refreshed by hand.
    SetProbeButtonsState();
    EXPECT_EQ(shownOf(red), "ZoomToRedProbe;");

    EXPECT_EQ(window().picIndicator().geometry(), *window().elementRect(meter::kIndicator));
    SetSkinSize(1, 0);
    EXPECT_EQ(window().size(), QSize(136, 245));
    // The indicator is a widget of its own over the meter picture, so a change of size has to move
    // it as well.
    EXPECT_EQ(window().picIndicator().geometry(), *window().elementRect(meter::kIndicator));
}

TEST_F(TestProbeMeter, ShowingMarksTheWindowShownAndClosingClearsIt)
{
    ShowTestProbeWindow(1, 1);
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(testProbeState().skinSize, 1);
    EXPECT_TRUE(TestProbeWindowMarkedShown());
    // A first argument of -1 hides the window but keeps its mark, unlike the menu's closing below,
    // which clears it.
    ShowTestProbeWindow(-1, 0);
    EXPECT_FALSE(window().isVisible());
    EXPECT_TRUE(TestProbeWindowMarkedShown()) << "a hide keeps the mark for the next power-on";
    // The command goes by what is visible, not by the mark: the mark is still set here, yet the
    // window is shown rather than closed.
    TestProbeMenuCommand(1);
    EXPECT_TRUE(window().isVisible());
    TestProbeMenuCommand(1);
    EXPECT_FALSE(window().isVisible()) << "Small again closes it";
    EXPECT_FALSE(TestProbeWindowMarkedShown());
}

// Whether the picture holds a bright, warm pixel (the lit lamp).
bool hasLitPixel(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // All three limits are needed: white (255, 255, 255) fails on blue and pure red (255,
            // 0, 0) fails on green, while (255, 180, 60) passes.
            if (c.red() > 200 && c.green() > 120 && c.blue() < 120) return true;
        }
    return false;
}

TEST_F(TestProbeMeter, BothSizesWithTheLampLitAsPictures)
{
    QImage sheet(2 * kPictureGap + 200 + 136 + kPictureGap, 360 + 2 * kPictureGap, QImage::Format_RGB32);
    sheet.fill(QColor(0xd8, 0xdb, 0xdf));
    QPainter painter(&sheet);
    int x = kPictureGap;
    for (const int32_t size : {0, 1}) {
        SetSkinSize(size, 0);
        int32_t lit = 1, unused = 0;
        // Operation 7 sets the lamp through the third argument, so the test needs no measuring
        // circuit to light it.
        ACCESSPROBE(7, 0, lit, unused, unused, unused, unused);
        const QImage shot = window().grab().toImage();
        // Grabbed apart from the meter, so a warm pixel elsewhere in the skin can't pass for the
        // lamp.
        const QImage lamp = window().picIndicator().grab().toImage();
        EXPECT_TRUE(hasLitPixel(lamp)) << "the engine's lamp reaches the indicator, size " << size;
        painter.drawImage(x, kPictureGap, shot);
        x += shot.width() + kPictureGap;
    }
    painter.end();
    EXPECT_TRUE(sheet.save(QString::fromStdString(::testing::TempDir()) + QStringLiteral("test_probe_meter.png")));
}

TEST(ClipButtonPictures, EveryStateAndHotPictureDiffers)
{
    // Normal and hot picture numbers, three looks for each of clips 1 to 4: loose, attached,
    // attached while tripped. Clip 1 is 34/50, 35/51, 54/51.
    const std::vector<std::pair<int32_t, int32_t>> looks{{34, 50}, {35, 51}, {54, 51}, {36, 52}, {37, 53}, {55, 51},
                                                        {38, 50}, {39, 51}, {56, 51}, {40, 52}, {41, 53}, {57, 51}};
    constexpr int kSide = 40;
    QImage sheet(static_cast<int>(looks.size()) * (kSide + 8) + 8, 2 * (kSide + 8) + 8, QImage::Format_RGB32);
    sheet.fill(QColor(0xf0, 0xf0, 0xf0));
    QPainter painter(&sheet);
    std::vector<QImage> normal;
    for (size_t n = 0; n < looks.size(); ++n) {
        const QIcon icon = clipButtonIcon(looks[n].first, looks[n].second, kSide);
        normal.push_back(icon.pixmap(kSide, kSide).toImage());
        // Tiles of 40 with gaps of 8 start every 48 pixels: 8, 56, 104. The hot pictures form a
        // second row at 56.
        const int left = 8 + static_cast<int>(n) * (kSide + 8);
        painter.drawImage(left, 8, normal.back());
        painter.drawImage(left, kSide + 16, icon.pixmap(kSide, kSide, QIcon::Active).toImage());
    }
    painter.end();
    // Compares each pair of normal pictures once, 66 pairs for the twelve looks.
    for (size_t a = 0; a < normal.size(); ++a)
        for (size_t b = a + 1; b < normal.size(); ++b) EXPECT_NE(normal[a], normal[b]) << a << " " << b;
    EXPECT_TRUE(sheet.save(QString::fromStdString(::testing::TempDir()) + QStringLiteral("clip_buttons.png")));
}

TEST_F(TestProbeMeter, TheMenuChecksTheShownSizeAndTheClipButtonsTellTheirState)
{
    QMainWindow main;
    MainCommandBars bars(main);
    bars.BuildMainMenu();
    // One digit for each menu item: the meter shown, Large, Small.
    const auto checks = [&] {
        std::string text;
        for (const int32_t id : {158, 159, 160}) text += bars.control(id)->isChecked() ? '1' : '0';
        return text;
    };
    ShowTestProbeWindow(1, 1);
    EXPECT_EQ(checks(), "101") << "Small checked, Large not";
    ShowTestProbeWindow(1, 0);
    EXPECT_EQ(checks(), "110");
    ShowTestProbeWindow(0, 0);
    EXPECT_EQ(checks(), "000");

    const auto tip = [&](int32_t position) { return bars.editToolbar().item(position)->toolTip().toStdString(); };
    // The cache key identifies the icon's content, so an unchanged key shows that the refresh left
    // the picture alone.
    const auto picture = [&](int32_t position) { return bars.editToolbar().item(position)->icon().cacheKey(); };
    UpdateJumperClipButtons();
    EXPECT_EQ(tip(22), "Set Clip #1 Of The Red Jumper Wire");
    const qint64 loose = picture(22);
    UpdateJumperClipButtons();
    EXPECT_EQ(picture(22), loose) << "set again in the same state, a button keeps the picture it shows";
    attachClip(1, copyAt(0).stop(), 5);
    UpdateJumperClipButtons();
    EXPECT_NE(picture(22), loose);
    EXPECT_EQ(tip(22), "Zoom The Display To Clip #1 Of The Red Jumper Wire");
    EXPECT_EQ(tip(26), "Set Clip #2 Of The Green Jumper Wire");
    SETGLBPOWERSWITCH(kPowerTripped);
    UpdateJumperClipButtons();
    EXPECT_EQ(tip(22), "Disconnect Clip #1 Of The Red Jumper Wire");
    // Undoes the trip, so the fixture's teardown finds the circuit powered as it was at the start.
    SETGLBPOWERSWITCH(kPowerOn);
}

// The state is passed in, so no circuit is needed. Clips 1 and 2 sit at toolbar positions 22 and
// 23, clips 3 and 4 at 25 and 26.
TEST(ClipButtonLooks, FollowTheClipsStateTable)
{
    struct Case {
        int32_t clip;
        ClipButtonState state;
        int32_t position, image, hot;
        const char* tip;
    };
    using S = ClipButtonState;
    const Case cases[] = {
        {1, S::Loose, 22, 34, 50, "Set Clip #1 Of The Red Jumper Wire"},
        {2, S::Attached, 23, 37, 53, "Zoom The Display To Clip #2 Of The Red Jumper Wire"},
        {3, S::AttachedTripped, 25, 56, 51, "Disconnect Clip #1 Of The Green Jumper Wire"},
        {4, S::Loose, 26, 40, 52, "Set Clip #2 Of The Green Jumper Wire"},
        {4, S::Attached, 26, 41, 53, "Zoom The Display To Clip #2 Of The Green Jumper Wire"},
        {2, S::AttachedTripped, 23, 55, 51, "Disconnect Clip #2 Of The Red Jumper Wire"},
    };
    for (const Case& c : cases) {
        const ClipButtonLook look = clipButtonLook(c.clip, c.state);
        EXPECT_EQ(look.position, c.position) << c.tip;
        EXPECT_EQ(look.image, c.image) << c.tip;
        EXPECT_EQ(look.hotImage, c.hot) << c.tip;
        EXPECT_EQ(look.tip, c.tip);
    }
}

TEST_F(TestProbeMeter, AClipButtonSetsALooseClipAndDisconnectsAnAttachedOneWhileTripped)
{
    // On a loose clip the command starts placing, and the placing mode is the clip's own number.
    JumperClipCommand(1);
    EXPECT_EQ(JumperPlacingMode(), 1);
    SetJumperPlacingMode(0, 0);
    attachClip(1, copyAt(0).stop(), 5);
    EXPECT_EQ(clipButtonState(1), ClipButtonState::Attached);
    JumperClipCommand(1); // zooms; the clip stays
    EXPECT_EQ(clipButtonState(1), ClipButtonState::Attached);
    SETGLBPOWERSWITCH(kPowerTripped);
    EXPECT_EQ(clipButtonState(1), ClipButtonState::AttachedTripped);
    // The same command as above, but the trip turns zooming into disconnecting.
    JumperClipCommand(1);
    EXPECT_EQ(clipButtonState(1), ClipButtonState::Loose);
    SETGLBPOWERSWITCH(kPowerOn);
}

} // namespace
} // namespace relaywright::runtest
