/*
 * Tracks which probe lead or jumper clip is being placed and turns cursor passes, presses and ESC
 * into engine calls. One shared Placing record holds both modes: picking up sets a mode and
 * detaches the part, ShowRunCursor reads the modes, and putting down attaches the part and then
 * clears its mode. Calls outside the engine go through runServices(), where an unset member is
 * skipped or counts as nothing found. Leads are 0 and 1 in engine calls but 1 and 2 as placing
 * modes, while clips keep one numbering from 1.
 */
#include "app/circuit/run_probes_and_clips.h"

#include "app/circuit/power_switch.h"
#include "app/circuit/run_services.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi_types.h"

namespace relaywright {

namespace {

// ACCESSPROBE operations.
constexpr int32_t kProbeAttach = 1, kProbeMarkerColour = 3, kProbeLamp = 7;
constexpr int32_t kProbeSetHighlight = 15, kProbeHighlight = 16, kProbeRefresh = 17;
// ACCESSJUMPER operations.
constexpr int32_t kClipAttach = 1, kClipMarkerColour = 3, kClipSetHighlight = 7, kClipHighlight = 8;
constexpr int32_t kClipRefresh = 9, kClipSlotAt = 11, kClipsChanged = 12;

constexpr int32_t kLeads = 2, kDrawnClips = 4;
constexpr int32_t kNoMarker = -1;
constexpr int32_t kProbeMirroring = 2;

// Cursor kinds.
constexpr int32_t kPlainCursor = 0, kOverLeadOrClip = 9, kSyncCursor = 12, kZoomCursor = 16;
constexpr int32_t kProbeOnPoint = 17, kProbeElsewhere = 19, kClipOnPoint = 20, kClipElsewhere = 21;

struct Placing {
    int32_t probe = 0, clip = 0;
};

Placing& placing()
{
    static Placing state;
    return state;
}

int32_t probeAccess(int32_t op, int32_t lead, int32_t value = 0)
{
    int32_t v1 = value, unused = 0;
    return ACCESSPROBE(op, lead, v1, unused, unused, unused, unused);
}

int32_t clipAccess(int32_t op, int32_t clip, int32_t value = 0)
{
    int32_t v1 = value, unused = 0;
    return ACCESSJUMPER(op, clip, v1, unused, unused, unused, unused);
}

// Attaching with zeros for the cell and point is how a lead is taken off; `lead` is 0 or 1, one
// below its placing mode.
void detachProbe(int32_t lead)
{
    int32_t zero[5] = {};
    ACCESSPROBE(kProbeAttach, lead, zero[0], zero[1], zero[2], zero[3], zero[4]);
}

void detachClip(int32_t clip)
{
    int32_t zero[5] = {};
    ACCESSJUMPER(kClipAttach, clip, zero[0], zero[1], zero[2], zero[3], zero[4]);
}

void setCursorOnBothWindows(int32_t kind)
{
    for (int32_t window = 0; window <= 1; ++window) callIfSet(runServices().setWindowCursor, window, kind);
}

void redrawWhenAsked(int32_t redraw)
{
    if (redraw != 0) callIfSet(runServices().redrawDiagramWindows);
}

// Highlights lead `under` (-1 none) and un-highlights the other; true when
// a highlight changed.
bool highlightLead(int32_t under)
{
    bool changed = false;
    for (int32_t lead = 0; lead < kLeads; ++lead) {
        const int32_t wanted = lead == under ? 1 : 0;
        // Both sides are reduced to on or off before comparing, so a lead already in the wanted
        // state costs no write, and the refresh below runs once, only when something changed.
        if ((probeAccess(kProbeHighlight, lead) != 0) == (wanted != 0)) continue;
        probeAccess(kProbeSetHighlight, lead, wanted);
        changed = true;
    }
    if (changed) probeAccess(kProbeRefresh, 0);
    return changed;
}

bool highlightClip(int32_t under)
{
    bool changed = false;
    for (int32_t clip = 1; clip <= kDrawnClips; ++clip) {
        const int32_t wanted = clip == under ? 1 : 0;
        if ((clipAccess(kClipHighlight, clip) != 0) == (wanted != 0)) continue;
        clipAccess(kClipSetHighlight, clip, wanted);
        changed = true;
    }
    if (changed) clipAccess(kClipRefresh, 0);
    return changed;
}

bool onConnectionPoint(int32_t window)
{
    const auto& under = runServices().connectionUnderCursor;
    return under && under(window).point >= 1;
}

} // namespace

int32_t ProbePlacingMode() { return placing().probe; }
int32_t JumperPlacingMode() { return placing().clip; }

void SetProbePlacingMode(int32_t mode, int32_t redraw)
{
    if (mode == 1 || mode == 2) {
        placing().probe = mode;
        probeAccess(kProbeLamp, 0, 0);
        detachProbe(mode - 1);
        probeAccess(kProbeMarkerColour, mode == 1 ? gdi::RGB(0, 255, 0) : gdi::RGB(255, 0, 0));
        // Mode 1 gives cursor 20 and mode 2 gives 21, the kinds runCursorKind returns for a lead
        // away from a connection point; the next ShowRunCursor pass corrects it if a point is
        // under the cursor.
        setCursorOnBothWindows(kProbeElsewhere + mode);
    } else {
        placing().probe = 0;
        probeAccess(kProbeMarkerColour, kNoMarker);
    }
    callIfSet(runServices().probeButtonsChanged);
    redrawWhenAsked(redraw);
}

int32_t jumperClipColour(int32_t clip)
{
    // The tests run upwards, so each catches only what the one before let through: clip 4 fails
    // the first and is green, 5 and 6 are blue, and 7 or more is yellow.
    if (clip <= 2) return gdi::RGB(255, 0, 0);
    if (clip <= 4) return gdi::RGB(0, 255, 0);
    if (clip <= 6) return gdi::RGB(0, 0, 255);
    return gdi::RGB(255, 255, 0);
}

void SetJumperPlacingMode(int32_t clip, int32_t redraw)
{
    int32_t colour = kNoMarker, kind = kPlainCursor;
    if (clip < 1) {
        placing().clip = 0;
    } else {
        placing().clip = clip;
        detachClip(clip);
        colour = jumperClipColour(clip);
        // Each clip owns two neighbouring kinds, even on a point and odd elsewhere: clip 3 gives 2
        // * 3 + 21 = 27 here and 26 over a connection point.
        kind = 2 * clip + kClipElsewhere;
    }
    clipAccess(kClipMarkerColour, colour);
    setCursorOnBothWindows(kind);
    callIfSet(runServices().clipButtonsChanged);
    redrawWhenAsked(redraw);
}

// The order of the tests is the priority: sync button, then Ctrl, then a lead, then a clip. Ctrl
// with Shift shows the same kind as the sync button, 12 or 13 by window; Shift alone changes
// nothing. The red lead, mode 2, gives 19 on a point and 21 elsewhere.
int32_t runCursorKind(const RunCursorInputs& in)
{
    if (in.syncPressed) return kSyncCursor + in.window;
    if (in.ctrl) return in.shift ? kSyncCursor + in.window : kZoomCursor;
    if (in.probePlacing != 0) return in.probePlacing + (in.onConnectionPoint ? kProbeOnPoint : kProbeElsewhere);
    if (in.clipPlacing != 0)
        return 2 * in.clipPlacing + (in.onConnectionPoint ? kClipOnPoint : kClipElsewhere);
    return kPlainCursor;
}

void ShowRunCursor(int32_t window, bool ctrl, bool shift)
{
    const RunServices& s = runServices();
    RunCursorInputs in;
    in.window = window;
    in.syncPressed = s.syncButtonPressed && s.syncButtonPressed(window);
    in.ctrl = ctrl;
    in.shift = shift;
    in.probePlacing = placing().probe;
    in.clipPlacing = placing().clip;
    if (in.probePlacing != 0 || in.clipPlacing != 0) in.onConnectionPoint = onConnectionPoint(window);
    int32_t kind = runCursorKind(in);
    const bool plain = !in.syncPressed && !ctrl && in.probePlacing == 0 && in.clipPlacing == 0;
    if (plain) {
        bool changed = false;
        if (s.probeWindowShown && s.probeWindowShown()) {
            const int32_t lead = s.probeUnderCursor ? s.probeUnderCursor(window) : -1;
            if (lead >= 0) kind = kOverLeadOrClip;
            changed = highlightLead(lead);
        }
        const int32_t clip = s.clipUnderCursor ? s.clipUnderCursor(window) : 0;
        if (clip >= 1) kind = kOverLeadOrClip;
        // highlightClip stands to the left of || so that it runs even when a lead already changed;
        // the other way round it would be skipped.
        changed = highlightClip(clip >= 1 ? clip : 0) || changed;
        if (changed) {
            DISPLAYREFRESH(0);
            DISPLAYREFRESH(1);
        }
    }
    // Highlights are updated even during a clip grab; only the cursor is left to the grab.
    if (!(s.clipGrabMode && s.clipGrabMode())) callIfSet(s.setWindowCursor, window, kind);
}

bool PickUpProbeOrClip(int32_t window)
{
    const RunServices& s = runServices();
    if (s.probeWindowShown && s.probeWindowShown() && s.probeUnderCursor) {
        const int32_t lead = s.probeUnderCursor(window);
        if (lead >= 0) {
            SetProbePlacingMode(lead + 1, 1);
            return true;
        }
    }
    const int32_t clip = s.clipUnderCursor ? s.clipUnderCursor(window) : 0;
    if (clip < 1 || clip > kDrawnClips) return false;
    SetJumperPlacingMode(clip, 1);
    clipAccess(kClipsChanged, 0);
    callIfSet(s.clipButtonsChanged);
    return true;
}

bool PlaceProbeOrClip(int32_t window)
{
    const RunServices& s = runServices();
    if (!s.connectionUnderCursor) return false;
    RunConnection at = s.connectionUnderCursor(window);
    if (at.point < 1) return false;
    // A lead takes precedence if both modes are set. Its index is read from the mode before
    // SetProbePlacingMode(0, 1) clears it.
    if (placing().probe != 0) {
        int32_t mirroring = kProbeMirroring;
        ACCESSPROBE(kProbeAttach, placing().probe - 1, at.rung, at.plane, at.column, mirroring, at.point);
        SetProbePlacingMode(0, 1);
        return true;
    }
    const int32_t clip = placing().clip;
    if (clip == 0) return false;
    int32_t code = 0;
    ACCESSJUMPER(kClipSlotAt, 0, at.rung, at.plane, at.column, code, at.point);
    ACCESSJUMPER(kClipAttach, clip, at.rung, at.plane, at.column, code, at.point);
    SetJumperPlacingMode(0, 1);
    clipAccess(kClipsChanged, 0);
    // The order matters: attach, then TESTALL, then the short test, which has to judge the circuit
    // with the new clip in it.
    TESTALL();
    if (ISCIRCUITSHORTED() != 0) TripMainBreaker();
    return true;
}

bool StopPlacingOnEsc()
{
    const RunServices& s = runServices();
    // One ESC ends one thing: with a clip grab on and a lead being placed, the first press ends
    // the grab and the lead stays in placing mode.
    if (s.clipGrabMode && s.clipGrabMode()) {
        callIfSet(s.endClipGrabMode);
    } else if (placing().probe != 0) {
        SetProbePlacingMode(0, 1);
    } else if (placing().clip != 0) {
        SetJumperPlacingMode(0, 1);
    } else {
        return false;
    }
    return true;
}

void resetProbeAndClipPlacing() { placing() = Placing{}; }

} // namespace relaywright
