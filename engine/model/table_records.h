#pragma once
// Whole-record and range-field access on engine tables for the exports: an
// index outside the table reads nothing (the caller's record stays as it
// was, a field reads 0) and writes nothing.

#include "engine/model/engine_array.h"
#include "shared/records/symbol.h"

#include <cstdint>

namespace rw16 {

template <typename T> void copyRecordOut(const EngineArray<T>& table, int32_t n, T& out)
{
    if (const T* entry = table.at(n)) out = *entry;
}

template <typename T> void copyRecordIn(EngineArray<T>& table, int32_t n, const T& in)
{
    if (T* entry = table.at(n)) *entry = in;
}

using RangeField = int16_t rw::PTRRANGE::*;

inline int32_t rangeFieldOf(const EngineArray<rw::PTRRANGE>& ranges, int32_t n, RangeField field)
{
    const rw::PTRRANGE* range = ranges.at(n);
    return range ? range->*field : 0;
}

inline void setRangeFieldOf(EngineArray<rw::PTRRANGE>& ranges, int32_t n, RangeField field, int32_t value)
{
    if (rw::PTRRANGE* range = ranges.at(n)) range->*field = static_cast<int16_t>(value);
}

} // namespace rw16
