/*
 * Changes the grid spacing and the rung and column counts, both of which live in the engine.
 * steppedSpacing works out a neighbouring spacing, and SetDiagramSpacing checks a spacing against
 * the largest extent before it stores it and refreshes what depends on it. SpacingRepeat knows
 * nothing of spacing itself: it repeats a step callback, with the timer supplied by two further
 * callbacks. SetDiagramSize stores the counts, resizes the engine's arrays and shows the new size.
 */
#include "app/editing/diagram_spacing.h"

#include "app/dialogs/message_box.h"
#include "app/display/diagram_surfaces.h"
#include "app/editing/editing_window_steps.h"
#include "app/editing/fonts.h"
#include "app/editing/symbol_cells.h"
#include "engine/rw16.h"

#include <algorithm>

namespace relaywright {

namespace {

constexpr int32_t kZoomOneEntry = 2;

constexpr const char* kTooWideMessage =
    "The horizontal spacing cannot be increased because the diagram is at the maximum size possible. You will "
    "need to reduce the number of columns in the diagram before you can increase the horizontal spacing.";
constexpr const char* kTooHighMessage =
    "The vertical spacing cannot be increased because the diagram is at the maximum size possible. You will "
    "need to reduce the number of rungs in the diagram before you can increase the vertical spacing.";

int32_t limitSpacing(int32_t value) { return std::clamp(value, spacing::kMinimum, spacing::kMaximum); }

void refuse(const char* message)
{
    ShowMessageBoxSimple(message, msgbox::kOk, msgbox::kIconInformation, 0, kProgramTitle, nullptr);
}

void setAllScrollBarValues()
{
    if (DiagramSurfaces* main = diagramWindows()) main->SetAllScrollBarValues();
}

} // namespace

GridSpacing steppedSpacing(int32_t command, GridSpacing now)
{
    switch (command) {
    case kWiderColumns: ++now.column; break;
    case kNarrowerColumns: --now.column; break;
    case kTallerRungs: ++now.rung; break;
    case kShorterRungs: --now.rung; break;
    default: break;
    }
    // Clamping after the step makes a step past a limit return the same spacing: kMaximum plus one
    // comes back as kMaximum. An unknown command returns the given values, clamped too.
    return {limitSpacing(now.column), limitSpacing(now.rung)};
}

GridSpacing currentDiagramSpacing()
{
    rw::SymbolSize size{};
    GETDLLSYMBOLSIZESTRUCTURE(size, kZoomOneEntry);
    return {size.HorizontalLineLength, size.VerticalLineLength};
}

int32_t SetDiagramSpacing(int32_t columnSpacing, int32_t rungSpacing)
{
    columnSpacing = limitSpacing(columnSpacing);
    rungSpacing = limitSpacing(rungSpacing);
    // Both extents are tested before the first engine setter, so a refusal leaves the grid as it
    // was. An extent equal to kLargestExtent passes, and when both are too large only the width is
    // reported.
    if (GETTOTALSIZEXFROMCONNECTINGLINESIZE(columnSpacing) > spacing::kLargestExtent) {
        refuse(kTooWideMessage);
        return -1;
    }
    if (GETTOTALSIZEYFROMCONNECTINGLINESIZE(rungSpacing) > spacing::kLargestExtent) {
        refuse(kTooHighMessage);
        return -1;
    }
    // The objects that keep their size remember it before the grid changes under them.
    RESETDONONAUTORESIZINGVALUES100PERCENT();
    const rw::SymbolSize size{spacing::kBoxSize, columnSpacing, rungSpacing, spacing::kCentreOffset};
    SETDLLSYMBOLSIZESTRUCTURE(size, kZoomOneEntry);
    SetTerminalIdBoxSizes();
    CheckDiagramTextStyles();
    for (int32_t entry : {kZoomOneEntry, 0, 1}) SETDISPLAYSTRUCTURE(entry, 0);
    setAllScrollBarValues();
    RefreshMultiCellSymbolPictures();
    SETDONONAUTORESIZINGGRIDREFERENCEFROMVALUES();
    RESETALLPROPORTIONALDRAWINGOBJECTSXYS();
    return 0;
}

// ---------------------------------------------------------------------------
SpacingRepeat::SpacingRepeat(std::function<bool(int32_t command)> step, std::function<void(int32_t ms)> schedule,
                             std::function<void()> cancel)
    : step_(std::move(step)), schedule_(std::move(schedule)), cancel_(std::move(cancel))
{
}

void SpacingRepeat::press(int32_t command)
{
    // Drops a call still pending from an earlier press, so that two chains of steps do not run
    // side by side.
    cancel_();
    command_ = command;
    steps_ = 0;
    stepAndSchedule();
}

void SpacingRepeat::due()
{
    if (running()) stepAndSchedule();
}

void SpacingRepeat::release()
{
    cancel_();
    command_ = 0;
}

void SpacingRepeat::stepAndSchedule()
{
    // A step that answers false ends the repeat just as letting go does.
    if (!step_(command_)) {
        release();
        return;
    }
    ++steps_;
    // The step just made is already counted: if kSlowSteps were 2, steps 1 and 2 would be followed
    // by kFirstDelayMs and step 3 by kRepeatDelayMs. Each step schedules a single further call.
    schedule_(steps_ <= kSlowSteps ? kFirstDelayMs : kRepeatDelayMs);
}

// ---------------------------------------------------------------------------
std::string diagramSizeText(int32_t rungs, int32_t columns)
{
    return std::to_string(rungs) + " x " + std::to_string(columns);
}

void SetDiagramSize(int32_t rungs, int32_t columns)
{
    // The record holds 16-bit counts, so both values must fit in that range.
    const rw::DIAGRAMSIZE size{static_cast<int16_t>(rungs), static_cast<int16_t>(columns)};
    SETDLLDIAGRAMSIZESTRUCTURE(size);
    SIZERUNGUSAGEARRAY();
    SIZELADXOVERARRAY(rungs, columns);
    // The status text is read back from the engine, so this has to come after the size is stored.
    ShowDiagramSizeStatus();
    SIZELADINDEXARRAY(rungs, columns);
}

void ShowDiagramSizeStatus()
{
    rw::DIAGRAMSIZE size{};
    GETDLLDIAGRAMSIZESTRUCTURE(size);
    if (const auto& show = editingWindowSteps().showDiagramSizeText) show(diagramSizeText(size.Rungs, size.Columns));
}

} // namespace relaywright
