#include "app/circuit/panel_button_rules.h"

#include "shared/le_codec.h"

namespace relaywright {

namespace {

constexpr int32_t kBreakerFamily = 16, kSwitchFamily = 2, kContactFamily = 10, kPushButtonFamily = 14,
                  kMultiPositionFamily = 19;
constexpr int32_t kTroubleshootingBreakerClass = 69;
constexpr int32_t kDesignRows = 5;

} // namespace

std::string panelButtonLabel(const rw::PBASSIGNMENT& record)
{
    return rw::le::trim(std::string_view(record.Caption, sizeof record.Caption));
}

void setPanelButtonLabel(rw::PBASSIGNMENT& record, std::string_view label)
{
    rw::le::storeText(reinterpret_cast<uint8_t*>(record.Caption), label, sizeof record.Caption);
}

std::string panelButtonCaption(const rw::PBASSIGNMENT& record, int32_t n)
{
    std::string caption = panelButtonLabel(record);
    if (!caption.empty()) return caption;
    if (record.EntryCount != 0) return "[No Button Label Set]";
    return "(Panel Button " + std::to_string(n + 1) + ")";
}

PanelDisplay panelDisplay(int32_t powerType, const std::array<int32_t, kPanelButtonCount>& actionCounts)
{
    PanelDisplay display;
    if (powerType == 0) {
        display.visible.fill(true);
        display.rows = kDesignRows;
        return display;
    }
    int32_t highestUsed = 0;
    for (int32_t n = kPanelButtonCount - 1; n >= 0; --n) {
        const bool used = actionCounts[static_cast<size_t>(n)] > 0;
        display.visible[static_cast<size_t>(n)] = used;
        if (used && highestUsed == 0) highestUsed = n + 1;
    }
    display.rows = highestUsed == 0 ? 1 : 1 + (highestUsed - 1) / kPanelButtonColumns;
    return display;
}

PanelPress panelPressOutcome(int32_t power, int32_t actionCount, bool canChangeDiagram)
{
    constexpr int32_t kOff = 0, kOn = 1, kDisabled = 3;
    if (power == kOn) return actionCount == 0 ? PanelPress::Ignore : PanelPress::PerformActions;
    if ((power == kOff || power == kDisabled) && canChangeDiagram) return PanelPress::OpenEditor;
    return PanelPress::Ignore;
}

PanelOperation panelOperationFor(const PanelEntryState& e)
{
    const bool inGroup = e.groupNumber != 0;
    if (e.classType == kBreakerFamily) {
        if (e.troubleshooting && e.symbolClass != kTroubleshootingBreakerClass) return PanelOperation::None;
        if (!inGroup) return PanelOperation::BreakerFrame;
        return e.groupPressed ? PanelOperation::None : PanelOperation::BreakerGroup;
    }
    if (e.classType == kSwitchFamily && !inGroup) return PanelOperation::SwitchFrame;
    if (e.classType == kContactFamily) return e.troubleshooting ? PanelOperation::None : PanelOperation::SwitchFrame;
    if (e.classType == kPushButtonFamily) return PanelOperation::PushButton;
    if (e.classType == kMultiPositionFamily) return PanelOperation::MultiPosition;
    if (e.classType == kSwitchFamily && !e.groupPressed) return PanelOperation::SwitchGroup;
    return PanelOperation::None;
}

FrameChange switchFrameChange(int32_t code, int32_t currentFrame)
{
    switch (code) {
    case 0: return {FrameChange::Toggle};
    case 1: return {FrameChange::Back};
    case 2: return {FrameChange::On};
    case 3:
    case 4:
    case 5: {
        const int32_t frame = code - 3;
        return frame == currentFrame ? FrameChange{} : FrameChange{FrameChange::Set, frame};
    }
    default: return {};
    }
}

bool groupPressWanted(int32_t classType, int32_t code, int32_t frame)
{
    if (classType == kBreakerFamily) return (code == 0 && frame == 1) || (code == 1 && frame == 0);
    return code == 0 || (code == 1 && frame == 1) || (code == 2 && frame == 0);
}

std::string addActionRefusal(const std::vector<int32_t>& listedFamilies, int32_t selectedFamily)
{
    if (listedFamilies.size() >= static_cast<size_t>(kPanelActionsPerButton))
        return "The maximum of ten actions has been reached. This action cannot be added.";
    if (listedFamilies.size() == 1 && listedFamilies.front() == kPushButtonFamily)
        return "There can only be one action assigned when an existing action is for a pushbutton control head. "
               "Pushbutton control head actions cannot be mixed with a contact, switch, multi-position switch or "
               "another pushbutton control head action.";
    if (!listedFamilies.empty() && selectedFamily == kPushButtonFamily)
        return "Pushbutton control head actions cannot be mixed with a contact, switch or multi-position switch "
               "action.";
    return "";
}

void storePanelActionRows(rw::PBASSIGNMENT& record, const std::vector<PanelActionRow>& rows)
{
    for (size_t i = 1; i < rw::kPanelButtonEntries; ++i) {
        const bool used = i <= rows.size();
        const PanelActionRow row = used ? rows[i - 1] : PanelActionRow{};
        record.ClassType[i] = row.classType;
        record.Rung[i] = used ? row.rung : record.Rung[i];
        record.Plane[i] = used ? row.plane : record.Plane[i];
        record.Column[i] = used ? row.column : record.Column[i];
        record.Action[i] = used ? row.code : record.Action[i];
    }
    record.EntryCount = static_cast<int32_t>(rows.size());
}

std::string linkActionText(const std::vector<PanelActionRow>& rows)
{
    std::string text;
    for (const PanelActionRow& row : rows)
        for (const int32_t value : {row.classType, row.rung, row.column, row.plane, row.code}) {
            if (!text.empty()) text += ',';
            text += std::to_string(value);
        }
    return text;
}

} // namespace relaywright
