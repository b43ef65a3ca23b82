#pragma once
// The panel buttons (PBASSIGNMENT, kept packed, buttons 0..19) and the
// simulation script (ScriptStep, steps 1..n). The diagram writer and reader
// reach the tables through these functions; the exports are in engine/rw16.h.

#include "engine/model/engine_array.h"
#include "engine/model/ladder_joints.h"
#include "shared/records/panel.h"

#include <cstdint>
#include <vector>

namespace rw16 {

inline constexpr int32_t kLastPanelButton = 19;
inline constexpr int32_t kMostPanelButtonEntries = 10;
// `ClassType` of a script step that only shows a prompt; any other negative
// class type marks a drawing-object step.
inline constexpr int32_t kPromptStepClassType = -99;

EngineArray<rw::PbAssignmentPacked>& panelButtons();
EngineArray<rw::ScriptStep>& scriptSteps();

bool isDrawingObjectStep(const rw::ScriptStep& step);

// Every cell an entry of a panel button names, sorted, each once: a block
// move asks this of each cell it moves.
std::vector<CellAddress> cellsNamedByPanelButtons();

} // namespace rw16
