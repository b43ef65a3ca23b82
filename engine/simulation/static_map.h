#pragma once
// The static part of the power-flow map, worked out when the power goes on:
// each cell's map value (how its symbol conducts), the conductors the cells
// lay into the flow map, the switching conductors of symbols with several
// conductors, the crossover points and the clean-up of crossover marks that
// no longer sit on a four-way crossing.

#include "engine/model/constants.h"
#include "engine/model/ladder_cells.h"

#include <cstdint>

namespace rw16 {

// The cell's map value byte.
inline constexpr CellField kMapStateField{rw::LadIndexOffset::MapState, 1};

// Map values.
inline constexpr int32_t kMapOpen = 0;
inline constexpr int32_t kMapConducts = 1;
inline constexpr int32_t kMapFirstPattern = 2;
inline constexpr int32_t kMapConductorGroups = 254;
inline constexpr int32_t kMapLeftAsIs = 255;

// The first defect field of the cell (bits 0..2 of its defect byte): 0 none,
// 4 shorted; on a switch with several positions D > 0 holds it in D - 1.
int32_t firstDefectField(const PackedCell& cell);

// Sets the map value of every used cell with a symbol pointer (key 0) or of
// those whose pointer equals the key.
void setAllInitialMapValues(int32_t key);

// Lays the conductors of every used cell (key 0) or of those whose symbol
// pointer equals the key into the flow map, marks the crossover points and
// synchronises the masks' modified copy.
void drawCellsIntoFlowMap(int32_t key);

// Lays the conductor pattern of a cell whose map value is 2 or more.
void drawMultiWireConductors(const PackedCell& cell, CellAddress at);

// Opens (phase 0, the break step) or closes (phase 1, the make step) the
// switching conductors of a pattern symbol for a position. With
// `honourDefect` a switching symbol held by a defect is left alone.
void setSymbolConductors(const PackedCell& cell, CellAddress at, int32_t position, int32_t phase, bool honourDefect);

// The crossover style (0..4) the display draws for a junction's crossover
// mark; styles 2, 3 and 4 cross without joining.
int32_t crossoverStyleOfMark(int32_t mark);

// Clears the crossover mark of every junction that is not a full crossing.
void resetInvalidCrossovers();

} // namespace rw16
