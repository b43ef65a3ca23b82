#pragma once
// The stored forms of engine records that the program writes and reads in
// files of its own (the clipboard file and diagram templates, symbol library
// files, the oldest diagram format) and in which it holds a cell while it
// edits it, with the converters between them and the engine's wide records.
//
// A stored form is a byte array in its exact file layout (little-endian, no
// gaps). Where it is one of the engine's packed layouts it is that type, and
// its converters are the engine's `rw::widen` / `rw::narrow`; the older forms
// exist only here. Every converter is a pure function: it returns a new record
// and touches nothing else. Widening sign-extends 16-bit words and
// zero-extends bytes; narrowing keeps the low 16 or 8 bits; texts are cut or
// blank-padded to the target length.

#include "shared/le_codec.h"
#include "shared/records/highlighted_area.h"
#include "shared/records/records.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace relaywright {

// --- current forms (the engine's packed layouts) ---------------------------
using StoredLadIndexCell = rw::LadIndexPacked;              // 61 bytes
using StoredLadSymbol = rw::LadSymbolPacked;                // 200 bytes
using SymbolPropertiesRecord = rw::SymbolPropertiesPacked;  // 120 bytes
using StoredLadDraw = rw::SymbolDrawingObjectPacked;        // 36 bytes
using StoredXfmr = rw::XfmrPacked;                          // 24 bytes
using StoredPowerPoint = rw::PowerPointPacked;              // 19 bytes
using StoredLadAssignment = rw::LadAssignmentPacked;        // 20 bytes
using StoredCommonPoint = rw::CommonPointPacked;            // 5 bytes
using StoredDisplayRecord = rw::DisplayRecordPacked;        // 18 bytes
using StoredSymbolSize = rw::SymbolSizePacked;              // 8 bytes
using StoredRect = std::array<uint8_t, 8>;                  // four int16
using StoredTextStyle = rw::FontOptionsPacked;              // 48 bytes
using StoredDrawingObjectOld = rw::DrawingObjectPacked;     // 52 bytes
using StoredPanelButton = rw::PbAssignmentPacked;           // 153 bytes

// --- older forms, read only -------------------------------------------------
using StoredLadIndexCellRev3 = rw::OldCell57;               // 57 bytes
using StoredLadIndexCellRev2 = rw::OldCell42;               // 42 bytes
using StoredLadIndexCellRev1 = std::array<uint8_t, 33>;
using StoredLadSymbolOld = rw::LadSymbol100;                // 186 bytes
using SymbolPropertiesRecordOld = std::array<uint8_t, 106>;
using StoredLadDrawV12 = rw::SymbolDrawingObjectV12;        // 26 bytes
using StoredXfmrOld = std::array<uint8_t, 9>;
using StoredHighlightAreaOld = std::array<uint8_t, 80>;

// The old panel button: the fields of `StoredPanelButton` with the label as a
// variable text (int16 length and its bytes) in place of the 60 characters.
struct StoredPanelButtonOld {
    static constexpr size_t kHeadSize = rw::PbAssignmentOffset::Caption; // 77
    static constexpr size_t kTailSize =
        std::tuple_size_v<StoredPanelButton> - kHeadSize - rw::PbAssignmentOffset::CaptionLength; // 16

    std::array<uint8_t, kHeadSize> head{}; // the five groups of eleven entries
    std::string label;                     // single-byte text as stored
    std::array<uint8_t, kTailSize> tail{}; // seven int16 and two bytes
};

// A rectangle of four 32-bit values (left, top, right, bottom).
struct LongRect {
    int32_t Left;
    int32_t Top;
    int32_t Right;
    int32_t Bottom;
};
static_assert(sizeof(LongRect) == 16);

template <class C, class W>
    requires std::is_same_v<std::remove_const_t<W>, LongRect>
constexpr void mapFields(C& c, W& w)
{
    c.i16(0, w.Left);
    c.i16(2, w.Top);
    c.i16(4, w.Right);
    c.i16(6, w.Bottom);
}
static_assert(rw::kPackedSize<LongRect> == std::tuple_size_v<StoredRect>);


// --- cells --------------------------------------------------------------------
// The line style of a symbol class; null asks the engine (GETCLASSLINESTYLE).
using ClassLineStyleLookup = int32_t (*)(int32_t symbolClass);

StoredLadIndexCell PackLadIndex(const rw::LADINDEX& cell);
rw::LADINDEX UnpackLadIndex(const StoredLadIndexCell& cell);
StoredLadIndexCell UpgradeLadIndexRev3(const StoredLadIndexCellRev3& old);
// `symbolClass` is the class of the cell's symbol (byte 76 of its symbol record
// in the same file; 0 when the symbol pointer is below 1).
StoredLadIndexCell UpgradeLadIndexRev2(const StoredLadIndexCellRev2& old, int32_t symbolClass,
                                       ClassLineStyleLookup lineStyleOf = nullptr);
StoredLadIndexCell UpgradeLadIndexRev1(const StoredLadIndexCellRev1& old, int32_t symbolClass,
                                       ClassLineStyleLookup lineStyleOf = nullptr);

// --- symbols ------------------------------------------------------------------
StoredLadSymbol PackLadSymbol(const rw::LADSYMBOL& symbol);
rw::LADSYMBOL UnpackLadSymbol(const StoredLadSymbol& symbol);
StoredLadSymbol UpgradeStoredLadSymbol(const StoredLadSymbolOld& old);
SymbolPropertiesRecord UpgradeSymbolProperties(const SymbolPropertiesRecordOld& old);
rw::SymbolProperties ExpandSymbolProperties(const SymbolPropertiesRecord& properties);

// --- draw primitives and drawing objects ---------------------------------------
StoredLadDraw PackLadDraw(const rw::SYMBOLDRAWINGOBJECT& primitive);
rw::SYMBOLDRAWINGOBJECT UnpackLadDraw(const StoredLadDraw& primitive);
// The older primitive, as the engine converts it: offsets 2 and 3 and the last
// two int32 become 0.
StoredLadDraw UpgradeLadDrawV12(const StoredLadDrawV12& old);
// A drawing object kept as a draw primitive.
StoredLadDraw PackDrawingObject(const rw::DRAWINGOBJECT& object);
StoredDrawingObjectOld PackStoredDrawingObject(const rw::DRAWINGOBJECT& object);
rw::DRAWINGOBJECT UnpackStoredDrawingObject(const StoredDrawingObjectOld& object);

// --- transformers, power points, assignments, common points --------------------
StoredXfmr PackXfmr(const rw::XFMR& xfmr);
rw::XFMR UnpackXfmr(const StoredXfmr& xfmr);
StoredXfmr UpgradeXfmr(const StoredXfmrOld& old);
StoredPowerPoint PackPowerPoint(const rw::POWERPOINT& point);
rw::POWERPOINT UnpackPowerPoint(const StoredPowerPoint& point);
StoredLadAssignment PackLadAssignment(const rw::LADASSIGNMENT& assignment);
rw::LADASSIGNMENT UnpackLadAssignment(const StoredLadAssignment& assignment);
StoredCommonPoint PackCommonPoint(const rw::COMMONPOINT& point);
rw::COMMONPOINT UnpackCommonPoint(const StoredCommonPoint& point);

// --- display records and text styles --------------------------------------------
StoredDisplayRecord PackDisplayStructure(const rw::DisplayRecord& display);
rw::DisplayRecord UnpackDisplayStructure(const StoredDisplayRecord& display);
StoredSymbolSize PackSymbolSizeStructure(const rw::SymbolSize& size);
rw::SymbolSize UnpackSymbolSizeStructure(const StoredSymbolSize& size);
LongRect UnpackStoredRect(const StoredRect& rect);
StoredTextStyle PackDescriptionStructure(const rw::FONTOPTIONS& style);
rw::FONTOPTIONS UnpackDescriptionStructure(const StoredTextStyle& style);

// --- panel buttons and the highlighted area -------------------------------------
StoredPanelButton PackPanelButton(const rw::PBASSIGNMENT& button);
rw::PBASSIGNMENT UpgradePanelButton(const StoredPanelButton& button);
StoredPanelButton ConvertOldPanelButtonRecord(const StoredPanelButtonOld& old);
rw::HighlightedArea UpgradeHighlightArea(const StoredHighlightAreaOld& old);

// --- reading stored forms from file bytes ---------------------------------------
// Each takes the next record from the reader; a short buffer (or, for the old
// panel button, a negative label length) gives nullopt and reads nothing past
// the end.
template <size_t N> std::optional<std::array<uint8_t, N>> readStored(rw::le::Reader& in)
{
    if (in.remaining() < N) return std::nullopt;
    std::array<uint8_t, N> out{};
    in.bytes(out.data(), N);
    return out;
}
std::optional<StoredPanelButtonOld> readStoredPanelButtonOld(rw::le::Reader& in);

} // namespace relaywright
