// Symbols, draw primitives, drawing objects, transformers, power points,
// assignments, common points, display records, text styles, panel buttons and
// the highlighted area in their stored forms.

#include "app/records/stored_records.h"

#include "engine/rw16.h"

#include <algorithm>
#include <cstring>

namespace relaywright {
namespace {

// The caller names both the wide type and N, since N appears only in the return type and cannot be
// deduced. N has to be the packed size of that record, as in the 200 given for a symbol. The array
// starts cleared, so a byte the engine's layout leaves out is stored as 0.
template <class Wide, size_t N> std::array<uint8_t, N> narrowed(const Wide& wide)
{
    std::array<uint8_t, N> out{};
    rw::narrow(wide, out);
    return out;
}

// N is deduced from the argument here, so callers name only the wide type.
template <class Wide, size_t N> Wide widened(const std::array<uint8_t, N>& packed)
{
    Wide out{};
    rw::widen(packed, out);
    return out;
}

// The properties block inside the stored symbol.
constexpr size_t kPropertiesOffset = rw::LadSymbolOffset::Text1;

} // namespace

// --- symbols ------------------------------------------------------------------

StoredLadSymbol PackLadSymbol(const rw::LADSYMBOL& symbol) { return narrowed<rw::LADSYMBOL, 200>(symbol); }

rw::LADSYMBOL UnpackLadSymbol(const StoredLadSymbol& symbol) { return widened<rw::LADSYMBOL>(symbol); }

StoredLadSymbol UpgradeStoredLadSymbol(const StoredLadSymbolOld& old)
{
    StoredLadSymbol out{};
    rw::convertLadSymbol100(old, out);
    return out;
}

// Takes the bare 106-byte block and returns the 120-byte one by way of a whole symbol, so both
// upgrades share one set of rules.
SymbolPropertiesRecord UpgradeSymbolProperties(const SymbolPropertiesRecordOld& old)
{
    // The same upgrade as the properties block of an old symbol.
    StoredLadSymbolOld symbol{};
    // The rest of the 186-byte symbol stays zero. The block must start at the same offset in the
    // old and the current symbol, and that offset can be at most 80: 80 + 106 = 186 here, 80 + 120
    // = 200 in the upgraded form.
    std::copy(old.begin(), old.end(), symbol.begin() + kPropertiesOffset);
    const StoredLadSymbol upgraded = UpgradeStoredLadSymbol(symbol);
    SymbolPropertiesRecord out{};
    std::copy_n(upgraded.begin() + kPropertiesOffset, out.size(), out.begin());
    return out;
}

// Works on the properties block alone; an old block has to go through UpgradeSymbolProperties
// first.
rw::SymbolProperties ExpandSymbolProperties(const SymbolPropertiesRecord& properties)
{
    return widened<rw::SymbolProperties>(properties);
}

// --- draw primitives and drawing objects ----------------------------------------

StoredLadDraw PackLadDraw(const rw::SYMBOLDRAWINGOBJECT& primitive)
{
    return narrowed<rw::SYMBOLDRAWINGOBJECT, 36>(primitive);
}

rw::SYMBOLDRAWINGOBJECT UnpackLadDraw(const StoredLadDraw& primitive)
{
    return widened<rw::SYMBOLDRAWINGOBJECT>(primitive);
}

StoredLadDraw UpgradeLadDrawV12(const StoredLadDrawV12& old)
{
    StoredLadDraw out{};
    CONVERTV12TOSYMBOLDRAWINGOBJECTSTRUCTURE(old, out);
    return out;
}

// Fields are placed one by one because the two records differ in layout: Spare2 becomes the
// display bits and Spare1 the flow bits. Bytes not written here stay 0.
StoredLadDraw PackDrawingObject(const rw::DRAWINGOBJECT& object)
{
    using P = rw::SymbolDrawingObjectOffset;
    StoredLadDraw out{};
    out[P::Kind] = static_cast<uint8_t>(object.ObjectType);
    out[P::DisplayBits] = static_cast<uint8_t>(object.Spare2);
    out[P::FlowBits] = static_cast<uint8_t>(object.Spare1);
    const int32_t words[8] = {object.X1,     object.Y1,     object.X2,     object.Y2,
                              object.Param1, object.Param2, object.Param3, object.Param4};
    // The eight words lie next to each other from X1 on, in the order of the array. Each keeps its
    // low 16 bits: -5 is stored as FFFB hex and reads back as -5, but 70000 would come back as
    // 4464.
    for (size_t i = 0; i < 8; ++i) rw::le::storeU16(out.data() + P::X1 + 2 * i, static_cast<uint16_t>(words[i]));
    rw::le::storeI32(out.data() + P::PenColour, object.ForeColor);
    rw::le::storeI32(out.data() + P::FillColour, object.FillColor);
    return out;
}

StoredDrawingObjectOld PackStoredDrawingObject(const rw::DRAWINGOBJECT& object)
{
    // A copy is changed, so the caller's object keeps its Spare1.
    rw::DRAWINGOBJECT written = object;
    written.Spare1 = 0; // the second byte is stored as 0
    return narrowed<rw::DRAWINGOBJECT, 52>(written);
}

// Clears Spare1 whatever the file holds, so writing an object and reading it back loses that
// field.
rw::DRAWINGOBJECT UnpackStoredDrawingObject(const StoredDrawingObjectOld& object)
{
    rw::DRAWINGOBJECT out = widened<rw::DRAWINGOBJECT>(object);
    out.Spare1 = 0; // the second byte is not used
    return out;
}

// --- transformers, power points, assignments, common points --------------------

StoredXfmr PackXfmr(const rw::XFMR& xfmr) { return narrowed<rw::XFMR, 24>(xfmr); }

rw::XFMR UnpackXfmr(const StoredXfmr& xfmr) { return widened<rw::XFMR>(xfmr); }

// Grows 9 bytes to 24 by opening a gap for the winding type after the kind: the head keeps its
// offsets, and what followed the kind moves up to start at the orientation.
StoredXfmr UpgradeXfmr(const StoredXfmrOld& old)
{
    using X = rw::XfmrOffset;
    StoredXfmr out{};
    std::copy_n(old.begin(), X::Kind + 1, out.begin()); // rung, plane, column, kind
    out[X::WindingType] = 0;                            // the field the old form lacks
    std::copy(old.begin() + X::Kind + 1, old.end(), out.begin() + X::Orientation);
    // The label texts run to the end of the record and are blank-padded, so they are filled with
    // spaces; the cleared array would leave zero bytes in them.
    std::fill(out.begin() + X::Label1, out.end(), static_cast<uint8_t>(' '));
    return out;
}

StoredPowerPoint PackPowerPoint(const rw::POWERPOINT& point) { return narrowed<rw::POWERPOINT, 19>(point); }

rw::POWERPOINT UnpackPowerPoint(const StoredPowerPoint& point) { return widened<rw::POWERPOINT>(point); }

StoredLadAssignment PackLadAssignment(const rw::LADASSIGNMENT& assignment)
{
    return narrowed<rw::LADASSIGNMENT, 20>(assignment);
}

rw::LADASSIGNMENT UnpackLadAssignment(const StoredLadAssignment& assignment)
{
    return widened<rw::LADASSIGNMENT>(assignment);
}

StoredCommonPoint PackCommonPoint(const rw::COMMONPOINT& point) { return narrowed<rw::COMMONPOINT, 5>(point); }

rw::COMMONPOINT UnpackCommonPoint(const StoredCommonPoint& point) { return widened<rw::COMMONPOINT>(point); }

// --- display records and text styles --------------------------------------------

StoredDisplayRecord PackDisplayStructure(const rw::DisplayRecord& display)
{
    return narrowed<rw::DisplayRecord, 18>(display);
}

rw::DisplayRecord UnpackDisplayStructure(const StoredDisplayRecord& display)
{
    return widened<rw::DisplayRecord>(display);
}

StoredSymbolSize PackSymbolSizeStructure(const rw::SymbolSize& size) { return narrowed<rw::SymbolSize, 8>(size); }

rw::SymbolSize UnpackSymbolSizeStructure(const StoredSymbolSize& size) { return widened<rw::SymbolSize>(size); }

// Each side is a signed 16-bit word, so negative coordinates keep their sign.
LongRect UnpackStoredRect(const StoredRect& rect) { return widened<LongRect>(rect); }

StoredTextStyle PackDescriptionStructure(const rw::FONTOPTIONS& style)
{
    return narrowed<rw::FONTOPTIONS, 48>(style);
}

rw::FONTOPTIONS UnpackDescriptionStructure(const StoredTextStyle& style) { return widened<rw::FONTOPTIONS>(style); }

// --- panel buttons ------------------------------------------------------------------

StoredPanelButton PackPanelButton(const rw::PBASSIGNMENT& button) { return narrowed<rw::PBASSIGNMENT, 153>(button); }

// Despite its name this only widens the current 153-byte form; an old button goes through
// ConvertOldPanelButtonRecord first.
rw::PBASSIGNMENT UpgradePanelButton(const StoredPanelButton& button) { return widened<rw::PBASSIGNMENT>(button); }

// Head and tail are copied unchanged around the label, which takes a fixed 60 characters: 77 + 60
// + 16 = 153 bytes.
StoredPanelButton ConvertOldPanelButtonRecord(const StoredPanelButtonOld& old)
{
    using B = rw::PbAssignmentOffset;
    StoredPanelButton out{};
    std::copy(old.head.begin(), old.head.end(), out.begin());
    // A label of 5 characters gets 55 blanks after it; one of 70 loses its last 10.
    rw::le::storeText(out.data() + B::Caption, old.label, B::CaptionLength);
    std::copy(old.tail.begin(), old.tail.end(), out.begin() + B::Caption + B::CaptionLength);
    return out;
}

// Reads head, label length, label and tail in file order, at least 77 + 2 + 0 + 16 = 95 bytes. On
// failure the reader is not put back: parts already taken stay consumed, so the caller cannot
// simply go on with the next record.
std::optional<StoredPanelButtonOld> readStoredPanelButtonOld(rw::le::Reader& in)
{
    StoredPanelButtonOld button;
    const auto head = readStored<StoredPanelButtonOld::kHeadSize>(in);
    if (!head || in.remaining() < 2) return std::nullopt;
    button.head = *head;
    const int16_t length = in.i16();
    // The sign is tested before the length is cast to an unsigned size. Length 0 passes and gives
    // an empty label.
    if (length < 0 || in.remaining() < static_cast<size_t>(length)) return std::nullopt;
    button.label = in.text(static_cast<size_t>(length));
    const auto tail = readStored<StoredPanelButtonOld::kTailSize>(in);
    if (!tail) return std::nullopt;
    button.tail = *tail;
    return button;
}

// --- the highlighted area ----------------------------------------------------------

rw::HighlightedArea UpgradeHighlightArea(const StoredHighlightAreaOld& old)
{
    // Leading values: three int16, two bytes, two int16, two int16, one int16,
    // two bytes; then rectangles A[0..2] at 20, B[0..2] at 44, C at 68. The
    // third rectangles of A and B have no place in the current record; C fills
    // both of the program's own rectangles.
    constexpr bool kIsWord[12] = {true, true, true, false, false, true, true, true, true, true, false, false};
    constexpr size_t kRectsA = 20, kRectsB = 44, kRectC = 68, kTail = 76, kRectSize = 8;

    // 12 leading values, six rectangles of four sides and two closing words: 12 + 24 + 2 = 38.
    std::array<int32_t, 38> values{};
    size_t at = 0;
    for (size_t i = 0; i < 12; ++i) {
        values[i] = kIsWord[i] ? rw::le::loadI16(old.data() + at) : rw::le::loadU8(old.data() + at);
        // Eight words and four bytes add up to 20, which is where the first rectangle starts.
        at += kIsWord[i] ? 2 : 1;
    }
    // Widens the rectangle at byte `offset` into four entries starting at `value`; the index is
    // the lambda's own copy, so each call names its start.
    const auto putRect = [&](size_t value, size_t offset) {
        StoredRect stored{};
        std::copy_n(old.begin() + offset, stored.size(), stored.begin());
        const LongRect rect = UnpackStoredRect(stored);
        for (int32_t side : {rect.Left, rect.Top, rect.Right, rect.Bottom}) values[value++] = side;
    };
    putRect(12, kRectsA);
    putRect(16, kRectsA + kRectSize);
    // Skips A[2] at bytes 36 to 43; the last B call likewise leaves out B[2] at 60 to 67.
    putRect(20, kRectsB);
    putRect(24, kRectsB + kRectSize);
    putRect(28, kRectC);
    putRect(32, kRectC);
    values[36] = rw::le::loadI16(old.data() + kTail);
    values[37] = rw::le::loadI16(old.data() + kTail + 2);

    std::array<uint8_t, sizeof(rw::HighlightedArea)> image{};
    // The values become consecutive 32-bit words, which decodeWide turns into the record. Their
    // order must therefore match its field order, and the record must hold at least 38 * 4 = 152
    // bytes.
    for (size_t i = 0; i < values.size(); ++i) rw::le::storeI32(image.data() + 4 * i, values[i]);
    rw::HighlightedArea out{};
    rw::decodeWide(image, out);
    return out;
}

} // namespace relaywright
