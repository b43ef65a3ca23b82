#pragma once
// The simulation script list (ctlistSimulationScript) and the routines that
// fill it from the engine's script steps and add steps with their lines.
//
// `ScriptListControl` is the list as the program drives it: lines with their
// six-column text, check box and colour entry, the current line, the
// selection, the top line, the `Tag` and the keyboard focus. It is plain
// state; the script pane's widget shows it and reports the user's changes
// back (`changed` is its hook), so every routine here runs without a window.
// Line i shows engine step i + 1.

#include "shared/records/panel.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace relaywright {

// Colour entries of the interface colour table for the lines.
namespace scriptcolour {
inline constexpr int32_t kPowerOff = 42, kEnabled = 43, kWaited = 44, kPerformed = 45, kDisabled = 46,
                         kPromptShown = 47;
} // namespace scriptcolour

struct ScriptListLine {
    std::string text;
    bool checked = false;
    int32_t colourEntry = scriptcolour::kPowerOff;
    bool selected = false;
    bool operator==(const ScriptListLine&) const = default;
};

class ScriptListControl {
public:
    int32_t ListCount() const { return static_cast<int32_t>(lines_.size()); }
    // The current line, -1 none. Setting it leaves the selection alone.
    int32_t ListIndex() const { return listIndex_; }
    void setListIndex(int32_t index);
    const ScriptListLine& line(int32_t index) const;
    const std::vector<ScriptListLine>& lines() const { return lines_; }

    // Appends (at < 0 or past the end) or inserts a line; returns its index.
    int32_t AddItem(const std::string& text, int32_t at = -1);
    void RemoveItem(int32_t index);
    void Clear();
    void setText(int32_t index, const std::string& text);
    void setColumnText(int32_t index, int column, const std::string& text);
    void setChecked(int32_t index, bool checked);
    void setColourEntry(int32_t index, int32_t entry);
    void setSelected(int32_t index, bool selected);
    // Two lines change places with everything they show.
    void swapLines(int32_t a, int32_t b);

    // Selection routines: first and last selected line (-1 none), their
    // number, the selected indexes as "0,3,5", selecting the lines of such a
    // text with `offset` added, and one selection state for every line.
    int32_t firstSelected() const;
    int32_t lastSelected() const;
    int32_t selectedCount() const;
    std::string selectedIndexText() const;
    void selectIndexText(const std::string& indexes, int32_t offset);
    void selectAll(bool selected);

    // Asks the view to scroll the line into view (the view takes the
    // request; the first visible line then follows in TopIndex).
    void bringIntoView(int32_t index);

    int32_t TopIndex = 0;
    // The line the view is asked to scroll into view; -1 none.
    int32_t lineToShow = -1;
    // "1" while the program changes the selection: the selection handler
    // does nothing.
    std::string Tag;
    bool hasFocus = false;

    // Runs after every change (the pane's view follows).
    std::function<void()> changed;

private:
    bool valid(int32_t index) const { return index >= 0 && index < ListCount(); }
    void notify() const;

    std::vector<ScriptListLine> lines_;
    int32_t listIndex_ = -1;
};

ScriptListControl& scriptList();

// The indexes of a text "0,3,5".
std::vector<int32_t> scriptIndexList(const std::string& indexes);

// ---- The engine's script steps (ACCESSSIMULATIONSCRIPTARRAY).
int32_t scriptStepCount();
std::optional<rw::ScriptStep> readScriptStep(int32_t n);
bool storeScriptStep(int32_t n, const rw::ScriptStep& step);
// These answer the new number of steps.
int32_t appendScriptStep(const rw::ScriptStep& step);
int32_t insertScriptStep(int32_t before, const rw::ScriptStep& step);
int32_t deleteScriptStep(int32_t n);

// ---- Filling and colouring.
void FillScriptList();
// Every line's colour and delay column from the engine and the power state.
void ColorScriptLines();
// The colour entry of a line: 42 while the power is not on, else 43 for an
// enabled step and 46 for a disabled one.
int32_t scriptLineColour(int32_t powerState, bool enabled);

// ---- Adding steps.
// Adds a step (enabled) before the first selected line, else before the
// current line, else at the end; makes its line current and returns its
// index. A symbol step (class type > 0) takes the cell's description, a
// drawing-object step `text`.
int32_t AddScriptLine(int32_t classType, int32_t rung, int32_t plane, int32_t column, int32_t action, float delay,
                      const std::string& text);
std::string NextDrawingObjectDescription(int32_t toolType);
// The "Show" and "Hide" steps of an object just drawn for the script.
void AddDrawingObjectScriptLines(int32_t toolType, int32_t handle);

// ---- Step queries over the list (a line's step is read from the engine).
int32_t CountScriptStepsOfObject(int32_t handle);
// The handle shared by every selected drawing-object line: 0 none, -1 two differ.
int32_t SelectedDrawingObjectHandle();
// The first other line naming the same object as drawing-object line i; -1 none.
int32_t PartnerDrawingStepIndex(int32_t index);
// The lines whose step names the handle, as "i,j,k".
std::string DrawingStepIndexList(int32_t handle);

} // namespace relaywright
