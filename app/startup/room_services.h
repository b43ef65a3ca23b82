#pragma once
// The steps of higher rooms that the services records of lower rooms call:
// a lower room's record leaves them empty (it may not include a room above
// it), and the start-up fills them in at every start, before the main window
// loads. A lower room's tests set the members they need themselves.

namespace relaywright {

struct EditServices;

// Fills the members the higher rooms own of the power switch's, the script
// pane's and the edits' services records, sets the file browser window as the
// chooser of every room (ChooseFile), the new-project wizard as the project
// commands' and the documents' pages as the wizard's.
void FillRoomServices();

// Its step for the edits' record (tests of the edits that reach the
// documents take the program's steps from here).
void FillEditServices(EditServices& services);

} // namespace relaywright
