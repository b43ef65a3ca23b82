#pragma once
// The clip grab's mode (File menu item 98, Ctrl+G): whether it is on and
// what the capture is for, which the polls, the run and the commands read;
// and the grab's three steps, which belong to the main window
// (app/mainwindow/clip_grab.h) and are handed in as it is built. Without a
// main window the steps do nothing.

#include <cstdint>
#include <functional>

namespace relaywright {

struct ClipGrabModeState {
    int16_t Active = 0;  // non-zero while the mode is on
    int16_t Purpose = 0; // 1: ask for a bitmap file and save the clip there
};
ClipGrabModeState& ClipGrabMode();

struct ClipGrabSteps {
    std::function<void()> start;
    std::function<void(int32_t window)> capture;
    std::function<void(int32_t restore)> suspendInterface;
};
ClipGrabSteps& clipGrabSteps();

// Command 98: starts the mode unless it is on; waits until no mouse button
// is down, so the click that chose the command is not taken as the grab.
void StartClipGrab();
// The press in diagram window `window` while the mode is on: the rubber
// band from the cursor, the file browser, the bitmap; the mode ends in any case.
void CaptureDiagramArea(int32_t window);
// 0 freezes the main window's interface and saves it, -1 restores it.
void SuspendInterfaceForClipGrab(int32_t restore);
// Leaves the grab-a-diagram-clip mode when it is on: the default pointers
// come back and the interface is restored.
void EndClipGrabMode();

} // namespace relaywright
