#pragma once
// The enable, visible, check and caption rules of the document menus, the
// document toolbar, the formatting bar and the document popups, as plain
// functions of one snapshot of the current document's pane
// (`DocumentState`), and the right-click decision of a pane.

#include "app/controls/control_states.h"
#include "app/editing/context_menu_items.h"

#include <cstdint>
#include <string>

namespace relaywright {

namespace control {
inline constexpr std::string_view kDocumentToolbar = "ribDocumentToolbar"; // items: button index
inline constexpr std::string_view kDocumentButtonBar = "TXButtonBar1";     // item 0
inline constexpr std::string_view kDocumentColourSwatches = "picMainDocumentButtonBarColor"; // items 0, 1
inline constexpr std::string_view kLabelToolbar = "ribLabelToolbar"; // items: button index 0..3
} // namespace control

// Object kinds at the caret.
inline constexpr int32_t kImageObject = 4, kTextFrameObject = 32;
// The header or footer part being edited; 16 is the main text.
inline constexpr int32_t kMainTextPart = 16;
// The prefix of an action link's field data.
inline constexpr std::string_view kActionLinkMarker = "[SIMULATIONACTION_LINK]";

struct DocumentState {
    int32_t document = -1;  // DocumentIndex, negative: none shown
    int32_t permission = 0; // the document's flag: 0 normal, 1 locked, 2 hidden
    bool canUndo = false, canRedo = false, canCopy = false, canPaste = false;
    int32_t viewMode = 0;   // 0 normal, 2 page layout, 3 floating text
    int32_t zoom = 100;
    bool controlCharacters = false, frameMarkers = false, gridLines = false;
    int32_t headerFooterSet = 0;          // bits; 2: the first page has its own
    int32_t editingPart = kMainTextPart;  // 1, 2, 4, 8 or 16
    int32_t pages = 1, sections = 1, sectionAtCaret = 1;
    bool caretInField = false;
    std::string fieldData;
    int32_t objectKind = 0; // 0, kImageObject or kTextFrameObject
    bool canInsertTable = false, canInsertColumn = false, canInsertRows = false, caretInTable = false,
         canDeleteColumn = false, canDeleteRows = false, canSplitTable = false, tableAtCaret = false;
    int32_t rulerUnits = 2; // 2 US standard, 0 metric
    // From the program.
    bool powerOffOrDisabled = true; // power state 0 or 3
    bool autoSaveFileExists = false;
    bool labelTemplateSet = false;
    int32_t labelsPermission = 0; // the wire labels' flag (3)

    bool normal() const { return permission == 0; }
};

// Popup refreshes (Part of the document menu set).
ControlStates documentFileMenuRules(const DocumentState& s);   // popup 1001
ControlStates documentEditMenuRules(const DocumentState& s);   // popup 1002 (UpdateDocumentEditMenu)
ControlStates documentViewMenuRules(const DocumentState& s);   // popup 1003
ControlStates documentInsertMenuRules(const DocumentState& s); // popup 1005
ControlStates documentFormatMenuRules(const DocumentState& s); // popup 1006
ControlStates documentTableMenuRules(const DocumentState& s);  // popup 1007
ControlStates labelMenuRules(const DocumentState& s);          // popup 1004 (UpdateLabelMenu)
// The refresh of popup `id` (1001..1007); empty for others.
ControlStates documentPopupRules(int32_t id, const DocumentState& s);

// Toolbar refreshes.
ControlStates labelToolbarRules(const DocumentState& s);            // UpdateLabelToolbar
ControlStates documentUndoButtonRules(const DocumentState& s);      // UpdateDocumentUndoButtons
ControlStates documentClipboardButtonRules(const DocumentState& s); // UpdateDocumentClipboardButtons
// UpdateHeaderFooterButtons: `button19` is the enabled state of button 19
// when no document is given (-1 from the end of header or footer editing in
// page layout, else 0).
ControlStates headerFooterButtonRules(const DocumentState& s, int32_t button19);
// The formatting bar and what follows it (the interface refresh's document step).
ControlStates documentFormattingBarRules(const DocumentState& s);

// The document popups: kind 200 (text) and 280 (a picture or text frame).
namespace menukind {
inline constexpr int32_t kDocumentText = 200, kDocumentObject = 280;
}
ContextMenuItems documentContextMenuItems(int32_t kind, const DocumentState& s);

// A right click in a pane: whether anything happens at all.
bool rightClickHandled(int32_t document, int32_t permission, bool rightButton);
// Whether the caret moves to the clicked position (valid and outside the selection).
bool rightClickMovesCaret(bool positionValid, int32_t position, int32_t selectionStart, int32_t selectionLength);
// A field is an action link for the Edit menu when its data holds the marker;
// a right click opens the action-link editor when the data begins (upper-cased)
// with the marker and five commas, the hyperlink editor otherwise.
bool isActionLinkData(std::string_view data);
bool opensActionLinkEditor(std::string_view data);

} // namespace relaywright
