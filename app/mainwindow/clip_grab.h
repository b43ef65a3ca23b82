#pragma once
// Grab a diagram clip (File menu item 98, Ctrl+G): the interface freezes but
// for the diagram windows, which show the grab pointer; the next press in a
// diagram window drags a rectangle over it and that part of the window's
// picture is saved as a bitmap file the user names. The mode ends with the
// capture, ESC, a change of main view or interface mode, the run loops and
// the window's closing (EndClipGrabMode, app/display/clip_grab_mode.h); the
// interface comes back as it was: windows open before are open again, a
// control disabled before stays disabled.
//
// The mode itself is app/display/clip_grab_mode.h. What freezing saves and
// restores is plain over ClipGrabControls; the main window's controls are
// one implementation, tests give another.

#include "app/display/clip_grab_mode.h"
#include "platform/gdi/gdi_types.h"

#include <array>
#include <cstdint>
#include <string>

namespace relaywright {

// ClipGrabSavedState: 0 library window visible, 1 insert/delete window open,
// 2 tool bar displayed, 3..17 the enabled states of the controls below (-1
// true, 0 false).
using ClipGrabSavedState = std::array<int16_t, 18>;
ClipGrabSavedState& clipGrabSavedState();

// The controls whose enabled states indexes 3 to 17 keep.
enum class ClipGrabControl {
    Menu,            // diagram menu `id`
    DrawingToolbar,
    EditToolbar,
    WirePanel,
    SyncItem,        // the synchronise item of window toolbar `id`
};
struct ClipGrabControlRef {
    ClipGrabControl control;
    int32_t id = 0;
};
// The control of saved index 3..17.
ClipGrabControlRef clipGrabControlOf(int32_t index);
inline constexpr int32_t kFirstControlFlag = 3;
inline constexpr int32_t kLastControlFlag = 17;

// What the freeze reaches of the main window and its tool windows.
class ClipGrabControls {
public:
    virtual ~ClipGrabControls() = default;
    // Commits the cell text being typed, ends the drawing tool, refreshes the properties pane.
    virtual void endEditing() = 0;
    virtual bool libraryVisible() = 0;
    virtual void showLibrary(bool show) = 0;
    virtual bool positionWindowOpen() = 0;
    virtual void showPositionWindow(bool show) = 0;
    virtual bool toolBarDisplayed() = 0;
    // Re-places the tool bar panel, re-lays out the diagram windows and redraws.
    virtual void placeToolBar() = 0;
    virtual bool enabled(const ClipGrabControlRef& control) = 0;
    virtual void setEnabled(const ClipGrabControlRef& control, bool enabled) = 0;
    virtual void releaseSyncItem(int32_t window) = 0;
};

// Saves the interface into `saved` and freezes it.
void freezeInterfaceForClipGrab(ClipGrabControls& controls, ClipGrabSavedState& saved);
// Gives back what `saved` holds; the synchronise items stay released.
void restoreInterfaceAfterClipGrab(ClipGrabControls& controls, const ClipGrabSavedState& saved);

// The grab's steps over the main window (StartClipGrab, CaptureDiagramArea
// and SuspendInterfaceForClipGrab of app/display/clip_grab_mode.h run them);
// the main window hands them in as it is built.
void InstallClipGrabSteps();

// Saves the inclusive rectangle (window pixels) of window `window`'s picture
// as a bitmap file at `path`; with BitmapBackgroundColor 0 or more, light
// grey (192, 192, 192) becomes that colour. The file is replaced only when
// whole. Error number 0 on success, else a number and its description.
void SaveDiagramAreaBitmap(int32_t& errorNumber, std::string& errorDescription, const std::string& path,
                           int32_t window, int32_t left, int32_t top, int32_t right, int32_t bottom);

} // namespace relaywright
