#pragma once
// StartNewDiagram as the start-up and a failed load call it: a new
// diagram from the run's new-project settings through CreateNewDiagram, with
// the window steps the main window installs.

#include "app/editing/new_diagram.h"

#include <cstdint>

namespace relaywright {

// The window side of a new diagram; the main window fills it.
NewDiagramWindowSteps& newDiagramWindowSteps();

// With `ask` non-zero, first asks to save the changes (-1 when cancelled,
// nothing changed). The new diagram has no file name (the previous project's
// file is forgotten before anything else changes). Sets LoadedFileVersion to the current format version,
// refreshes the wire colour list and the command states, and lays out the
// main window when `layOut` is non-zero. 0 when the new diagram is in place.
int32_t StartNewDiagram(int32_t ask, int32_t layOut);

} // namespace relaywright
