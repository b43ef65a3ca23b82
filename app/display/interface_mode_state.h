#pragma once
// The diagram's interface mode (0 editing, 1 connecting lines, 2 assignment)
// as every room reads it. Entering a mode is app/input/interface_modes.h
// (reached from below through inputServices(), app/display/input_services.h).

#include <cstdint>

namespace relaywright {

enum InterfaceMode : int32_t {
    kEditingMode = 0,
    kConnectingLinesMode = 1,
    kAssignmentMode = 2,
};

struct InterfaceModeStateRecord {
    int32_t Mode = 0;      // the current InterfaceMode
    int32_t Momentary = 0; // non-zero while a held function key holds the mode
    int32_t HeldKey = 0;   // 3 or 11 (mode 1), 2 or 12 (mode 2), else 0
    // Written when mode 0 is left, cleared when it is entered again.
    int16_t LibraryWasVisible = 0;
    int16_t PanelButtonsWasVisible = 0;
    bool VolumeWasOpen = false;
};
InterfaceModeStateRecord& InterfaceModeState();

} // namespace relaywright
