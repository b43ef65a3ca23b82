#pragma once
// The script pane's toolbar as plain rules: the command of each of its 22
// positions, the drawing tool of the drawing-object commands, and each item's
// visibility, enabled state and tool tip for the power state, the list's
// selection and the "Simulation Script" permission.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace relaywright {

inline constexpr int32_t kScriptToolbarPositions = 22;

// Commands (the items' identifiers).
namespace scriptcommand {
inline constexpr int32_t kPlay = 1, kPause = 2, kStop = 3, kRecord = 4;
inline constexpr int32_t kAddSymbolAction = 5;
inline constexpr int32_t kFirstDrawingObject = 6, kLastDrawingObject = 13;
inline constexpr int32_t kDuplicate = 14, kEdit = 15, kMoveUp = 16, kMoveDown = 17, kDelete = 18;
inline constexpr int32_t kAddPrompt = 19;
} // namespace scriptcommand

// Positions the program addresses itself.
inline constexpr int32_t kRecordPosition = 4;
inline constexpr int32_t kFirstDrawingObjectPosition = 7;
inline constexpr int32_t kEditPosition = 19;
inline constexpr int32_t kDeletePosition = 22;

// The command of a position; 0 for the separators (6, 15, 17) and outside 1..22.
int32_t scriptToolbarCommandOf(int32_t position);
// The drawing tool type a drawing-object command chooses; 0 for other commands.
int32_t scriptDrawingToolOf(int32_t command);
// The tool tip an item keeps whatever the state ("" for the separators).
std::string scriptToolbarFixedTip(int32_t position);

struct ScriptToolbarInputs {
    int32_t powerState = 0;
    int32_t lineCount = 0;
    int32_t selectedCount = 0;
    int32_t listIndex = -1;
    int32_t firstSelected = -1;
    int32_t lastSelected = -1;
    int32_t permission = 0; // permission flag 9: 0 normal, 1 locked, 2 hidden
    bool playDown = false, pauseDown = false, stopDown = false, recordDown = false;
};

struct ScriptToolbarItemState {
    std::optional<bool> visible; // nullopt: left as it is
    bool enabled = false;
    std::optional<std::string> tip; // nullopt: the fixed tip stays
};

// Element p for position p (element 0 unused).
std::array<ScriptToolbarItemState, kScriptToolbarPositions + 1> scriptToolbarItems(const ScriptToolbarInputs& in);

} // namespace relaywright
