#pragma once
// Loading a multi-cell symbol from its data file (layout:
// shared/multicell_data_file.h) into a free block of the diagram.
//
// The whole file is read and checked before anything changes: the symbol
// record, the covered cells, the picture objects with their placement records
// and texts are written only once every part was read, so a load that fails
// leaves the diagram as it was. Counts and text lengths are checked against
// the bytes left; cell records that address a cell outside the block and
// picture items outside 1..25 are skipped.

#include "engine/model/ladder_joints.h"

#include <cstdint>
#include <span>
#include <string>

namespace rw16 {

enum McsLoadResult : int32_t {
    kMcsLoaded = 0,
    kMcsEmptyFile = -1,
    kMcsNotThisKind = -2, // not a multi-cell symbol file, or another kind
    kMcsNewerVersion = -3,
    kMcsTagOutOfPlace = -4,
    kMcsUnreadable = -5, // cannot be opened, or ends early
    kMcsNoFreeBlock = -6,
};

struct McsPlacement {
    int32_t symbol = 0;
    int32_t rung = 0;
    int32_t column = 0;
};

McsLoadResult loadMcsDataFile(const std::string& path, int32_t kind, CellAddress start, McsPlacement& placed);
// The same over the file's bytes.
McsLoadResult loadMcsData(std::span<const uint8_t> bytes, int32_t kind, CellAddress start, McsPlacement& placed);

} // namespace rw16
