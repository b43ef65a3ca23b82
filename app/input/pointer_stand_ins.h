#pragma once
// Stand-ins for the routines and values the diagram-window poll and the
// keyboard poll call whose owners are not built yet. Each has the name and
// signature its owner will have and does what an empty diagram with nothing
// selected would; replace it by the owner's call (nothing else in the poll
// changes). The main window's poll services route every call through here.

#include "platform/gdi/gdi_types.h"
#include "shared/records/ladindex.h"
#include "shared/records/symbol.h"

#include <array>
#include <cstdint>
#include <string>

namespace relaywright::standin {

// ---- Assignment panel (circuit logic) --------------------------------------
void BuildAssignmentPanelPages(int32_t a, int32_t b, int32_t c, int32_t d);

// ---- Drawing layer ----------------------------------------------------------
// The current drawing tool's type; 0 no tool.
int32_t& DrawingToolType();
void DrawingLayerMouseDown(int32_t window, int32_t hit, const gdi::POINT& point, int32_t button, int32_t cursorKind);
void SelectNextDrawingObject(int32_t backward, int32_t a, int32_t b);
void NudgeDrawingObjects(int32_t direction, int32_t cellStep);
void ResizeDrawingObjectStep(int32_t direction, int32_t byKeyboard);
void UpdateDrawingPropertiesPanel(int32_t a);
void ReleaseDrawingToolButtons(int32_t a);
void ReleaseScriptToolbarItem();
// Shows or hides the drawing layer's snap grid (an engine export to come; the
// enabled state is the settings' GETSNAPGRIDENABLED).
void SETSNAPGRIDVISIBLE(int32_t visible);
// The name of a drawing-object type (global data file).
std::string DrawingObjectTypeName(int32_t type);

// ---- Grab-a-diagram-clip mode -----------------------------------------------
bool& ClipGrabMode();
void SuspendInterfaceForClipGrab(int32_t restore);
void CaptureDiagramArea(int32_t window);

// ---- Window toolbars, hover texts, floating windows ------------------------
void ShowHoverStatus(const std::string& text, int32_t rung, int32_t column);
void ClearHoverStatus();
void ClearHoverWhenIdle(int32_t window);
void SetLastHotArea(int32_t window, int32_t rung, int32_t plane, int32_t column, int32_t kind);
void HideHoverBorder(int32_t which);
void HideScriptAnimatedBorder();
// "PLC I/O", "Terminal Strip", "Variable Speed", "Soft Starter"; "" otherwise.
std::string ModuleKindName(int32_t kind);

// Back to the start state (tests).
void resetPointerStandIns();

} // namespace relaywright::standin
