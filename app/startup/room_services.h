#pragma once
// The steps of higher rooms that the services records of lower rooms call:
// a lower room's record leaves them empty (it may not include a room above
// it), and the start-up fills them in at every start, before the main window
// loads. The records that work headless are installed once for every app test
// too (tests/app/room_services_environment.cpp); for the others a lower
// room's tests set the members they need themselves.

namespace relaywright {

struct EditServices;
struct PowerSwitchServices;

// Fills in what the higher rooms offer the lower ones through the records
// that work without a main window and are never emptied (the command bars',
// the interface refresh's, the input room's, the poll's hover, the label
// commands' view switch) and installs the documents' store; the start-up's
// first step, and what a test that runs a lower room alone starts from.
void InstallRoomServices();

// Fills the members the higher rooms own of the power switch's, the script
// pane's and the edits' services records, sets the file browser window as the
// chooser of every room (ChooseFile), the new-project wizard as the project
// commands' and the documents' pages as the wizard's.
void FillRoomServices();

// Its steps for the power switch's and the edits' records (tests that reach
// those rooms through them take the program's steps from here).
void FillPowerSwitchServices(PowerSwitchServices& services);
void FillEditServices(EditServices& services);

} // namespace relaywright
