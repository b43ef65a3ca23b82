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

// ---- Dialogs: each answers whether it was cancelled ------------------------
// The sound selection; `channel` is the channel chosen when not cancelled.
bool SoundEffectSelectForm(int32_t classType, int32_t& channel);

// ---- Library ------------------------------------------------------------------
void ShowSymbolInLibrary(const std::string& libraryDescription, const std::string& symbolName);

} // namespace relaywright::standin
