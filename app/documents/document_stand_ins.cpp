#include "app/documents/document_stand_ins.h"

namespace relaywright::standin {

std::vector<std::string>& documentStandInCalls()
{
    static std::vector<std::string> calls;
    return calls;
}

void UnloadActionLinkBorders() { documentStandInCalls().push_back("UnloadActionLinkBorders"); }

void ShowActionLinkBorders(const std::string& linkData)
{
    documentStandInCalls().push_back("ShowActionLinkBorders " + linkData);
}

} // namespace relaywright::standin
