#pragma once
// The ladder cell record LADINDEX: 61 bytes packed (cell table and diagram
// files), 136 bytes wide (across the engine boundary). Every field is widened
// to 32 bits in the same order, except the eight bytes at packed 49..56, which
// stay single bytes at wide 120..127. Also the diagram size record and the two
// older cell layouts of earlier diagram files.

#include "shared/records/record_codec.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace rw {

struct LADINDEX {
    int32_t SymbolCode;
    int32_t LTLine;
    int32_t RBLine;
    int32_t LineCode;
    int32_t LineStyleBits;
    int32_t ShortBits;
    int32_t PictureItem;
    int32_t PictureItemPlain;
    int32_t PictureItemFirstSide;
    int32_t PictureItemSecondSide;
    int32_t PictureItemBothSides;
    int32_t Reserved12;
    int32_t WireIdText1;
    int32_t WireIdText2;
    int32_t IdBoxText1;
    int32_t IdBoxText2;
    int32_t DescriptionText;
    int32_t AssignmentLink;
    int32_t DeviceGroup;
    int32_t Enabled;
    int32_t Rotated;
    int32_t RunState;
    int32_t Defective;
    int32_t Frame;
    int32_t Highlight;
    int32_t SelectionGroup;
    int32_t MapState;
    int32_t BitProperty;
    float Property1;
    float Property2;
    uint8_t SoundEffectIndex;
    uint8_t WireLabelFlags;
    uint8_t WireStyle1;
    uint8_t WireStyle2;
    uint8_t WireStyle3;
    uint8_t WireStyle4;
    uint8_t WireStyle5;
    uint8_t WireStyle6;
    int32_t PanelFlags;
    int32_t Reserved59;
};
static_assert(sizeof(LADINDEX) == 136 && std::is_standard_layout_v<LADINDEX>);
static_assert(offsetof(LADINDEX, Property1) == 112 && offsetof(LADINDEX, SoundEffectIndex) == 120 &&
              offsetof(LADINDEX, WireStyle6) == 127 && offsetof(LADINDEX, PanelFlags) == 128);

using LadIndexPacked = std::array<uint8_t, 61>;

// Offsets of the fields in the packed cell, for code that works on the cell
// table directly.
struct LadIndexOffset {
    static constexpr size_t SymbolCode = 0;             // int16
    static constexpr size_t LTLine = 2;                 // byte
    static constexpr size_t RBLine = 3;                 // byte
    static constexpr size_t LineCode = 4;               // byte
    static constexpr size_t LineStyleBits = 5;          // byte
    static constexpr size_t ShortBits = 6;              // byte
    static constexpr size_t PictureItem = 7;            // byte
    static constexpr size_t PictureItemPlain = 8;       // byte
    static constexpr size_t PictureItemFirstSide = 9;   // byte
    static constexpr size_t PictureItemSecondSide = 10; // byte
    static constexpr size_t PictureItemBothSides = 11;  // byte
    static constexpr size_t Reserved12 = 12;            // byte
    static constexpr size_t WireIdText1 = 13;           // int16
    static constexpr size_t WireIdText2 = 15;           // int16
    static constexpr size_t IdBoxText1 = 17;            // int16
    static constexpr size_t IdBoxText2 = 19;            // int16
    static constexpr size_t DescriptionText = 21;       // int16
    static constexpr size_t AssignmentLink = 23;        // int16
    static constexpr size_t DeviceGroup = 25;           // int16
    static constexpr size_t Enabled = 27;               // byte
    static constexpr size_t Rotated = 28;               // byte
    static constexpr size_t RunState = 29;              // int32
    static constexpr size_t Defective = 33;             // byte
    static constexpr size_t Frame = 34;                 // byte
    static constexpr size_t Highlight = 35;             // byte
    static constexpr size_t SelectionGroup = 36;        // int16
    static constexpr size_t MapState = 38;              // byte
    static constexpr size_t BitProperty = 39;           // int16
    static constexpr size_t Property1 = 41;             // float32
    static constexpr size_t Property2 = 45;             // float32
    static constexpr size_t SoundEffectIndex = 49;      // byte
    static constexpr size_t WireLabelFlags = 50;        // byte
    static constexpr size_t WireStyle1 = 51;            // 6 bytes, WireStyle1..WireStyle6
    static constexpr size_t PanelFlags = 57;            // int16
    static constexpr size_t Reserved59 = 59;            // int16
};

// The bits of a line byte (LTLine, RBLine): the connecting-line flags in the
// low four, bit 1 of them the buffer flag; a reset keeps the lines saved in
// the upper four.
struct LineByte {
    static constexpr uint8_t Flags = 0x0F;
    static constexpr uint8_t BufferFlag = 0x02;
};

template <class C, class W>
    requires std::is_same_v<std::remove_const_t<W>, LADINDEX>
constexpr void mapFields(C& c, W& w)
{
    using O = LadIndexOffset;
    c.i16(O::SymbolCode, w.SymbolCode);
    c.u8(O::LTLine, w.LTLine);
    c.u8(O::RBLine, w.RBLine);
    c.u8(O::LineCode, w.LineCode);
    c.u8(O::LineStyleBits, w.LineStyleBits);
    c.u8(O::ShortBits, w.ShortBits);
    c.u8(O::PictureItem, w.PictureItem);
    c.u8(O::PictureItemPlain, w.PictureItemPlain);
    c.u8(O::PictureItemFirstSide, w.PictureItemFirstSide);
    c.u8(O::PictureItemSecondSide, w.PictureItemSecondSide);
    c.u8(O::PictureItemBothSides, w.PictureItemBothSides);
    c.u8(O::Reserved12, w.Reserved12);
    c.i16(O::WireIdText1, w.WireIdText1);
    c.i16(O::WireIdText2, w.WireIdText2);
    c.i16(O::IdBoxText1, w.IdBoxText1);
    c.i16(O::IdBoxText2, w.IdBoxText2);
    c.i16(O::DescriptionText, w.DescriptionText);
    c.i16(O::AssignmentLink, w.AssignmentLink);
    c.i16(O::DeviceGroup, w.DeviceGroup);
    c.u8(O::Enabled, w.Enabled);
    c.u8(O::Rotated, w.Rotated);
    c.i32(O::RunState, w.RunState);
    c.u8(O::Defective, w.Defective);
    c.u8(O::Frame, w.Frame);
    c.u8(O::Highlight, w.Highlight);
    c.i16(O::SelectionGroup, w.SelectionGroup);
    c.u8(O::MapState, w.MapState);
    c.i16(O::BitProperty, w.BitProperty);
    c.f32(O::Property1, w.Property1);
    c.f32(O::Property2, w.Property2);
    c.u8(O::SoundEffectIndex, w.SoundEffectIndex);
    c.u8(O::WireLabelFlags, w.WireLabelFlags);
    c.u8(O::WireStyle1, w.WireStyle1);
    c.u8(O::WireStyle1 + 1, w.WireStyle2);
    c.u8(O::WireStyle1 + 2, w.WireStyle3);
    c.u8(O::WireStyle1 + 3, w.WireStyle4);
    c.u8(O::WireStyle1 + 4, w.WireStyle5);
    c.u8(O::WireStyle1 + 5, w.WireStyle6);
    c.i16(O::PanelFlags, w.PanelFlags);
    c.i16(O::Reserved59, w.Reserved59);
}
static_assert(kPackedSize<LADINDEX> == std::tuple_size_v<LadIndexPacked>);

// DIAGRAMSIZE: the same 4 bytes in memory, at the boundary and in files.
struct DIAGRAMSIZE {
    int16_t Rungs;
    int16_t Columns;
};
static_assert(sizeof(DIAGRAMSIZE) == 4);

template <class C, class W>
    requires std::is_same_v<std::remove_const_t<W>, DIAGRAMSIZE>
constexpr void mapFields(C& c, W& w)
{
    c.i16(0, w.Rungs);
    c.i16(2, w.Columns);
}

// Cells of the oldest diagram files (42 bytes) and of later ones before the
// current version (57 bytes). Each converter writes into a packed cell in
// place: the bytes it does not list keep what the cell held.
using OldCell42 = std::array<uint8_t, 42>;
using OldCell57 = std::array<uint8_t, 57>;

// Moves the fields of a 42-byte cell into `cell`; its 16-bit run state is
// sign-extended, `BitProperty` and bytes 49..56 become 0, and `LineStyleBits`,
// `DeviceGroup` and the words at 57 and 59 are not touched.
void convertOldCell42(const OldCell42& old, LadIndexPacked& cell);
// Copies the fields a 57-byte cell shares with the current one at their own
// offsets; `BitProperty`, bytes 49..56, `PanelFlags` and `Reserved59` become 0
// and `LineStyleBits` is not touched.
void convertOldCell57(const OldCell57& old, LadIndexPacked& cell);

} // namespace rw
