#pragma once
// Fills in what the input room offers the rooms below it
// (inputServices(), app/display/input_services.h): SetInterfaceMode, the
// window gestures and the main window's poll services.

namespace relaywright {

void InstallInputServices();

} // namespace relaywright
