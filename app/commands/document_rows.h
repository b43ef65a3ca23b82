#pragma once
// The document set's rows of the command table: each runs its document
// command (app/documents) on the current document.

#include "app/commands/command_table.h"

#include <cstdint>

namespace relaywright {

// Runs a row of the document set on the current document; false for an
// action that is not the documents' own.
bool RunDocumentCommand(const CommandRow& row, int32_t arg1, int32_t arg2);

} // namespace relaywright
