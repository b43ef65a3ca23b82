#pragma once
// Stand-ins for the routines and values the diagram-window poll and the
// keyboard poll call whose owners are not built yet. Each has the name and
// signature its owner will have and does what an empty diagram with nothing
// selected would; replace it by the owner's call (nothing else in the poll
// changes). The main window's poll services route every call through here.

#include "shared/records/ladindex.h"
#include "shared/records/symbol.h"

#include <array>
#include <cstdint>
#include <string>

namespace relaywright::standin {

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
// The script's border around a cell of window 0 (colours 0x00BBGGRR).
void ShowScriptAnimatedBorder(int32_t rung, int32_t plane, int32_t column, int32_t fore, int32_t back);
void HideScriptAnimatedBorder();
// "PLC I/O", "Terminal Strip", "Variable Speed", "Soft Starter"; "" otherwise.
std::string ModuleKindName(int32_t kind);

// Back to the start state (tests).
void resetPointerStandIns();

} // namespace relaywright::standin
