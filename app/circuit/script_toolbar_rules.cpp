/*
 * Turns toolbar positions into commands, commands into drawing tools, and the pane's state into
 * each item's look. Everything is a table lookup or a calculation from the arguments, with no
 * state kept between calls. scriptToolbarItems uses the command table to tell separators from
 * buttons, so changing that table also changes which items get enabled and receive a tip.
 */
#include "app/circuit/script_toolbar_rules.h"

namespace relaywright {

namespace {

// Commands do not follow position order: position 16 holds command 19, and after the separator at
// 17, position 18 resumes with command 14.
constexpr std::array<int32_t, kScriptToolbarPositions + 1> kCommands{0,  1,  2,  3,  4,  5,  0,  6,  7,  8,  9, 10,
                                                                      11, 12, 13, 0, 19, 0,  14, 15, 16, 17, 18};
// Tools of commands 6..13: line, circle, ellipse, box, rectangle, rounded box,
// rounded rectangle, text box.
constexpr std::array<int32_t, 8> kDrawingTools{2, 17, 5, 15, 3, 19, 8, 10};
// What follows "Add " or "Insert " in the tips of positions 5..16.
constexpr std::array<const char*, kScriptToolbarPositions + 1> kAddTips{
    "",
    "",
    "",
    "",
    "",
    "A Symbol Action Script Line",
    "",
    "A Drawing Object Script Line For A Line",
    "A Drawing Object Script Line For A Circle",
    "A Drawing Object Script Line For An Ellipse",
    "A Drawing Object Script Line For A Box",
    "A Drawing Object Script Line For A Rectangle",
    "A Drawing Object Script Line For A Rounded Corner Box",
    "A Drawing Object Script Line For A Rounded Corner Rectangle",
    "A Drawing Object Script Line For A Text Box",
    "",
    "A User Reaction Prompt",
};
// Positions 5 to 17 are empty here; the buttons among them get their tip from scriptToolbarItems,
// because its wording depends on the list index.
constexpr std::array<const char*, kScriptToolbarPositions + 1> kFixedTips{
    "",
    "Play The Simulation Script",
    "Pause The Simulation Script",
    "Stop The Simulation Script",
    "Record Script Lines From The Running Circuit",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "Duplicate The Selected Script Lines",
    "Edit The Selected Script",
    "Move The Selected Script Lines Up",
    "Move The Selected Script Lines Down",
    "Delete The Selected Script Lines",
};

bool validPosition(int32_t position) { return position >= 1 && position <= kScriptToolbarPositions; }

} // namespace

int32_t scriptToolbarCommandOf(int32_t position)
{
    return validPosition(position) ? kCommands[static_cast<size_t>(position)] : 0;
}

int32_t scriptDrawingToolOf(int32_t command)
{
    // Keeps the index below within the eight entries: command 8 gives index 2 and so tool 5, while
    // command 14 returns 0.
    if (command < scriptcommand::kFirstDrawingObject || command > scriptcommand::kLastDrawingObject) return 0;
    return kDrawingTools[static_cast<size_t>(command - scriptcommand::kFirstDrawingObject)];
}

std::string scriptToolbarFixedTip(int32_t position)
{
    return validPosition(position) ? kFixedTips[static_cast<size_t>(position)] : "";
}

std::array<ScriptToolbarItemState, kScriptToolbarPositions + 1> scriptToolbarItems(const ScriptToolbarInputs& in)
{
    const int32_t p = in.powerState;
    const bool running = p == 1 || p == 2;
    const bool off = p == 0;
    const bool e = in.permission == 0;
    const std::string prefix = in.listIndex < 0 ? "Add " : "Insert ";
    std::array<ScriptToolbarItemState, kScriptToolbarPositions + 1> items{};
    items[1] = {running, in.lineCount > 0 && p == 1 && !in.recordDown, std::nullopt};
    items[2] = {running, in.lineCount > 0 && p == 1 && (in.playDown || in.pauseDown), std::nullopt};
    items[3] = {running, p == 1, std::nullopt};
    // Unlike play, pause and stop, record also needs the permission, and it stays disabled while
    // neither stop nor record itself is down.
    items[4] = {p == 1, p == 1 && (in.stopDown || in.recordDown) && e, std::nullopt};
    for (int32_t position = 5; position <= 16; ++position) {
        const bool separator = scriptToolbarCommandOf(position) == 0;
        ScriptToolbarItemState& item = items[static_cast<size_t>(position)];
        if (position != 6) item.visible = off; // position 6 keeps its visibility
        if (separator) continue;
        item.enabled = e;
        // kAddTips has entries only up to position 16 and null pointers after it, so the loop must
        // not run further without new texts.
        item.tip = prefix + kAddTips[static_cast<size_t>(position)];
    }
    items[17] = {off, false, std::nullopt};
    items[18] = {off, in.selectedCount > 0 && e, std::nullopt};
    items[19] = {off, in.selectedCount == 1 && in.listIndex >= 0 && e, std::nullopt};
    items[20] = {off, in.firstSelected > 0 && e, std::nullopt};
    items[21] = {off, in.lastSelected >= 0 && in.lastSelected < in.lineCount - 1 && e, std::nullopt};
    // With 5 lines, a last selected index of 4 fails 4 < 4 and disables the item; the first test
    // rules out -1.
    items[22] = {off, in.selectedCount > 0 && e, std::nullopt};
    return items;
}

} // namespace relaywright
