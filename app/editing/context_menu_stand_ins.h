#pragma once
// Stand-ins for the dialogs and routines the context-menu commands reach
// whose owners are not built yet. Each has its owner's name, changes
// nothing, tells the user that its command is not available yet
// (`CommandNotAvailable`), answers as a cancelled dialog would and records its
// call in `editingStandInCalls()` (editing_stand_ins.h). Replace each by its
// owner's routine when it lands.

#include <cstdint>
#include <string>

namespace relaywright::standin {

// ---- Workbook ----------------------------------------------------------------
void SendActionLinkToWorkbook(int32_t classType, int32_t rung, int32_t plane, int32_t column, int32_t action);

} // namespace relaywright::standin
