/*
 * Both link commands append a line with the document number to one shared list first, and only
 * then report the command as not available, so each request leaves a record.
 */
#include "app/documents/document_stand_ins.h"

#include "app/commands/commands_stand_ins.h"

namespace relaywright::standin {

std::vector<std::string>& documentStandInCalls()
{
    static std::vector<std::string> calls;
    return calls;
}

void EditHyperlink(int32_t document)
{
    documentStandInCalls().push_back("EditHyperlink " + std::to_string(document));
    CommandNotAvailable("Edit Hyperlink");
}

void EditActionLink(int32_t document)
{
    documentStandInCalls().push_back("EditActionLink " + std::to_string(document));
    CommandNotAvailable("Edit Simulation Action Link");
}

} // namespace relaywright::standin
