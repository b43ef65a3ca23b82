#pragma once
// The script pane's commands and list events: the toolbar's items with
// their visibility, enabled state, tool tips and pressed state
// (`ScriptToolbarControl`, plain state the pane's widget shows), the editing
// commands 5 to 19 of `ScriptToolbarCommand` (1 to 4, play, pause, stop and
// record, belong to the playback), `UpdateScriptToolbarState`,
// `ShowSelectedScriptObject` and the handlers the list's widget calls.
//
// What reaches windows and other rooms goes through `ScriptPaneServices`;
// tests replace members and call resetScriptPaneServices(). The editing's
// steps (selections, drawing tools) start empty and the start-up fills them
// in (FillRoomServices, app/startup/room_services.h).
//
// Deliberate differences from the plain reading of the design:
// - Ticking or unticking a line, and a line added by AddScriptLine (the
//   context menu's script items among its callers), mark the diagram
//   modified: both are saved with the diagram.
// - Deleting a "Show" step deletes its drawing object only when no remaining
//   step names the object.
// - The steps of an object are told by their kind as well as their handle:
//   a symbol step's plane (0 or 1) is never taken for a handle.
// - The selection shows the script border only around the cell of a symbol
//   step (a prompt's or an object's fields name no cell).
// - The editing commands check the power and the permission themselves, and
//   the Delete key acts only through a shown item: a running script's steps
//   are never deleted under it.

#include "app/circuit/script_toolbar_rules.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace relaywright {

struct ScriptToolbarItem {
    bool visible = true;
    bool enabled = true;
    bool down = false;
    std::string tip;
    bool operator==(const ScriptToolbarItem&) const = default;
};

class ScriptToolbarControl {
public:
    ScriptToolbarControl();
    const ScriptToolbarItem& item(int32_t position) const;
    void setItem(int32_t position, const ScriptToolbarItem& item);
    bool down(int32_t position) const { return item(position).down; }
    void setDown(int32_t position, bool down);

    std::function<void()> changed;

private:
    std::array<ScriptToolbarItem, kScriptToolbarPositions + 1> items_{};
};

ScriptToolbarControl& scriptToolbar();

// The pane's own program state.
struct ScriptPaneValues {
    int32_t SavedTopIndex = 0;
    int32_t SavedListIndex = -1;
    int32_t ScriptToolbarHoverItem = 0;
    // The record item was down after the last command.
    bool Recording = false;
};
ScriptPaneValues& scriptPaneValues();

struct ScriptPaneServices {
    // The three editors: Setup(n), shown modally; the step number written, 0 cancelled.
    std::function<int32_t(int32_t n)> symbolEditor;
    std::function<int32_t(int32_t n)> drawingObjectEditor;
    std::function<int32_t(int32_t n)> promptEditor;
    // Commands 1 to 4 (play, pause, stop, record).
    std::function<void(int32_t command, int32_t user)> playbackCommand;
    std::function<void(int32_t rung, int32_t plane, int32_t column, int32_t fore, int32_t back)>
        ShowScriptAnimatedBorder;
    std::function<void()> HideScriptAnimatedBorder;
    std::function<void()> ClearSelectionAndRedraw;
    std::function<void()> ReleaseDrawingToolButtons;
    std::function<void(int32_t toolType)> selectScriptDrawingTool;
    std::function<void()> RedrawDiagramWindows;
    // The main window's utility timer with Tag "1": its tick edits the current
    // line. The main window sets it when it builds the timer; empty until then.
    std::function<void()> startEditTimer;
};
ScriptPaneServices& scriptPaneServices();
void resetScriptPaneServices();

void ScriptToolbarCommand(int32_t position, int32_t user);
void UpdateScriptToolbarState();
void ShowSelectedScriptObject();
// Releases the pressed drawing-object item of the script toolbar.
void ReleaseScriptToolbarItem();

// ---- The list's events (the widget reports them).
void ScriptListSelectionChanged();
void ScriptListClick();
void ScriptListCheckChanged(int32_t index, bool checked);
// Qt key codes: Escape, Space and Delete act.
void ScriptListKeyDown(int key);
void ScriptListDoubleClick();
void ScriptListLostFocus();

} // namespace relaywright
