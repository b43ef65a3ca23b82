#pragma once
// The hover over the diagram windows: while the pointer rests on a hot area
// the main window explains it (tool tip of the drawing surface, status
// panels 6 to 8, the engine's assignment and group links) and the poll gets
// the pointer kind that fits; in troubleshooting access a marching border
// runs around the wire or symbol under the pointer instead, with no texts.
// `LastHotArea` (hot_area.h) is the hot area of the last change: over the same hot area
// the hover compares and returns, reading no record, writing no text and
// redrawing nothing. The texts themselves are plain (hover_texts.h).
//
// Everything the hover reaches outside itself goes through HoverServices,
// whose members default to the engine and the main window's widgets; tests
// wrap or replace members and put them back with resetHoverServices().

#include "app/circuit/hot_area.h"
#include "app/circuit/hover_texts.h"
#include "platform/gdi/gdi_types.h"
#include "shared/records/ladindex.h"

#include <cstdint>
#include <functional>
#include <string>

namespace relaywright {

struct HoverServices {
    std::function<DiagramHotArea(int32_t window, int32_t powerState)> hotArea;
    std::function<int32_t()> interfaceMode;
    std::function<int32_t()> powerState;
    std::function<bool()> troubleshootingAccess;
    std::function<bool()> inPlaceEditorOpen;
    std::function<void()> endInPlaceTextEdits;
    std::function<int32_t(int32_t rung, int32_t plane, int32_t column)> symbolReference;
    // The record reads of a changed hot area.
    std::function<void(int32_t rung, int32_t plane, int32_t column, rw::LADINDEX& cell)> readCell;
    std::function<SymbolHoverFacts(int32_t rung, int32_t plane, int32_t column, const rw::LADINDEX& cell)>
        symbolFacts;
    // The texts: the tool tip of window n's drawing surface and the status panels.
    std::function<void(int32_t window, const std::string& tip)> setToolTip;
    std::function<void(const std::string& text, int32_t rung, int32_t column)> showStatus;
    std::function<void()> clearStatus;
    std::function<void()> redrawDiagramWindows;
    // The troubleshooting border of window n around `rect` (window pixels).
    std::function<void(int32_t window, const gdi::RECT& rect)> showHoverBorder;
    std::function<void(int32_t which)> hideHoverBorder;
    // The window's symbol box size and horizontal line length.
    std::function<void(int32_t window, int32_t& boxSize, int32_t& lineLength)> symbolSize;
    std::function<bool()> troubleshootingMenuOpen;
};
HoverServices& hoverServices();
void resetHoverServices();

// The pointer kind for what lies under the cursor of `window` (11, 14, 15,
// 17) or -1, after bringing the texts, links and border up to date. The
// point is not used: the engine finds the hot area at the cursor itself.
// `emptyCellFlag` 0 (connecting-lines and assignment modes) leaves empty
// cells without texts.
int32_t UpdateHoverAtPoint(int32_t window, const gdi::POINT& point, int32_t emptyCellFlag);

// pnlstatus(8) the text, (6) the rung and (7) the column ("" for 0).
void ShowHoverStatus(const std::string& text, int32_t rung, int32_t column);
// Empties the tool tips of both drawing surfaces and, when the rung panel
// shows something, panels 6 to 8.
void ClearHoverStatus();
// Over no cell of `window` (or window -1): forgets the last hot area and
// clears the texts.
void ClearHoverWhenIdle(int32_t window);
// Hides and stops the hover border of window 0, 1 or both (-1).
void HideHoverBorder(int32_t which);

} // namespace relaywright
