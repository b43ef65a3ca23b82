#pragma once
// Stand-ins for what the documents call of work not built yet: the moving
// borders about an action link's symbols and their removal (the window
// overlays). Each is recorded in `documentStandInCalls()`.

#include <cstdint>
#include <string>
#include <vector>

namespace relaywright::standin {

// "UnloadActionLinkBorders", "ShowActionLinkBorders <data>".
std::vector<std::string>& documentStandInCalls();

void UnloadActionLinkBorders();
void ShowActionLinkBorders(const std::string& linkData);

} // namespace relaywright::standin
