/*
 * Pairs each fixed-size record with a mapFields overload that hands its fields, with their byte
 * offsets, to a codec object. The codec decides what happens to a field, so one list of offsets
 * serves whichever codec is passed in. The static_asserts hold the structs to their sizes and a
 * few key offsets, but they do not look at the numbers inside mapFields. A field that is added,
 * moved or resized therefore has to be changed in both places.
 */
#pragma once
// Wire records, one layout each: the wire style entry (84 bytes; the engine
// reads only its colour), WIRENUMBERLABELCOUNT (48 bytes), and the wire-label
// page (112 bytes) and label text format (216 bytes) the engine keeps for the
// diagram (it reads only the page's template name).

#include "shared/records/record_codec.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace rw {

struct WireStyleEntry {
    char Name[32];
    int32_t Value1;
    char Text1[16];
    char Text2[16];
    char Text3[8];
    int32_t WireColour;
    int32_t Value2;
};
// 32 + 4 + 16 + 16 + 8 puts WireColour at 76, and two more integers end the record at 84. Each
// integer falls on a multiple of 4, so no padding is inserted.
static_assert(sizeof(WireStyleEntry) == 84 && offsetof(WireStyleEntry, WireColour) == 76);

// The constraint strips const from W, so a const record and a writable one both pick this
// overload.
template <class C, class W>
    requires std::is_same_v<std::remove_const_t<W>, WireStyleEntry>
constexpr void mapFields(C& c, W& w)
{
    c.text(0, 32, w.Name);
    c.i32(32, w.Value1);
    c.text(36, 16, w.Text1);
    c.text(52, 16, w.Text2);
    c.text(68, 8, w.Text3);
    c.i32(76, w.WireColour);
    c.i32(80, w.Value2);
}

struct WIRENUMBERLABELCOUNT {
    char LabelName[40];
    int32_t UsedCount;
    int32_t CustomFlag;
};
// 40 + 4 + 4: the name's length is a multiple of 4, so the integers follow it without a gap.
static_assert(sizeof(WIRENUMBERLABELCOUNT) == 48);

template <class C, class W>
    requires std::is_same_v<std::remove_const_t<W>, WIRENUMBERLABELCOUNT>
constexpr void mapFields(C& c, W& w)
{
    c.text(0, 40, w.LabelName);
    c.i32(40, w.UsedCount);
    c.i32(44, w.CustomFlag);
}

// The wire-label sheet: template name, then sixteen values in twips or codes.
struct WireLabelPage {
    char TemplateName[48];
    int32_t PageWidth;
    int32_t PageHeight;
    int32_t Orientation;
    int32_t LeftMargin;
    int32_t RightMargin;
    int32_t TopMargin;
    int32_t BottomMargin;
    int32_t LabelWidth;
    int32_t LabelHeight;
    int32_t ColumnSpace;
    int32_t RowSpace;
    int32_t TopTapeHeight;
    int32_t BottomTapeHeight;
    int32_t LeftTapeWidth;
    int32_t RightTapeWidth;
    int32_t ViewMode;
};
// Fifteen integers after the 48-byte name put ViewMode at 48 + 60 = 108.
static_assert(sizeof(WireLabelPage) == 112 && offsetof(WireLabelPage, ViewMode) == 108);
// Must stay equal to the size of TemplateName and to the length given in its mapFields.
inline constexpr size_t kLabelTemplateNameLength = 48;

template <class C, class W>
    requires std::is_same_v<std::remove_const_t<W>, WireLabelPage>
constexpr void mapFields(C& c, W& w)
{
    c.text(0, 48, w.TemplateName);
    c.i32(48, w.PageWidth);
    c.i32(52, w.PageHeight);
    c.i32(56, w.Orientation);
    c.i32(60, w.LeftMargin);
    c.i32(64, w.RightMargin);
    c.i32(68, w.TopMargin);
    c.i32(72, w.BottomMargin);
    c.i32(76, w.LabelWidth);
    c.i32(80, w.LabelHeight);
    c.i32(84, w.ColumnSpace);
    c.i32(88, w.RowSpace);
    c.i32(92, w.TopTapeHeight);
    c.i32(96, w.BottomTapeHeight);
    c.i32(100, w.LeftTapeWidth);
    c.i32(104, w.RightTapeWidth);
    c.i32(108, w.ViewMode);
}

// The text format of the wire labels.
struct LabelTextFormat {
    char FontName[60];
    int32_t FontSize;
    int32_t Bold;
    int32_t Italic;
    int32_t Underline;
    int32_t Strikethrough;
    int32_t Alignment; // 0 left, 1 right, 2 centred
    int32_t TextColour;
    int32_t InnerDistance[4];
    int32_t LineSpacing; // percent of single spacing
    int32_t Further1;
    int32_t Further2;
    uint8_t Reserved[100];
};
// The four InnerDistance values fill bytes 88 to 103, so LineSpacing starts at 104; Reserved takes
// the 100 bytes from 116 to the end.
static_assert(sizeof(LabelTextFormat) == 216 && offsetof(LabelTextFormat, LineSpacing) == 104 &&
              offsetof(LabelTextFormat, Reserved) == 116);

template <class C, class W>
    requires std::is_same_v<std::remove_const_t<W>, LabelTextFormat>
constexpr void mapFields(C& c, W& w)
{
    c.text(0, 60, w.FontName);
    c.i32(60, w.FontSize);
    c.i32(64, w.Bold);
    c.i32(68, w.Italic);
    c.i32(72, w.Underline);
    c.i32(76, w.Strikethrough);
    c.i32(80, w.Alignment);
    c.i32(84, w.TextColour);
    c.i32(88, w.InnerDistance[0]);
    c.i32(92, w.InnerDistance[1]);
    c.i32(96, w.InnerDistance[2]);
    c.i32(100, w.InnerDistance[3]);
    c.i32(104, w.LineSpacing);
    c.i32(108, w.Further1);
    c.i32(112, w.Further2);
    // Passed as raw bytes rather than text or integers, so no meaning is put on them.
    c.bytes(116, w.Reserved);
}

} // namespace rw
