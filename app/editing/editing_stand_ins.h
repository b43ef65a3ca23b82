#pragma once
// Stand-ins for what the cell press handlers, placing and removing symbols
// need of work that is not built yet: wires drawn by a click,
// assignments, the synchronise and zoom
// gesture and the wire type and style combos. Each has its owner's name and signature, does
// nothing an empty diagram would need, and records its call in
// `editingStandInCalls()` so tests see where a press went. Replace each by
// its owner's routine when it lands.

#include "platform/gdi/gdi_types.h"
#include "shared/records/ladindex.h"

#include <cstdint>
#include <string>
#include <vector>

namespace relaywright::standin {

std::vector<std::string>& editingStandInCalls();

void resetEditingStandIns();

} // namespace relaywright::standin
