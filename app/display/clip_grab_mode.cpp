/*
 * Keeps the grab mode's state and forwards its steps to the functions handed in; an empty one is
 * skipped.
 */
#include "app/display/clip_grab_mode.h"

#include "app/display/pointers.h"

namespace relaywright {

ClipGrabModeState& ClipGrabMode()
{
    static ClipGrabModeState state;
    return state;
}

ClipGrabSteps& clipGrabSteps()
{
    static ClipGrabSteps steps;
    return steps;
}

void StartClipGrab()
{
    if (const auto& start = clipGrabSteps().start) start();
}

void CaptureDiagramArea(int32_t window)
{
    if (const auto& capture = clipGrabSteps().capture) capture(window);
}

void SuspendInterfaceForClipGrab(int32_t restore)
{
    if (const auto& suspend = clipGrabSteps().suspendInterface) suspend(restore);
}

void EndClipGrabMode()
{
    if (ClipGrabMode().Active == 0) return;
    // Cleared before the steps below, so a nested call returns at once instead of restoring twice.
    ClipGrabMode().Active = 0;
    ShowDefaultDiagramPointers();
    SuspendInterfaceForClipGrab(-1);
}

} // namespace relaywright
