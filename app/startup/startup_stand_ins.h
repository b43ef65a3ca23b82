#pragma once
// Stand-ins for the start-up steps whose owners are not built yet. Each has
// the signature its owner will have; replace it by the real call when the
// owner lands (nothing else in the start-up changes).
// StartNewDiagram here is the bare engine reset that the diagram window tests
// start from; the start-up itself makes its new diagram with the real
// StartNewDiagram (app/project/start_new_diagram.h).

#include <cstdint>
#include <string>

namespace relaywright::standin {

// The size of the empty diagram StartNewDiagram makes.
inline constexpr int32_t kNewDiagramRungs = 50;
inline constexpr int32_t kNewDiagramColumns = 15;

// Resets the engine to an empty diagram: cell table, diagram size, rung usage,
// the reference symbol size and display geometry, the default layers.
void StartNewDiagram(int32_t keepSettings, int32_t keepFile);

} // namespace relaywright::standin
