/*
 * Defines two wide structs and, beside each, a single field list that every codec walks, so
 * reading and writing share the same offsets. Each list keeps the order of the struct's members,
 * because the wide codecs ignore the offsets and simply advance by each field's width. The asserts
 * stop the build when a struct size, or the packed size of the button record, no longer matches
 * its list.
 */
#pragma once
// Records of the panel buttons and the simulation script: PBASSIGNMENT (153
// packed, 320 wide; the caption widens 60 -> 64 characters) and ScriptStep
// (104 bytes, one layout everywhere).

#include "shared/records/record_codec.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace rw {

// Entries 1..EntryCount of the per-entry arrays are in use; element 0 never is.
inline constexpr size_t kPanelButtonEntries = 11;
inline constexpr size_t kPanelButtonReservedWords = 7;

// The five arrays run in parallel: index i in each of them belongs to the same entry.
struct PBASSIGNMENT {
    int32_t Rung[kPanelButtonEntries];
    int32_t Plane[kPanelButtonEntries];
    int32_t Column[kPanelButtonEntries];
    int32_t ClassType[kPanelButtonEntries];
    int32_t Action[kPanelButtonEntries];
    // Blank-padded, with no terminating zero added: widening fills characters 0..59 and blanks
    // 60..63, and narrowing drops those last four.
    char Caption[64];
    int32_t ReservedWords[kPanelButtonReservedWords];
    int32_t ReservedByte;
    int32_t EntryCount;
};
static_assert(sizeof(PBASSIGNMENT) == 320 && std::is_standard_layout_v<PBASSIGNMENT>);
static_assert(offsetof(PBASSIGNMENT, Caption) == 220 && offsetof(PBASSIGNMENT, ReservedWords) == 284 &&
              offsetof(PBASSIGNMENT, EntryCount) == 316);

using PbAssignmentPacked = std::array<uint8_t, 153>;

struct PbAssignmentOffset {
    static constexpr size_t Rung = 0;           // 11 x int16
    static constexpr size_t Plane = 22;         // 11 x byte
    static constexpr size_t Column = 33;        // 11 x int16
    static constexpr size_t ClassType = 55;     // 11 x byte
    static constexpr size_t Action = 66;        // 11 x byte
    static constexpr size_t Caption = 77;       // text 60
    static constexpr size_t ReservedWords = 137; // 7 x int16
    static constexpr size_t ReservedByte = 151; // byte
    static constexpr size_t EntryCount = 152;   // byte

    static constexpr size_t CaptionLength = 60;
};

template <class C, class W>
    requires std::is_same_v<std::remove_const_t<W>, PBASSIGNMENT>
constexpr void mapFields(C& c, W& w)
{
    using O = PbAssignmentOffset;
    // One loop per array, as the packed form stores all eleven rungs before the first plane. A
    // merged loop would ask for offset 22 right after 2, and PackedExtent would then report size 0
    // and fail the assert below.
    for (size_t i = 0; i < kPanelButtonEntries; ++i) c.i16(O::Rung + 2 * i, w.Rung[i]);
    // Bytes widen unsigned: a plane of -1 narrows to 255 and comes back as 255, while a column of
    // -1 survives its int16.
    for (size_t i = 0; i < kPanelButtonEntries; ++i) c.u8(O::Plane + i, w.Plane[i]);
    for (size_t i = 0; i < kPanelButtonEntries; ++i) c.i16(O::Column + 2 * i, w.Column[i]);
    for (size_t i = 0; i < kPanelButtonEntries; ++i) c.u8(O::ClassType + i, w.ClassType[i]);
    for (size_t i = 0; i < kPanelButtonEntries; ++i) c.u8(O::Action + i, w.Action[i]);
    c.text(O::Caption, O::CaptionLength, w.Caption);
    for (size_t i = 0; i < kPanelButtonReservedWords; ++i) c.i16(O::ReservedWords + 2 * i, w.ReservedWords[i]);
    c.u8(O::ReservedByte, w.ReservedByte);
    c.u8(O::EntryCount, w.EntryCount);
}
static_assert(kPackedSize<PBASSIGNMENT> == std::tuple_size_v<PbAssignmentPacked>);

struct ScriptStep {
    int32_t Enabled;
    int32_t Done;
    char Description[40];
    float Delay;
    int32_t Action;
    int32_t ClassType;
    int32_t Rung;
    int32_t Column;
    int32_t Plane;
    uint8_t PromptData[32];
};
static_assert(sizeof(ScriptStep) == 104 && offsetof(ScriptStep, PromptData) == 72);

template <class C, class W>
    requires std::is_same_v<std::remove_const_t<W>, ScriptStep>
constexpr void mapFields(C& c, W& w)
{
    // These offsets equal the struct's own, so the packed and wide images are the same 104 bytes.
    c.i32(0, w.Enabled);
    c.i32(4, w.Done);
    c.text(8, 40, w.Description);
    c.f32(48, w.Delay);
    c.i32(52, w.Action);
    c.i32(56, w.ClassType);
    c.i32(60, w.Rung);
    // Column precedes Plane here, the reverse of PBASSIGNMENT.
    c.i32(64, w.Column);
    c.i32(68, w.Plane);
    c.bytes(72, w.PromptData);
}

} // namespace rw
