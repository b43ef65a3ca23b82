#include "app/input/pointer_stand_ins.h"

namespace relaywright::standin {

namespace {

struct PointerStandInState {
    bool clipGrabMode = false;
};

PointerStandInState& state()
{
    static PointerStandInState instance;
    return instance;
}

} // namespace

// Handed out by reference, so assigning to the result switches the mode.
bool& ClipGrabMode() { return state().clipGrabMode; }
void SuspendInterfaceForClipGrab(int32_t) {}
void CaptureDiagramArea(int32_t) {}

void ShowHoverStatus(const std::string&, int32_t, int32_t) {}
void ClearHoverStatus() {}
void ClearHoverWhenIdle(int32_t) {}
void SetLastHotArea(int32_t, int32_t, int32_t, int32_t, int32_t) {}
void HideHoverBorder(int32_t) {}
void ShowScriptAnimatedBorder(int32_t, int32_t, int32_t, int32_t, int32_t) {}
void HideScriptAnimatedBorder() {}

std::string ModuleKindName(int32_t kind)
{
    switch (kind) {
    case 1: return "PLC I/O";
    case 2: return "Terminal Strip";
    case 3: return "Variable Speed";
    case 4: return "Soft Starter";
    default: return {};
    }
}

// Overwrites the state in place; references from ClipGrabMode() stay valid and read false.
void resetPointerStandIns() { state() = PointerStandInState{}; }

} // namespace relaywright::standin
