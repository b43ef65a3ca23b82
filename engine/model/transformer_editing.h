#pragma once
// Transformers in the cell table: placing one (three neighbouring cells of a
// plane and a power-point set for its secondary terminals), its connecting
// lines, the half turn, deletion and the position queries. The record keeps
// the middle cell; the first and last cells lie either side of it along the
// rung (plane 0) or down the column (plane 1).

#include "engine/model/ladder_joints.h"

#include <array>
#include <cstdint>

namespace rw16 {

// Transformer kinds (the power type of the transformer's set).
enum TransformerKind : int32_t {
    kSinglePhaseXfmr = 4,
    kCentreTappedXfmr = 5,
    kThreePhaseXfmr = 6,
    kParallelParallelXfmr = 8,
    kSeriesParallelXfmr = 9,
    kSeriesSeriesXfmr = 10,
    kParallelSeriesXfmr = 11,
};

// First, middle and last cell of the transformer whose middle cell is given.
std::array<CellAddress, 3> transformerCells(CellAddress middle);
// Index (from 1) of the transformer whose middle cell is given; 0 when none.
int32_t transformerAt(CellAddress middle);

} // namespace rw16
