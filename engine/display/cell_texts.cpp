/*
 * Paints the texts of a block of ladder cells: wrapped descriptions and wire numbers, and
 * single-line terminal identifiers, each in its own box with an optional outline. Layer calls come
 * from the painters that setUpCellTexts installs or from the exported upper-case functions, and
 * both routes pack their arguments into a CellTextPass. The wrapping layers share one routine that
 * loads each text into an edit window and then draws it line by line where that window broke it.
 * The edit window must therefore hold the right font, size and text before its lines are read.
 * Font and colour stay selected for one layer call and are put back at its end.
 */
#include "engine/display/cell_texts.h"

#include "engine/display/display_options.h"
#include "engine/display/drawing_rendering.h"
#include "engine/display/primitives.h"
#include "engine/display/symbol_geometry.h"
#include "engine/model/configuration.h"
#include "engine/model/constants.h"
#include "engine/model/display_context.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/project_access.h"
#include "engine/model/setup.h"
#include "engine/model/texts_and_fonts.h"
#include "engine/rw16.h"
#include "platform/gdi/rect_ops.h"
#include "platform/user/user.h"
#include "shared/le_codec.h"
#include "shared/vbmath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace rw16 {
namespace {

// A bit number, not a mask: the flags are shifted right by it and tested with 1.
constexpr int32_t kLockedTextBit = 0;
constexpr int kPointsPerInch = 72;
constexpr int kPixelsPerInch = 96;
constexpr const char* kDefaultFace = "Arial";

// The ID-box fields of types 1..4.
constexpr std::array<CellField, 4> kIdBoxFields{cellfield::kIdBoxText1, cellfield::kIdBoxText2,
                                                cellfield::kWireIdText1, cellfield::kWireIdText2};

// Only the letters depend on this; outlines are still drawn at smaller zooms. A zoom equal to the
// limit shows no text.
bool showsTexts(float zoom) { return zoom > kSmallestTextZoom; }

// Outlines need all three conditions: the caller asks for them, the power is not running, and
// troubleshooting access mode is off.
bool outlinesDrawn(const CellTextPass& pass)
{
    const int32_t power = GETGLBPOWERSWITCH();
    return pass.outlines != 0 && !isPowerRunning(power) && !troubleshootingAccessMode();
}

gdi::HFONT createStyleFont(const rw::FONTOPTIONS& style)
{
    std::string face = rw::le::trim(textAt(fontTable(), style.FontIndex));
    if (face.empty()) face = kDefaultFace;
    // A size that is not finite becomes 0, since converting it to an integer would be undefined;
    // GDI then picks its default height. Halves round to even, so 10.5 gives 10 and 11.5 gives 12.
    const int32_t points = std::isfinite(style.FontSize) ? static_cast<int32_t>(rw::roundHalfEven(style.FontSize)) : 0;
    const bool bold = (style.StyleBits >> kTextStyleBold) & 1;
    // The negative height asks GDI for a character height instead of a cell height: 12 points
    // become 12 * 96 / 72 = 16, passed as -16.
    return gdi::CreateFontA(-gdi::MulDiv(points, kPixelsPerInch, kPointsPerInch), 0, 0, 0,
                            bold ? gdi::FW_BOLD : gdi::FW_DONTCARE, (style.StyleBits >> kTextStyleItalic) & 1,
                            (style.StyleBits >> kTextStyleUnderline) & 1, 0, gdi::DEFAULT_CHARSET, 0, 0,
                            gdi::NONANTIALIASED_QUALITY, 0, face.c_str());
}

// The font and text colour of one layer for the length of its call; the
// wrapping layers lend the font to the formatting box and give it the system
// font back at the end.
class LayerText {
public:
    LayerText(gdi::HDC dc, const rw::FONTOPTIONS& style, int32_t scheme, int32_t formatBox)
        : dc_(dc), formatBox_(formatBox), font_(createStyleFont(style))
    {
        previousFont_ = gdi::SelectObject(dc_, font_);
        previousColour_ = gdi::SetTextColor(dc_, static_cast<gdi::COLORREF>(convertToSchemeColor(scheme, style.TextColour)));
        // The edit window must measure with the same font that draws, or its line breaks would not
        // fit the box. A formatBox of 0 means the layer does no wrapping.
        if (formatBox_ != 0) user::SetWindowFont(formatBox_, font_, 0);
    }
    ~LayerText()
    {
        // The font is taken out of the device context and the edit window before it is deleted,
        // because GDI objects must not be deleted while still selected.
        gdi::SetTextColor(dc_, previousColour_);
        gdi::SelectObject(dc_, previousFont_);
        if (formatBox_ != 0) user::SetWindowFont(formatBox_, gdi::GetStockObject(gdi::SYSTEM_FONT), 0);
        gdi::DeleteObject(font_);
    }
    // The object owns its font, so a copy would delete the same handle twice.
    LayerText(const LayerText&) = delete;
    LayerText& operator=(const LayerText&) = delete;

private:
    gdi::HDC dc_;
    int32_t formatBox_;
    gdi::HFONT font_;
    gdi::HGDIOBJ previousFont_ = 0;
    gdi::COLORREF previousColour_ = 0;
};

// Which cells a wrapping layer serves, its style and its outline.
struct WrappedLayer {
    TextStyleKind style;
    int32_t outlineWord;
    bool (*serves)(int32_t symbolCode);
};

// This test and isWireCell exclude each other, so a cell's text is drawn by at most one wrapping
// layer. Empty cells and multi-cell parts are served by neither.
bool isSymbolCell(int32_t code) { return code != kWireCell && code != kMultiCellPart && code != 0; }
bool isWireCell(int32_t code) { return code == kWireCell; }

void drawWrappedLayer(const CellTextPass& pass, const WrappedLayer& layer)
{
    const rw::FONTOPTIONS* style = textStyle(layer.style, pass.window);
    // Returning before LayerText is built means nothing has been selected that would need
    // restoring.
    if (!style || !pass.clip) return;
    const int32_t formatBox = formatTextWindow();
    const LayerText text(pass.dc, *style, pass.scheme, formatBox);
    const bool outlines = outlinesDrawn(pass);
    const PixelBox visible = toPixelBox(pass.clip);
    // No real box has a size of -1, so the first text moves the edit window; after that it moves
    // only when the size changes.
    int32_t lastWidth = -1;
    int32_t lastHeight = -1;
    // The plane is the outermost loop, so the boxes of the whole vertical plane are painted before
    // those of the horizontal one.
    for (int32_t plane = kVerticalPlane; plane <= kHorizontalPlane; ++plane)
        for (int32_t rung = pass.firstRung; rung <= pass.lastRung; ++rung)
            for (int32_t column = pass.firstColumn; column <= pass.lastColumn; ++column) {
                const PackedCell* cell = ladderCell(rung, plane, column);
                if (!cell || !layer.serves(cellValue(*cell, cellfield::kSymbolCode))) continue;
                // Wire cells keep their number in this same field. An index of -1 means no box at
                // all, 0 a box that can have an outline but no text, and a positive value a text.
                const int32_t index = cellValue(*cell, cellfield::kDescriptionText);
                if (index == -1) continue;
                const PixelBox symbol = symbolBox(pass.zoom, rung, plane, column, pass.hScroll, pass.vScroll);
                const PixelBox box = descriptionBox(pass.zoom, textLayoutType(), {rung, plane, column}, symbol, {});
                if (!boxesIntersect(box, visible)) continue;
                // The outline also fills the box, so it has to come before the text or it would
                // cover it.
                if (outlines) {
                    const bool locked = ((*cell)[rw::LadIndexOffset::WireLabelFlags] >> kLockedTextBit) & 1;
                    drawTextBoxOutline(pass.dc, box, schemeWord(pass.scheme, layer.outlineWord), locked,
                                       schemeWord(pass.scheme, kBackgroundColourWord));
                }
                if (index <= 0 || !showsTexts(pass.zoom)) continue;
                const int32_t width = box.right - box.left;
                const int32_t height = box.bottom - box.top;
                if (width != lastWidth || height != lastHeight) {
                    user::MoveWindow(formatBox, 1, 1, width, height, 0);
                    lastWidth = width;
                    lastHeight = height;
                }
                // The window must hold this text at this size when drawWrappedText runs, because
                // the line count and lengths are read from the window, not from the string.
                const std::string description = textAt(descriptionTexts(), index);
                user::SetWindowTextA(formatBox, "");
                user::SetWindowTextA(formatBox, description.c_str());
                // Horizontal-plane texts are centred and vertical-plane texts start at the left;
                // both rest on the bottom of the box.
                drawWrappedText(pass.dc, formatBox, description, style->LineHeight, box,
                                plane == kHorizontalPlane ? kCentred | kBottom : kBottom);
            }
}

// Edit controls leave line breaks out of their line lengths, so the pairs must go for those
// lengths to cut the string correctly: "AB\r\nCD" becomes "ABCD". A lone \r or \n is kept.
std::string withoutLineBreaks(std::string_view text)
{
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            continue;
        }
        plain += text[i];
    }
    return plain;
}

// For a box from 100 to 160 with two lines of 14, the middle gives 100 + 32 / 2 + 1 = 117, the
// bottom 160 - 28 - 1 = 131, and neither bit 101. The middle bit wins if both are set.
int32_t firstLineTop(const PixelBox& box, int32_t lineHeight, int32_t lines, int32_t layoutBits)
{
    int32_t y = box.top + 1;
    if (layoutBits & kMiddle)
        y = box.top + (box.bottom - box.top - lineHeight * lines) / 2 + 1;
    else if (layoutBits & kBottom)
        y = box.bottom - lineHeight * lines - 1;
    // Text taller than the box starts at the top, so the lines that do not fit are lost at the end
    // and not at the beginning.
    return std::max(y, box.top + 1);
}

bool isRightAlignedIdBox(int32_t type, int32_t plane)
{
    // Type 1 is right-aligned in both planes and type 4 in neither; types 2 and 3 swap with the
    // plane.
    return plane == kVerticalPlane ? (type == 1 || type == 2) : (type == 1 || type == 3);
}

} // namespace

void drawTextBoxOutline(gdi::HDC dc, const PixelBox& box, int32_t pen, bool solid, int32_t fill)
{
    ToolSelection tools(dc);
    // The width has to stay 1, as GDI draws a PS_DOT pen dotted only at that width.
    tools.selectOwned(gdi::CreatePen(solid ? gdi::PS_SOLID : gdi::PS_DOT, 1, static_cast<gdi::COLORREF>(pen)));
    tools.selectOwned(gdi::CreateSolidBrush(static_cast<gdi::COLORREF>(fill)));
    // Rectangle leaves out its right and bottom edges, so adding 1 puts the border on box.right
    // and box.bottom themselves.
    gdi::Rectangle(dc, box.left, box.top, box.right + 1, box.bottom + 1);
}

// Expects formatBox to be loaded already with the same text, font and box size. If it reports
// lines of 6 and 7 characters, the string is cut at 0..5 and 6..12, and each piece is drawn one
// line height below the last.
void drawWrappedText(gdi::HDC dc, int32_t formatBox, std::string_view text, int32_t lineHeight,
                     const PixelBox& box, int32_t layoutBits)
{
    const uint32_t format = gdi::DT_NOPREFIX | ((layoutBits & kCentred) ? gdi::DT_CENTER : 0u);
    const std::string plain = withoutLineBreaks(text);
    if (rw::le::trim(plain).empty()) return;
    const int32_t lines = user::Edit_GetLineCount(formatBox);
    if (lines <= 0) return;
    int32_t y = firstLineTop(box, lineHeight, lines, layoutBits);
    size_t next = 0;
    for (int32_t i = 1; i <= lines && next < plain.size(); ++i) {
        // Edit_LineLength takes a character position, so the zero-based line number first goes
        // through Edit_LineIndex. A negative length is raised to 0, as it would turn into a huge
        // count in the cast.
        const int32_t length = std::max(0, user::Edit_LineLength(formatBox, user::Edit_LineIndex(formatBox, i - 1)));
        // The loop condition keeps next inside the string, so substr cannot throw. An empty line
        // consumes no characters but still takes up its height.
        const std::string lineText = plain.substr(next, static_cast<size_t>(length));
        next += lineText.size();
        int32_t x = box.left + 1;
        if (layoutBits & kRightAligned) {
            gdi::SIZE extent{};
            gdi::GetTextExtentPoint32A(dc, lineText.c_str(), static_cast<int>(lineText.size()), &extent);
            // The position is worked out by hand because the drawing rectangle reaches past the
            // box, where DT_RIGHT would align to the wrong edge. With a box from 10 to 90 and a
            // width of 50, x is 39; a line too wide starts at the left edge.
            x = std::max(x, box.right - extent.cx - 1);
        }
        gdi::RECT r{x, y, box.right + 5, std::min(box.bottom, y + lineHeight + 1)};
        gdi::DrawTextA(dc, lineText.c_str(), static_cast<int>(lineText.size()), &r, format);
        // A line that crosses the bottom edge is still drawn, clipped to the box, and is the last
        // one: with bottom 160 and line height 14, a line at 150 ends the loop.
        if (y + lineHeight > box.bottom) break;
        y += lineHeight;
    }
}

void drawIdBoxText(gdi::HDC dc, int32_t type, int32_t plane, int32_t index, const PixelBox& box)
{
    // Indexes count from 1, so 0 or one beyond the table draws nothing.
    if (index < 1 || index > idBoxTexts().upper()) return;
    const std::string text = textAt(idBoxTexts(), index);
    const uint32_t format = gdi::DT_NOPREFIX | gdi::DT_SINGLELINE |
                            (isRightAlignedIdBox(type, plane) ? gdi::DT_RIGHT : gdi::DT_LEFT);
    // The inset leaves the outline visible at the left and top; the right and bottom edges of a
    // RECT are exclusive already. Font and colour are whatever the caller has selected.
    gdi::RECT r{box.left + 1, box.top + 1, box.right, box.bottom};
    gdi::DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
}

void drawDescriptionTexts(const CellTextPass& pass)
{
    drawWrappedLayer(pass, {TextStyleKind::Description, kDescriptionOutlineWord, &isSymbolCell});
}

void drawWireNumberTexts(const CellTextPass& pass)
{
    drawWrappedLayer(pass, {TextStyleKind::WireId, kWireNumberOutlineWord, &isWireCell});
}

void drawTerminalIdTexts(const CellTextPass& pass)
{
    const rw::FONTOPTIONS* style = textStyle(TextStyleKind::TerminalId, pass.window);
    if (!style || !pass.clip) return;
    // These texts are single lines, so no edit window is involved and 0 is passed for it.
    const LayerText text(pass.dc, *style, pass.scheme, 0);
    const bool outlines = outlinesDrawn(pass);
    const PixelBox visible = toPixelBox(pass.clip);
    const int32_t lastText = idBoxTexts().upper();
    for (int32_t rung = pass.firstRung; rung <= pass.lastRung; ++rung)
        for (int32_t column = pass.firstColumn; column <= pass.lastColumn; ++column)
            for (int32_t plane = kVerticalPlane; plane <= kHorizontalPlane; ++plane) {
                PackedCell* cell = ladderCell(rung, plane, column);
                if (!cell) continue;
                const int32_t code = cellValue(*cell, cellfield::kSymbolCode);
                // Wire cells pass this test, so they can have identifiers here as well as a wire
                // number.
                if (code == kMultiCellPart || code == 0) continue;
                for (const CellField& field : kIdBoxFields)
                    if (cellValue(*cell, field) > lastText) setCellValue(*cell, field, 0);
                const PixelBox symbol = symbolBox(pass.zoom, rung, plane, column, pass.hScroll, pass.vScroll);
                for (int32_t type = 1; type <= 4; ++type) {
                    const int32_t index = cellValue(*cell, kIdBoxFields[static_cast<size_t>(type - 1)]);
                    // A negative index means no box; 0 still allows an outline.
                    if (index < 0) continue;
                    const auto box = terminalIdBox(pass.zoom, *style, type, column, plane, symbol);
                    if (!box || !boxesIntersect(*box, visible)) continue;
                    if (outlines)
                        drawTextBoxOutline(pass.dc, *box, schemeWord(pass.scheme, kTerminalIdOutlineWord), false,
                                           schemeWord(pass.scheme, kBackgroundColourWord));
                    if (index > 0 && showsTexts(pass.zoom)) drawIdBoxText(pass.dc, type, plane, index, *box);
                }
            }
}

namespace {

// The scheme is not set here, so these passes keep the value that CellTextPass starts with; the
// exported functions choose theirs explicitly.
CellTextPass cellTextPassOf(const DisplayPass& pass)
{
    CellTextPass p;
    p.dc = pass.dc;
    p.window = pass.window;
    p.clip = pass.clientRect;
    p.outlines = pass.outlines;
    p.firstRung = pass.firstRung;
    p.lastRung = pass.lastRung;
    p.firstColumn = pass.firstColumn;
    p.lastColumn = pass.lastColumn;
    p.hScroll = pass.hScroll;
    p.vScroll = pass.vScroll;
    p.zoom = pass.zoom;
    return p;
}

} // namespace

// Until this has run, the display layers and the drawing layer are not connected to the painters
// here.
void setUpCellTexts()
{
    setLayerPainter(DisplayLayer::DescriptionTexts,
                    [](const DisplayPass& pass) { drawDescriptionTexts(cellTextPassOf(pass)); });
    setLayerPainter(DisplayLayer::TerminalIdTexts,
                    [](const DisplayPass& pass) { drawTerminalIdTexts(cellTextPassOf(pass)); });
    setLayerPainter(DisplayLayer::WireNumberTexts,
                    [](const DisplayPass& pass) { drawWireNumberTexts(cellTextPassOf(pass)); });
    // Text boxes, legends and multi-cell pictures of the drawing layer wrap
    // their texts the way cell descriptions do.
    setDescriptionTextDrawer([](gdi::HDC dc, int32_t formatBox, const std::string& text, int32_t lineHeight,
                                const gdi::RECT& box, int32_t layoutBits) {
        drawWrappedText(dc, formatBox, text, lineHeight, PixelBox{box.left, box.top, box.right, box.bottom},
                        layoutBits);
    });
}

} // namespace rw16

using namespace rw16;

namespace {

CellTextPass exportedPass(int32_t dc, int32_t window, const int32_t* clip, int32_t outlines, int32_t firstRung,
                          int32_t lastRung, int32_t firstColumn, int32_t lastColumn, int32_t hScroll,
                          int32_t vScroll, int32_t scheme, float zoom)
{
    // The values are matched by position, so they must follow the member order of CellTextPass.
    // Any scheme other than 0 selects the print colours.
    return {dc,        window,     clip,    outlines, firstRung, lastRung, firstColumn, lastColumn,
            hScroll,   vScroll,    scheme != 0 ? kPrintScheme : kScreenScheme, zoom};
}

} // namespace

void DISPLAYDRAWDESCRIPTIONTEXT(int32_t dc, int32_t window, const int32_t* clip, const int32_t& outlines,
                                int32_t firstRung, int32_t lastRung, int32_t firstColumn, int32_t lastColumn,
                                int32_t hScroll, int32_t vScroll, int32_t scheme, float zoom)
{
    drawDescriptionTexts(exportedPass(dc, window, clip, outlines, firstRung, lastRung, firstColumn, lastColumn,
                                      hScroll, vScroll, scheme, zoom));
}

void DISPLAYDRAWWIRENUMBERSTEXT(int32_t dc, int32_t window, const int32_t* clip, const int32_t& outlines,
                                int32_t firstRung, int32_t lastRung, int32_t firstColumn, int32_t lastColumn,
                                int32_t hScroll, int32_t vScroll, int32_t scheme, float zoom)
{
    drawWireNumberTexts(exportedPass(dc, window, clip, outlines, firstRung, lastRung, firstColumn, lastColumn,
                                     hScroll, vScroll, scheme, zoom));
}

// Takes outlines by value, whereas the two wrapped-text exports take it by reference; callers
// depend on that difference in the signatures.
void DISPLAYDRAWTERMINALIDTEXT(int32_t dc, int32_t window, const int32_t* clip, int32_t outlines, int32_t firstRung,
                               int32_t lastRung, int32_t firstColumn, int32_t lastColumn, int32_t hScroll,
                               int32_t vScroll, int32_t scheme, float zoom)
{
    drawTerminalIdTexts(exportedPass(dc, window, clip, outlines, firstRung, lastRung, firstColumn, lastColumn,
                                     hScroll, vScroll, scheme, zoom));
}

void DRAWDESCRIPTIONTEXT(int32_t dc, int32_t formatBox, const char* text, int32_t lineHeight, int32_t left,
                         int32_t top, int32_t right, int32_t bottom, int32_t layoutBits)
{
    // A null pointer must be stopped here, because building a string_view from it is undefined.
    // The caller has to prepare formatBox and select the font beforehand.
    if (text) drawWrappedText(dc, formatBox, text, lineHeight, {left, top, right, bottom}, layoutBits);
}

void DRAWIDBOXTEXT(int32_t dc, int32_t type, int32_t plane, int32_t index, const int32_t* box)
{
    if (box) drawIdBoxText(dc, type, plane, index, toPixelBox(box));
}

void DRAWTEXTBOXOUTLINE(int32_t dc, const int32_t* box, int32_t pen, int32_t solid, int32_t fill)
{
    if (box) drawTextBoxOutline(dc, toPixelBox(box), pen, solid != 0, fill);
}
