#pragma once
// The test probe's meter, frmTestProbe: a tool window drawn by the program
// that looks like a handheld tester. Its elements (the slides' knobs, the
// lead buttons, the indicator's place and the close button) are found by
// name; a click, the pointer coming in and going out raise the events below,
// which act on the engine's probe (ACCESSPROBE). The engine paints the
// indicator lamp into a memory bitmap the meter hands it.
//
// The routines here are the meter's logic; frmTestProbe (test_probe_window.h)
// draws the elements and reports the events.

#include <cstdint>
#include <optional>
#include <string_view>

class QWidget;

namespace relaywright {

class frmTestProbe;

// Element names and the codes the active help reads for the element under
// the pointer (0: none).
namespace meter {
inline constexpr std::string_view kAudioLeft = "AudioSlideLeftButton";
inline constexpr std::string_view kAudioMiddle = "AudioSlideMiddleButton";
inline constexpr std::string_view kAudioRight = "AudioSlideRightButton";
inline constexpr std::string_view kModeTop = "ModeSlideTopButton";
inline constexpr std::string_view kModeBottom = "ModeSlideBottomButton";
inline constexpr std::string_view kAttachRed = "AttachRedProbe";
inline constexpr std::string_view kAttachRedActive = "AttachRedProbeActivated";
inline constexpr std::string_view kZoomRed = "ZoomToRedProbe";
inline constexpr std::string_view kAttachGreen = "AttachGreenProbe";
inline constexpr std::string_view kAttachGreenActive = "AttachGreenProbeActivated";
inline constexpr std::string_view kZoomGreen = "ZoomToGreenProbe";
inline constexpr std::string_view kIndicator = "LED Background";
inline constexpr std::string_view kClose = "CloseButton";
// The hover code of an element, 0 for any other name.
int32_t elementCode(std::string_view element);
} // namespace meter

struct TestProbeState {
    bool skinLoaded = false;
    int32_t skinSize = -1;        // 0 large, 1 small, -1 none applied yet
    int32_t hoveredElement = 0;   // meter::elementCode of the element under the pointer
    int32_t lockCounter = 0;      // refusals since the last message (reset at power-on)
    bool lockMessageShown = false; // once shown, never reset while the program runs
};
TestProbeState& testProbeState();

// The window's place on the screen in twips while it exists.
struct TwipsPlace {
    int32_t left = 0, top = 0;
};
std::optional<TwipsPlace> TestProbeWindowPlace();

// Creates the window (hidden, owned by `owner`), or nothing when it exists.
void LoadTestProbeWindow(QWidget* owner);
frmTestProbe* testProbeWindow();
// Destroys the window and gives the engine's indicator bitmap back.
void UnloadTestProbeWindow();

// Applies skin `size` (0 "Meter100", 1 "Meter68"), places the indicator and
// hands its bitmap to the engine, then sets the slides and lead buttons from
// the engine; its steps go to the start-up log.
void SetSkinSize(int32_t size, int32_t showDebug);
// 0 power mode, 1 continuity mode.
void SetModeSlideSwitchPosition(int32_t position);
// 0 left, 1 middle, 2 right.
void SetAudioSlideSwitchPosition(int32_t position);
// The lead buttons: being placed, attach, or zoom to the attached lead.
void SetProbeButtonsState();

// n > 0 shows the window at `size` (when the skin is loaded), n < 0 hides
// it keeping its shown mark, n = 0 closes it.
void ShowTestProbeWindow(int32_t n, int32_t size);
// Whether the window is on the screen.
bool TestProbeWindowVisible();
// Whether the shown mark is set (the window comes back at the next power-on).
bool TestProbeWindowMarkedShown();
// View > Test Probe > Large (0) or Small (1): closes the window when it is
// shown at that size, else shows it at that size.
void TestProbeMenuCommand(int32_t size);
// The edit toolbar's test probe button: closes a shown window, else shows it
// at the remembered size.
void TestProbeButtonCommand();

// -1 while a lead touches an energized point (after the safety warning, or
// silently for the next two attempts once the warning was asked to show once
// per session), else 0.
int32_t IsProbePowerModeLocked();
// Power-on starts the count of silent refusals again.
void ResetPowerModeLockCount();

// The skin's element events.
void MeterElementClick(std::string_view element);
void MeterElementMouseIn(std::string_view element);
void MeterElementMouseOut(std::string_view element);

} // namespace relaywright
