/*
 * Draws a rung number or a list of contact locations as Arial text, in place of a symbol's
 * picture. drawReferenceSymbolText reads the value out of the cell and hands it to one of the two
 * drawing functions; the exported functions at the end check their raw arguments and go to the
 * same two. Both take the font size from the zoom of the display entry and the colour from the
 * chosen scheme, and restore the context's text colour on leaving.
 */
#include "engine/display/reference_texts.h"

#include "engine/display/primitives.h"
#include "engine/display/symbol_geometry.h"
#include "engine/display/zoom_state.h"
#include "engine/model/configuration.h"
#include "engine/rw16.h"
#include "engine/simulation/log_texts.h"
#include "engine/simulation/rung_numbers.h"
#include "platform/gdi/rect_ops.h"
#include "shared/le_codec.h"
#include "shared/vbmath.h"

#include <algorithm>
#include <string>
#include <vector>

namespace rw16 {
namespace {

constexpr int32_t kTextColourWord = 13; // QB colour 0 of the scheme
constexpr int32_t kRungNumberLeftMargin = 8;
constexpr int32_t kRungNumberRightMargin = 2;
constexpr int32_t kRightJustified = 1;
constexpr int32_t kContactLocationPoints = 8;
constexpr int32_t kLineSpacing = 2;
constexpr int32_t kItemSpacing = 2;
constexpr int32_t kSeparatorWidth = 4; // an underline starts past the comma
constexpr std::uint32_t kOneLine = gdi::DT_VCENTER | gdi::DT_SINGLELINE | gdi::DT_LEFT;

// Arial of `points` at the zoom of the display entry, the product rounded.
gdi::HFONT referenceFont(int32_t window, int32_t points)
{
    // At zoom 1 and 8 points, MulDiv turns 8 * 96 / 72 into 11 and the height passed is -11. The
    // minus sign makes GDI match the character height; a positive value would mean the cell height
    // and give smaller letters.
    const int32_t size = rw::roundHalfEven(static_cast<double>(zoomFactor(window)) * points);
    return gdi::CreateFontA(-gdi::MulDiv(size, 96, 72), 0, 0, 0, gdi::FW_NORMAL, 0, 0, 0, gdi::ANSI_CHARSET, 0, 0,
                            gdi::NONANTIALIASED_QUALITY, 0, "Arial");
}

gdi::COLORREF textColour(int32_t scheme)
{
    return static_cast<gdi::COLORREF>(schemeWord(scheme == 0 ? kScreenScheme : kPrintScheme, kTextColourWord));
}

// The text colour of the device context for the length of one text.
class TextColour {
public:
    TextColour(gdi::HDC dc, gdi::COLORREF colour) : dc_(dc), previous_(gdi::SetTextColor(dc, colour)) {}
    ~TextColour() { gdi::SetTextColor(dc_, previous_); }
    TextColour(const TextColour&) = delete;
    TextColour& operator=(const TextColour&) = delete;

private:
    gdi::HDC dc_;
    gdi::COLORREF previous_;
};

// One item of a contact-location text: six characters, the first "_" for an
// underlined label, the other five the label.
struct ContactLocationItem {
    std::string label;
    bool underlined = false;
};

std::vector<ContactLocationItem> contactLocationItems(std::string_view text)
{
    const auto width = static_cast<int32_t>(kContactLocationFieldWidth);
    // The count is rounded, not cut off: with six-character fields, 16 characters give 2.67 and so
    // 3 items, the last with 4 characters, while 14 give 2.33 and the trailing 2 characters are
    // dropped. An exact half goes to the even count: 15 characters give 2 items, 21 give 4.
    const int32_t count = rw::roundHalfEven(static_cast<double>(text.size()) / width);
    std::vector<ContactLocationItem> items;
    for (int32_t i = 0; i < count; ++i) {
        const size_t start = std::min(text.size(), static_cast<size_t>(i * width));
        const std::string_view field = text.substr(start, kContactLocationFieldWidth);
        ContactLocationItem item;
        item.underlined = !field.empty() && field.front() == '_';
        // The first character is skipped whether it is "_" or not; the min lets an empty field
        // through as an empty label.
        item.label = rw::le::trim(field.substr(std::min<size_t>(1, field.size())));
        items.push_back(std::move(item));
    }
    return items;
}

// Sets the rectangle's right and bottom to the extent of the text from its left and top.
void measure(gdi::HDC dc, const std::string& text, gdi::RECT& r)
{
    gdi::DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, gdi::DT_CALCRECT | kOneLine);
}

void drawLine(gdi::HDC dc, const std::string& text, gdi::RECT r)
{
    gdi::DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, kOneLine);
}

} // namespace

bool isReferenceSymbolClass(int32_t symbolClass)
{
    return symbolClass == kRungNumberClass || symbolClass == kContactLocationClass;
}

void drawRungNumberText(gdi::HDC dc, int32_t window, const PixelBox& box, int32_t number, int32_t scheme)
{
    ToolSelection tools(dc);
    tools.selectOwned(referenceFont(window, rungNumberFontSize()));
    const TextColour colour(dc, textColour(scheme));
    const std::string text = signedNumberText(number);
    // The margins are fixed pixels that the zoom does not scale. A box from 100 to 140 gives a
    // text rectangle from 92 to 142.
    gdi::RECT r{box.left - kRungNumberLeftMargin, box.top, box.right + kRungNumberRightMargin, box.bottom};
    const std::uint32_t side = rungNumberJustification() == kRightJustified ? gdi::DT_RIGHT : gdi::DT_LEFT;
    gdi::DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, gdi::DT_VCENTER | gdi::DT_SINGLELINE | side);
}

// The items run on from left to right, each after a comma, inside the bounds
// (the box's top-left and the display rectangle's size); an item that passes
// the right edge starts the next line, or, when that line would not fit,
// "..." takes its place and ends the text.
void drawContactLocationText(gdi::HDC dc, int32_t window, const PixelBox& box, const gdi::RECT& display,
                             std::string_view text, int32_t scheme)
{
    const gdi::COLORREF ink = textColour(scheme);
    ToolSelection tools(dc);
    tools.selectOwned(referenceFont(window, kContactLocationPoints));
    tools.selectOwned(gdi::CreatePen(gdi::PS_SOLID, 1, ink));
    const TextColour colour(dc, ink);
    const gdi::RECT bounds{box.left, box.top, box.left + display.right + 1, box.top + display.bottom + 1};
    // Seeded so that the first item, which starts one pixel after this right edge, lands exactly
    // on bounds.left. The zeros for left and bottom are overwritten before they are read.
    gdi::RECT running{0, bounds.top - 1, bounds.left - 1, 0};
    int32_t lineHeight = -1;
    bool firstItem = true;
    for (const ContactLocationItem& item : contactLocationItems(text)) {
        bool separated = !firstItem;
        std::string shown = (separated ? "," : "") + item.label;
        running.left = running.right + 1;
        measure(dc, shown, running);
        if (lineHeight < 0) lineHeight = running.bottom - running.top;
        if (running.right > bounds.right) {
            // Asks whether one more line still fits; its bottom would be running.bottom + 2 +
            // lineHeight. With height 14, bounds.top 100 and bounds.bottom 141, the lines end at
            // 113 and 129; a third would end at 145, so "..." is drawn at the end of the second.
            if (bounds.bottom < running.bottom + lineHeight + kLineSpacing) {
                drawLine(dc, "...", running);
                return;
            }
            // An item that opens a line drops its comma, so it is measured again and its underline
            // starts at its left edge.
            separated = false;
            shown = item.label;
            running.left = bounds.left;
            running.top = running.bottom + kLineSpacing;
            measure(dc, shown, running);
        }
        // Added after the edge test, so an item's own trailing gap never causes a wrap.
        running.right += kItemSpacing;
        drawLine(dc, shown, running);
        if (item.underlined) {
            gdi::MoveToEx(dc, running.left + (separated ? kSeparatorWidth : 0), running.bottom - 1, nullptr);
            gdi::LineTo(dc, running.right - 1, running.bottom - 1);
        }
        firstItem = false;
    }
}

void drawReferenceSymbolText(gdi::HDC dc, int32_t window, const PixelBox& box, int32_t symbolClass,
                             const PackedCell& cell, int32_t scheme)
{
    if (symbolClass == kRungNumberClass) {
        drawRungNumberText(dc, window, box, shownRungNumber(cell), scheme);
        return;
    }
    const float entry = cellFloat(cell, rw::LadIndexOffset::Property1);
    // The form !(entry > 0) turns NaN away along with zero and negative values.
    if (symbolClass != kContactLocationClass || !(entry > 0)) return;
    const int32_t n = rw::roundHalfEven(entry);
    drawContactLocationText(dc, window, box, contactLocationRect(n), contactLocationText(n), scheme);
}

} // namespace rw16

using namespace rw16;

namespace {
bool isDisplayEntry(int32_t window) { return window >= 0 && window <= kReferenceEntry; }
} // namespace

void DRAWRUNGNUMBERTEXT(int32_t dc, int32_t window, const int32_t* box, int32_t number, int32_t scheme)
{
    if (box && isDisplayEntry(window)) drawRungNumberText(dc, window, toPixelBox(box), number, scheme);
}

void DRAWCONTACTLOCATIONTEXT(int32_t dc, int32_t window, const int32_t* box, const gdi::RECT& display,
                             const char* text, int32_t scheme)
{
    // The null test has to come before text turns into a string_view, whose constructor reads up
    // to the terminating zero.
    if (box && text && isDisplayEntry(window))
        drawContactLocationText(dc, window, toPixelBox(box), display, text, scheme);
}
