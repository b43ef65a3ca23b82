#pragma once
// The power-point and transformer records as the help index and the cell
// position queries read them: by default from the engine's tables
// (circuit_tables). Tests install fakes and restore the defaults with
// `resetCircuitTableServices`.

#include "shared/records/power.h"

#include <cstdint>
#include <functional>

namespace rw16 {

struct CircuitTableServices {
    // Upper bounds of the power-point and transformer tables (0 when empty).
    std::function<int32_t()> powerPointUpper;
    std::function<int32_t()> transformerUpper;
    // Record n (1..upper bound) into `record`; false outside the table.
    std::function<bool(int32_t n, rw::POWERPOINT& record)> powerPoint;
    std::function<bool(int32_t n, rw::XFMR& record)> transformer;
};

CircuitTableServices& circuitTableServices();
void resetCircuitTableServices();

// Lookups over the installed tables: the number of the first record (from 1)
// that matches, 0 when none does.
int32_t firstPowerPoint(const std::function<bool(const rw::POWERPOINT&)>& matches);
int32_t firstTransformer(const std::function<bool(const rw::XFMR&)>& matches);

template <typename Record> bool isRecordAtCell(const Record& r, int32_t rung, int32_t plane, int32_t column)
{
    return r.Rung == rung && r.Plane == plane && r.Column == column;
}

} // namespace rw16
