/*
 * Decides how the document menus, toolbars and popups look for one DocumentState snapshot. The
 * rule functions append ControlState entries to a list and return it, filling just the properties
 * they decide and leaving the others unset; documentPopupRules picks the function for a menu by
 * its id. documentContextMenuItems builds whole popup menus instead, with their captions, groups
 * and nested items. The last functions decide what a right click does and which fields count as
 * action links. Nothing is kept between calls, so the result depends on the arguments alone.
 */
#include "app/documents/document_rules.h"

#include "app/documents/document_page.h"
#include "shared/code_page.h"
#include "shared/text_building.h"

#include <initializer_list>

namespace relaywright {

namespace {

ControlState menuItem(int32_t id) { return ControlState(control::kMainMenu, id); }

// Appends one entry per item, all with the same values. The optional arguments go by position,
// enabled, visible, checked, so a caller that sets a later one passes nullopt for those it leaves
// open.
void set(ControlStates& out, std::string_view control, std::initializer_list<int32_t> items,
         std::optional<bool> enabled, std::optional<bool> visible = std::nullopt,
         std::optional<bool> checked = std::nullopt)
{
    for (int32_t item : items) {
        ControlState state(control, item);
        state.enabled = enabled;
        state.visible = visible;
        state.checked = checked;
        out.push_back(state);
    }
}

void enable(ControlStates& out, std::initializer_list<int32_t> ids, bool enabled)
{
    set(out, control::kMainMenu, ids, enabled);
}
void show(ControlStates& out, std::initializer_list<int32_t> ids, bool visible)
{
    set(out, control::kMainMenu, ids, std::nullopt, visible);
}
void check(ControlStates& out, int32_t id, bool checked)
{
    set(out, control::kMainMenu, {id}, std::nullopt, std::nullopt, checked);
}

// ---- popup items -------------------------------------------------------------
ContextMenuItem item(int32_t id, std::string caption, bool enabled = true, bool beginGroup = false, bool checked = false)
{
    // The flags go by position: enabled, beginGroup, checked. An item with a check mark therefore
    // has to spell out the first two.
    ContextMenuItem i;
    i.id = id;
    i.caption = std::move(caption);
    i.enabled = enabled;
    i.beginGroup = beginGroup;
    i.checked = checked;
    i.parameter = std::to_string(id);
    return i;
}

// Unlike item, a popup begins a group unless told otherwise, which is why the nested table popups
// pass false.
ContextMenuItem popup(int32_t id, std::string caption, ContextMenuItems items, bool enabled = true,
                      bool beginGroup = true)
{
    ContextMenuItem p = item(id, std::move(caption), enabled, beginGroup);
    p.popup = true;
    p.items = std::move(items);
    return p;
}

ContextMenuItems textMenuItems(const DocumentState& s)
{
    ContextMenuItems out;
    out.push_back(item(201, "Cut", s.canCopy, true));
    out.push_back(item(202, "Copy", s.canCopy));
    out.push_back(item(203, "Paste", s.canPaste));
    out.push_back(item(204, "Find...", true, true));
    out.push_back(item(205, "Replace..."));
    out.push_back(item(206, "Character...", true, true));
    out.push_back(item(207, "Paragraph...", true, true));
    out.push_back(popup(208, "Bullets and Numbering",
                        {item(209, "Attributes...", true, true), item(212, "123", true, true), item(213, "abc"),
                         item(214, "ABC"), item(215, "i,ii,iii,iv"), item(216, "I,II,III,IV"), item(217, "Bullets")}));
    ContextMenuItems insert;
    // Document 2 alone gets this entry, on top of the list; the Insert menu rule for 1176 tests
    // the same document.
    if (s.document == 2) insert.push_back(item(266, "Simulation Action Link...", true, true));
    insert.push_back(item(263, "Hyperlink...", true, true));
    insert.push_back(item(260, "Text File...", true, true));
    insert.push_back(item(261, "Image..."));
    insert.push_back(item(262, "Text Frame"));
    insert.push_back(item(264, "Document Section...", true, true));
    insert.push_back(item(265, "New Page", true, true));
    out.push_back(popup(259, "Insert", std::move(insert)));
    const ContextMenuItems tableInsert{item(220, "Table...", s.canInsertTable, true),
                                       item(221, "Column To The Left", s.canInsertColumn),
                                       item(222, "Column To The Right", s.canInsertColumn),
                                       item(223, "Row Above", s.canInsertRows), item(224, "Row Below", s.canInsertRows)};
    const ContextMenuItems tableDelete{item(226, "Table", s.canDeleteRows, true),
                                       item(227, "Column", s.canDeleteColumn), item(228, "Row", s.canDeleteRows)};
    // The Delete popup needs both rows and columns to be deletable, while its Table and Row items
    // and Properties go by canDeleteRows alone. Select depends on tableAtCaret, and Grid Lines is
    // always enabled and carries the check mark.
    out.push_back(popup(218, "Table",
                        {popup(219, "Insert", tableInsert, true, false),
                         popup(225, "Delete", tableDelete, s.canDeleteRows && s.canDeleteColumn, false),
                         popup(229, "Split", {item(230, "Above", true, true), item(231, "Below")}, s.canSplitTable, false),
                         popup(232, "Select", {item(233, "Table", true, true), item(234, "Row"), item(235, "Cell")},
                               s.tableAtCaret, false),
                         item(236, "Grid Lines", true, true, s.gridLines),
                         item(237, "Properties...", s.canDeleteRows, true)}));
    // The first three items act as a choice by viewMode, 0, 2 or 3; with another value none of
    // them is checked. Headers And Footers is checked while any part other than the main text is
    // being edited.
    out.push_back(popup(238, "View",
                        {item(239, "Normal", true, false, s.viewMode == 0), item(240, "Page Layout", true, false, s.viewMode == 2),
                         item(241, "Floating Text", true, false, s.viewMode == 3),
                         item(242, "Headers And Footers", true, true, s.editingPart != kMainTextPart),
                         item(243, "Control Characters", true, true, s.controlCharacters)}));
    ContextMenuItems zoom;
    // Ids 248 to 258 pair by position with the first eleven kZoomSteps, as 1149 to 1159 do in the
    // View menu. A zoom that is not one of these steps leaves them all unchecked.
    for (int32_t i = 0; i < 11; ++i)
        zoom.push_back(item(248 + i, std::to_string(kZoomSteps[i]) + "%", true, false, s.zoom == kZoomSteps[i]));
    // Zoom is disabled in floating text, the same condition as for 1148 in the View menu.
    out.push_back(popup(247, "Zoom", std::move(zoom), s.viewMode != 3));
    return out;
}

ContextMenuItems objectMenuItems(const DocumentState& s)
{
    // At most one of the two is true, so the menu gets either the image item or the two text frame
    // items. With another kind it is just Cut, Copy and Paste, and that is the case in which Paste
    // is enabled.
    const bool image = s.objectKind == kImageObject, frame = s.objectKind == kTextFrameObject;
    ContextMenuItems out{item(281, "Cut", true, true), item(282, "Copy"), item(283, "Paste", true, !image && !frame)};
    if (image) out.push_back(item(284, "Format Images...", true, true));
    if (frame) {
        out.push_back(item(285, "Text Frame Markers", true, true, s.frameMarkers));
        out.push_back(item(286, "Format Text Frames...", true, true));
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------------------
ControlStates documentFileMenuRules(const DocumentState& s)
{
    ControlStates out;
    // With no document shown the list stays empty: nothing is decided about these items, rather
    // than all of them being disabled.
    if (s.document < 0) return out;
    const bool S = s.powerOffOrDisabled;
    enable(out, {1080, 1083, 1084, 1085, 1111, 1112, 1113, 1114}, S);
    // 1097 needs an auto-save file as well as the power condition that the items above share.
    enable(out, {1097}, S && s.autoSaveFileExists);
    ControlState pageSetup = menuItem(1110);
    // For a locked or hidden document the item is hidden and its caption is left unset.
    pageSetup.visible = s.normal();
    if (s.normal()) {
        // Document 1 is tested before the section count, so it gets the template caption however
        // many sections it has. Otherwise, with 3 sections and the caret in the second, the
        // caption reads "P&age Setup For Section [2] Of The Document...".
        if (s.document == 1) pageSetup.caption = "Wire L&abel Template Setup...";
        else if (s.sections == 1) pageSetup.caption = "P&age Setup...";
        else
            pageSetup.caption = "P&age Setup For Section [" + std::to_string(s.sectionAtCaret) + "] Of The Document...";
    }
    out.push_back(pageSetup);
    // Depends on the label template alone, whichever document is shown.
    show(out, {1101, 1107}, s.labelTemplateSet);
    return out;
}

ControlStates documentEditMenuRules(const DocumentState& s)
{
    ControlStates out;
    // Unlike the File menu rules, this one gives entries even without a document: every command is
    // then disabled and both field items are hidden.
    const bool shown = s.document >= 0;
    enable(out, {1127, 1128, 1130}, shown && s.canCopy);
    enable(out, {1129}, shown && s.canPaste);
    enable(out, {1125}, shown && s.canUndo);
    enable(out, {1126}, shown && s.canRedo);
    const bool field = shown && s.caretInField;
    // The two field items exclude each other: 1135 shows for an action link, 1134 for any other
    // field, and neither when the caret is outside a field.
    const bool actionLink = field && isActionLinkData(s.fieldData);
    show(out, {1135}, actionLink);
    show(out, {1134}, field && !actionLink);
    return out;
}

ControlStates documentViewMenuRules(const DocumentState& s)
{
    ControlStates out;
    if (s.document < 0) return out;
    // Document 1 without a label template has nothing to view, so the whole popup 1003 is hidden
    // and its items are left undecided.
    if (s.document == 1 && !s.labelTemplateSet) {
        show(out, {1003}, false);
        return out;
    }
    // Shown explicitly, because an earlier refresh may have hidden the popup.
    show(out, {1003}, true);
    if (s.document == 1) {
        // The view modes, headers and control characters are hidden for document 1; the ruler unit
        // and zoom checks below still apply to it.
        show(out, {1140, 1141, 1142, 1143, 1144}, false);
    } else {
        set(out, control::kMainMenu, {1140}, std::nullopt, true, s.viewMode == 0);
        set(out, control::kMainMenu, {1141}, std::nullopt, true, s.viewMode == 2);
        set(out, control::kMainMenu, {1142}, std::nullopt, true, s.viewMode == 3);
        enable(out, {1148}, s.viewMode != 3);
        if (s.normal()) {
            ControlState headers = menuItem(1143);
            headers.visible = true;
            // Headers can be switched in page layout only, but the item stays visible in the other
            // modes. The check mark goes by the part being edited, not by the view mode.
            headers.enabled = s.viewMode == 2;
            headers.checked = s.editingPart != kMainTextPart;
            out.push_back(headers);
            ControlState controlCharacters = menuItem(1144);
            controlCharacters.visible = true;
            controlCharacters.checked = s.controlCharacters;
            out.push_back(controlCharacters);
        } else {
            // A locked or hidden document loses these two items, while its view modes and zoom
            // remain.
            show(out, {1143, 1144}, false);
        }
    }
    check(out, 1146, s.rulerUnits == 2);
    check(out, 1147, s.rulerUnits == 0);
    for (int32_t i = 0; i < 11; ++i) check(out, 1149 + i, s.zoom == kZoomSteps[i]);
    return out;
}

ControlStates documentInsertMenuRules(const DocumentState& s)
{
    ControlStates out;
    // Needs no test for a missing document: a negative index is not 2, so the item is hidden.
    show(out, {1176}, s.document == 2);
    return out;
}

ControlStates documentFormatMenuRules(const DocumentState& s)
{
    ControlStates out;
    if (s.document < 0) return out;
    check(out, 1196, s.frameMarkers);
    // objectKind holds a single kind, so at most one of these two is enabled, and neither when it
    // is 0.
    enable(out, {1194}, s.objectKind == kImageObject);
    enable(out, {1195}, s.objectKind == kTextFrameObject);
    return out;
}

ControlStates documentTableMenuRules(const DocumentState& s)
{
    ControlStates out;
    if (s.document < 0) return out;
    enable(out, {1211}, s.canInsertTable);
    enable(out, {1212, 1213}, s.canInsertColumn);
    enable(out, {1214}, s.canInsertRows);
    enable(out, {1215, 1221, 1223, 1236}, s.caretInTable);
    // 1220 asks for the caret in a table on top of the condition that 1222 uses alone.
    enable(out, {1220}, s.caretInTable && s.canDeleteColumn);
    enable(out, {1222}, s.canDeleteColumn);
    enable(out, {1225}, s.canSplitTable);
    enable(out, {1230}, s.tableAtCaret);
    check(out, 1235, s.gridLines);
    return out;
}

ControlStates documentPopupRules(int32_t id, const DocumentState& s)
{
    // Each id leads to the rules for the items inside that popup. 1004 is the label menu, whose
    // rules do not look at the shown document; an unknown id gives an empty list, so nothing
    // changes.
    switch (id) {
    case 1001: return documentFileMenuRules(s);
    case 1002: return documentEditMenuRules(s);
    case 1003: return documentViewMenuRules(s);
    case 1004: return labelMenuRules(s);
    case 1005: return documentInsertMenuRules(s);
    case 1006: return documentFormatMenuRules(s);
    case 1007: return documentTableMenuRules(s);
    default: return {};
    }
}

ControlStates labelMenuRules(const DocumentState& s)
{
    ControlStates out;
    // The wire labels have a permission of their own, apart from s.permission, so locking the
    // shown document does not affect these commands.
    const bool normal = s.labelsPermission == 0;
    enable(out, {1162}, normal);
    enable(out, {1160, 1163}, normal && s.labelTemplateSet);
    return out;
}

// ---------------------------------------------------------------------------
ControlStates labelToolbarRules(const DocumentState& s)
{
    ControlStates out;
    // Button 0 goes by the template alone and button 1 by the permission alone; 2 and 3 need both.
    const bool normal = s.labelsPermission == 0;
    set(out, control::kLabelToolbar, {0}, s.labelTemplateSet);
    set(out, control::kLabelToolbar, {1}, normal);
    set(out, control::kLabelToolbar, {2, 3}, normal && s.labelTemplateSet);
    return out;
}

ControlStates documentUndoButtonRules(const DocumentState& s)
{
    ControlStates out;
    // Leaves out both "no document" and document 1, whose buttons are then disabled whatever
    // canUndo and canRedo say.
    const bool text = s.document >= 0 && s.document != 1;
    set(out, control::kDocumentToolbar, {6}, text && s.canUndo && s.normal());
    set(out, control::kDocumentToolbar, {7}, text && s.canRedo && s.normal());
    return out;
}

ControlStates documentClipboardButtonRules(const DocumentState& s)
{
    ControlStates out;
    // Permission is not asked for here, unlike for undo: the buttons follow canCopy and canPaste.
    const bool text = s.document >= 0 && s.document != 1;
    set(out, control::kDocumentToolbar, {1, 3}, text && s.canCopy);
    set(out, control::kDocumentToolbar, {4}, text && s.canPaste);
    return out;
}

ControlStates headerFooterButtonRules(const DocumentState& s, int32_t button19)
{
    ControlStates out;
    // Without a document, buttons 15 to 18 are disabled and 19 is unchecked. Any nonzero button19,
    // -1 included, enables 19.
    if (s.document < 0) {
        set(out, control::kDocumentToolbar, {15, 16, 17, 18}, false);
        set(out, control::kDocumentToolbar, {19}, button19 != 0, std::nullopt, false);
        return out;
    }
    const bool V = s.viewMode == 2, N = s.normal(), has = s.headerFooterSet != 0;
    // Bit 2 counts only when there is a second page: headerFooterSet 3 with 2 pages gives true,
    // with 1 page false. Button 17 needs it while part 1 or 4 is edited, button 18 while part 2 or
    // 8 is.
    const bool firstPageOwn = (s.headerFooterSet & 2) != 0 && s.pages > 1;
    set(out, control::kDocumentToolbar, {15, 16}, V && has && N);
    set(out, control::kDocumentToolbar, {17}, V && (s.editingPart == 1 || s.editingPart == 4) && firstPageOwn && N);
    set(out, control::kDocumentToolbar, {18}, V && (s.editingPart == 2 || s.editingPart == 8) && firstPageOwn && N);
    set(out, control::kDocumentToolbar, {19}, V && N, std::nullopt, V && has);
    return out;
}

ControlStates documentFormattingBarRules(const DocumentState& s)
{
    ControlStates out;
    if (s.document < 0) return out;
    // The bar and the buttons are disabled for a locked or hidden document, but the colour
    // swatches are hidden.
    const bool enabled = s.normal();
    set(out, control::kDocumentButtonBar, {0}, enabled);
    set(out, control::kDocumentToolbar, {2, 11, 12, 13, 14}, enabled);
    set(out, control::kDocumentColourSwatches, {0, 1}, std::nullopt, enabled);
    return out;
}

ContextMenuItems documentContextMenuItems(int32_t kind, const DocumentState& s)
{
    if (kind == menukind::kDocumentText) return textMenuItems(s);
    if (kind == menukind::kDocumentObject) return objectMenuItems(s);
    return {};
}

bool rightClickHandled(int32_t document, int32_t permission, bool rightButton)
{
    return rightButton && document >= 0 && document != 1 && permission == 0;
}

bool rightClickMovesCaret(bool positionValid, int32_t position, int32_t selectionStart, int32_t selectionLength)
{
    // The selection is half-open: with start 5 and length 3, a click at 7 leaves the caret alone
    // and one at 8 moves it. With an empty selection any valid position moves it.
    return positionValid && (position < selectionStart || position >= selectionStart + selectionLength);
}

// Finds the marker anywhere in the data, in this exact case.
bool isActionLinkData(std::string_view data) { return data.find(kActionLinkMarker) != std::string_view::npos; }

bool opensActionLinkEditor(std::string_view data)
{
    // Stricter than isActionLinkData about the place, since the marker and commas must come first,
    // but blind to case, as the data is upper-cased before the comparison.
    return rw::codepage::toUpper(data).starts_with(rw::joined({kActionLinkMarker, ",,,,,"}));
}

} // namespace relaywright
