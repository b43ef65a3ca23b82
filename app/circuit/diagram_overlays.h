#pragma once
// What lies over the diagram windows besides the in-place editors: the
// marching borders (ucAnimatedBorder) and the script's prompt buttons.
//   - the hover borders of windows 0 and 1 (troubleshooting access, hover.h);
//   - the borders of a document's simulation action link, one per symbol the
//     link names, over window 0 only;
//   - the script border around the symbol a simulation script acts on;
//   - three stacked prompt buttons over window 0, hidden until the script
//     shows one of them.
// Borders let the pointer through: presses, moves and tips reach the
// drawing surface under them, so the poll handles them as its own.
// The widgets are made on first use, as children of the main window's
// drawing surfaces; without a main window every call does nothing.
// Placement is plain (cellBorderRect, scriptPromptButtonsPlace).

#include "platform/gdi/gdi_types.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <functional>
#include <string>

namespace relaywright {

// ---- Placement (plain) --------------------------------------------------------
// The border around cell box (left lc, top ur in diagram pixels at the
// window's zoom) of side `boxSize`, in window pixels: 8 px out on every side.
gdi::RECT cellBorderRect(int32_t lc, int32_t ur, int32_t hScroll, int32_t vScroll, int32_t boxSize);

// The prompt buttons' alignment: horizontal 1 left, 2 centre, 3 right;
// vertical 1 top, 2 middle, 3 bottom; any other value keeps the place.
struct PromptAlignment {
    int32_t horizontal = 0;
    int32_t vertical = 0;
};
// The last alignment used (-1 in a call takes it).
PromptAlignment& promptAlignment();
// The buttons' top-left corner in `frame` (the rectangle of window 0 in the
// buttons' parent) for the alignment, 20 px from the edges; `current` is
// kept on an axis whose value is none of 1..3.
QPoint scriptPromptButtonsPlace(const QRect& frame, const QSize& button, const QPoint& current,
                                const PromptAlignment& alignment);

// ---- Borders ----------------------------------------------------------------------
// Shows the hover border of window n around `rect` (window pixels).
void ShowHoverBorderAt(int32_t window, const gdi::RECT& rect);
// Hides and stops the hover border of window 0, 1 or both (-1).
void HideHoverBorders(int32_t which);
bool HoverBorderShown(int32_t window);

// Removes the previous link's borders, then shows a blue border around each
// symbol the link's data names whose class type is that of the symbol in its
// cell (window 0).
void ShowActionLinkBorders(const std::string& linkData);
// Removes every action-link border.
void UnloadActionLinkBorders();
int32_t ActionLinkBorderCount();

// The script border around (rung, plane, column) of window 0 in the given
// colours (0x00BBGGRR), and its removal.
void ShowScriptAnimatedBorder(int32_t rung, int32_t plane, int32_t column, int32_t fore, int32_t back);
void HideScriptAnimatedBorder();
bool ScriptBorderShown();

// ---- Prompt buttons ------------------------------------------------------------------
inline constexpr int32_t kScriptPromptButtons = 3;
// Moves the three buttons together to the alignment (-1: the last one);
// ResizeDiagramWindows calls it with (-1, -1).
void PositionScriptPromptButtons(int32_t hAlign, int32_t vAlign);
// Shows button `index` (0..2) with `caption` in front (the three keep one
// size, wide enough for every caption); the others stay as they are.
void ShowScriptPromptButton(int32_t index, const std::string& caption);
void HideScriptPromptButtons();
void EnableScriptPromptButtons(bool enabled);
// Button `index` visible (false without a main window).
bool ScriptPromptButtonShown(int32_t index);
// The buttons' top-left corner in window 0's pixels.
QPoint ScriptPromptButtonsPosition();
// Called with the index of a clicked prompt button (set by script playback).
std::function<void(int32_t index)>& scriptPromptButtonClicked();

} // namespace relaywright
