#pragma once
// The four jumper clip buttons of the edit toolbar (red #1, #2 at positions
// 22, 23; green #1, #2 at 25, 26): each sets its clip while it is loose,
// zooms diagram window 0 to it while it is attached, and disconnects it while
// the main breaker is tripped. Their pictures and tips follow the clip.

#include <cstdint>
#include <string>

namespace relaywright {

enum class ClipButtonState { Loose, Attached, AttachedTripped };

struct ClipButtonLook {
    int32_t position = 0;              // on the edit toolbar
    int32_t image = 0, hotImage = 0;   // image indexes
    std::string tip;
};
// The look of clip 1..4's button in a state.
ClipButtonLook clipButtonLook(int32_t clip, ClipButtonState state);
// The state of clip 1..4 from the engine and the power state.
ClipButtonState clipButtonState(int32_t clip);

// Gives the four buttons their pictures and tips.
void UpdateJumperClipButtons();
// A click on clip 1..4's button.
void JumperClipCommand(int32_t clip);

// Scrolls diagram window 0, keeping its zoom, so that the cell's box comes
// to the centre of the frame: its centre, or with `rightEdge` the middle of
// its right edge.
void ZoomWindowToCell(int32_t rung, int32_t plane, int32_t column, bool rightEdge = false);

} // namespace relaywright
