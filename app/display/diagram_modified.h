#pragma once
// The diagram's modified flag as every room that changes the diagram sets it:
// the engine's flag and the auto-save's, and a wake of the auto-save.

#include <functional>

namespace relaywright {

void SetDiagramModified();
void ResetDiagramModified();

// Run after each SetDiagramModified; the auto-save sets it when it starts.
void SetAfterDiagramModified(std::function<void()> step);

} // namespace relaywright
