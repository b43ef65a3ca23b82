#pragma once
// Records of the multi-cell symbols: MULTICELLSYMBOL (376 bytes) and the
// per-object placement record MCSOBJECTINFO (52 bytes), each with one layout in
// memory, at the boundary and in the diagram file.

#include "shared/records/record_codec.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace rw {

inline constexpr size_t kMultiCellPictureRanges = 26;

// First and last index into the set-1 drawing-object array; (0, 0) names none.
struct McsObjectRange {
    int32_t First;
    int32_t Last;
};

struct MULTICELLSYMBOL {
    char Name[48];
    int32_t StartColumn;
    int32_t StartRung;
    int32_t Width;
    int32_t Height;
    McsObjectRange PictureRanges[kMultiCellPictureRanges]; // 0 the main picture, 1..25 picture items
    int32_t Reserved272;
    int32_t OutlineLeft;
    int32_t OutlineTop;
    int32_t OutlineRight;
    int32_t OutlineBottom;
    int32_t OutlineCopy[4];
    uint8_t Reserved308[16];
    int32_t Tag29Value;
    int32_t Kind; // MultiCellSymbolKind
    uint8_t Reserved332[44];
};
static_assert(sizeof(MULTICELLSYMBOL) == 376 && std::is_standard_layout_v<MULTICELLSYMBOL>);
static_assert(offsetof(MULTICELLSYMBOL, PictureRanges) == 64 && offsetof(MULTICELLSYMBOL, Reserved272) == 272 &&
              offsetof(MULTICELLSYMBOL, OutlineLeft) == 276 && offsetof(MULTICELLSYMBOL, Tag29Value) == 324 &&
              offsetof(MULTICELLSYMBOL, Kind) == 328);

template <class C, class W>
    requires std::is_same_v<std::remove_const_t<W>, MULTICELLSYMBOL>
constexpr void mapFields(C& c, W& w)
{
    c.text(0, 48, w.Name);
    c.i32(48, w.StartColumn);
    c.i32(52, w.StartRung);
    c.i32(56, w.Width);
    c.i32(60, w.Height);
    for (size_t k = 0; k < kMultiCellPictureRanges; ++k) {
        c.i32(64 + 8 * k, w.PictureRanges[k].First);
        c.i32(68 + 8 * k, w.PictureRanges[k].Last);
    }
    c.i32(272, w.Reserved272);
    c.i32(276, w.OutlineLeft);
    c.i32(280, w.OutlineTop);
    c.i32(284, w.OutlineRight);
    c.i32(288, w.OutlineBottom);
    for (size_t i = 0; i < 4; ++i) c.i32(292 + 4 * i, w.OutlineCopy[i]);
    c.bytes(308, w.Reserved308);
    c.i32(324, w.Tag29Value);
    c.i32(328, w.Kind);
    c.bytes(332, w.Reserved332);
}

// How a set-1 object's two corners are placed: per coordinate the pixel
// offset at 100 %, the cell offset and the anchor type; then the flow-colour flag.
struct MCSOBJECTINFO {
    int32_t X1Offset;
    int32_t X1CellOffset;
    int32_t X1Anchor;
    int32_t Y1Offset;
    int32_t Y1CellOffset;
    int32_t Y1Anchor;
    int32_t X2Offset;
    int32_t X2CellOffset;
    int32_t X2Anchor;
    int32_t Y2Offset;
    int32_t Y2CellOffset;
    int32_t Y2Anchor;
    int32_t FlowColourFlag;
};
static_assert(sizeof(MCSOBJECTINFO) == 52);

template <class C, class W>
    requires std::is_same_v<std::remove_const_t<W>, MCSOBJECTINFO>
constexpr void mapFields(C& c, W& w)
{
    c.i32(0, w.X1Offset);
    c.i32(4, w.X1CellOffset);
    c.i32(8, w.X1Anchor);
    c.i32(12, w.Y1Offset);
    c.i32(16, w.Y1CellOffset);
    c.i32(20, w.Y1Anchor);
    c.i32(24, w.X2Offset);
    c.i32(28, w.X2CellOffset);
    c.i32(32, w.X2Anchor);
    c.i32(36, w.Y2Offset);
    c.i32(40, w.Y2CellOffset);
    c.i32(44, w.Y2Anchor);
    c.i32(48, w.FlowColourFlag);
}

} // namespace rw
