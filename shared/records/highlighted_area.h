#pragma once
// The main program's HighlightedArea: 38 signed 32-bit values that describe the
// highlighted block of cells and where its marker is drawn. The program owns
// it and passes it by reference; the engine fills values 1 to 9 and reads the
// rest. One layout everywhere.

#include "shared/records/record_codec.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace rw {

struct HighlightedArea {
    int32_t Present;        // 1 when a block is highlighted
    int32_t FirstRung;      // values 1..9: the block, filled by the engine
    int32_t FirstColumn;
    int32_t FirstPlane;
    int32_t ColumnShift;    // 1 when plane-0 rows start one column left of the first cell
    int32_t ColumnsSpanned;
    int32_t RungsSpanned;
    int32_t Plane0Cells;    // cells in a plane-0 row
    int32_t Plane1Cells;    // cells in a plane-1 row
    int32_t Rows;           // a plane-0 and a plane-1 row count one each
    int32_t HiddenInWindow[2];
    int32_t FillRect[2][4];  // per window: left, top, right, bottom, unscrolled pixels
    int32_t FrameRect[2][4];
    int32_t ProgramValues[8]; // the main program's own values
    int32_t RungOffset;       // where a block move takes the block
    int32_t ColumnOffset;
};
static_assert(sizeof(HighlightedArea) == 38 * 4 && std::is_standard_layout_v<HighlightedArea>);
static_assert(offsetof(HighlightedArea, Rows) == 9 * 4 && offsetof(HighlightedArea, FillRect) == 12 * 4 &&
              offsetof(HighlightedArea, FrameRect) == 20 * 4 && offsetof(HighlightedArea, RungOffset) == 36 * 4);

template <class C, class W>
    requires std::is_same_v<std::remove_const_t<W>, HighlightedArea>
constexpr void mapFields(C& c, W& w)
{
    c.i32(0, w.Present);
    c.i32(4, w.FirstRung);
    c.i32(8, w.FirstColumn);
    c.i32(12, w.FirstPlane);
    c.i32(16, w.ColumnShift);
    c.i32(20, w.ColumnsSpanned);
    c.i32(24, w.RungsSpanned);
    c.i32(28, w.Plane0Cells);
    c.i32(32, w.Plane1Cells);
    c.i32(36, w.Rows);
    size_t off = 40;
    for (auto& v : w.HiddenInWindow) c.i32((off += 4) - 4, v);
    for (auto& rect : w.FillRect)
        for (auto& v : rect) c.i32((off += 4) - 4, v);
    for (auto& rect : w.FrameRect)
        for (auto& v : rect) c.i32((off += 4) - 4, v);
    for (auto& v : w.ProgramValues) c.i32((off += 4) - 4, v);
    c.i32(144, w.RungOffset);
    c.i32(148, w.ColumnOffset);
}
static_assert(kPackedSize<HighlightedArea> == sizeof(HighlightedArea));

} // namespace rw
