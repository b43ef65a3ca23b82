#pragma once
// The commands of a symbol's context menu (the chosen item's parameter, 1 to
// 63) and the small dialog openers they use. Every changing command marks the
// diagram modified and clears undo and redo (Delete records its own undo
// step); none acts while the diagram may not be changed.

#include "shared/records/ladindex.h"

#include <cstdint>
#include <string>

namespace relaywright {

// Runs symbol command `command` on the cell; `cell` is the stored cell read
// before the menu, `frame`, `classType` and `symbolClass` its context values.
// Any other number, and a command the project or the power state refuses,
// only redraws.
void ExecuteSymbolMenuCommand(int32_t command, int32_t window, int32_t rung, int32_t plane, int32_t column,
                              const rw::LADINDEX& cell, int32_t frame, int32_t classType, int32_t symbolClass);
// Whether symbol command `command` may run now.
bool SymbolCommandAllowed(int32_t command);

void ShowAssignmentDialog(int32_t rung, int32_t plane, int32_t column, int32_t classType, int32_t symbolClass,
                          int32_t setType);
void EditSymbolCounterValue(int32_t rung, int32_t plane, int32_t column);
// Stores the preset (the prompt's whole number) as the cell's property 1 and
// marks the diagram modified.
void StoreCounterPreset(int32_t rung, int32_t plane, int32_t column, int32_t value);

} // namespace relaywright
