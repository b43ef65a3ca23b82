/*
 * Keeps the visible script list and the engine's step array in step with each other. The one
 * shared ScriptListControl holds text, check marks, colours and selection, while the steps
 * themselves live in the engine and are reached through one access call. Line i stands for step i
 * + 1, a pairing the code relies on throughout, so whoever inserts, deletes or moves a step must
 * do the same to its line. FillScriptList rebuilds the lines from the engine, and AddScriptLine
 * changes both sides together. Changes to the control are announced through its optional callback.
 */
#include "app/circuit/script_list.h"

#include "app/circuit/run_script_lines.h"
#include "app/circuit/script_commands.h"
#include "app/circuit/script_lines.h"
#include "app/display/diagram_modified.h"
#include "engine/rw16.h"

#include <algorithm>
#include <sstream>
#include <utility>

namespace relaywright {

namespace {

// These values are passed straight to the engine as its operation argument, so they can't be
// renumbered.
enum ScriptOperation : int32_t {
    kCount = 0,
    kCreate = 1,
    kAppend = 3,
    kGet = 4,
    kSet = 5,
    kInsert = 7,
    kFreeObjectStepNumber = 10,
    kRemove = -1,
};


int32_t scriptOperation(int32_t operation, int32_t n, rw::ScriptStep& step)
{
    return ACCESSSIMULATIONSCRIPTARRAY(operation, n, step);
}

// Takes ownership of a string allocated by the engine: it is copied first and then released, so
// the pointer must not be used afterwards. Null gives an empty string.
std::string takeEngineText(char* text)
{
    if (!text) return {};
    std::string copy(text);
    RW16_FREESTRING(text);
    return copy;
}

} // namespace

// Reads the comma-separated form written by selectedIndexText and DrawingStepIndexList. Empty
// parts are skipped, so "3,,5" gives 3 and 5; a part without a leading number makes std::stoi
// throw.
std::vector<int32_t> scriptIndexList(const std::string& indexes)
{
    std::vector<int32_t> values;
    std::stringstream stream(indexes);
    std::string part;
    while (std::getline(stream, part, ','))
        if (!part.empty()) values.push_back(std::stoi(part));
    return values;
}

namespace {

// Works from the engine's step, not from the line's text. Plane is compared only after the kind
// check, since in symbol steps it describes a place in the diagram.
bool lineNamesObject(int32_t index, int32_t handle)
{
    const std::optional<rw::ScriptStep> step = readScriptStep(index + 1);
    return step && isDrawingObjectStep(*step) && step->Plane == handle;
}

} // namespace

// ---------------------------------------------------------------------------
void ScriptListControl::notify() const
{
    if (changed) changed();
}

void ScriptListControl::setListIndex(int32_t index)
{
    // An index out of range clears the current line. AddDrawingObjectScriptLines depends on this
    // when it asks for the line after the last.
    listIndex_ = valid(index) ? index : -1;
    notify();
}

void ScriptListControl::bringIntoView(int32_t index)
{
    if (!valid(index)) return;
    lineToShow = index;
    notify();
}

const ScriptListLine& ScriptListControl::line(int32_t index) const
{
    // A static empty line gives callers a valid reference even for an index out of range.
    static const ScriptListLine none;
    return valid(index) ? lines_[static_cast<size_t>(index)] : none;
}

int32_t ScriptListControl::AddItem(const std::string& text, int32_t at)
{
    // A negative or too large position means the end of the list.
    if (at < 0 || at > ListCount()) at = ListCount();
    lines_.insert(lines_.begin() + at, ScriptListLine{text});
    if (listIndex_ >= at) ++listIndex_;
    notify();
    return at;
}

void ScriptListControl::RemoveItem(int32_t index)
{
    if (!valid(index)) return;
    lines_.erase(lines_.begin() + index);
    // Removing the current line leaves none current; removing one above it moves the index up with
    // its line.
    if (listIndex_ == index) listIndex_ = -1;
    else if (listIndex_ > index) --listIndex_;
    notify();
}

void ScriptListControl::Clear()
{
    lines_.clear();
    listIndex_ = -1;
    TopIndex = 0;
    notify();
}

void ScriptListControl::setText(int32_t index, const std::string& text)
{
    if (!valid(index)) return;
    lines_[static_cast<size_t>(index)].text = text;
    notify();
}

void ScriptListControl::setColumnText(int32_t index, int column, const std::string& text)
{
    // The check must come first here, because the old text is read before setText gets to do its
    // own check.
    if (valid(index)) setText(index, replaceScriptLineColumn(lines_[static_cast<size_t>(index)].text, column, text));
}

void ScriptListControl::setChecked(int32_t index, bool checked)
{
    if (!valid(index)) return;
    lines_[static_cast<size_t>(index)].checked = checked;
    notify();
}

void ScriptListControl::setColourEntry(int32_t index, int32_t entry)
{
    if (!valid(index)) return;
    lines_[static_cast<size_t>(index)].colourEntry = entry;
    notify();
}

void ScriptListControl::setSelected(int32_t index, bool selected)
{
    if (!valid(index)) return;
    lines_[static_cast<size_t>(index)].selected = selected;
    notify();
}

// Moves check mark, colour and selection along with the text. The current index stays at its
// position and doesn't follow either line.
void ScriptListControl::swapLines(int32_t a, int32_t b)
{
    if (!valid(a) || !valid(b)) return;
    std::swap(lines_[static_cast<size_t>(a)], lines_[static_cast<size_t>(b)]);
    notify();
}

int32_t ScriptListControl::firstSelected() const
{
    for (int32_t i = 0; i < ListCount(); ++i)
        if (lines_[static_cast<size_t>(i)].selected) return i;
    return -1;
}

int32_t ScriptListControl::lastSelected() const
{
    for (int32_t i = ListCount() - 1; i >= 0; --i)
        if (lines_[static_cast<size_t>(i)].selected) return i;
    return -1;
}

int32_t ScriptListControl::selectedCount() const
{
    return static_cast<int32_t>(std::count_if(lines_.begin(), lines_.end(), [](const ScriptListLine& l) { return l.selected; }));
}

std::string ScriptListControl::selectedIndexText() const
{
    std::string text;
    for (int32_t i = 0; i < ListCount(); ++i) {
        if (!lines_[static_cast<size_t>(i)].selected) continue;
        if (!text.empty()) text += ',';
        text += std::to_string(i);
    }
    return text;
}

void ScriptListControl::selectIndexText(const std::string& indexes, int32_t offset)
{
    for (const int32_t index : scriptIndexList(indexes))
        if (valid(index + offset)) lines_[static_cast<size_t>(index + offset)].selected = true;
    notify();
}

void ScriptListControl::selectAll(bool selected)
{
    for (ScriptListLine& l : lines_) l.selected = selected;
    notify();
}

// Created on first use and shared by all callers, so the functions below work on the same list
// without passing it around.
ScriptListControl& scriptList()
{
    static ScriptListControl list;
    return list;
}

// ---------------------------------------------------------------------------
int32_t scriptStepCount()
{
    // The access call needs a step to refer to even when the operation has no use for one.
    rw::ScriptStep none{};
    return scriptOperation(kCount, 0, none);
}

// Steps count from 1. A zero result from the engine becomes an empty optional, so callers can tell
// a missing step from a zeroed one.
std::optional<rw::ScriptStep> readScriptStep(int32_t n)
{
    rw::ScriptStep step{};
    if (scriptOperation(kGet, n, step) == 0) return std::nullopt;
    return step;
}

bool storeScriptStep(int32_t n, const rw::ScriptStep& step)
{
    // The access call takes a modifiable reference, so it works on a copy and the caller's step
    // stays unchanged.
    rw::ScriptStep copy = step;
    return scriptOperation(kSet, n, copy) != 0;
}

int32_t appendScriptStep(const rw::ScriptStep& step)
{
    rw::ScriptStep copy = step;
    return scriptOperation(kAppend, 0, copy);
}

int32_t insertScriptStep(int32_t before, const rw::ScriptStep& step)
{
    rw::ScriptStep copy = step;
    return scriptOperation(kInsert, before, copy);
}

// Affects the engine only; the matching line has to be removed separately, or later lines would
// point at the wrong steps.
int32_t deleteScriptStep(int32_t n)
{
    rw::ScriptStep none{};
    return scriptOperation(kRemove, n, none);
}

// ---------------------------------------------------------------------------
int32_t scriptLineColour(int32_t powerState, bool enabled)
{
    // The power state takes precedence: unless it is 1, enabled and disabled steps look alike.
    if (powerState != 1) return scriptcolour::kPowerOff;
    return enabled ? scriptcolour::kEnabled : scriptcolour::kDisabled;
}

void FillScriptList()
{
    ScriptListControl& list = scriptList();
    list.Clear();
    const int32_t count = scriptStepCount();
    for (int32_t n = 1; n <= count; ++n) {
        // A step that can't be read still gets a line, from a zeroed step, so that later lines
        // keep their step numbers.
        const rw::ScriptStep step = readScriptStep(n).value_or(rw::ScriptStep{});
        const int32_t index = list.AddItem(FormatScriptLine(step));
        list.setChecked(index, step.Enabled != 0);
        list.setColourEntry(index, step.Enabled != 0 ? scriptcolour::kEnabled : scriptcolour::kDisabled);
    }
}

// Also puts the stored delay back into its column, which during playback shows the remaining wait
// instead.
void ColorScriptLines()
{
    ScriptListControl& list = scriptList();
    const int32_t power = GETGLBPOWERSWITCH();
    for (int32_t i = 0; i < list.ListCount(); ++i) {
        const rw::ScriptStep step = readScriptStep(i + 1).value_or(rw::ScriptStep{});
        list.setColourEntry(i, scriptLineColour(power, step.Enabled != 0));
        list.setColumnText(i, kScriptDelayColumn, FormatDelayText(step.Delay));
    }
}

// ---------------------------------------------------------------------------
int32_t AddScriptLine(int32_t classType, int32_t rung, int32_t plane, int32_t column, int32_t action, float delay,
                      const std::string& text)
{
    rw::ScriptStep step{};
    step.Enabled = 1;
    step.ClassType = classType;
    step.Rung = rung;
    step.Plane = plane;
    step.Column = column;
    step.Action = action;
    step.Delay = delay;
    // A symbol's description comes from the diagram at its rung, plane and column, and the text
    // argument is ignored. For negative class types that argument is used instead.
    if (classType > 0)
        setStepDescription(step, GetDescriptionSingleLine(GETLADINDEXDESCRIPTIONPTR(rung, plane, column),
                                                          std::string(kNoDescription)));
    else
        setStepDescription(step, classType < 0 ? text : "");

    ScriptListControl& list = scriptList();
    int32_t index = 0;
    // Without a current line the step goes to the end, even if lines are selected.
    if (list.ListIndex() < 0) {
        appendScriptStep(step);
        index = list.AddItem(FormatScriptLine(step));
    } else {
        const int32_t first = list.firstSelected();
        const int32_t at = first >= 0 ? first : list.ListIndex();
        list.setListIndex(-1);
        insertScriptStep(at + 1, step);
        index = list.AddItem(FormatScriptLine(step), at);
    }
    list.setChecked(index, true);
    list.setListIndex(index);
    SetDiagramModified(); // the step is saved with the diagram
    UpdateScriptToolbarState();
    return list.ListIndex();
}

// Looks at the steps of every kind, not just drawing objects, so a symbol description of the same
// form also raises the number.
std::string NextDrawingObjectDescription(int32_t toolType)
{
    const std::string name = takeEngineText(GETDRAWINGTOOLDESCRIPTION(toolType));
    std::vector<std::string> descriptions;
    const int32_t count = scriptStepCount();
    for (int32_t n = 1; n <= count; ++n)
        if (const auto step = readScriptStep(n)) descriptions.push_back(stepDescription(*step));
    return nextNumberedDescription(name, descriptions);
}

void AddDrawingObjectScriptLines(int32_t toolType, int32_t handle)
{
    rw::ScriptStep none{};
    const int32_t number = scriptOperation(kFreeObjectStepNumber, handle, none);
    // Worked out once, before either step exists, so both share one description. Asking again
    // after "Show" was added would give the next number.
    const std::string text = NextDrawingObjectDescription(toolType);
    ScriptListControl& list = scriptList();
    const bool hadCurrent = list.ListIndex() >= 0;
    constexpr int32_t kShow = 0, kHide = 1;
    constexpr float kDelay = 1;
    const int32_t show = AddScriptLine(-toolType, number, handle, 0, kShow, kDelay, text);
    // The "Hide" line goes right after it (appended when "Show" is the last line).
    list.setListIndex(show + 1);
    const int32_t hide = AddScriptLine(-toolType, number, handle, 0, kHide, kDelay, text);
    // Without a current line beforehand none is left now, so the next addition is appended again.
    list.setListIndex(hadCurrent ? hide : -1);
    // Selecting has to wait until both lines are in. A selected "Show" line would be the insertion
    // point, and "Hide" would land in front of it.
    list.setSelected(show, true);
    list.setSelected(hide, true);
    // The object is drawn: the item that chose its tool comes up.
    ReleaseScriptToolbarItem();
    UpdateScriptToolbarState();
}

// ---------------------------------------------------------------------------
int32_t CountScriptStepsOfObject(int32_t handle)
{
    int32_t count = 0;
    for (int32_t i = 0; i < scriptList().ListCount(); ++i) count += lineNamesObject(i, handle) ? 1 : 0;
    return count;
}

// Returns 0 when no drawing-object step is selected and -1 when the selection covers more than one
// object. Selected symbol and prompt steps are passed over.
int32_t SelectedDrawingObjectHandle()
{
    const ScriptListControl& list = scriptList();
    int32_t handle = 0;
    for (int32_t i = 0; i < list.ListCount(); ++i) {
        if (!list.line(i).selected) continue;
        const std::optional<rw::ScriptStep> step = readScriptStep(i + 1);
        if (!step || !isDrawingObjectStep(*step)) continue;
        if (handle != 0 && step->Plane != handle) return -1;
        handle = step->Plane;
    }
    return handle;
}

// Finds the first other line with the same handle, whichever of "Show" or "Hide" it is; -1 when
// the line is no drawing-object step or stands alone.
int32_t PartnerDrawingStepIndex(int32_t index)
{
    const std::optional<rw::ScriptStep> step = readScriptStep(index + 1);
    if (!step || !isDrawingObjectStep(*step)) return -1;
    for (int32_t i = 0; i < scriptList().ListCount(); ++i)
        if (i != index && lineNamesObject(i, step->Plane)) return i;
    return -1;
}

std::string DrawingStepIndexList(int32_t handle)
{
    std::string text;
    for (int32_t i = 0; i < scriptList().ListCount(); ++i) {
        if (!lineNamesObject(i, handle)) continue;
        if (!text.empty()) text += ',';
        text += std::to_string(i);
    }
    return text;
}

} // namespace relaywright
