#pragma once
// Stand-in for the project commands' save question, with the signature its
// owner will have; the recovery command calls it.

#include <cstdint>

namespace relaywright::standin {

// Asks whether to save a modified diagram (when saving is permitted): 0
// nothing saved (unchanged, not permitted, or No), 1 saved, -1 cancelled or
// the save failed.
int32_t PromptToSaveChanges();

} // namespace relaywright::standin
