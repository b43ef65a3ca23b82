/*
 * Runs the on-screen test meter: shows and hides its window, turns clicks on its elements into
 * engine calls, and keeps switches, lead buttons, lamp picture and sounds in step with the engine.
 * One Meter object holds the window, its state and the lamp's GDI handles. LoadTestProbeWindow
 * comes first; ShowTestProbeWindow then calls SetSkinSize when the size differs, which hands the
 * drawing surfaces to the engine and sets the switches from the engine's values.
 * UnloadTestProbeWindow withdraws those surfaces before deleting the window.
 */
#include "app/circuit/test_probe.h"

#include "app/circuit/jumper_clip_buttons.h"
#include "app/circuit/run_probes_and_clips.h"
#include "app/circuit/test_probe_window.h"
#include "app/controls/command_bar_services.h"
#include "app/dialogs/message_box.h"
#include "app/dialogs/program_window.h"
#include "app/display/diagram_surfaces.h"
#include "app/files/program_logs.h"
#include "app/help/active_help_topics.h"
#include "app/settings/settings.h"
#include "app/settings/settings_ini.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"
#include "platform/rw16se/rw16se.h"

#include <QPointer>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace relaywright {

namespace {

// ACCESSPROBE operations.
constexpr int32_t kRead = 2, kLampBitmap = 5, kMeterPicture = 6, kLamp = 7, kMode = 10,
                  kReadMode = 11, kShowLeads = 14, kHighlight = 15, kRefresh = 17, kAudio = 19, kReadAudio = 20,
                  kPlaySound = 21;
constexpr int32_t kGreenLead = 0, kRedLead = 1;
constexpr int32_t kSystemChannels = 1;
// Channel numbers within the system set. The slide sound serves both switches and closing, the
// button sound attaching and zooming, and the lamp channel's volume follows the audio switch.
constexpr int32_t kSlideChannel = 2, kButtonChannel = 3, kLampChannel = 1;
constexpr int32_t kTestProbeMenu = 158, kLargeItem = 159, kSmallItem = 160;
constexpr int32_t kTestProbeWindowEntry = 2;
// Placing modes are not lead numbers: red is lead 1 but mode 2, green is lead 0 but mode 1.
constexpr int32_t kAttachRedMode = 2, kAttachGreenMode = 1;
constexpr std::string_view kSection = "Test Probe", kLockKey = "Power Mode Lock Message";
constexpr int32_t kSilentRefusals = 2;

// `previous` is what the context held before the bitmap was selected, and has to be put back
// before the bitmap is deleted. A dc of 0 marks an empty record.
struct IndicatorBitmap {
    gdi::HDC dc = 0;
    gdi::HBITMAP bitmap = 0;
    gdi::HGDIOBJ previous = 0;
};

// The window's owner may delete it, so it is held by a QPointer that then reads null.
struct Meter {
    TestProbeState state;
    QPointer<frmTestProbe> window;
    IndicatorBitmap lamp;
};

Meter& meterModule()
{
    static Meter m;
    return m;
}

// ACCESSPROBE can write into its arguments, as readLead shows. Here such writes land in local
// copies and are lost, so this form suits only operations whose answer is the return value.
int32_t probeOp(int32_t op, int32_t lead = 0, int32_t v1 = 0, int32_t v2 = 0, int32_t v3 = 0, int32_t v4 = 0)
{
    int32_t v5 = 0;
    return ACCESSPROBE(op, lead, v1, v2, v3, v4, v5);
}

struct Lead {
    int32_t rung = 0, plane = 0, column = 0, code = 0, point = 0;
};

// A `point` above 0 means that the lead is attached; callers test it before relying on the
// connection.
Lead readLead(int32_t lead)
{
    Lead l;
    ACCESSPROBE(kRead, lead, l.rung, l.plane, l.column, l.code, l.point);
    return l;
}

void startupLog(std::string_view line) { AppendLogLine(kStartupLog, line); }

bool windowVisible()
{
    const frmTestProbe* w = meterModule().window;
    return w != nullptr && w->isVisible();
}

void playSlideSound()
{
    // Silent while the window is hidden, so SetSkinSize can set both switches before the first
    // show without a sound.
    if (windowVisible()) probeOp(kPlaySound, kSlideChannel, 1);
}

bool soundsOn()
{
    rw::SoundEffectsInfo info{};
    ACCESSSOUNDEFFECTSINFO(0, info);
    return info.SoundsOn != 0;
}

bool systemChannelLoaded(int32_t channel)
{
    rw::SoundChannelRecord record{};
    ACCESSSOUNDEFFECTCHANNELSTRUCTURE(kSystemChannels, 0, channel, record);
    return record.Loaded != 0;
}

// Has no effect while sounds are off or the channel is not loaded, and such a request is not
// remembered for later.
void setChannelVolume(int32_t channel, int32_t percent)
{
    if (soundsOn() && systemChannelLoaded(channel))
        SETSOUNDEFFECTCHANNELVOLUME(kSystemChannels, channel, GETBUFFERVOLUMEVALUEFROMINDEX(percent));
}

void showOnly(frmTestProbe& w, const std::array<std::string_view, 3>& elements, size_t shown)
{
    for (size_t n = 0; n < elements.size(); ++n) w.setElementShown(elements[n], n == shown);
}

// The order matters: the engine first gets zero handles in place of both pictures, then the old
// object is selected back, because GDI does not delete a bitmap that is still selected into a
// context. The emptied record makes a second call return at once.
void releaseLampBitmap()
{
    IndicatorBitmap& lamp = meterModule().lamp;
    if (lamp.dc == 0) return;
    probeOp(kLampBitmap, 0, 0, 0);
    probeOp(kMeterPicture, 0, 0, 0, 0, 0);
    gdi::SelectObject(lamp.dc, lamp.previous);
    gdi::DeleteDC(lamp.dc);
    gdi::DeleteObject(lamp.bitmap);
    lamp = IndicatorBitmap{};
}

// The lamp's bitmap and memory context of the indicator's size, and the
// indicator's own pixels, handed to the engine.
void handIndicatorToEngine(frmTestProbe& w, const QRect& rect)
{
    // Only one set of handles is kept, so the previous size's bitmap must go before new ones
    // overwrite them.
    releaseLampBitmap();
    const int32_t meterDc = w.placeIndicator(rect);
    IndicatorBitmap& lamp = meterModule().lamp;
    lamp.dc = gdi::CreateCompatibleDC(0);
    lamp.bitmap = gdi::CreateCompatibleBitmap(lamp.dc, rect.width(), rect.height());
    lamp.previous = gdi::SelectObject(lamp.dc, lamp.bitmap);
    probeOp(kLampBitmap, 0, static_cast<int32_t>(lamp.bitmap), static_cast<int32_t>(lamp.dc));
    probeOp(kMeterPicture, 0, 0, meterDc, rect.width(), rect.height());
}

// A lead's power value at its connection point (0 when it touches nothing live).
int32_t leadPowerValue(int32_t lead)
{
    const Lead l = readLead(lead);
    if (l.point <= 0) return 0;
    // Points 1 to 6 index this table, so point 5 gives code 7; a higher point gives code 0.
    constexpr std::array<int32_t, 6> kMapPointCodes{14, 15, 16, 17, 7, 8};
    const int32_t code = l.point <= 6 ? kMapPointCodes[static_cast<size_t>(l.point - 1)] : 0;
    int32_t row = 0, column = 0;
    LADDERTOMAPPOS(code, l.rung, l.plane, l.column, row, column);
    const double value = GETFLOWMAPTESTVALUE(row, column);
    // The cast drops the fraction, so 0.9 counts as 0, not live. Clamping comes first because
    // converting a double outside the int32_t range is undefined; NaN and infinity give 0.
    return std::isfinite(value) ? static_cast<int32_t>(std::clamp(value, -2147483648.0, 2147483647.0)) : 0;
}

// Called only when at least one value is nonzero, so the last line is reached just for red alone.
std::string lockReason(int32_t green, int32_t red)
{
    if (green >= 1 && red >= 1) return "both probes are in contact with an energized part of the circuit.";
    if (green != 0) return "the green probe is in contact with an energized part of the circuit.";
    return "the red probe is in contact with an energized part of the circuit.";
}

void zoomToLead(int32_t lead)
{
    const Lead l = readLead(lead);
    ZoomWindowToCell(l.rung, l.plane, l.column);
}

void setShownMark(bool shown)
{
    // Shown is stored as 1 here, while the sound volume window's entry uses -1.
    // TestProbeWindowMarkedShown accepts any nonzero value.
    programSettings().toolWindows[kTestProbeWindowEntry].visible = shown ? 1 : 0;
}

// Size 0 checks the large item and 1 the small one. When hidden, all three are unchecked whatever
// the size, so callers may pass 0.
void setMenuChecks(bool shown, int32_t size)
{
    SetMainMenuItemChecked(kTestProbeMenu, shown);
    SetMainMenuItemChecked(kLargeItem, shown && size == 0);
    SetMainMenuItemChecked(kSmallItem, shown && size == 1);
}

} // namespace

// A code is the element's place in the table counted from 1, which leaves 0 for no match:
// kAudioLeft gives 1, kClose 13. Active help receives these codes, so reordering the table changes
// what it is told.
int32_t meter::elementCode(std::string_view element)
{
    constexpr std::array<std::string_view, 13> kElements{kAudioLeft, kAudioMiddle, kAudioRight, kModeTop,
                                                         kModeBottom, kAttachRed, kAttachRedActive, kZoomRed,
                                                         kAttachGreen, kAttachGreenActive, kZoomGreen, kIndicator,
                                                         kClose};
    for (size_t n = 0; n < kElements.size(); ++n)
        if (kElements[n] == element) return static_cast<int32_t>(n) + 1;
    return 0;
}

TestProbeState& testProbeState() { return meterModule().state; }

void LoadTestProbeWindow(QWidget* owner)
{
    Meter& m = meterModule();
    if (m.window) return;
    m.window = new frmTestProbe(owner);
    m.state.skinLoaded = true; // the program draws the meter itself
    // Matches neither 0 nor 1, so the first show in either size goes through SetSkinSize.
    m.state.skinSize = -1;
    setChannelVolume(kSlideChannel, 100);
    setChannelVolume(kButtonChannel, 100);
}

frmTestProbe* testProbeWindow() { return meterModule().window; }

std::optional<TwipsPlace> TestProbeWindowPlace()
{
    const frmTestProbe* w = meterModule().window;
    if (w == nullptr) return std::nullopt;
    const TwipsPerPixel& tpp = LayoutTwipsPerPixel();
    const QPoint at = w->pos();
    return TwipsPlace{static_cast<int32_t>(std::lround(at.x() * tpp.x)), static_cast<int32_t>(std::lround(at.y() * tpp.y))};
}

void UnloadTestProbeWindow()
{
    Meter& m = meterModule();
    // The engine must let go of the lamp bitmap and the window's surface before the window is
    // deleted, or it would keep handles to things that are gone. The state reset below clears
    // skinLoaded, so the skin functions return early until the next load.
    releaseLampBitmap();
    delete m.window.data();
    m.window = nullptr;
    m.state = TestProbeState{};
}

void SetSkinSize(int32_t size, int32_t)
{
    Meter& m = meterModule();
    startupLog("  - SetSkinSize procedure");
    startupLog("    - skinloaded = " + std::string(m.state.skinLoaded ? "True" : "False"));
    if (!m.state.skinLoaded || !m.window) return;
    frmTestProbe& w = *m.window;
    startupLog("    - skin_size = " + std::to_string(size));
    // Kept twice: the state tells ShowTestProbeWindow whether a new skin is needed, the setting is
    // the size TestProbeButtonCommand opens with.
    m.state.skinSize = size;
    programSettings().app.TestProbeSize = size;
    startupLog(size == 1 ? "    - setting Meter68" : "    - setting Meter100");
    w.applySkin(size);
    startupLog("    - create ISkinVisual object");
    startupLog("    - set skin static");
    const std::optional<QRect> rect = w.elementRect(meter::kIndicator);
    // The lamp bitmap takes its size from this rectangle. Without it the function stops here, and
    // the switches and lead buttons are not updated either.
    if (!rect) {
        startupLog("    - Error: skin static is nothing");
        startupLog("    - exit procedure");
        return;
    }
    startupLog("    - create SkinRect");
    startupLog("    - set skin_static");
    startupLog("    - indicator move: " + std::to_string(rect->left()) + ", " + std::to_string(rect->top()) + ", " +
               std::to_string(rect->width()) + ", " + std::to_string(rect->height()));
    startupLog("    - set indicator bitmap");
    startupLog("    - accessprobe indicator");
    handIndicatorToEngine(w, *rect);
    startupLog("    - set audio slide");
    // The engine's own positions are fed back through the setters, so the new skin shows the
    // switches as they stood.
    SetAudioSlideSwitchPosition(probeOp(kReadAudio));
    startupLog("    - set mode slide");
    SetModeSlideSwitchPosition(probeOp(kReadMode));
    startupLog("    - set ProbeButtonState");
    SetProbeButtonsState();
    startupLog("    - SetProbeButtonState normal exit");
    startupLog("    - exit procedure");
}

// Any nonzero position counts as 1, the bottom. The engine is told even when no window is loaded.
void SetModeSlideSwitchPosition(int32_t position)
{
    if (frmTestProbe* w = meterModule().window) {
        w->setElementShown(meter::kModeTop, position == 0);
        w->setElementShown(meter::kModeBottom, position != 0);
    }
    probeOp(kMode, position == 0 ? 0 : 1);
    playSlideSound();
}

// Positions 0, 1 and 2 show the left, middle and right element and give the lamp channel 0, 35 or
// 65 percent. Any other position shows the left element at volume 0, while the engine receives the
// number as passed.
void SetAudioSlideSwitchPosition(int32_t position)
{
    Meter& m = meterModule();
    if (!m.state.skinLoaded || !m.window) return;
    const size_t shown = position >= 0 && position <= 2 ? static_cast<size_t>(position) : 0;
    showOnly(*m.window, {meter::kAudioLeft, meter::kAudioMiddle, meter::kAudioRight}, shown);
    probeOp(kAudio, position);
    constexpr std::array<int32_t, 3> kVolumes{0, 35, 65};
    setChannelVolume(kLampChannel, position >= 0 && position <= 2 ? kVolumes[shown] : 0);
    playSlideSound();
}

void SetProbeButtonsState()
{
    Meter& m = meterModule();
    if (!m.state.skinLoaded || !m.window) return;
    frmTestProbe& w = *m.window;
    struct LeadButtons {
        int32_t mode, lead;
        std::string_view active, attach, zoom;
    };
    for (const LeadButtons& b : {LeadButtons{kAttachRedMode, kRedLead, meter::kAttachRedActive, meter::kAttachRed,
                                             meter::kZoomRed},
                                 LeadButtons{kAttachGreenMode, kGreenLead, meter::kAttachGreenActive,
                                             meter::kAttachGreen, meter::kZoomGreen}}) {
        // Each lead shows exactly one of its three buttons: active while it is being placed, zoom
        // once attached, attach otherwise. A lead being placed counts as unattached whatever its
        // point says.
        const bool placing = ProbePlacingMode() == b.mode;
        const bool attached = !placing && readLead(b.lead).point > 0;
        w.setElementShown(b.active, placing);
        w.setElementShown(b.attach, !placing && !attached);
        w.setElementShown(b.zoom, attached);
    }
}

// Positive n shows, 0 closes, and negative only hides, leaving the menu checks and the shown mark
// as they were so the window can be brought back later. Positive n without a loaded window takes
// none of the branches and only performs the resets at the end.
void ShowTestProbeWindow(int32_t n, int32_t size)
{
    Meter& m = meterModule();
    frmTestProbe* w = m.window;
    if (n > 0 && m.state.skinLoaded && w != nullptr) {
        // Done before show, so the window appears in its new size with its switches already set.
        if (size != m.state.skinSize) SetSkinSize(size, 0);
        setMenuChecks(true, size);
        w->show();
        w->setEnabled(true);
        w->raise();
        setShownMark(true);
        probeOp(kShowLeads, 0, 1);
    } else if (n < 0) {
        if (w != nullptr) w->hide();
        probeOp(kShowLeads, 0, 0);
        SetProbePlacingMode(0, 0);
    } else if (n == 0) {
        setMenuChecks(false, size);
        if (QWidget* main = programWindow()) main->activateWindow();
        if (w != nullptr) w->hide();
        setShownMark(false);
        probeOp(kShowLeads, 0, 0);
        // Ends any placing in progress, since the buttons that show it disappear with the window.
        SetProbePlacingMode(0, 0);
    }
    // Reached on every path. The refresh comes last, after the lamp and both highlights are set to
    // 0.
    probeOp(kLamp, 0, 0);
    probeOp(kHighlight, kGreenLead, 0);
    probeOp(kHighlight, kRedLead, 0);
    probeOp(kRefresh);
}

bool TestProbeWindowVisible() { return windowVisible(); }

bool TestProbeWindowMarkedShown() { return programSettings().toolWindows[kTestProbeWindowEntry].visible != 0; }

// Choosing the size already on show closes the meter; choosing the other one switches size without
// closing it.
void TestProbeMenuCommand(int32_t size)
{
    if (windowVisible() && meterModule().state.skinSize == size)
        ShowTestProbeWindow(0, 0);
    else
        ShowTestProbeWindow(1, size);
}

void TestProbeButtonCommand()
{
    if (windowVisible())
        ShowTestProbeWindow(0, 0);
    else
        ShowTestProbeWindow(1, programSettings().app.TestProbeSize);
}

// Returns 0 when the mode may be changed and -1 when it is locked, whether or not a message was
// shown.
int32_t IsProbePowerModeLocked()
{
    Meter& m = meterModule();
    const int32_t green = leadPowerValue(kGreenLead), red = leadPowerValue(kRedLead);
    if (green == 0 && red == 0) return 0;
    const int32_t once = iniInt(GetIniValue(MainSettingsFile(), kSection, kLockKey, IniValue(0.0), kIniNumber, 0, 1));
    // With the tick set and the message already seen, the counter goes to 1 and 2 for two silent
    // refusals; the third makes it 3, shows the message again and returns it to 0. Without the
    // tick every refusal shows the message.
    m.state.lockCounter = once == 1 ? m.state.lockCounter + 1 : 0;
    if (once == 1 && m.state.lockMessageShown && m.state.lockCounter <= kSilentRefusals) return -1;
    int32_t checked = once;
    ShowMessageBox("The mode selection slide is locked in the power mode position because  " + lockReason(green, red),
                   msgbox::kOk | msgbox::kIconInformation, "Safety Warning", m.window.data(),
                   "Only show this message once per project session.", once, &checked, 0, kMessageMaxWidth);
    // Written for a cleared tick too, so clearing it brings the message back on every refusal.
    WriteIniValue(MainSettingsFile(), kSection, kLockKey, checked != 0 ? "1" : "0");
    m.state.lockMessageShown = true;
    m.state.lockCounter = 0;
    return -1;
}

void ResetPowerModeLockCount() { meterModule().state.lockCounter = 0; }

// Handles a click by the element's name. The indicator and the two active attach pictures have no
// branch, so clicking them does nothing.
void MeterElementClick(std::string_view element)
{
    using namespace meter;
    // The element clicked is the one on show, so a click steps to the next position: left (0) to
    // 1, middle (1) to 2, right (2) back to 0.
    if (element == kAudioLeft) {
        SetAudioSlideSwitchPosition(1);
    } else if (element == kAudioMiddle) {
        SetAudioSlideSwitchPosition(2);
    } else if (element == kAudioRight) {
        SetAudioSlideSwitchPosition(0);
    } else if (element == kModeTop) {
        // Only leaving position 0, the power mode, is checked for a lock; going back to it always
        // works.
        if (IsProbePowerModeLocked() == 0) SetModeSlideSwitchPosition(1);
    } else if (element == kModeBottom) {
        SetModeSlideSwitchPosition(0);
    } else if (element == kAttachRed || element == kAttachGreen) {
        // Jumper placing is ended first, so a click on the diagram is not claimed by two placing
        // modes.
        SetJumperPlacingMode(0, 0);
        SetProbePlacingMode(element == kAttachRed ? kAttachRedMode : kAttachGreenMode, 1);
        probeOp(kPlaySound, kButtonChannel, 1);
    } else if (element == kZoomRed || element == kZoomGreen) {
        zoomToLead(element == kZoomRed ? kRedLead : kGreenLead);
        probeOp(kPlaySound, kButtonChannel, 1);
    } else if (element == kClose) {
        ShowTestProbeWindow(0, 0);
        // Calls the engine directly because playSlideSound is silent for a hidden window, and the
        // line above has just hidden it.
        probeOp(kPlaySound, kSlideChannel, 1);
        RedrawDiagramWindows();
    }
}

void MeterElementMouseIn(std::string_view element)
{
    const int32_t code = meter::elementCode(element);
    // An unknown name leaves the previous hover as it was.
    if (code == 0) return;
    meterModule().state.hoveredElement = code;
    // Active help reads the element when the pointer rests on the meter.
    activeHelpHover().probeElement = code;
}

// Clears the hover whichever element is named, so when the pointer passes between elements the out
// call has to come before the next in call.
void MeterElementMouseOut(std::string_view)
{
    meterModule().state.hoveredElement = 0;
    activeHelpHover().probeElement = 0;
}

} // namespace relaywright
