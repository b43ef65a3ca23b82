/*
 * Drives the toolbar buttons of the four clips on two jumper wires. Each clip's state is read from
 * the engine whenever it is needed: a rung below 1 means loose, otherwise the power switch
 * separates tripped from not tripped. Button look and click command rest on the same two tests, so
 * the tip names what a click will do: place the clip, disconnect it or zoom to it.
 */
#include "app/circuit/jumper_clip_buttons.h"

#include "app/circuit/power_switch_rules.h"
#include "app/circuit/run_probes_and_clips.h"
#include "app/controls/command_bar_services.h"
#include "app/display/diagram_surfaces.h"
#include "app/display/window_zoom.h"
#include "engine/rw16.h"

#include <array>

namespace relaywright {

namespace {

constexpr int32_t kClipAttach = 1, kClipRead = 2;
constexpr int32_t kClips = 4;
constexpr std::array<int32_t, kClips> kPositions{22, 23, 25, 26};
constexpr int32_t kIconSize = 20;

struct ClipPlace {
    int32_t rung = 0, plane = 0, column = 0;
};

ClipPlace readClip(int32_t clip)
{
    ClipPlace at;
    int32_t code = 0, point = 0;
    // The engine fills the place through references; code and point are required by the call but
    // dropped.
    ACCESSJUMPER(kClipRead, clip, at.rung, at.plane, at.column, code, point);
    return at;
}

std::string clipName(int32_t clip)
{
    // Clips 1 and 2 are red, 3 and 4 green; clip 3 gives (3 - 1) % 2 + 1, so "Clip #1 Of The Green
    // Jumper Wire".
    return "Clip #" + std::to_string((clip - 1) % 2 + 1) + " Of The " + (clip <= 2 ? "Red" : "Green") + " Jumper Wire";
}

} // namespace

ClipButtonLook clipButtonLook(int32_t clip, ClipButtonState state)
{
    const int32_t n = clip - 1;       // 0..3
    const int32_t second = n % 2;     // 0 clip #1, 1 clip #2
    ClipButtonLook look;
    // The bounds-checked at() throws for a clip outside 1..4, so callers must keep to that range.
    look.position = kPositions.at(static_cast<size_t>(n));
    switch (state) {
    case ClipButtonState::Loose:
        // Loose and attached pictures alternate: clip 3 has n 2, so 38 loose and 39 attached,
        // while the tripped pictures are consecutive, 56 for it.
        look.image = 34 + 2 * n;
        look.hotImage = 50 + 2 * second;
        look.tip = "Set " + clipName(clip);
        break;
    case ClipButtonState::Attached:
        look.image = 35 + 2 * n;
        look.hotImage = 51 + 2 * second;
        look.tip = "Zoom The Display To " + clipName(clip);
        break;
    case ClipButtonState::AttachedTripped:
        look.image = 54 + n;
        look.hotImage = 51;
        look.tip = "Disconnect " + clipName(clip);
        break;
    }
    return look;
}

ClipButtonState clipButtonState(int32_t clip)
{
    if (readClip(clip).rung < 1) return ClipButtonState::Loose;
    return GETGLBPOWERSWITCH() == kPowerTripped ? ClipButtonState::AttachedTripped : ClipButtonState::Attached;
}

void UpdateJumperClipButtons()
{
    for (int32_t clip = 1; clip <= kClips; ++clip) {
        const ClipButtonLook look = clipButtonLook(clip, clipButtonState(clip));
        ShowEditToolbarPicture(look.position, look.image, look.hotImage, kIconSize, look.tip);
    }
}

void JumperClipCommand(int32_t clip)
{
    if (clip < 1 || clip > kClips) return;
    const ClipPlace at = readClip(clip);
    if (at.rung < 1) {
        SetProbePlacingMode(0, 0);
        SetJumperPlacingMode(clip, 1);
        return;
    }
    if (GETGLBPOWERSWITCH() == kPowerTripped) {
        int32_t zero[5] = {};
        // Attaching at an all-zero place takes the clip off; the buttons are updated afterwards
        // because they read the clip back from the engine.
        ACCESSJUMPER(kClipAttach, clip, zero[0], zero[1], zero[2], zero[3], zero[4]);
        UpdateJumperClipButtons();
        UpdateInterfaceState(kPowerTripped, 0);
        RedrawDiagramWindows();
        return;
    }
    ZoomWindowToCell(at.rung, at.plane, at.column);
}

void ZoomWindowToCell(int32_t rung, int32_t plane, int32_t column, bool rightEdge)
{
    DiagramSurfaces* main = diagramWindows();
    if (main == nullptr) return;
    constexpr int32_t kWindow = 0;
    const float zoom = GETSCREENZOOMVALUE(kWindow);
    int32_t box[4] = {};
    // The box is asked for at the same zoom and with zero scroll. For a box from 100 to 140 the
    // view centres on x 120, or on 140 with rightEdge.
    GETSYMBOLBOXXY(zoom, rung, plane, column, box, 0, 0);
    main->ZoomDiagramWindow(kWindow, zoom, true, static_cast<int32_t>(ZoomAnchor::FrameCentre), 1, false, false, false,
                            rightEdge ? box[2] : (box[0] + box[2]) / 2, (box[1] + box[3]) / 2);
}

} // namespace relaywright
