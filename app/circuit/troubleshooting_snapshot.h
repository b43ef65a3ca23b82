#pragma once
// Troubleshooting access keeps the diagram's own flow colours and cell marks
// aside while the trainee works (TroubleshootingSnapshot), and carries the
// positions and defects of the devices the trainee operates over a power-off
// (ManualDeviceState). The routines here fill and use the snapshot; the
// interface refresh, the save of a project and the power-off call them.
//
// Arrays are 1-based (element 0 unused, upper bound = size - 1). The used
// area is walked rung by rung, within a rung column by column, within a
// column plane 0 then plane 1.

#include <cstdint>
#include <vector>

namespace relaywright {

// The used area of the diagram; empty when the first used rung or column is 0.
struct UsedArea {
    int32_t firstRung = 0, lastRung = 0, firstColumn = 0, lastColumn = 0;
    bool empty() const { return firstRung == 0 || firstColumn == 0; }
    // Cells of the area, both planes.
    int32_t cells() const { return empty() ? 0 : (lastRung - firstRung + 1) * (lastColumn - firstColumn + 1) * 2; }
};
UsedArea usedDiagramArea();

// One manually operated device as it stood at a power-off.
struct ManualDeviceState {
    int16_t Rung = 0;
    int16_t Plane = 0;
    int16_t Column = 0;
    int16_t Frame = 0;  // the cell's animation frame byte
    int16_t Defect = 0; // the cell's defect byte
};
using ManualDeviceStates = std::vector<ManualDeviceState>; // 1-based

struct TroubleshootingSnapshot {
    int32_t Saved = 0;                 // -1 while it holds the diagram's own values
    std::vector<int32_t> FlowColors;   // one per power-point set
    std::vector<int32_t> CellFlags;    // one bit-property word per cell of the used area
    UsedArea CellFlagsArea;            // the used area the words were read from
    ManualDeviceStates ManualDevices;  // one entry per device, the latest power-off's
};
TroubleshootingSnapshot& troubleshootingSnapshot();
// Start-up, diagram load and new diagram: empty arrays, saved flag 0.
void ClearTroubleshootingSnapshot();

// The troubleshooting mark: bit 4 of a cell's bit-property word.
inline constexpr int32_t kTroubleshootingMark = 1 << 4;


// Flow colours of power-point sets 1..GETUBPOWERPOINT.
void SavePowerPointFlowColors(std::vector<int32_t>& colors);
// Writes them back set by set: every set that still exists and has an entry
// gets its colour; sets added since keep theirs.
void RestorePowerPointFlowColors(const std::vector<int32_t>& colors);

// Bit-property words of the used area (just element 0 when there is none);
// answers the area read.
UsedArea SaveCellFlags(std::vector<int32_t>& flags);
// Writes them back when the used area still has that many cells; else nothing.
void RestoreCellFlags(const std::vector<int32_t>& flags);
// Gives the diagram its own words back after troubleshooting access: each
// cell of `area` (where the words were read) that still holds a wire or
// symbol gets its word, and no cell of the diagram keeps the troubleshooting
// mark, whatever was edited meanwhile.
void RestoreOwnCellFlags(const std::vector<int32_t>& flags, const UsedArea& area);

// Sets the troubleshooting mark on the cells whose devices the trainee must
// not see working: assigned contacts and switches, relay coils and timers
// (class types 7, 8, 9), class types 20 and 21, and fuses.
void MarkTroubleshootingCells();

// The interface refresh's side of troubleshooting access, by permission
// flag 10: entering it (non-zero) takes the snapshot once, clears the flow
// colours and marks the cells; leaving it (0) restores the snapshot.
void ApplyTroubleshootingAccess(int32_t accessFlag);

// The devices the trainee operates by hand: switches (2), push-button heads
// (14), protective devices (16), class type 19, and contacts that are no
// child or whose parent is a class-14 or class-19 device.
void SaveManualDeviceStates(ManualDeviceStates& list);
// Stores the cell's entry: replaces the cell's earlier entry, else appends.
void AppendManualDeviceState(ManualDeviceStates& list, int32_t rung, int32_t plane, int32_t column, int32_t frame,
                             int32_t defect);
// Gives every listed cell its frame and defect byte back.
void RestoreManualDeviceStates(const ManualDeviceStates& list);

} // namespace relaywright
