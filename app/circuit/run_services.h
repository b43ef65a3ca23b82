#pragma once
// What the run handling of power states 1 and 2 asks and calls outside the
// engine: the pointer and keys, the diagram windows' hot areas, cursors and
// hover, the gestures and the clip grab, the test probe window and the clip
// buttons, the script recorder and prompts, and the pass timer. Every member
// defaults to its owner's routine (or the owner's stand-in while it is not
// built) and is safe without a main window; tests replace members.

#include "app/circuit/hot_area.h"
#include "app/files/service_calls.h"
#include "platform/gdi/gdi_types.h"

#include <cstdint>
#include <functional>
#include <string>

namespace relaywright {

// A symbol's connection point under the cursor; point 0: none.
struct RunConnection {
    int32_t rung = 0, plane = 0, column = 0, point = 0;
};

// A script action as the recorder takes it: the cell, its class type, the
// action, the cell's description on one line (or "<" class type name ">")
// and where the line goes (the selected line's index + 1, or 0 to append).
struct RecordedRunAction {
    int32_t rung = 0, plane = 0, column = 0, classType = 0, action = 0;
    std::string description;
    int32_t insertPosition = 0;
};

struct RunServices {
    std::function<int32_t()> mouseButton; // 0 none, 1 left, 2 right
    std::function<bool()> shiftHeld;
    std::function<bool()> ctrlHeld;
    std::function<bool()> escKey;
    std::function<bool()> spaceHeld;
    // The diagram window under the cursor (0, 1; -1 neither) and the cursor
    // in its client pixels.
    std::function<int32_t(gdi::POINT& point)> windowUnderCursor;
    std::function<DiagramHotArea(int32_t window)> hotAreaUnderCursor;
    std::function<RunConnection(int32_t window)> connectionUnderCursor;
    // The probe lead (0 green, 1 red; -1 none) and the jumper clip (1..4; 0
    // none) under the cursor.
    std::function<int32_t(int32_t window)> probeUnderCursor;
    std::function<int32_t(int32_t window)> clipUnderCursor;
    std::function<bool(int32_t window)> syncButtonPressed;
    std::function<void(int32_t window, int32_t kind)> setWindowCursor;
    std::function<void()> redrawDiagramWindows;
    // The hover text at a point; once the cursor rests, its idle clearing
    // (the main window's hover, which sets it as the window is built).
    std::function<void(int32_t window, const gdi::POINT& point)> updateHover;
    std::function<void(int32_t window)> clearHoverWhenIdle;
    // The synchronise-and-zoom gesture of a press (its power-state argument).
    std::function<void(int32_t window, const gdi::POINT& point, int32_t button, int32_t powerState)> gesture;
    // Gestures and the clip grab drag with window events running: they start
    // after the pass, so passes keep running meanwhile.
    std::function<void(std::function<void()> action)> runAfterPass;
    std::function<bool()> clipGrabMode;
    std::function<void()> endClipGrabMode;
    std::function<void(int32_t window)> captureDiagramArea;
    // The test probe window: shown, its mode slide back to power mode, its lead buttons.
    std::function<bool()> probeWindowShown;
    std::function<void()> probeToPowerMode;
    std::function<void()> probeButtonsChanged;
    // The edit toolbar's jumper clip buttons.
    std::function<void()> clipButtonsChanged;
    // The script recorder and the script list's selected line (-1 none).
    std::function<void(const RecordedRunAction&)> recordScriptAction;
    std::function<int32_t()> selectedScriptLine;
    std::function<std::string(int32_t classType)> classTypeName;
    // Script playback: prepared at power-on; a prompt the space bar may
    // answer, and the answer (prompt button 0 pressed with value 1).
    std::function<void()> prepareScriptPlayback;
    std::function<bool()> promptAnswerableBySpace;
    std::function<void()> answerPromptBySpace;
    // The pass timer: a pass after ms milliseconds (replacing a request), or none.
    std::function<void(int32_t ms)> schedulePass;
    std::function<void()> cancelPass;
};
RunServices& runServices();
void resetRunServices();

} // namespace relaywright
