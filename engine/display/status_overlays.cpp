/*
 * Draws small overlays on the ladder diagram: labels for defects and locks, remaining delays,
 * counter values, and squares on connection points. Block drawing goes through forEachBlockCell,
 * which visits the cells of a StatusBlock whose boxes touch its visible area; the layer painters
 * and the exported functions both build such a block. Single-cell labels go through showCellLabel,
 * which draws into the back buffers and invalidates only the label's surroundings. Status labels,
 * delays and counts share the place given by runningStatusBox, so a later one covers an earlier
 * one on the same cell.
 */
#include "engine/display/status_overlays.h"

#include "engine/display/display_frame.h"
#include "engine/display/display_geometry.h"
#include "engine/display/display_options.h"
#include "engine/display/primitives.h"
#include "engine/display/symbol_geometry.h"
#include "engine/display/zoom_state.h"
#include "engine/model/circuit_tables.h"
#include "engine/model/configuration.h"
#include "engine/model/constants.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/model_services.h"
#include "engine/model/project_access.h"
#include "engine/model/setup.h"
#include "engine/model/symbol_table.h"
#include "engine/rw16.h"
#include "engine/simulation/flow_map.h"
#include "platform/rw16convert/rw16convert.h"
#include "shared/records/record_codec.h"
#include "shared/vbmath.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <optional>

namespace rw16 {
namespace {

constexpr int32_t kStatusBoxFillWord = 28;
constexpr int32_t kStuckWord = 25;
constexpr int32_t kLoadedWord = 22;
constexpr int32_t kLockedWord = 17;
constexpr int32_t kCountTextHeight = 11;
constexpr int32_t kLabelTextHeight = 10;
constexpr int32_t kLockedClass = 14;
constexpr int32_t kFirstContactSet = 1;
constexpr int32_t kReadDefectCode = -2;
constexpr int32_t kConnectionPoints = 6;

bool isOneOf(int32_t v, std::initializer_list<int32_t> values)
{
    for (const int32_t x : values)
        if (v == x) return true;
    return false;
}

// Texts of codes 1, 2, 3...; nothing for a code outside.
StatusLabel pick(int32_t code, std::initializer_list<const char*> texts, int32_t word)
{
    // Codes count from 1, so code 2 takes the second text; code 3 with only two texts gives an
    // empty label, which drawSymbolStatus skips.
    if (code < 1 || code > static_cast<int32_t>(texts.size())) return {};
    return {texts.begin()[code - 1], word};
}

StatusLabel contactLabel(int32_t code, int32_t symbolClass, int32_t setting2)
{
    // Classes 28 and 30 join the first group when setting2 is 1 and the second when it is 0; with
    // another setting they fall through to the position texts at the end. The two groups read the
    // same code in opposite ways: code 1 is "Stuck Closed" for class 2 but "Stuck Open" for class
    // 3.
    const bool switched = isOneOf(symbolClass, {28, 30});
    if (isOneOf(symbolClass, {2, 23, 31, 44}) || (switched && setting2 == 1))
        return pick(code, {"Stuck Closed", "Stuck Open"}, kStuckWord);
    if (isOneOf(symbolClass, {3, 24, 32}) || (switched && setting2 == 0))
        return pick(code, {"Stuck Open", "Stuck Closed"}, kStuckWord);
    // Here code 1 is the off position, so position 1 has code 2, one higher than in the texts
    // below.
    if (isOneOf(symbolClass, {72, 73})) return pick(code, {"Stuck Pos Off", "Stuck Pos #1", "Stuck Pos #2"}, kStuckWord);
    return pick(code, {"Stuck Pos #1", "Stuck Pos #2", "Stuck Pos #3"}, kStuckWord);
}

// A defective motor or load: 1 a locked rotor, 2 an overloaded motor, 3 open, 4 shorted.
StatusLabel loadLabel(int32_t code)
{
    switch (code) {
    case 1: return {"Locked", kLockedWord};
    case 2: return {"Loaded", kLoadedWord};
    case 3: return {"Open", kStuckWord};
    case 4: return {"Shorted", kStuckWord};
    default: return {};
    }
}

gdi::HFONT statusFont(float zoom, int32_t height)
{
    // A positive height means the cell height to GDI, internal leading included. The font belongs
    // to the caller, which has to see to its deletion.
    return gdi::CreateFontA(zoomed(zoom, height), 0, 0, 0, gdi::FW_DONTCARE, 0, 0, 0, gdi::ANSI_CHARSET, 0, 0,
                            gdi::NONANTIALIASED_QUALITY, 0, "Arial");
}

void drawStatusBox(gdi::HDC dc, const PixelBox& box)
{
    RECTANGLEFILLABS(dc, box.left, box.top, box.right, box.bottom, 0, schemeWord(kScreenScheme, kStatusBoxFillWord),
                     gdi::PS_SOLID, 1, 0);
}

void drawBoxText(gdi::HDC dc, const PixelBox& box, const std::string& text)
{
    gdi::RECT r{box.left, box.top, box.right, box.bottom};
    gdi::DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r,
                   gdi::DT_CENTER | gdi::DT_SINGLELINE | gdi::DT_NOPREFIX);
}

bool splitViewShown() { return splitScreenType() != kSingleWindowSplitType; }

// The windows a single-cell label goes to: window 0, and window 1 in a split view.
int32_t lastShownWindow() { return splitViewShown() ? 1 : 0; }

// Draws a label for one cell into the back buffer of every window that shows
// it and copies just the label to the window; whether any window drew.
bool showCellLabel(CellAddress a, const std::string& text, int32_t colour)
{
    bool drawn = false;
    for (int32_t window = 0; window <= lastShownWindow(); ++window) {
        const DisplayWindow* target = displayWindow(window);
        const BackBuffer* buffer = backBuffer(window);
        if (!target || !buffer) continue;
        const float zoom = zoomFactor(window);
        const PixelBox symbol =
            symbolBox(zoom, a.rung, a.plane, a.column, horizontalScroll(window), verticalScroll(window));
        // A cell scrolled out of this window draws nothing and does not count as drawn. The test
        // uses the symbol's box, not the label's.
        if (!boxesIntersect(symbol, {0, 0, target->width, target->height})) continue;
        const gdi::HFONT font = statusFont(zoom, kCountTextHeight);
        const gdi::HGDIOBJ previousFont = gdi::SelectObject(buffer->dc, font);
        const gdi::COLORREF previousColour = gdi::SetTextColor(buffer->dc, static_cast<gdi::COLORREF>(colour));
        const PixelBox box = runningStatusBox(a.plane, symbol, zoom);
        drawStatusBox(buffer->dc, box);
        drawBoxText(buffer->dc, box, text);
        // One pixel more on each side than the box, so that its border lies within the area
        // brought to the window.
        const int32_t grown[4] = {box.left - 1, box.top - 1, box.right + 1, box.bottom + 1};
        INVALIDATEDISPLAYRECT(window, grown, 0);
        gdi::SetTextColor(buffer->dc, previousColour);
        // A font must not be deleted while it is selected into a context, so the old one goes back
        // first.
        gdi::SelectObject(buffer->dc, previousFont);
        gdi::DeleteObject(font);
        drawn = true;
    }
    return drawn;
}

int32_t basicColour(int32_t index)
{
    return schemeWord(kScreenScheme, kSchemeBasicColorWord + index);
}

// Whether connection point n (1..6, the geometric order) of the cell exists.
bool connectionExists(const PackedCell& cell, int32_t n)
{
    const int32_t shortBits = cellValue(cell, cellfield::kShortBits);
    // Points 2 and 5 have line fields of their own; the other four are bits of one field, and
    // those bits do not rise with n: point 4 is 0x40 and point 6 is 0x10.
    switch (n) {
    case 1: return (shortBits & 0x01) != 0;
    case 2: return (cellValue(cell, cellfield::kLTLine) & 1) != 0;
    case 3: return (shortBits & 0x04) != 0;
    case 4: return (shortBits & 0x40) != 0;
    case 5: return (cellValue(cell, cellfield::kRBLine) & 1) != 0;
    case 6: return (shortBits & 0x10) != 0;
    default: return false;
    }
}

template <typename Visit> void forEachBlockCell(const StatusBlock& block, Visit visit)
{
    // The zoom is read once and passed on, so boxes and labels of one block share a scale. Rung
    // and column ends are inclusive, and the plane loop needs kVerticalPlane to be no higher than
    // kHorizontalPlane.
    const float zoom = zoomFactor(block.window);
    for (int32_t rung = block.firstRung; rung <= block.lastRung; ++rung)
        for (int32_t column = block.firstColumn; column <= block.lastColumn; ++column)
            for (int32_t plane = kVerticalPlane; plane <= kHorizontalPlane; ++plane) {
                const PackedCell* cell = ladderCell(rung, plane, column);
                if (!cell) continue;
                const PixelBox box = symbolBox(zoom, rung, plane, column, block.hScroll, block.vScroll);
                if (boxesIntersect(box, block.visible)) visit(CellAddress{rung, plane, column}, *cell, box, zoom);
            }
}

StatusBlock blockOf(const DisplayPass& pass)
{
    StatusBlock b;
    b.dc = pass.dc;
    b.window = pass.window;
    if (pass.clientRect) b.visible = toPixelBox(pass.clientRect);
    b.firstRung = pass.firstRung;
    b.lastRung = pass.lastRung;
    b.firstColumn = pass.firstColumn;
    b.lastColumn = pass.lastColumn;
    b.hScroll = pass.hScroll;
    b.vScroll = pass.vScroll;
    return b;
}

} // namespace

PixelBox runningStatusBox(int32_t plane, const PixelBox& b, float zoom)
{
    // At zoom 1 a symbol at 100, 50, 140, 80 (left, top, right, bottom) in the horizontal plane
    // gets its box above it, at 88, 36, 152, 47; otherwise the box stands to the right, at 142,
    // 60, 176, 71. Only the offsets are multiplied by the zoom here, so the symbol's box has to
    // come already scaled.
    const double z = zoom;
    if (plane == kHorizontalPlane)
        return {toPixels(b.left - 12 * z), toPixels(b.top - 14 * z), toPixels(b.right + 12 * z),
                toPixels(b.top - 3 * z)};
    return {toPixels(b.right + 2 * z), toPixels(b.top + 10 * z), toPixels(b.right + 36 * z), toPixels(b.top + 21 * z)};
}

std::string delayText(float seconds, bool belowOneSecond)
{
    const bool negative = seconds < 0;
    const double magnitude = std::fabs(static_cast<double>(seconds));
    const std::string sign = negative ? "-" : "";
    // Whole seconds, with a half going to the even number: 2.5 gives "2" and 3.5 gives "4". A
    // rounded 0 gives an empty text, not "0".
    if (!belowOneSecond) {
        const int64_t whole = rw::roundHalfEven(magnitude);
        return whole == 0 ? std::string() : sign + std::to_string(whole);
    }
    // Working in rounded hundredths lets a carry reach the whole part: 0.25 gives ".25", 0.3 gives
    // ".3", and 0.999 becomes 100 hundredths and gives "1.0". The sign goes when rounding leaves
    // nothing, so -0.004 gives ".0".
    const int64_t hundredths = rw::roundHalfEven(magnitude * 100);
    const int64_t whole = hundredths / 100;
    const int64_t tenth = hundredths % 100 / 10;
    const int64_t hundredth = hundredths % 10;
    std::string text = (hundredths != 0 ? sign : "") + (whole != 0 ? std::to_string(whole) : "") + "." +
                       std::to_string(tenth);
    if (hundredth != 0) text += std::to_string(hundredth);
    return text;
}

StatusLabel statusLabelOf(int32_t rung, int32_t plane, int32_t column)
{
    const PackedCell* cell = ladderCell(rung, plane, column);
    if (!cell) return {};
    const int32_t code = cellValue(*cell, cellfield::kSymbolCode);
    // Codes below 1 are not looked up; they and a null table entry both end in an empty label.
    const rw::LadSymbolPacked* packed = code >= 1 ? symbolTable().at(code) : nullptr;
    if (!packed) return {};
    rw::LADSYMBOL symbol{};
    rw::widen(*packed, symbol);
    const int32_t defect = ACCESSLADINDEXDEFECTIVE(kReadDefectCode, rung, plane, column, kFirstContactSet, 0);
    // A defect decides the label alone: every path in this block returns, so a defective symbol of
    // the locked class never shows its lock text.
    if (defect != 0) {
        if (ISANYTYPEOFCONTACTCLASSTYPE(symbol.ClassType, symbol.Class) != 0)
            return contactLabel(defect, symbol.Class, symbol.Setting2);
        if (ISALOADCLASS(symbol.ClassType) != 0) return loadLabel(defect);
        if (symbol.ClassType == 1) return {"Open", kStuckWord};
        return {};
    }
    if (symbol.Class != kLockedClass) return {};
    const int32_t locks = cellValue(*cell, cellfield::kBitProperty);
    // The first lock wins when both bits are set: a value of 3 gives "Lock 1".
    if ((locks & 1) != 0) return {"Lock 1", kLockedWord};
    if ((locks & 2) != 0) return {"Lock 2", kLockedWord};
    return {};
}

void drawSymbolStatus(const StatusBlock& block)
{
    if (troubleshootingAccessMode()) return;
    ToolSelection tools(block.dc);
    tools.selectOwned(statusFont(zoomFactor(block.window), kLabelTextHeight));
    // The 0 is never used for a label, as each one sets its own colour below; the call serves to
    // learn the colour to restore at the end.
    const gdi::COLORREF previous = gdi::SetTextColor(block.dc, 0);
    forEachBlockCell(block, [&](CellAddress a, const PackedCell& cell, const PixelBox& box, float zoom) {
        if (cellValue(cell, cellfield::kSymbolCode) <= 0) return;
        const StatusLabel label = statusLabelOf(a.rung, a.plane, a.column);
        if (label.text.empty()) return;
        gdi::SetTextColor(block.dc, static_cast<gdi::COLORREF>(schemeWord(kScreenScheme, label.colourWord)));
        const PixelBox status = runningStatusBox(a.plane, box, zoom);
        drawStatusBox(block.dc, status);
        drawBoxText(block.dc, status, label.text);
    });
    gdi::SetTextColor(block.dc, previous);
}

void drawConnectionMarks(const StatusBlock& block, int32_t markSize, int32_t markColour)
{
    if (markColour < 0) return;
    ToolSelection tools(block.dc);
    tools.selectOwned(gdi::CreatePen(gdi::PS_SOLID, 1, static_cast<gdi::COLORREF>(markColour)));
    // Rectangle fills with the current brush, so without the null brush the marks would cover the
    // lines beneath them.
    tools.selectStock(gdi::GetStockObject(gdi::NULL_BRUSH));
    forEachBlockCell(block, [&](CellAddress a, const PackedCell& cell, const PixelBox& box, float zoom) {
        int32_t rect[4];
        std::array<int32_t, 2 * kConnectionPoints> points{};
        storePixelBox(box, rect);
        GETSYMBOLCONNECTIONPOINTS(rect, a.plane, points.data());
        // m is half the side: size 2 at zoom 1.5 gives 3, so a mark centred on 100 is drawn from
        // 97 to 103. The coordinates of point n lie at 2n - 2 and 2n - 1, so point 3 uses entries
        // 4 and 5.
        const double m = static_cast<double>(markSize) * zoom;
        for (int32_t n = 1; n <= kConnectionPoints; ++n) {
            if (!connectionExists(cell, n)) continue;
            const double x = points[static_cast<size_t>(2 * n - 2)];
            const double y = points[static_cast<size_t>(2 * n - 1)];
            gdi::Rectangle(block.dc, toPixels(x - m), toPixels(y - m), toPixels(x + m), toPixels(y + m));
        }
    });
}

void setUpStatusOverlays()
{
    setLayerPainter(DisplayLayer::SymbolStatus, [](const DisplayPass& pass) { drawSymbolStatus(blockOf(pass)); });
    setLayerPainter(DisplayLayer::ConnectionMarks, [](const DisplayPass& pass) {
        drawConnectionMarks(blockOf(pass), pass.markSize, pass.markColour);
    });
}

} // namespace rw16

using namespace rw16;

void DRAWRUNNINGSTATUSBOX(int32_t dc, int32_t plane, int32_t* out, const int32_t* symbol, float zoom)
{
    if (!out || !symbol) return;
    const PixelBox box = runningStatusBox(plane, toPixelBox(symbol), zoom);
    storePixelBox(box, out);
    drawStatusBox(dc, box);
}

int32_t SHOWREMAININGDELAY(int32_t rung, int32_t plane, int32_t column, float remaining, float previous,
                           int32_t baseColour)
{
    if (troubleshootingAccessMode() || baseColour < 0 || baseColour >= kBasicColorCount) return 0;
    // The new value picks the format for both texts, so comparing them tells whether the label
    // would change: going from 5.1 to 4.8 gives "5" twice and draws nothing, while going from 1.0
    // to 0.95 gives "1.0" and ".95" and draws.
    const bool belowOneSecond = remaining < 1.0f;
    const std::string text = delayText(remaining, belowOneSecond);
    if (text == delayText(previous, belowOneSecond)) return 0;
    return showCellLabel({rung, plane, column}, text, basicColour(baseColour)) ? 1 : 0;
}

int32_t SHOWCOUNTERCOUNTVALUE(int32_t rung, int32_t plane, int32_t column, int32_t count, int32_t baseColour)
{
    const PackedCell* cell = ladderCell(rung, plane, column);
    // A defective cell shows no count, which would take the same box as its defect label.
    if (!cell || cellValue(*cell, cellfield::kDefective) != 0) return 0;
    if (baseColour < 0 || baseColour >= kBasicColorCount) return 0;
    return showCellLabel({rung, plane, column}, std::to_string(count), basicColour(baseColour)) ? 1 : 0;
}

void DISPLAYSYMBOLSTATUS(int32_t dc, int32_t window, const int32_t* visible, int32_t firstRung, int32_t lastRung,
                         int32_t firstColumn, int32_t lastColumn, int32_t hScroll, int32_t vScroll)
{
    if ((window != 0 && window != 1) || !visible) return;
    drawSymbolStatus({dc, window, toPixelBox(visible), firstRung, lastRung, firstColumn, lastColumn, hScroll, vScroll});
}

void UPDATEALLACTIVESYMBOLSTATUS()
{
    for (int32_t window = 0; window <= lastShownWindow(); ++window) {
        const DisplayWindow* target = displayWindow(window);
        const BackBuffer* buffer = backBuffer(window);
        if (!target || !buffer) continue;
        const VisibleRange range = visibleRange(window);
        drawSymbolStatus({buffer->dc, window, {0, 0, target->width, target->height}, range.firstRung, range.lastRung,
                          range.firstColumn, range.lastColumn, horizontalScroll(window), verticalScroll(window)});
        // Until this call the labels are only in the back buffer.
        DISPLAYREFRESH(window);
    }
}

void DISPLAYDRAWSYMBOLCONNECTIONS(int32_t dc, int32_t window, const int32_t* visible, int32_t firstRung,
                                  int32_t lastRung, int32_t firstColumn, int32_t lastColumn, int32_t hScroll,
                                  int32_t vScroll, int32_t markSize, int32_t markColour)
{
    if ((window != 0 && window != 1) || !visible) return;
    drawConnectionMarks({dc, window, toPixelBox(visible), firstRung, lastRung, firstColumn, lastColumn, hScroll,
                         vScroll},
                        markSize, markColour);
}

void SETREPAINTARRAYCOLORINDEXS(int32_t* colours, const int64_t* masks)
{
    if (!colours || !masks) return;
    for (size_t n = 0; n < static_cast<size_t>(kConnectionPoints); ++n) {
        // Both arrays need six entries, one for each connection point. lastFlowBit reduces a
        // point's mask to the value the colour lookup takes, and a negative result is stored as 0,
        // so the caller gets no negative index.
        const int32_t colour = modelServices().powerPointFlowColour(lastFlowBit(masks[n]));
        colours[n] = colour < 0 ? 0 : colour;
    }
}
