#pragma once
// Stand-ins for what the documents call of work not built yet: the link
// editors (the documents' links). Each is recorded in
// `documentStandInCalls()` and tells the user it is not available yet.

#include <cstdint>
#include <string>
#include <vector>

namespace relaywright::standin {

// "EditHyperlink <d>", "EditActionLink <d>".
std::vector<std::string>& documentStandInCalls();

void EditHyperlink(int32_t document);
void EditActionLink(int32_t document);

} // namespace relaywright::standin
