#pragma once
// Stand-ins for what the documents call of work not built yet: the link
// editors (the documents' links), the removal of an action link's borders
// (the window overlays). Each is recorded in `documentStandInCalls()`; the
// editors tell the user they are not available yet.

#include <cstdint>
#include <string>
#include <vector>

namespace relaywright::standin {

// "UnloadActionLinkBorders", "EditHyperlink <d>", "EditActionLink <d>".
std::vector<std::string>& documentStandInCalls();

void UnloadActionLinkBorders();
void EditHyperlink(int32_t document);
void EditActionLink(int32_t document);

} // namespace relaywright::standin
