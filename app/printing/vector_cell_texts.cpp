/*
 * Draws the texts that belong to cells: descriptions, wire numbers, ID box texts, rung numbers and
 * contact locations. The first three take their font from the engine's options, size the shared
 * measure box, give it the text and let AddVDWrappedText add the result. That box is state common
 * to them all, so its font, size and text must be set before each wrapped text. Their boxes are
 * flipped here and go on with flip height 0, whereas rung numbers and contact locations pass
 * engine y values and leave the flip to the adder.
 */
#include "app/printing/vector_cell_texts.h"

#include "app/printing/vector_adders.h"
#include "app/printing/vector_cells.h"
#include "app/printing/vector_text.h"
#include "app/records/engine_codes.h"
#include "engine/rw16.h"
#include "shared/le_codec.h"
#include "shared/vbmath.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace relaywright {
namespace {

constexpr int32_t kNoText = -1;
constexpr int32_t kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2;
constexpr int32_t kAlignBottom = 2;
constexpr int32_t kIdBoxVerticalCode = 0, kContactLocationVerticalCode = 1;
constexpr double kCellTextPenWidth = 1.0;
// Added to an engine y, so it moves the number down.
constexpr int32_t kRungNumberDrop = 9;
constexpr int32_t kContactLocationItemLength = 6;
constexpr int32_t kContactLocationLineGap = 3;
constexpr int32_t kContactLocationItemGap = 2;
// Added to a y of the drawing, after the flip, so it moves the line up.
constexpr int32_t kUnderlineRise = 2;

VdFont fontOf(const rw::FONTOPTIONS& options)
{
    return VdFont{rw::le::trim(VdEngineText(options.FontIndex, GETFONTNAMELENGTH, GETFONTNAME)), options.FontSize,
                  rw::bitSet(options.StyleBits, kBoldBit), rw::bitSet(options.StyleBits, kItalicBit),
                  rw::bitSet(options.StyleBits, kUnderlineBit)};
}

VdFont arial(float size) { return VdFont{"Arial", size, false, false, false}; }

// The same rule as in the adders, for values that are flipped before they get there; such values
// must go on with gridTarget(0) or they would be turned back.
double flipped(double y, double invertHeight) { return invertHeight != 0 ? invertHeight - y : y; }

VdBox symbolBoxOf(int32_t rung, int32_t plane, int32_t column)
{
    VdBox box{};
    GETSYMBOLBOXXY(1.0f, rung, plane, column, box.data(), 0, 0);
    return box;
}

// A text box of the engine with its top and bottom flipped.
VdTextBox flippedBox(const std::array<int32_t, 4>& box, double invertHeight)
{
    // After a flip the top is the larger value: with height 100, 20 to 50 becomes top 80 and
    // bottom 50. Code that takes sizes from the box must allow for either sign.
    return VdTextBox{double(box[0]), flipped(box[1], invertHeight), double(box[2]), flipped(box[3], invertHeight)};
}

// Rung by rung, both ends included. A return inside the visitor skips only that one cell.
template <class Visit>
void forEachCell(const VdGridRange& range, Visit visit)
{
    for (int32_t rung = range.rungStart; rung <= range.rungEnd; ++rung)
        for (int32_t column = range.colStart; column <= range.colEnd; ++column) visit(rung, column);
}

// The description texts and wire numbers: which cells, and how much wider
// than the box the measure box wraps.
struct WrappedCellTexts {
    void (*readOptions)(rw::FONTOPTIONS&);
    // Gets the symbol value of the cell in the plane being drawn and says whether this kind of
    // text belongs to it.
    bool (*serves)(int32_t symbolCode);
    int32_t measureWidthExtra;
};

void drawWrappedCellTexts(cad::Document& document, const VdGridRange& range, double invertHeight,
                          const WrappedCellTexts& kind)
{
    rw::FONTOPTIONS options{};
    kind.readOptions(options);
    const VdFont font = fontOf(options);
    // Declared outside the loops so that the font object lives as long as texts are being
    // measured.
    const VdMeasureBoxFont measureFont(font);
    const VdFontSetup setup = PrepareVDFont(document, font);
    const int32_t layoutType = ACCESSDIAGRAMSPACINGTEXTLAYOUTTYPE(0, 0);
    // The size last given to the measure box. It starts empty, which differs from every size, so
    // the first cell always sets it; following cells with an equal box skip the call.
    std::optional<std::pair<double, double>> measured;
    for (int32_t plane = kVerticalPlane; plane <= kHorizontalPlane; ++plane)
        forEachCell(range, [&](int32_t rung, int32_t column) {
            const int32_t description = GETLADINDEXDESCRIPTIONPTR(rung, plane, column);
            if (!kind.serves(GETLADINDEXSYMBOLPTR(rung, plane, column)) || description == kNoText) return;
            const VdBox cell = symbolBoxOf(rung, plane, column);
            std::array<int32_t, 4> engineBox{};
            GETDESCBOXXY(1.0f, layoutType, rung, plane, column, cell.data(), engineBox.data());
            VdTextBox box = flippedBox(engineBox, invertHeight);
            // The absolute value is needed because a flipped box has its bottom below its top:
            // left 10 and right 61 give 50, top 80 and bottom 50 give 31.
            const std::pair<double, double> size{std::abs(box.right - box.left - 1), std::abs(box.bottom - box.top - 1)};
            if (size != measured) {
                SizeVDMeasureBox(static_cast<int32_t>(size.first) + kind.measureWidthExtra,
                                 static_cast<int32_t>(size.second));
                measured = size;
            }
            // Unlike -1 above, a pointer of 0 gets this far, so the measure box has taken on the
            // cell's size although no text follows.
            if (description <= 0) return;
            const std::string text = VdEngineText(description, GETDESCRIPTIONTEXTLENGTH, GETDESCRIPTIONTEXT);
            SetVDMeasureBoxText(text);
            const bool horizontal = plane == kHorizontalPlane;
            // One unit in from the left and right edges. Texts of the horizontal plane are
            // centred, those of the vertical plane start at the left.
            box = VdTextBox{box.left + 1, box.top + 1, box.right - 1, box.bottom + (horizontal ? 1 : -1),
                            horizontal ? kAlignCentre : kAlignLeft, kAlignBottom};
            AddVDWrappedText(document, VectorMeasureBox(), text, setup.metrics, setup.widthFactor, box, setup.style,
                             options.TextColour, kCellTextPenWidth, gridTarget(0), kHangingCode, 0);
        });
}

// Where the text of ID box n (1..4) goes: its box moved by (dx, dy) and its
// alignment.
struct IdBoxPlace {
    // Both moves are applied after the flip, so a negative dy moves the text down in a flipped
    // drawing.
    int32_t dx;
    int32_t dy;
    int32_t align;
};
// Indexed by plane and then by n - 1: box 3 in plane 1 moves one unit left and two down and is
// aligned right.
constexpr std::array<std::array<IdBoxPlace, 4>, 2> kIdBoxPlaces{{
    {{{-1, -4, kAlignRight}, {-1, -4, kAlignRight}, {1, -4, kAlignLeft}, {1, -4, kAlignLeft}}}, // plane 0
    {{{-1, -4, kAlignRight}, {0, -4, kAlignLeft}, {-1, -2, kAlignRight}, {0, -2, kAlignLeft}}},  // plane 1
}};

struct IdBoxSize {
    int32_t width;
    int32_t height;
};
IdBoxSize idBoxSizeOf(const rw::FONTOPTIONS& options, int32_t plane)
{
    return plane == kVerticalPlane ? IdBoxSize{options.BoxWidth0, options.BoxHeight0}
                                   : IdBoxSize{options.BoxWidth2, options.BoxHeight2};
}

struct ContactLocationItem {
    std::string text;
    bool underlined = false;
};

// Six characters an item, whole items only; a first "_" marks an underlined
// item and becomes a blank; every item but the last ends with ",".
std::vector<ContactLocationItem> contactLocationItems(std::string_view text)
{
    // The text "_01203 04506" gives "01203," underlined and "04506" plain. Characters after the
    // last full six are dropped, so a text shorter than six gives no items and nothing is drawn.
    const size_t count = text.size() / kContactLocationItemLength;
    std::vector<ContactLocationItem> items;
    for (size_t i = 0; i < count; ++i) {
        std::string item(text.substr(i * kContactLocationItemLength, kContactLocationItemLength));
        const bool underlined = item.front() == '_';
        // Blanked before the trim, which then removes it, so the mark never shows in the drawing.
        if (underlined) item.front() = ' ';
        item = rw::le::trim(item);
        if (i + 1 < count) item += ",";
        items.push_back({std::move(item), underlined});
    }
    return items;
}

std::string withoutTrailingComma(std::string text)
{
    if (!text.empty() && text.back() == ',') text.pop_back();
    return text;
}

} // namespace

// Wire cells are left out because the same pointer holds their wire number, which
// DisplayDrawVDWireNumberTextProcedure draws; no cell gets both.
void DisplayDrawVDDescriptionTextProcedure(cad::Document& document, const VdGridRange& range, double invertHeight)
{
    drawWrappedCellTexts(document, range, invertHeight,
                         {GETDLLDESCRIPTIONZOOM100STRUCTURE,
                          [](int32_t code) { return code != kEmptyCell && code != kWireCell && code != kMultiCellPart; },
                          1});
}

void DisplayDrawVDWireNumberTextProcedure(cad::Document& document, const VdGridRange& range, double invertHeight)
{
    drawWrappedCellTexts(document, range, invertHeight,
                         {GETDLLWIREIDZOOM100STRUCTURE, [](int32_t code) { return code == kWireCell; }, 0});
}

void DisplayDrawVDTerminalIDText(cad::Document& document, const VdGridRange& range, double invertHeight)
{
    rw::FONTOPTIONS options{};
    GETDLLTERMINALIDZOOM100STRUCTURE(options);
    const VdFont font = fontOf(options);
    const VdMeasureBoxFont measureFont(font);
    const VdFontSetup setup = PrepareVDFont(document, font);
    for (int32_t plane = kVerticalPlane; plane <= kHorizontalPlane; ++plane) {
        const IdBoxSize size = idBoxSizeOf(options, plane);
        // A width or height of 1 or less leaves out every ID text of this plane, while the other
        // plane is still drawn.
        if (size.width <= 1 || size.height <= 1) continue;
        forEachCell(range, [&](int32_t rung, int32_t column) {
            const int32_t code = GETLADINDEXSYMBOLPTR(rung, plane, column);
            if (code == kEmptyCell || code == kMultiCellPart) return;
            const VdBox cell = symbolBoxOf(rung, plane, column);
            for (int32_t n = 1; n <= 4; ++n) {
                const int32_t pointer = GETLADINDEXIDBOXPTR(n, rung, plane, column);
                if (pointer <= 0) continue;
                std::array<int32_t, 4> engineBox{};
                GETIDBOXXYFROMSYMXY(1.0f, options, n, column, plane, cell.data(), engineBox.data());
                const std::string text = VdEngineText(pointer, GETIDBOXTEXTLENGTH, GETIDBOXTEXT);
                // Set for each text, without remembering the last size as the wrapped cell texts
                // do; size and text must both be in place before AddVDWrappedText gets the box.
                SizeVDMeasureBox(size.width + 3, size.height);
                SetVDMeasureBoxText(text);
                const IdBoxPlace& place = kIdBoxPlaces[static_cast<size_t>(plane)][static_cast<size_t>(n - 1)];
                const VdTextBox b = flippedBox(engineBox, invertHeight);
                // With flip height 100, an engine box from 20 to 30 becomes 80 to 70, and a dy of
                // -4 makes it 76 to 66.
                const VdTextBox box{b.left + place.dx, b.top + place.dy, b.right + place.dx, b.bottom + place.dy,
                                    place.align, kAlignBottom};
                AddVDWrappedText(document, VectorMeasureBox(), text, setup.metrics, setup.widthFactor, box,
                                 setup.style, options.TextColour, kCellTextPenWidth, gridTarget(0),
                                 kIdBoxVerticalCode, 1);
            }
        });
    }
}

void DrawVDRungNumberText(cad::Document& document, const VdCell& cell, double invertHeight)
{
    const VdFont font = arial(static_cast<float>(GETRUNGNUMBERFONTSIZE()));
    const std::string style = GetVDTextStyleName(document, font);
    const gdi::TEXTMETRIC metrics = GetFontTextMetrics(font);
    const bool rightJustified = GETRUNGNUMBERJUSTIFICATION() != 0;
    // The edge and the alignment passed below must change together: a right-justified number ends
    // at the cell's right edge, any other starts at the left one.
    const double x = rightJustified ? cell.box[2] : cell.box[0];
    // The y is still the engine's: a cell top of 40 gives 49, which a flip height of 200 turns
    // into 151. The font's ascent goes in as the text height, and AddVDText scales it by its
    // factor.
    AddVDText(document, x, cell.box[1] + kRungNumberDrop, VdNumberText(cell.cell.Property2), metrics.tmAscent, 1,
              style, {rightJustified ? cad::kAlignRight : cad::kAlignLeft, kHangingCode}, 0, 0,
              gridTarget(invertHeight));
}

void DrawVDContactLocationText(cad::Document& document, const VdCell& cell, const gdi::RECT& area,
                               std::string_view text, double invertHeight)
{
    const VdFont font = arial(8);
    const VdFontSetup setup = PrepareVDFont(document, font);
    const double ascent = setup.metrics.tmAscent;
    // All four limits are engine coordinates with y growing downwards; the area is relative to the
    // cell's corner, so the cell's position is added to its right and bottom.
    const double left = cell.box[0] - 1, top = cell.box[1] + 1;
    const double right = cell.box[0] + area.right - 1, bottom = cell.box[1] + area.bottom - 1;

    std::vector<ContactLocationItem> items = contactLocationItems(text);
    // Ids are kept instead of references, because a reference is good only until the next entity
    // is added to the same list.
    std::vector<cad::EntityId> added;
    double x = left, y = top;
    // Each item is placed first and measured afterwards; only when it sticks out on the right is
    // it moved to a new line or replaced.
    for (ContactLocationItem& item : items) {
        cad::Box bounds;
        cad::Entity& entity =
            AddVDText(document, x, y, item.text, ascent, setup.widthFactor, setup.style,
                      {cad::kAlignLeft, kContactLocationVerticalCode}, 0, 0, gridTarget(invertHeight), &bounds);
        added.push_back(entity.id());
        if (bounds.right > right) {
            // No room for another line: with y 41, ascent 10 and gap 3 the next line needs 54, so
            // a bottom of 53 is too small. The item then becomes "..." and the rest are not added.
            if (bottom < y + ascent + kContactLocationLineGap) {
                entity.text = "...";
                // Otherwise the loop below would underline the dots.
                item.underlined = false;
                break;
            }
            x = left;
            y += ascent + kContactLocationLineGap;
            // The entity is already stored, so the adder's flip no longer applies and y has to be
            // flipped by hand.
            std::get<cad::Text>(entity.shape).insertion = {x, flipped(y, invertHeight)};
            entity.text = rw::le::trim(entity.text);
            // Measured again, since the next item's x follows from the item's new place.
            bounds = document.boundingBox(entity);
        }
        x = bounds.right + kContactLocationItemGap;
    }
    // Runs after all texts are in, so that adding lines cannot spoil a reference still in use
    // above. After an early break there are fewer ids than items, but the same index still means
    // the same item.
    for (size_t i = 0; i < added.size(); ++i) {
        if (!items[i].underlined) continue;
        cad::Entity& entity = *document.find(added[i]);
        const std::string shown = entity.text;
        // The comma is taken off only for measuring, so that the line ends under the last
        // character before it, and is then put back.
        entity.text = withoutTrailingComma(shown);
        const cad::Box box = document.boundingBox(entity);
        entity.text = shown;
        // The box comes from the stored entity and is already in drawing coordinates, hence flip
        // height 0.
        AddVDLine(document, box.left, box.bottom + kUnderlineRise, box.right, box.bottom + kUnderlineRise, VdPen{},
                  gridTarget(0));
    }
}

// The shortest digits that read back as the same value, whatever the locale: 12 gives "12" and
// 12.5 gives "12.5". A failed conversion gives an empty string.
std::string VdNumberText(float value)
{
    std::array<char, 32> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return error == std::errc{} ? std::string(buffer.data(), end) : std::string();
}

} // namespace relaywright
