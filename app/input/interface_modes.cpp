/*
 * Carries a change of interface mode through the windows and records it touches.
 * InterfaceModeItemClick decides whether a toolbar click counts and then calls SetInterfaceMode,
 * the one place here that writes the mode. Its steps run in a fixed order and reach other windows
 * through a replaceable table of functions. A window step that is unset or throws a standard
 * exception is passed over, so one failing window does not keep the later steps from running. What
 * was hidden on leaving mode 0 stays recorded in InterfaceModeState() until mode 0 is entered
 * again.
 */
#include "app/input/interface_modes.h"

#include "app/circuit/assignment_links.h"
#include "app/circuit/panel_buttons_window.h"
#include "app/circuit/script_commands.h"
#include "app/circuit/sound_volume_window.h"
#include "app/commands/commands_services.h"
#include "app/commands/enable_rules.h"
#include "app/display/clip_grab_mode.h"
#include "app/display/diagram_surfaces.h"
#include "app/display/pointers.h"
#include "app/editing/cell_selection.h"
#include "app/editing/drawing_tool_state.h"
#include "app/editing/drawing_tools.h"
#include "app/editing/editing_window_steps.h"
#include "app/editing/highlighted_area.h"
#include "app/editing/in_place_text.h"
#include "app/files/service_calls.h"
#include "app/records/engine_codes.h"
#include "app/symbols/symbol_library_services.h"
#include "engine/rw16.h"

#include <exception>

namespace relaywright {

namespace {

constexpr int32_t kIdleParent = -1;

// A step whose window operation fails is skipped; the next one runs.
template <class F> void ignoringErrors(F&& step)
{
    try {
        step();
    } catch (const std::exception&) {
    }
}

// A window step that may be unset, its failure skipped.
template <class F, class... A> void call(const std::function<F>& f, A&&... args)
{
    ignoringErrors([&] { callIfSet(f, std::forward<A>(args)...); });
}

// A question that fails counts as false, so the caller takes the path for a closed window or for
// nothing open.
template <class F> bool ask(const std::function<F>& f)
{
    bool answer = false;
    ignoringErrors([&] { answer = callIfSet(f); });
    return answer;
}

bool cellsOrObjectsSelected()
{
    const intptr_t objects = GETDRAWINGOBJECTARRAYPTR(kDiagramObjectSet);
    // The array pointer is tested before the count is asked for, so an absent object array counts
    // as nothing selected.
    return highlightedArea().Present != 0 ||
           (objects != 0 && GETTOTALRESIZEFLAGSSET(objects, GETUBDRAWINGOBJECTS(kDiagramObjectSet)) > 0);
}

// Members not set here stay empty, and call() and ask() pass over them. The pressed test reads the
// recorded mode, not a toolbar: with Mode 1, item 2 is the pressed one.
InterfaceModeServices defaultServices()
{
    InterfaceModeServices s;
    s.libraryVisible = [] { return IsSymbolLibraryWindowVisible(); };
    s.showLibrary = [](bool show) { ShowSymbolLibraryWindow(show ? -1 : 0); };
    s.volumeOpen = [] { return frmSoundEffectsVolume::existing() != nullptr; };
    s.showVolume = [](bool show) { ShowSoundEffectsVolumeWindow(show); };
    s.panelButtonsOpen = [] { return panelButtonsWindow() != nullptr; };
    s.panelButtonsVisible = panelButtonsWindowVisible;
    s.showPanelButtons = setPanelButtonsWindowShown;
    s.itemPressed = [](int32_t item) { return InterfaceModeState().Mode == item - 1; };
    s.wiringModesAllowed = [] { return readCommandState().wiresUsable(); };
    s.inPlaceEditorFocused = [] { return FocusedInPlaceBox() != -1; };
    s.EndInPlaceTextEdits = [] { EndInPlaceTextEdits(); };
    s.clipGrabOn = [] { return ClipGrabMode().Active != 0; };
    s.EndClipGrabMode = [] { EndClipGrabMode(); };
    s.cellsOrObjectsSelected = cellsOrObjectsSelected;
    s.ClearSelectionAndRedraw = [] { ClearSelectionAndRedraw(); };
    s.setCrossCursors = [] { ResetDiagramCursors(); };
    s.drawingToolActive = [] { return drawingToolState().ToolType != kNoDrawingTool; };
    s.cancelDrawingTool = [] { CancelDrawingTool(1); };
    s.UpdateDrawingPropertiesPanel = [] { UpdateDrawingPropertiesPanel(0); };
    s.ReleaseDrawingToolButtons = [] { ReleaseDrawingToolButtons(0); };
    s.ReleaseScriptToolbarItem = [] { ReleaseScriptToolbarItem(); };
    // The return type is spelled out because a lambda would otherwise yield a copy, while
    // resetAssignmentMode has to change the record itself.
    s.AssignmentModeValues = []() -> std::array<int32_t, 6>& { return AssignmentModeValues(); };
    s.RedrawDiagramWindows = [] { RedrawDiagramWindows(); };
    s.UpdateInterfaceState = [](int32_t power, int32_t layers) { UpdateInterfaceState(power, layers); };
    return s;
}

// Step 1: mode 0 is left; the floating windows are recorded and hidden.
void hideFloatingWindows(InterfaceModeStateRecord& state, const InterfaceModeServices& s)
{
    state.LibraryWasVisible = ask(s.libraryVisible) ? -1 : 0;
    if (state.LibraryWasVisible) call(s.showLibrary, false);
    state.VolumeWasOpen = ask(s.volumeOpen);
    if (state.VolumeWasOpen) call(s.showVolume, false);
    // Visibility is asked only once the window is known to exist.
    state.PanelButtonsWasVisible = ask(s.panelButtonsOpen) && ask(s.panelButtonsVisible) ? -1 : 0;
    if (state.PanelButtonsWasVisible) call(s.showPanelButtons, false);
}

// Step 9: mode 0 is entered again.
void restoreFloatingWindows(InterfaceModeStateRecord& state, const InterfaceModeServices& s)
{
    if (state.LibraryWasVisible) call(s.showLibrary, true);
    if (state.VolumeWasOpen) call(s.showVolume, true);
    if (state.PanelButtonsWasVisible) call(s.showPanelButtons, true);
    // The record is cleared once used; the next departure from mode 0 fills it afresh.
    state.LibraryWasVisible = 0;
    state.PanelButtonsWasVisible = 0;
    state.VolumeWasOpen = false;
}

// Step 6: the first thing the previous mode or tool left open is finished.
void finishOpenWork(const InterfaceModeServices& s)
{
    if (ask(s.inPlaceEditorFocused)) {
        call(s.EndInPlaceTextEdits);
    } else if (ask(s.clipGrabOn)) {
        call(s.EndClipGrabMode);
    } else if (ask(s.cellsOrObjectsSelected)) {
        call(s.ClearSelectionAndRedraw);
        call(s.setCrossCursors);
    } else if (ask(s.drawingToolActive)) {
        call(s.cancelDrawingTool);
        call(s.UpdateDrawingPropertiesPanel);
        call(s.ReleaseDrawingToolButtons);
        call(s.ReleaseScriptToolbarItem);
    }
}

// Step 7: the highlights and the assignment-mode record.
void resetAssignmentMode(int32_t mode, const InterfaceModeServices& s)
{
    ignoringErrors([] {
        SETGLBHIGHLIGHTGROUPPTR(1, 0);
        SETGLBHIGHLIGHTGROUPPTR(2, 0);
        SETHIGHLIGHTCONNECTINGLINEVALUES(-1, 0, 0, 0, 0, 0, 0, 0, 0);
    });
    if (!s.AssignmentModeValues) return;
    std::array<int32_t, 6>& values = s.AssignmentModeValues();
    values.fill(0);
    // The engine is given the cleared values even when mode 2 follows, and a second time once the
    // first value is -1.
    SETASSIGNMENTMODEVALUES(values.data());
    if (mode != kAssignmentMode) return;
    values[0] = kIdleParent;
    SETASSIGNMENTMODEVALUES(values.data());
    call(s.ClearHighlightGroups);
    call(s.setAssignmentPanelCaption, std::string(kAssignmentPanelCaption));
}

} // namespace

std::string interfaceModeButtonTip(int32_t item)
{
    switch (item) {
    case 1: return "Normal Selection";
    case 2: return "Click To Draw/Erase Connecting Wires (Or Hot Keys F3 and F11, + SHIFT Key For Erasing)";
    case 3: return "Click To Manage Assignments, Associations, And Groups (Or Hot Keys F2 and F12)";
    default: return {};
    }
}

InterfaceModeServices& interfaceModeServices()
{
    // Built on first use. A reset assigns into this same object, so references handed out earlier
    // stay valid.
    static InterfaceModeServices services = defaultServices();
    return services;
}

void resetInterfaceModeServices() { interfaceModeServices() = defaultServices(); }

void SetInterfaceMode(int32_t mode, int32_t momentary, int32_t heldKey, ModeRedraw redraw)
{
    const InterfaceModeServices& s = interfaceModeServices();
    InterfaceModeStateRecord& state = InterfaceModeState();
    // Taken before the record is overwritten, since both the hiding and the restoring depend on
    // the mode being left.
    const int32_t previous = state.Mode;
    // Only leaving mode 0 records the windows. Going 0, 1, 2, 0 hides them at the first change and
    // restores them at the last; recording again at 1 to 2 would note them as hidden and they
    // would not come back.
    if (previous == kEditingMode && mode != kEditingMode) hideFloatingWindows(state, s);
    // The record is written before the steps below, so a step that reads the mode sees the new
    // one.
    state.Mode = mode;
    state.Momentary = momentary;
    state.HeldKey = heldKey;
    call(s.pressModeButton, mode + 1);
    call(s.ArrangeModeToolbars, mode);
    call(s.showAssignmentPanels, mode == kAssignmentMode);
    finishOpenWork(s);
    resetAssignmentMode(mode, s);
    call(s.rebuildAssignmentPanel, mode == kAssignmentMode);
    if (redraw == ModeRedraw::Windows) call(s.RedrawDiagramWindows);
    if (mode == kEditingMode && previous != kEditingMode) restoreFloatingWindows(state, s);
}

void InterfaceModeItemClick(int32_t item)
{
    const InterfaceModeServices& s = interfaceModeServices();
    if (item < 1 || item > kInterfaceModeButtons) return;
    // Item 1 is exempt, so editing mode can be reached even while the wiring modes are barred.
    if (item != kEditingMode + 1 && s.wiringModesAllowed && !s.wiringModesAllowed()) return;
    // Item 3 clicked in mode 2 enters the mode again to drop the picked parent. With the first
    // value still -1 there is nothing to drop and the click ends here.
    const bool cancelsHalfMadeAssignment = InterfaceModeState().Mode == kAssignmentMode && item == 3;
    if (cancelsHalfMadeAssignment) {
        if (!s.AssignmentModeValues || s.AssignmentModeValues()[0] == kIdleParent) return;
    } else if (s.itemPressed && s.itemPressed(item)) {
        return;
    }
    call(s.pressModeButton, item);
    // Momentary and held key are 0, which marks the mode as chosen by click and not held by a
    // function key.
    SetInterfaceMode(item - 1, 0, 0);
    call(s.UpdateInterfaceState, -1, 0);
}

} // namespace relaywright
