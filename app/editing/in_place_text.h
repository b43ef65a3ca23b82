#pragma once
// The in-place text editors of the diagram windows: a cell's description
// (a wire cell's wire-number label) and its four identification boxes, and
// the text boxes of drawing objects (the diagram's, set 0, and those of
// multi-cell symbol pictures, set 1), typed in the window's box Text1(n)
// (in_place_text_box.h) laid over the text.
//
// An edit opens with the box shown and focused and ends when the box loses
// the focus (a click elsewhere, Escape, a scroll, a menu opening, a mode or
// power change, or EndInPlaceTextEdits): the text is stored then, a text of
// blanks only deletes the text. Typing marks the diagram modified; opening a
// cell edit clears undo and redo.
//
// Fonts are sized in pixels by the engine's own rule (points x 96 / 72, the
// text-box size times the window's zoom), so the typed text is as large as
// the drawn text at any screen scale.

#include "shared/records/font_options.h"

#include <QRect>

#include <cstdint>
#include <string>
#include <string_view>

namespace relaywright {

// Cell text kinds: 2 the description, 3..6 identification boxes 1..4.
inline constexpr int32_t kDescriptionTextKind = 2;
inline constexpr int32_t kFirstIdBoxTextKind = 3;
inline constexpr int32_t kLastIdBoxTextKind = 6;

// The open cell edit (one at a time).
struct InPlaceEditState {
    bool active = false;
    int32_t rung = 0, plane = 0, column = 0, kind = 0;
};
InPlaceEditState& inPlaceEditState();

// The box (0 or 1) that holds the focus; -1 when neither does.
int32_t FocusedInPlaceBox();

// ---- Opening ---------------------------------------------------------------------
// Opens window `window`'s box over the cell's description; clears undo and redo.
void EditDescriptionInPlace(int32_t window, int32_t rung, int32_t plane, int32_t column, int32_t hScroll,
                            int32_t vScroll);
// The same at the window's present scroll values (the menus' command).
void EditDescriptionInPlace(int32_t window, int32_t rung, int32_t plane, int32_t column);
// Opens the box over identification box kind - 2 (kinds 3..6); clears undo and redo.
void EditTerminalIdInPlace(int32_t window, int32_t rung, int32_t plane, int32_t column, int32_t kind,
                           int32_t hScroll, int32_t vScroll);
// Places the box inside `box` (the text's box in window pixels: left, top,
// right, bottom), in the style's font, with the cell's text, and focuses it.
void LoadInPlaceTextEditor(int32_t window, int32_t rung, int32_t plane, int32_t column, int32_t kind,
                           const rw::FONTOPTIONS& style, const int32_t* box);
// Opens the box over text box `object` of drawing-object set `objectSet`
// (0 diagram, 1 multi-cell pictures) whose status the caller has set to 16.
void BeginTextBoxObjectEdit(int32_t window, int32_t objectSet, int32_t object, int32_t hScroll, int32_t vScroll,
                            float zoom);

// ---- Storing and ending -------------------------------------------------------
// Stores a non-empty text as the cell's text of `kind` (also used by pasting).
// A cell without that text box (reference -1) keeps none.
void CommitCellText(int32_t rung, int32_t plane, int32_t column, int32_t kind, const std::string& text);
// Ends the edits of both windows, storing their texts; nothing when none is open.
void EndInPlaceTextEdits();
// Stores the texts of the open edits as ending them would, in the engine
// alone, and leaves the editors open with their texts: for a copy of the
// diagram written as the user has it, inside HOLDDIAGRAMTABLES (the put-back
// takes the stored texts out again, and the user goes on typing).
void StoreOpenEditsForCopy();
// Hides both boxes and lets their special fonts go, storing nothing (the power
// is switched on).
void HideInPlaceTextBoxes();

// ---- The events of the boxes -----------------------------------------------------
void InPlaceBoxGotFocus(int32_t index);
// Runs the end of an edit for box `index`; `byMouse` when a click took the
// focus away (see PressEndedAnInPlaceEdit).
void InPlaceBoxLostFocus(int32_t index, bool byMouse);
void InPlaceBoxKeyTyped(int32_t index);

// Whether the press under way is the click that took the focus from an
// editor: over a multi-cell symbol it only stores the text (the press
// handler then waits for the release instead of dragging the symbol).
bool PressEndedAnInPlaceEdit();

// ---- The Edit menu on the focused box -------------------------------------------
// Cut (2), copy (3) or paste (4) on the box with the focus; false when no box
// has the focus (the command then acts on the diagram).
bool InPlaceBoxEditCommand(int32_t code);

// ---- Rules ---------------------------------------------------------------------------
// The box's place one pixel inside the rectangle (left, top, right, bottom).
QRect editorRectInside(int32_t left, int32_t top, int32_t right, int32_t bottom);
// Pixels of a font of `points` by the engine's rule (rounded half to even, x 96 / 72).
int32_t engineFontPixels(float points);
// A text of blanks only (or none) counts as empty.
bool isBlankText(std::string_view text);

} // namespace relaywright
