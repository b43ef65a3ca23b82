/*
 * Carries out the script toolbar's commands and the script list's events, keeping the visible list
 * and the engine's script steps in agreement. List lines count from 0 and steps from 1, so line i
 * is step i + 1. ScriptToolbarCommand sends play-to-record commands to the playback service and
 * the others to the editing functions, then recomputes the button states. Duplicating, moving and
 * deleting set the list's Tag to "1" meanwhile, which makes ScriptListSelectionChanged return
 * early, and clear it afterwards. The lines of a drawing object hold its handle in Plane, and a
 * line may have a partner that is treated with it.
 */
#include "app/circuit/script_commands.h"

#include "app/circuit/diagram_overlays.h"
#include "app/circuit/run_services.h"
#include "app/circuit/script_editors.h"
#include "app/circuit/script_lines.h"
#include "app/circuit/script_list.h"
#include "app/circuit/script_playback.h"
#include "app/dialogs/message_box.h"
#include "app/display/diagram_modified.h"
#include "app/display/diagram_surfaces.h"
#include "app/records/engine_codes.h"
#include "engine/rw16.h"

#include <Qt>

#include <map>
#include <set>
#include <vector>

namespace relaywright {

namespace {

constexpr int32_t kHideScriptObjects = 9;
constexpr int32_t kFindHandle = 3;
constexpr int32_t kDuplicateObject = 3;
constexpr int32_t kShowAction = 0;
constexpr int32_t kBorderFore = 0xFF0000; // RGB(0, 0, 255) stored as 0x00BBGGRR
constexpr int32_t kBorderBack = 0xFFFFFF;

// An unset editor answers 0, which callers treat like any result of 0 or less: nothing was
// written, so nothing changes.
int32_t openEditor(const std::function<int32_t(int32_t)>& editor, int32_t n) { return editor ? editor(n) : 0; }

// A step that cannot be read becomes a default one instead of an error; editCurrentLine gives up
// when it sees ClassType 0.
rw::ScriptStep stepOfLine(int32_t index) { return readScriptStep(index + 1).value_or(rw::ScriptStep{}); }

int32_t objectIndexOf(int32_t handle) { return ACCESSDRAWINGOBJECTHANDLE(kFindHandle, handle, 0); }

bool isDrawingObjectLine(int32_t index) { return isDrawingObjectStep(stepOfLine(index)); }

void setLineFromStep(int32_t index, const rw::ScriptStep& step) { scriptList().setText(index, FormatScriptLine(step)); }

// ---- 5 and 19: a step made by an editor, added at the current line.
void addFromEditor(const std::function<int32_t(int32_t)>& editor, bool markModified)
{
    ScriptListControl& list = scriptList();
    const int32_t current = list.ListIndex();
    const int32_t written = openEditor(editor, -(current + 1));
    if (written <= 0) return;
    if (markModified) SetDiagramModified();
    const rw::ScriptStep step = readScriptStep(written).value_or(rw::ScriptStep{});
    list.selectAll(false);
    if (current < 0) {
        list.setChecked(list.AddItem(FormatScriptLine(step)), true);
        return;
    }
    list.AddItem(FormatScriptLine(step), current);
    list.setChecked(current, true);
    list.setListIndex(current + 1); // the line that was current stays current
}

// ---- 6 to 13: the user draws the object; the drawing code adds its lines.
void chooseScriptDrawingTool(int32_t position, int32_t command)
{
    const ScriptPaneServices& s = scriptPaneServices();
    callIfSet(s.ClearSelectionAndRedraw);
    callIfSet(s.ReleaseDrawingToolButtons);
    callIfSet(s.selectScriptDrawingTool, scriptDrawingToolOf(command));
    // The drawing tool buttons are released before this one is pressed, which keeps at most one of
    // them down.
    ReleaseScriptToolbarItem();
    scriptToolbar().setDown(position, true);
}

// ---- 15: edit the current line.
void editDrawingObjectLine(int32_t stepNumber)
{
    const int32_t written = openEditor(scriptPaneServices().drawingObjectEditor, stepNumber);
    if (written <= 0) return;
    SetDiagramModified();
    const rw::ScriptStep edited = readScriptStep(written).value_or(rw::ScriptStep{});
    // By default the edit reaches the edited line and its partner. More than two steps for the
    // object means that lines beyond such a pair exist, so the user is asked, and Yes replaces the
    // list with the object's whole index list.
    std::vector<int32_t> lines{written - 1};
    if (const int32_t partner = PartnerDrawingStepIndex(written - 1); partner >= 0) lines.push_back(partner);
    if (CountScriptStepsOfObject(edited.Plane) > 2 &&
        ShowMessageBoxSimple("There are other Show/Hide script lines for this same drawing object. Would you like "
                             "to update the additional script items as well?",
                             msgbox::kYesNo, msgbox::kIconQuestion, 0, "Change Additional Script Lines",
                             nullptr) == msgbox::kResultYes) {
        lines = scriptIndexList(DrawingStepIndexList(edited.Plane));
    }
    for (const int32_t line : lines) {
        rw::ScriptStep step = stepOfLine(line);
        // Only the description is carried over, so each line keeps its own remaining fields, such
        // as Action and Enabled.
        std::copy(std::begin(edited.Description), std::end(edited.Description), std::begin(step.Description));
        storeScriptStep(line + 1, step);
        setLineFromStep(line, step);
    }
}

void editCurrentLine()
{
    const int32_t current = scriptList().ListIndex();
    if (current < 0) return;
    const rw::ScriptStep step = stepOfLine(current);
    if (step.ClassType == 0) return;
    if (isDrawingObjectStep(step)) {
        editDrawingObjectLine(current + 1);
        return;
    }
    const ScriptPaneServices& s = scriptPaneServices();
    const int32_t written = openEditor(isPromptStep(step) ? s.promptEditor : s.symbolEditor, current + 1);
    if (written <= 0) return;
    SetDiagramModified();
    setLineFromStep(written - 1, readScriptStep(written).value_or(rw::ScriptStep{}));
}

// ---- 14: duplicate the selected lines.
void selectPartnersOfSelectedObjects(ScriptListControl& list)
{
    const int32_t first = list.firstSelected();
    const int32_t last = list.lastSelected();
    for (int32_t i = first; i >= 0 && i <= last; ++i) {
        if (!list.line(i).selected) continue;
        const int32_t partner = PartnerDrawingStepIndex(i);
        if (partner >= 0) list.setSelected(partner, true);
    }
}

void duplicateSelectedLines()
{
    ScriptListControl& list = scriptList();
    if (list.selectedCount() == 0) return;
    SetDiagramModified();
    // Keeps selection events quiet until the work is done; a path that left the Tag set would
    // silence later selection changes too.
    list.Tag = std::string("1");
    selectPartnersOfSelectedObjects(list);
    const int32_t first = list.firstSelected();
    const int32_t last = list.lastSelected();
    std::vector<rw::ScriptStep> copies; // in line order
    for (int32_t i = first; i <= last; ++i)
        if (list.line(i).selected) copies.push_back(stepOfLine(i));
    // Inserting backwards at one fixed step number leaves the copies in order. With last = 4 and
    // copies A and B, B goes in as step 6, then A as step 6, which moves B to 7.
    for (auto copy = copies.rbegin(); copy != copies.rend(); ++copy) insertScriptStep(last + 2, *copy);
    // One new object per handle among the copies; every copy of it names the new one.
    std::map<int32_t, int32_t> newHandles;
    for (size_t k = 0; k < copies.size(); ++k) {
        rw::ScriptStep& copy = copies[k];
        if (!isDrawingObjectStep(copy)) continue;
        auto found = newHandles.find(copy.Plane);
        if (found == newHandles.end()) {
            // If the object is not found or cannot be duplicated, the copy keeps the old handle
            // and so shares the original object.
            int32_t handle = copy.Plane;
            if (const int32_t index = objectIndexOf(copy.Plane); index > 0) {
                const int32_t duplicate = ACCESSDRAWINGOBJECTARRAY(kDuplicateObject, 0, index);
                if (duplicate > 0) {
                    rw::DRAWINGOBJECT object{};
                    ACCESSDRAWINGOBJECTSTRUCTURE(0, 0, duplicate, object);
                    handle = object.Handle;
                }
            }
            found = newHandles.emplace(copy.Plane, handle).first;
        }
        copy.Plane = found->second;
        storeScriptStep(last + 2 + static_cast<int32_t>(k), copy);
    }
    list.selectAll(false);
    for (size_t k = 0; k < copies.size(); ++k) {
        const int32_t index = list.AddItem(FormatScriptLine(copies[k]), last + 1 + static_cast<int32_t>(k));
        list.setChecked(index, copies[k].Enabled != 0);
        list.setSelected(index, true);
    }
    list.setListIndex(last + 1);
    list.Tag.clear();
}

// ---- 16 and 17: the selected lines one place up or down.
void exchangeLines(ScriptListControl& list, int32_t upper)
{
    list.swapLines(upper, upper + 1);
    // Both steps are read before either is stored, otherwise one would overwrite the other. For
    // upper = 2 the steps are 3 and 4.
    rw::ScriptStep a = stepOfLine(upper);
    rw::ScriptStep b = stepOfLine(upper + 1);
    storeScriptStep(upper + 1, b);
    storeScriptStep(upper + 2, a);
}

void moveSelectedLines(int32_t direction)
{
    ScriptListControl& list = scriptList();
    const bool up = direction < 0;
    // Nothing moves if the selection is empty or already touches the edge it would move towards;
    // -1 from firstSelected falls under the first test.
    if (up ? list.firstSelected() <= 0 : (list.lastSelected() < 0 || list.lastSelected() >= list.ListCount() - 1))
        return;
    SetDiagramModified();
    list.Tag = std::string("1");
    const std::string selected = list.selectedIndexText();
    const int32_t current = list.ListIndex();
    if (up) {
        for (int32_t i = 1; i < list.ListCount(); ++i)
            if (list.line(i).selected) exchangeLines(list, i - 1);
    } else {
        for (int32_t i = list.ListCount() - 2; i >= 0; --i)
            if (list.line(i).selected) exchangeLines(list, i);
    }
    list.setListIndex(current + direction);
    list.selectAll(false);
    list.selectIndexText(selected, direction);
    list.Tag.clear();
}

// ---- 18: delete the selected lines.
std::string deleteQuestion(const ScriptListControl& list)
{
    const int32_t count = list.selectedCount();
    const int32_t first = list.firstSelected();
    if (count == 1) {
        const rw::ScriptStep step = stepOfLine(first);
        if (isPromptStep(step)) return "Delete The User Prompt?";
        if (isDrawingObjectStep(step)) return "Delete The Drawing Object?";
        return "Delete The Symbol Action?";
    }
    // A selected pair counts as one object. With exactly two steps the object itself will go, with
    // more it keeps its other lines, and the question says which.
    if (count == 2 && isDrawingObjectLine(first) && PartnerDrawingStepIndex(first) == list.lastSelected())
        return CountScriptStepsOfObject(stepOfLine(first).Plane) == 2 ? "Delete The Drawing Object?"
                                                                       : "Delete The Drawing Object's Show/Hide?";
    return "Delete Multiple Items?";
}

void deleteSelectedLines()
{
    ScriptListControl& list = scriptList();
    if (list.selectedCount() == 0) return;
    // The question is put before partners are added to the selection, so it is worded from what
    // the user selected.
    if (ShowMessageBoxSimple(deleteQuestion(list), msgbox::kYesNo, msgbox::kIconQuestion, 0, "Delete", nullptr) !=
        msgbox::kResultYes)
        return;
    SetDiagramModified();
    list.Tag = std::string("1");
    int32_t current = list.ListIndex();
    for (int32_t i = 0; i < list.ListCount(); ++i)
        if (list.line(i).selected && isDrawingObjectLine(i))
            if (const int32_t partner = PartnerDrawingStepIndex(i); partner >= 0) list.setSelected(partner, true);
    std::set<int32_t> shownObjects;
    // Running from the bottom keeps the indices still to be visited valid. The step is read before
    // its removal, because its handle is needed afterwards.
    for (int32_t i = list.ListCount() - 1; i >= 0; --i) {
        if (!list.line(i).selected) continue;
        const rw::ScriptStep step = stepOfLine(i);
        list.RemoveItem(i);
        deleteScriptStep(i + 1);
        if (isDrawingObjectStep(step) && step.Action == kShowAction) shownObjects.insert(step.Plane);
    }
    // Objects are deleted only after the line loop, when the count shows whether another line
    // still uses the handle. The index is looked up for each handle just before use, so an earlier
    // deletion cannot make it stale.
    for (const int32_t handle : shownObjects) {
        const int32_t index = objectIndexOf(handle);
        if (index > 0 && CountScriptStepsOfObject(handle) == 0) DELETEDRAWINGOBJECT(index);
    }
    // Clamps to the last line, which gives -1 when the list has become empty.
    if (current > list.ListCount() - 1) current = list.ListCount() - 1;
    list.setListIndex(current);
    list.Tag.clear();
    callIfSet(scriptPaneServices().RedrawDiagramWindows);
}

// The script changes only with the power off and the "Simulation Script"
// permission normal, however a command is reached.
bool scriptMayChange()
{
    return GETGLBPOWERSWITCH() == 0 && ACCESSPERMISSIONFLAG(0, kScriptPermission, 0) == 0;
}

void runEditingCommand(int32_t position, int32_t command)
{
    // Playback commands do not come through here, so this check does not hold them back.
    if (!scriptMayChange()) return;
    const ScriptPaneServices& s = scriptPaneServices();
    switch (command) {
    case scriptcommand::kAddSymbolAction: addFromEditor(s.symbolEditor, true); break;
    case scriptcommand::kAddPrompt: addFromEditor(s.promptEditor, false); break;
    case scriptcommand::kEdit: editCurrentLine(); break;
    case scriptcommand::kDuplicate: duplicateSelectedLines(); break;
    case scriptcommand::kMoveUp: moveSelectedLines(-1); break;
    case scriptcommand::kMoveDown: moveSelectedLines(1); break;
    case scriptcommand::kDelete: deleteSelectedLines(); break;
    default:
        if (scriptDrawingToolOf(command) != 0) chooseScriptDrawingTool(position, command);
        break;
    }
}

} // namespace

// ---------------------------------------------------------------------------
ScriptToolbarControl::ScriptToolbarControl()
{
    for (int32_t position = 1; position <= kScriptToolbarPositions; ++position)
        items_[static_cast<size_t>(position)].tip = scriptToolbarFixedTip(position);
}

const ScriptToolbarItem& ScriptToolbarControl::item(int32_t position) const
{
    static const ScriptToolbarItem none;
    return position >= 1 && position <= kScriptToolbarPositions ? items_[static_cast<size_t>(position)] : none;
}

// An unchanged item returns before `changed` is called, so UpdateScriptToolbarState can write all
// positions each time without raising needless notifications.
void ScriptToolbarControl::setItem(int32_t position, const ScriptToolbarItem& item)
{
    if (position < 1 || position > kScriptToolbarPositions) return;
    if (items_[static_cast<size_t>(position)] == item) return;
    items_[static_cast<size_t>(position)] = item;
    if (changed) changed();
}

void ScriptToolbarControl::setDown(int32_t position, bool down)
{
    ScriptToolbarItem copy = item(position);
    copy.down = down;
    setItem(position, copy);
}

ScriptToolbarControl& scriptToolbar()
{
    static ScriptToolbarControl toolbar;
    return toolbar;
}

ScriptPaneValues& scriptPaneValues()
{
    static ScriptPaneValues values;
    return values;
}

namespace {

ScriptPaneServices defaultPaneServices()
{
    ScriptPaneServices s;
    s.symbolEditor = ShowSimulationScriptSymbolEditor;
    s.drawingObjectEditor = ShowSimulationScriptDrawingObjectEditor;
    s.promptEditor = ShowSimulationScriptPromptEditor;
    s.playbackCommand = ScriptPlaybackCommand;
    s.ShowScriptAnimatedBorder = ShowScriptAnimatedBorder;
    s.HideScriptAnimatedBorder = HideScriptAnimatedBorder;
    s.RedrawDiagramWindows = [] { relaywright::RedrawDiagramWindows(); };
    return s;
}

} // namespace

ScriptPaneServices& scriptPaneServices()
{
    static ScriptPaneServices services = defaultPaneServices();
    return services;
}

void resetScriptPaneServices() { scriptPaneServices() = defaultPaneServices(); }

// ---------------------------------------------------------------------------
void ScriptToolbarCommand(int32_t position, int32_t user)
{
    const int32_t command = scriptToolbarCommandOf(position);
    if (command >= scriptcommand::kPlay && command <= scriptcommand::kRecord)
        callIfSet(scriptPaneServices().playbackCommand, command, user);
    else if (command != 0)
        runEditingCommand(position, command);
    // Read after the command has run, so Recording follows where the record button ended up; it is
    // refreshed even when an editing command was refused.
    scriptPaneValues().Recording = scriptToolbar().down(kRecordPosition);
    UpdateScriptToolbarState();
}

void UpdateScriptToolbarState()
{
    const ScriptListControl& list = scriptList();
    ScriptToolbarControl& toolbar = scriptToolbar();
    ScriptToolbarInputs in;
    in.powerState = GETGLBPOWERSWITCH();
    in.lineCount = list.ListCount();
    in.selectedCount = list.selectedCount();
    in.listIndex = list.ListIndex();
    in.firstSelected = list.firstSelected();
    in.lastSelected = list.lastSelected();
    in.permission = ACCESSPERMISSIONFLAG(0, kScriptPermission, 0);
    // The playback command numbers double as toolbar positions here, so the two must stay equal
    // for these buttons.
    in.playDown = toolbar.down(scriptcommand::kPlay);
    in.pauseDown = toolbar.down(scriptcommand::kPause);
    in.stopDown = toolbar.down(scriptcommand::kStop);
    in.recordDown = toolbar.down(scriptcommand::kRecord);
    const auto states = scriptToolbarItems(in);
    for (int32_t position = 1; position <= kScriptToolbarPositions; ++position) {
        const ScriptToolbarItemState& state = states[static_cast<size_t>(position)];
        // Starting from the present item preserves `down`; visibility and tip change only if the
        // computed state carries a value, while `enabled` is overwritten each time.
        ScriptToolbarItem item = toolbar.item(position);
        if (state.visible) item.visible = *state.visible;
        item.enabled = state.enabled;
        if (state.tip) item.tip = *state.tip;
        toolbar.setItem(position, item);
    }
}

void ShowSelectedScriptObject()
{
    rw::ScriptStep none{};
    // Hides the script's objects first, so that only the selected line's object, if there is one,
    // is switched on before the windows redraw.
    ACCESSSIMULATIONSCRIPTARRAY(kHideScriptObjects, 0, none);
    if (const int32_t handle = SelectedDrawingObjectHandle(); handle > 0)
        if (const int32_t index = objectIndexOf(handle); index > 0) ACCESSDRAWINGOBJECTOPTIONS(1, index, 0, 0);
    callIfSet(scriptPaneServices().RedrawDiagramWindows);
}

void ReleaseScriptToolbarItem()
{
    for (int32_t position = kFirstDrawingObjectPosition; position < kFirstDrawingObjectPosition + 8; ++position)
        scriptToolbar().setDown(position, false);
}

// ---------------------------------------------------------------------------
void ScriptListSelectionChanged()
{
    const ScriptListControl& list = scriptList();
    // A Tag other than empty or "0" means the list is being rebuilt; acting on half-moved lines
    // could read steps that do not match them.
    if ((!list.Tag.empty() && list.Tag != "0") || GETGLBPOWERSWITCH() != 0) return;
    const ScriptPaneServices& s = scriptPaneServices();
    const rw::ScriptStep step = stepOfLine(list.firstSelected());
    // The border needs the focus, exactly one selected line and a class type above 0; any other
    // state removes it.
    if (list.hasFocus && list.selectedCount() == 1 && step.ClassType > 0)
        callIfSet(s.ShowScriptAnimatedBorder, step.Rung, step.Plane, step.Column, kBorderFore, kBorderBack);
    else
        callIfSet(s.HideScriptAnimatedBorder);
    callIfSet(s.ClearSelectionAndRedraw);
    callIfSet(s.ReleaseDrawingToolButtons);
    UpdateScriptToolbarState();
    ShowSelectedScriptObject();
}

void ScriptListClick()
{
    scriptPaneValues().SavedTopIndex = scriptList().TopIndex;
    scriptPaneValues().SavedListIndex = scriptList().ListIndex();
    ScriptListSelectionChanged();
}

void ScriptListCheckChanged(int32_t index, bool checked)
{
    ScriptListControl& list = scriptList();
    std::optional<rw::ScriptStep> step = readScriptStep(index + 1);
    if (!step) return;
    step->Enabled = checked ? 1 : 0;
    storeScriptStep(index + 1, *step);
    SetDiagramModified();
    // The space key arrives with the old mark still showing and needs this; the test skips a line
    // that already agrees.
    if (list.line(index).checked != checked) list.setChecked(index, checked);
    list.setColourEntry(index, checked ? scriptcolour::kPowerOff : scriptcolour::kDisabled);
}

void ScriptListKeyDown(int key)
{
    ScriptListControl& list = scriptList();
    switch (key) {
    case Qt::Key_Escape: {
        list.setListIndex(-1);
        rw::ScriptStep none{};
        ACCESSSIMULATIONSCRIPTARRAY(kHideScriptObjects, 0, none);
        callIfSet(scriptPaneServices().RedrawDiagramWindows);
        break;
    }
    case Qt::Key_Space:
        if (const int32_t current = list.ListIndex(); current >= 0)
            ScriptListCheckChanged(current, !list.line(current).checked);
        break;
    case Qt::Key_Delete:
        // The key obeys the button's state and goes through the same command, so the confirmation
        // and permission checks apply as well.
        if (const ScriptToolbarItem& item = scriptToolbar().item(kDeletePosition); item.visible && item.enabled)
            ScriptToolbarCommand(kDeletePosition, 1);
        break;
    default: break;
    }
}

void ScriptListDoubleClick()
{
    if (GETGLBPOWERSWITCH() == 0) callIfSet(scriptPaneServices().startEditTimer);
}

void ScriptListLostFocus()
{
    scriptList().hasFocus = false;
    // Power state 1 leaves the border alone; in the other states losing the focus hides it.
    if (GETGLBPOWERSWITCH() != 1) callIfSet(scriptPaneServices().HideScriptAnimatedBorder);
}

} // namespace relaywright
