/*
 * Routes requests from the editing code to optional callbacks held in one shared struct. An empty
 * callback is skipped, and the wire style then falls back to the stored setting.
 */
#include "app/editing/editing_window_steps.h"

#include "app/settings/settings.h"

#include <algorithm>

namespace relaywright {

namespace {

constexpr int32_t kWireTypes = 4;

} // namespace

EditingWindowSteps& editingWindowSteps()
{
    static EditingWindowSteps steps;
    return steps;
}

void UpdateDrawingPropertiesPanel(int32_t show)
{
    if (const auto& fill = editingWindowSteps().fillDrawingPropertiesPanel) fill(show);
}

int32_t& ConnectingWireType()
{
    static int32_t type = 0;
    return type;
}

void SetConnectingWireType(int32_t position)
{
    // The list counts from 1 and the stored type from 0: position 3 stores 2, while 0 or 5 leaves
    // the type unchanged.
    if (position >= 1 && position <= kWireTypes) ConnectingWireType() = position - 1;
}

int32_t GetCurrentWireStyle()
{
    // Two checks are needed: the callback may be empty, and a present one may still report no
    // selection.
    if (const auto& selected = editingWindowSteps().selectedWireStyle)
        if (const std::optional<int32_t> style = selected()) return *style;
    return lastWireStyleSetting();
}

int32_t lastWireStyleSetting() { return std::max(programSettings().app.CurrentWireStyle, 1); }

void RefillWireStyleCombo()
{
    if (const auto& refill = editingWindowSteps().refillWireStyles) refill();
}

} // namespace relaywright
