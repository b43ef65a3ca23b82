// The document menus', toolbar's and popups' rules as tables over snapshots.

#include "app/documents/document_rules.h"

#include <gtest/gtest.h>

#include <functional>

namespace relaywright {
namespace {

// Fills in DocumentState snapshots by hand, passes them to the rule functions and looks up the
// control states or menu items that come back by id, so no window has to exist. The lookup helpers
// return an optional or a null pointer, which keeps a control the rules did not mention apart from
// one they turned off. Most tests change a single snapshot step by step, so a later expectation
// also rests on the fields set earlier. A result list does not follow the snapshot and has to be
// computed again after each change.
DocumentState shown(int32_t document)
{
    DocumentState s;
    s.document = document;
    return s;
}

// Control and item are matched together because item numbers repeat between controls: item 0
// exists on both the button bar and the colour swatches. The pointer leads into the caller's list,
// so with a temporary list it may be used only within the same expression.
const ControlState* find(const ControlStates& states, std::string_view control, int32_t item)
{
    for (const ControlState& s : states)
        if (s.control == control && s.item == item) return &s;
    return nullptr;
}
// Empty both when the control has no entry and when its entry leaves this state unset. An empty
// optional equals neither true nor false, so an expectation of false also fails if the rule stops
// mentioning the control.
std::optional<bool> enabled(const ControlStates& states, int32_t item, std::string_view control = control::kMainMenu)
{
    const ControlState* s = find(states, control, item);
    return s ? s->enabled : std::nullopt;
}
std::optional<bool> visible(const ControlStates& states, int32_t item, std::string_view control = control::kMainMenu)
{
    const ControlState* s = find(states, control, item);
    return s ? s->visible : std::nullopt;
}
std::optional<bool> checked(const ControlStates& states, int32_t item, std::string_view control = control::kMainMenu)
{
    const ControlState* s = find(states, control, item);
    return s ? s->checked : std::nullopt;
}

// Searches depth first through the submenus and returns null if the id is at no level. The pointer
// leads into the list passed in, which must outlive it.
const ContextMenuItem* findItem(const ContextMenuItems& items, int32_t id)
{
    for (const ContextMenuItem& item : items) {
        if (item.id == id) return &item;
        if (const ContextMenuItem* inner = findItem(item.items, id)) return inner;
    }
    return nullptr;
}

TEST(DocumentRules, TheEditMenuWithNoDocumentHasEverythingOff)
{
    DocumentState none;
    // Each ability is switched on, so the items below can be off only because there is no
    // document.
    none.canCopy = none.canPaste = none.canUndo = none.canRedo = none.caretInField = true;
    const ControlStates s = documentEditMenuRules(none);
    for (int32_t id : {1125, 1126, 1127, 1128, 1129, 1130}) EXPECT_EQ(enabled(s, id), false) << id;
    EXPECT_EQ(visible(s, 1134), false);
    EXPECT_EQ(visible(s, 1135), false);
}

TEST(DocumentRules, TheEditMenuFollowsTheControlAndTheFieldAtTheCaret)
{
    const struct {
        bool inField;
        const char* data;
        // In a field one of the two link items shows, outside a field neither. The marker counts
        // even with an x before it, while in lower case it is taken for an ordinary hyperlink.
        bool hyperlink, actionLink;
    } cases[] = {
        {false, "", false, false},
        {true, "https://example.com", true, false},
        {true, "[SIMULATIONACTION_LINK],,,,,1,2", false, true},
        {true, "x[SIMULATIONACTION_LINK]", false, true},
        {true, "[simulationaction_link],,,,,1", true, false}, // the menu compares as it is
    };
    for (const auto& c : cases) {
        DocumentState s = shown(0);
        s.caretInField = c.inField;
        s.fieldData = c.data;
        const ControlStates out = documentEditMenuRules(s);
        EXPECT_EQ(visible(out, 1134), c.hyperlink) << c.data;
        EXPECT_EQ(visible(out, 1135), c.actionLink) << c.data;
    }
    // Only copy and redo are allowed here: that turns on 1126, 1127 and 1130, while 1125 and 1129
    // stay off.
    DocumentState s = shown(2);
    s.canCopy = true;
    s.canRedo = true;
    const ControlStates out = documentEditMenuRules(s);
    EXPECT_EQ(enabled(out, 1127), true);
    EXPECT_EQ(enabled(out, 1130), true);
    EXPECT_EQ(enabled(out, 1129), false);
    EXPECT_EQ(enabled(out, 1125), false);
    EXPECT_EQ(enabled(out, 1126), true);
}

TEST(DocumentRules, TheRightClickOpensTheActionLinkEditorOnItsMarkerAndFiveCommas)
{
    EXPECT_TRUE(opensActionLinkEditor("[SIMULATIONACTION_LINK],,,,,1,2"));
    // Lower case is accepted here, unlike in the menu rule, so the same field can show the
    // hyperlink item and still open the action link editor. The commas decide the next case: four
    // after the marker are one too few.
    EXPECT_TRUE(opensActionLinkEditor("[simulationaction_link],,,,,"));
    EXPECT_FALSE(opensActionLinkEditor("[SIMULATIONACTION_LINK],,,,1"));
    EXPECT_FALSE(opensActionLinkEditor("https://example.com"));
}

TEST(DocumentRules, ARightClickIsHandledOnlyWithTheRightButtonInAnEditableTextDocument)
{
    // Each refusal differs from an accepted row in one value: document 1 or -1, a permission other
    // than 0, or another button than the right one.
    const struct {
        int32_t document, permission;
        bool right, handled;
    } cases[] = {{0, 0, true, true},  {2, 0, true, true},  {3, 0, true, true}, {1, 0, true, false},
                 {0, 1, true, false}, {0, 2, true, false}, {0, 0, false, false}, {-1, 0, true, false}};
    for (const auto& c : cases)
        EXPECT_EQ(rightClickHandled(c.document, c.permission, c.right), c.handled) << c.document << " " << c.permission;
    // Inside the selection [10, 15) the caret stays.
    EXPECT_FALSE(rightClickMovesCaret(true, 10, 10, 5));
    // The arguments after the flag are the clicked position, the selection's start and its length.
    // 10 + 5 = 15 is the first position outside, so 14 keeps the caret and 15 moves it.
    EXPECT_FALSE(rightClickMovesCaret(true, 14, 10, 5));
    EXPECT_TRUE(rightClickMovesCaret(true, 15, 10, 5));
    EXPECT_TRUE(rightClickMovesCaret(true, 9, 10, 5));
    // With the first argument false the caret stays, even though position 3 lies outside the
    // selection.
    EXPECT_FALSE(rightClickMovesCaret(false, 3, 10, 5));
    EXPECT_TRUE(rightClickMovesCaret(true, 10, 10, 0)) << "no selection: the caret moves";
}

TEST(DocumentRules, ALockedMainDocumentKeepsUndoAndRedoOffWhileCutAndCopyFollowTheSelection)
{
    DocumentState s = shown(0);
    s.permission = 1;
    // Undo and redo are available in themselves, so the lock alone turns buttons 6 and 7 off.
    s.canUndo = s.canRedo = s.canCopy = true;
    const ControlStates undo = documentUndoButtonRules(s);
    EXPECT_EQ(enabled(undo, 6, control::kDocumentToolbar), false);
    EXPECT_EQ(enabled(undo, 7, control::kDocumentToolbar), false);
    const ControlStates clipboard = documentClipboardButtonRules(s);
    EXPECT_EQ(enabled(clipboard, 1, control::kDocumentToolbar), true);
    EXPECT_EQ(enabled(clipboard, 3, control::kDocumentToolbar), true);
    EXPECT_EQ(enabled(clipboard, 4, control::kDocumentToolbar), false);
    s.canCopy = false;
    EXPECT_EQ(enabled(documentClipboardButtonRules(s), 1, control::kDocumentToolbar), false);
    // Lifting the lock is the only change that matters to Undo; canUndo has been set since the
    // start.
    s.permission = 0;
    EXPECT_EQ(enabled(documentUndoButtonRules(s), 6, control::kDocumentToolbar), true);
    // The wire labels and no document: everything off.
    for (int32_t d : {1, -1}) {
        // The copy has no lock and still has canUndo set, so the document number alone turns the
        // buttons off.
        DocumentState other = s;
        other.document = d;
        other.canCopy = other.canPaste = true;
        for (int32_t b : {1, 3, 4})
            EXPECT_EQ(enabled(documentClipboardButtonRules(other), b, control::kDocumentToolbar), false) << d << b;
        EXPECT_EQ(enabled(documentUndoButtonRules(other), 6, control::kDocumentToolbar), false);
    }
}

TEST(DocumentRules, TheViewMenuChecksTheViewAndZoomAndTurnsZoomOffInFloatingText)
{
    DocumentState s = shown(0);
    // View 3 is floating text: it checks 1142 and turns the zoom item 1148 off, yet 1153 still
    // shows which zoom is set.
    s.viewMode = 3;
    s.zoom = 75;
    s.rulerUnits = 0;
    ControlStates out = documentViewMenuRules(s);
    EXPECT_EQ(checked(out, 1142), true);
    EXPECT_EQ(checked(out, 1140), false);
    EXPECT_EQ(enabled(out, 1148), false);
    EXPECT_EQ(checked(out, 1153), true) << "75 %";
    EXPECT_EQ(checked(out, 1154), false);
    EXPECT_EQ(checked(out, 1147), true);
    EXPECT_EQ(checked(out, 1146), false);
    EXPECT_EQ(visible(out, 1143), true);
    EXPECT_EQ(enabled(out, 1143), false) << "headers and footers need page layout";
    // View 2 is page layout, which brings back the zoom and the header item; the part being edited
    // puts the check on 1143.
    s.viewMode = 2;
    s.editingPart = 1;
    out = documentViewMenuRules(s);
    EXPECT_EQ(enabled(out, 1148), true);
    EXPECT_EQ(enabled(out, 1143), true);
    EXPECT_EQ(checked(out, 1143), true);
    // A lock hides 1143 and 1144, whereas the wrong view only disabled 1143.
    s.permission = 1;
    out = documentViewMenuRules(s);
    EXPECT_EQ(visible(out, 1143), false);
    EXPECT_EQ(visible(out, 1144), false);
    // The labels without a template have no View menu.
    DocumentState labels = shown(1);
    out = documentViewMenuRules(labels);
    EXPECT_EQ(visible(out, 1003), false);
    // The one entry hides the menu's head; its items get no entries of their own.
    EXPECT_EQ(out.size(), 1u);
    labels.labelTemplateSet = true;
    out = documentViewMenuRules(labels);
    EXPECT_EQ(visible(out, 1003), true);
    EXPECT_EQ(visible(out, 1140), false);
}

TEST(DocumentRules, TheFileMenuNamesThePageSetupBySection)
{
    DocumentState s = shown(0);
    s.sections = 3;
    s.sectionAtCaret = 2;
    ControlStates out = documentFileMenuRules(s);
    EXPECT_EQ(find(out, control::kMainMenu, 1110)->caption, "P&age Setup For Section [2] Of The Document...");
    // The caret's section is still 2, but with a single section the caption leaves the number out.
    s.sections = 1;
    EXPECT_EQ(find(documentFileMenuRules(s), control::kMainMenu, 1110)->caption, "P&age Setup...");
    EXPECT_EQ(find(documentFileMenuRules(shown(1)), control::kMainMenu, 1110)->caption, "Wire L&abel Template Setup...");
    s.permission = 2;
    out = documentFileMenuRules(s);
    EXPECT_EQ(visible(out, 1110), false);
    // A hidden item gets no caption at all, so the rule leaves the control's text alone.
    EXPECT_FALSE(find(out, control::kMainMenu, 1110)->caption.has_value());
    // Permission 2 is still set, so the results below are for both conditions together. An
    // existing autosave file is not enough to show 1101.
    s.powerOffOrDisabled = false;
    s.autoSaveFileExists = true;
    out = documentFileMenuRules(s);
    EXPECT_EQ(enabled(out, 1085), false);
    EXPECT_EQ(enabled(out, 1097), false);
    EXPECT_EQ(visible(out, 1101), false);
    // Without a document this rule returns no entries, while the Edit menu's rule returns its
    // items turned off.
    EXPECT_TRUE(documentFileMenuRules(DocumentState{}).empty());
}

TEST(DocumentRules, TheInsertFormatAndTableMenusFollowTheCaret)
{
    EXPECT_EQ(visible(documentInsertMenuRules(shown(2)), 1176), true);
    for (int32_t d : {0, 3}) EXPECT_EQ(visible(documentInsertMenuRules(shown(d)), 1176), false);
    DocumentState s = shown(0);
    s.objectKind = kImageObject;
    s.frameMarkers = true;
    ControlStates out = documentFormatMenuRules(s);
    EXPECT_EQ(enabled(out, 1194), true);
    EXPECT_EQ(enabled(out, 1195), false);
    EXPECT_EQ(checked(out, 1196), true);
    // Being in a table does not turn on each table item: with canDeleteColumn cleared 1221 is on,
    // but 1220, 1222 and 1211 are off.
    s.caretInTable = true;
    s.canDeleteColumn = false;
    out = documentTableMenuRules(s);
    EXPECT_EQ(enabled(out, 1221), true);
    EXPECT_EQ(enabled(out, 1220), false);
    EXPECT_EQ(enabled(out, 1222), false);
    EXPECT_EQ(enabled(out, 1211), false);
}

TEST(DocumentRules, HeaderAndFooterButtonsNeedPageLayoutANormalDocumentAndAreas)
{
    // Takes the snapshot by value, so a call cannot change the one the test goes on editing.
    const auto states = [](DocumentState s, int32_t b19) { return headerFooterButtonRules(s, b19); };
    ControlStates out = states(DocumentState{}, -1);
    for (int32_t b : {15, 16, 17, 18}) EXPECT_EQ(enabled(out, b, control::kDocumentToolbar), false);
    EXPECT_EQ(enabled(out, 19, control::kDocumentToolbar), true);
    EXPECT_EQ(checked(out, 19, control::kDocumentToolbar), false);
    DocumentState s = shown(0);
    for (int32_t mode : {0, 3}) {
        s.viewMode = mode;
        // The value 15 has its four lowest bits set, the fullest set used here, so it is the view
        // mode that turns the five buttons off.
        s.headerFooterSet = 15;
        out = states(s, 0);
        for (int32_t b : {15, 16, 17, 18, 19}) EXPECT_EQ(enabled(out, b, control::kDocumentToolbar), false) << mode << b;
    }
    s.viewMode = 2;
    s.pages = 3;
    s.editingPart = 4;
    out = states(s, 0);
    for (int32_t b : {15, 16, 17, 19}) EXPECT_EQ(enabled(out, b, control::kDocumentToolbar), true) << b;
    EXPECT_EQ(enabled(out, 18, control::kDocumentToolbar), false);
    EXPECT_EQ(checked(out, 19, control::kDocumentToolbar), true);
    // 5 is 4 + 1, so compared with 15 the bits 2 and 8 are gone, and button 17 goes off with them.
    s.headerFooterSet = 5; // no first page of its own
    EXPECT_EQ(enabled(states(s, 0), 17, control::kDocumentToolbar), false);
}

TEST(DocumentRules, TheFormattingBarAndItsButtonsFollowThePermission)
{
    DocumentState s = shown(3);
    ControlStates out = documentFormattingBarRules(s);
    EXPECT_EQ(enabled(out, 0, control::kDocumentButtonBar), true);
    for (int32_t b : {2, 11, 12, 13, 14}) EXPECT_EQ(enabled(out, b, control::kDocumentToolbar), true);
    EXPECT_EQ(visible(out, 0, control::kDocumentColourSwatches), true);
    // The lock disables the bar and its buttons but hides the colour swatches.
    s.permission = 1;
    out = documentFormattingBarRules(s);
    EXPECT_EQ(enabled(out, 0, control::kDocumentButtonBar), false);
    EXPECT_EQ(enabled(out, 12, control::kDocumentToolbar), false);
    EXPECT_EQ(visible(out, 1, control::kDocumentColourSwatches), false);
}

TEST(DocumentRules, ThePopupsOfferTheirItemsAsTheControlAllows)
{
    DocumentState s = shown(0);
    ContextMenuItems text = documentContextMenuItems(menukind::kDocumentText, s);
    EXPECT_FALSE(findItem(text, 201)->enabled) << "no selection: no Cut";
    EXPECT_FALSE(findItem(text, 202)->enabled);
    EXPECT_EQ(findItem(text, 266), nullptr) << "the action link only in the workbook";
    EXPECT_TRUE(findItem(text, 247)->enabled);
    EXPECT_TRUE(findItem(text, 253)->checked) << "100 %";
    // The same snapshot becomes the workbook in floating text with something to copy; the popup
    // must be built again to show it.
    s.document = 2;
    s.viewMode = 3;
    s.canCopy = true;
    text = documentContextMenuItems(menukind::kDocumentText, s);
    // Stops the test here if the item is missing, before the lines that rely on the Insert popup's
    // contents.
    ASSERT_NE(findItem(text, 266), nullptr);
    EXPECT_EQ(findItem(text, 259)->items.front().id, 266) << "first in the Insert popup";
    EXPECT_FALSE(findItem(text, 247)->enabled) << "no zoom in floating text";
    EXPECT_TRUE(findItem(text, 241)->checked);
    EXPECT_TRUE(findItem(text, 201)->enabled);

    // Collects the top level only, in order, so comparing the result also catches an extra or
    // misplaced item.
    const auto ids = [](const ContextMenuItems& items) {
        std::vector<int32_t> out;
        for (const ContextMenuItem& i : items) out.push_back(i.id);
        return out;
    };
    DocumentState object = shown(0);
    EXPECT_EQ(ids(documentContextMenuItems(menukind::kDocumentObject, object)), (std::vector<int32_t>{281, 282, 283}));
    EXPECT_TRUE(documentContextMenuItems(menukind::kDocumentObject, object)[2].beginGroup);
    object.objectKind = kImageObject;
    EXPECT_EQ(ids(documentContextMenuItems(menukind::kDocumentObject, object)), (std::vector<int32_t>{281, 282, 283, 284}));
    object.objectKind = kTextFrameObject;
    // The frame popup gains 285 and 286, and 283 no longer starts a group. Index 3 below is item
    // 285, checked because the markers are on.
    object.frameMarkers = true;
    const ContextMenuItems frame = documentContextMenuItems(menukind::kDocumentObject, object);
    EXPECT_EQ(ids(frame), (std::vector<int32_t>{281, 282, 283, 285, 286}));
    EXPECT_FALSE(frame[2].beginGroup);
    EXPECT_TRUE(frame[3].checked);
}

} // namespace
} // namespace relaywright
