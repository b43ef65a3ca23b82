#include "engine/display/cell_grid.h"

#include "engine/display/connecting_lines.h"
#include "engine/display/display_options.h"
#include "engine/display/highlight.h"
#include "engine/display/primitives.h"
#include "engine/display/reference_texts.h"
#include "engine/display/symbol_drawing.h"
#include "engine/display/symbol_geometry.h"
#include "engine/model/configuration.h"
#include "engine/model/constants.h"
#include "engine/model/display_context.h"
#include "engine/model/power_point_sets.h"
#include "engine/model/project_access.h"
#include "engine/model/setup.h"
#include "engine/model/symbol_table.h"
#include "engine/model/wire_styles.h"
#include "engine/rw16.h"
#include "engine/simulation/rung_usage.h"
#include "platform/gdi/rect_ops.h"
#include "platform/rw16convert/rw16convert.h"
#include "shared/vbmath.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

namespace rw16 {
namespace {

// Scheme words of the grid painting.
constexpr int32_t kDisabledWireWord = 21;
constexpr int32_t kEmptyBoxWord = 43;
constexpr int32_t kGuideLineWord = 44;
constexpr int32_t kGroupEllipseFillWord = 46;
constexpr int32_t kGroupEllipsePenWord = 47;
constexpr int32_t kDisabledLabelWord = 48;
constexpr int32_t kGroupNumberFillWord = 33;
constexpr int32_t kGroupNumberTextWord = 38;
// Marker pairs 1..4: pen and fill words.
constexpr std::array<int32_t, 4> kMarkerPenWords{47, 54, 55, 56};
constexpr std::array<int32_t, 4> kMarkerFillWords{57, 58, 59, 60};
constexpr int32_t kFreeMemberPair = 2;
constexpr int32_t kMemberPair = 3;
constexpr int32_t kParentCandidatePair = 4;

constexpr int32_t kStartDashedBit = 4;
constexpr int32_t kEndDashedBit = 5;
constexpr int32_t kStartSide = 5; // connection point of the LTLine line
constexpr int32_t kEndSide = 6;   // and of the RBLine line
constexpr int32_t kMarkerGrowth = 2;
constexpr int32_t kCellNumberPoints = 7;
constexpr int32_t kPowerPointLabelHeight = 10;

// Class types the markers name.
constexpr int32_t kSwitchClassType = 2;
constexpr int32_t kCommonPointClassType = 5;
constexpr int32_t kControlClassType = 10;
constexpr int32_t kBreakerClassType = 16;
constexpr int32_t kBreakerClass = 69;

int32_t screenWord(int32_t word) { return schemeWord(kScreenScheme, word); }

// What one call needs about the display state, read once.
struct GridState {
    bool running = false;
    bool troubleshooting = false;
    bool wireColours = false;
    int32_t powerState = 0;
};

struct CellSymbol {
    int32_t code = 0;
    int32_t classType = 0;
    int32_t symbolClass = 0;
};

CellSymbol cellSymbolOf(const PackedCell& cell)
{
    CellSymbol s;
    s.code = cellValue(cell, cellfield::kSymbolCode);
    if (s.code >= 1) {
        s.classType = symbolClassTypeOf(s.code);
        s.symbolClass = symbolClassOf(s.code);
    }
    return s;
}

// The flow colour of connection point `side` of the cell; 0 when none.
int32_t sideFlowColour(CellAddress a, int32_t side)
{
    std::array<int64_t, 6> masks{};
    GETPOWERFLOWFLAGS(a.rung, a.plane, a.column, masks.data());
    return flowColourOfMask(kScreenScheme, masks[static_cast<size_t>(side - 1)]);
}

// A wire or power point while running: the colour of its LTLine side, else
// of its RBLine side, else the plain wire colour.
int32_t runningWireColour(CellAddress a)
{
    if (const int32_t start = sideFlowColour(a, kStartSide); start != 0) return start;
    if (const int32_t end = sideFlowColour(a, kEndSide); end != 0) return end;
    return screenWord(kWireColourWord);
}

// The number font of one call: created on first use, kept selected until the end.
class NumberFont {
public:
    NumberFont(gdi::HDC dc, float zoom) : dc_(dc), zoom_(zoom) {}
    ~NumberFont()
    {
        if (font_ == 0) return;
        gdi::SelectObject(dc_, previous_);
        gdi::DeleteObject(font_);
    }
    NumberFont(const NumberFont&) = delete;
    NumberFont& operator=(const NumberFont&) = delete;

    void select()
    {
        if (font_ != 0) return;
        const int32_t height = rw::roundHalfEven(-gdi::MulDiv(kCellNumberPoints, 96, 72) * static_cast<double>(zoom_));
        font_ = gdi::CreateFontA(height, 0, 0, 0, gdi::FW_NORMAL, 0, 0, 0, gdi::ANSI_CHARSET, 0, 0,
                                 gdi::NONANTIALIASED_QUALITY, 0, "Arial");
        previous_ = gdi::SelectObject(dc_, font_);
    }

private:
    gdi::HDC dc_;
    float zoom_;
    gdi::HFONT font_ = 0;
    gdi::HGDIOBJ previous_ = 0;
};

// An assignment number (top-right corner) or group number (top-left) on its
// filled box.
void drawCellNumber(gdi::HDC dc, NumberFont& font, const PixelBox& box, int32_t number, bool topRight,
                    int32_t fillWord, int32_t textWord)
{
    font.select();
    const std::string text = std::to_string(number);
    gdi::SIZE extent{};
    gdi::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    gdi::RECT r{};
    r.left = topRight ? box.right - extent.cx - 1 : box.left + 1;
    r.right = topRight ? box.right - 1 : box.left + extent.cx + 1;
    r.top = box.top - 1;
    r.bottom = box.top + extent.cy - 2;
    const int32_t fill = screenWord(fillWord);
    RECTANGLEFILLABS(dc, r.left - 1, r.top, r.right + 1, r.bottom, fill, fill, gdi::PS_SOLID, 1, 0);
    const gdi::COLORREF previous = gdi::SetTextColor(dc, static_cast<gdi::COLORREF>(screenWord(textWord)));
    gdi::DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r,
                   gdi::DT_CENTER | gdi::DT_SINGLELINE | gdi::DT_NOPREFIX);
    gdi::SetTextColor(dc, previous);
}

// Box, text words of an assignment number by the class type.
std::array<int32_t, 2> assignmentNumberWords(int32_t classType)
{
    switch (classType) {
    case 2:
    case 3:
    case 4:
    case 18: return {30, 35};
    case 5: return {31, 36};
    default: return {32, 37};
    }
}

bool highlighted(int32_t number, int32_t kind, int32_t link, const CellSymbol& s, int32_t symbolClass = 0)
{
    return ISCELLHIGHLIGHTED(number, kind, link, s.classType, symbolClass) != 0;
}

bool isOneOf(int32_t v, std::initializer_list<int32_t> values)
{
    for (const int32_t x : values)
        if (v == x) return true;
    return false;
}

// The marker pair (1..4) of a cell in assignment mode; nullopt for none. The
// first row whose condition holds decides; its test failing means no marker.
std::optional<int32_t> assignmentMarker(const PackedCell& cell, CellAddress at, const CellSymbol& s)
{
    const AssignmentModeValues& m = assignmentModeValues();
    const int32_t k = m.parentKind;
    const int32_t a = cellValue(cell, cellfield::kAssignmentLink);
    const int32_t g = cellValue(cell, cellfield::kDeviceGroup);
    const int32_t t = s.classType;
    const auto pairIf = [](bool test, int32_t pair) { return test ? std::optional<int32_t>(pair) : std::nullopt; };
    if (k == 0) return std::nullopt;
    if (k == -1) return pairIf(ISASSIGNMENTMODEVALIDPARENT(t, s.symbolClass) != 0, kParentCandidatePair);
    if (!isOneOf(k, {2, 5, 16}) && m.assignmentNumber > 0 && a != 0)
        return pairIf(highlighted(m.assignmentNumber, 1, a, s), kMemberPair);
    if (k == 2 && m.groupNumber > 0 && g > 0) return pairIf(highlighted(m.groupNumber, 3, g, s), kMemberPair);
    if (k == 5 && m.assignmentNumber > 0 && a != 0)
        return pairIf(highlighted(m.assignmentNumber, 2, a, s), kMemberPair);
    if (k == 16 && m.groupNumber > 0 && g > 0)
        return pairIf(highlighted(m.groupNumber, 4, g, s, s.symbolClass), kMemberPair);
    if (at.rung == m.rung && at.column == m.column && at.plane == m.plane) return kMemberPair;
    if (k == 2)
        return pairIf(t == kSwitchClassType && g == 0 &&
                          (a == 0 || m.assignmentNumber == 0 || std::abs(a) == std::abs(m.assignmentNumber)),
                      kFreeMemberPair);
    if (k == 16) return pairIf(t == kBreakerClassType && s.symbolClass == kBreakerClass && g == 0, kFreeMemberPair);
    if (k == 5) return pairIf(t == kCommonPointClassType && a == 0, kFreeMemberPair);
    if (isOneOf(k, {7, 8, 9, 21, 20})) return pairIf(t == kControlClassType && g == 0 && a == 0, kFreeMemberPair);
    if (isOneOf(k, {3, 4, 18}))
        return pairIf(t == kSwitchClassType && a == 0 && (g == 0 || ISANYMEMBEROFSWITCHGROUPASSIGNED(g) == 0),
                      kFreeMemberPair);
    if (k == 19 || ISAPBCONTROLHEADCLASSTYPE(k) != 0)
        return pairIf(t == kControlClassType && g == 0 && a == 0, kFreeMemberPair);
    return std::nullopt;
}

void drawEllipseAround(gdi::HDC dc, const PixelBox& b, int32_t pen, int32_t fill)
{
    ELLIPSEFILLABS(dc, b.left - kMarkerGrowth, b.top - kMarkerGrowth, b.right + kMarkerGrowth,
                   b.bottom + kMarkerGrowth, pen, fill, gdi::PS_SOLID, 1, 0);
}

void drawMarkerPair(gdi::HDC dc, const PixelBox& b, int32_t pair)
{
    const size_t i = static_cast<size_t>(pair - 1);
    drawEllipseAround(dc, b, screenWord(kMarkerPenWords[i]), screenWord(kMarkerFillWords[i]));
}

// The ellipses of the three highlight-group entries that name the cell.
void drawGroupEllipses(gdi::HDC dc, const PackedCell& cell, const PixelBox& b, const CellSymbol& s)
{
    const AssignmentModeValues& m = assignmentModeValues();
    const int32_t a = cellValue(cell, cellfield::kAssignmentLink);
    const int32_t g = cellValue(cell, cellfield::kDeviceGroup);
    const HighlightGroupEntry e0 = highlightGroupEntry(0);
    if (e0.number != 0 && highlighted(e0.number, e0.kind, a, s))
        drawEllipseAround(dc, b, screenWord(kGroupEllipsePenWord), screenWord(kGroupEllipseFillWord));
    const auto workedOn = [&](const HighlightGroupEntry& e) {
        return e.kind == m.parentKind && std::abs(e.number) == m.assignmentNumber;
    };
    const HighlightGroupEntry e1 = highlightGroupEntry(1);
    if (e1.number != 0 && !workedOn(e1) && highlighted(e1.number, e1.kind, a, s))
        drawMarkerPair(dc, b, s.classType == kCommonPointClassType ? 2 : 1);
    const HighlightGroupEntry e2 = highlightGroupEntry(2);
    if (e2.number != 0 && !workedOn(e2) && highlighted(e2.number, e2.kind, g, s, s.symbolClass))
        drawMarkerPair(dc, b, 2);
}

class GridPainter {
public:
    GridPainter(const CellGridCall& call, const rw::SymbolSize& size)
        : call_(call), size_(size), visible_(toPixelBox(call.clip)), font_(call.dc, call.zoom)
    {
        state_.powerState = GETGLBPOWERSWITCH();
        state_.running = isPowerRunning(state_.powerState);
        state_.troubleshooting = troubleshootingAccessMode();
        state_.wireColours = wireColoursEnabled() != 0;
    }

    void paint()
    {
        const DisplayPass block = blockPass();
        paintExtraLineStubs(block);
        forEachCell(block, [&](CellAddress at, const PackedCell& cell) { paintCell(at, cell); });
        if (!state_.troubleshooting) paintOutlines(block);
        paintConnectingLines(block);
    }

private:
    // The block of the call as a display pass; while running cut to the used extent.
    DisplayPass blockPass() const
    {
        DisplayPass p;
        p.dc = call_.dc;
        p.window = call_.window;
        p.firstRung = call_.firstRung;
        p.lastRung = call_.lastRung;
        p.firstColumn = call_.firstColumn;
        p.lastColumn = call_.lastColumn;
        p.clientRect = call_.clip;
        p.hScroll = call_.hScroll;
        p.vScroll = call_.vScroll;
        p.zoom = call_.zoom;
        if (state_.running) {
            p.lastRung = std::min(p.lastRung, rungUsageWord(0, rungusage::kBottomRung));
            p.lastColumn = std::min(p.lastColumn, rungUsageWord(0, rungusage::kRightmostColumn));
        }
        return p;
    }

    template <typename Visit>
    static void forEachCell(const DisplayPass& p, Visit visit)
    {
        for (int32_t rung = p.firstRung; rung <= p.lastRung; ++rung)
            for (int32_t column = p.firstColumn; column <= p.lastColumn; ++column)
                for (int32_t plane = kVerticalPlane; plane <= kHorizontalPlane; ++plane)
                    if (const PackedCell* cell = ladderCell(rung, plane, column)) visit({rung, plane, column}, *cell);
    }

    PixelBox boxOf(CellAddress at) const
    {
        return symbolBox(call_.zoom, at.rung, at.plane, at.column, call_.hScroll, call_.vScroll);
    }

    std::optional<PixelBox> visibleBox(CellAddress at) const
    {
        const PixelBox box = boxOf(at);
        if (!boxesIntersect(box, visible_)) return std::nullopt;
        return box;
    }

    void drawWire(CellAddress at, const PixelBox& box, int32_t colour, int32_t style, int32_t defective) const
    {
        std::array<int32_t, 4> rect{};
        storePixelBox(box, rect.data());
        DRAWLINE(call_.dc, size_, at.plane, rect.data(), colour, style, defective);
    }

    void paintCell(CellAddress at, const PackedCell& cell)
    {
        const CellSymbol s = cellSymbolOf(cell);
        if (s.code == kMultiCellPart || s.code == 0) return;
        const std::optional<PixelBox> box = visibleBox(at);
        if (!box) return;
        if (isReferenceSymbolClass(s.symbolClass) && (state_.running || state_.troubleshooting)) {
            drawReferenceSymbolText(call_.dc, call_.window, *box, s.symbolClass, cell, kScreenScheme);
            return;
        }
        if (s.code == kWireCell)
            paintWireCell(at, cell, *box);
        else if (s.code >= 1 && state_.running)
            paintRunningSymbol(at, s, *box);
        else if (s.code >= 1)
            paintEditSymbol(at, cell, s, *box);
    }

    void paintWireCell(CellAddress at, const PackedCell& cell, const PixelBox& box) const
    {
        const int32_t styleBits = cell[rw::LadIndexOffset::LineStyleBits];
        const int32_t style = rw::bitSet(styleBits, kStartDashedBit) || rw::bitSet(styleBits, kEndDashedBit)
                                  ? gdi::PS_DOT
                                  : gdi::PS_SOLID;
        if (state_.running) {
            drawWire(at, box, runningWireColour(at), gdi::PS_SOLID, 0);
        } else if (cellValue(cell, cellfield::kEnabled) == 0) {
            drawWire(at, box, screenWord(kDisabledWireWord), style, 0);
        } else {
            const int32_t plain = screenWord(kWireColourWord);
            const int32_t colour =
                state_.wireColours ? wireStyleColour(cell[rw::LadIndexOffset::WireStyle1 + 4], plain) : plain;
            drawWire(at, box, colour, style, cellValue(cell, cellfield::kDefective));
        }
    }

    void paintRunningSymbol(CellAddress at, const CellSymbol& s, const PixelBox& box) const
    {
        if (s.code == kPowerPointSymbol) {
            drawWire(at, box, runningWireColour(at), gdi::PS_SOLID, 0);
            return;
        }
        int32_t rect[4];
        storePixelBox(box, rect);
        DRAWSYMBOL(call_.dc, at.rung, at.plane, at.column, rect, kDrawPowerOn, 0, call_.zoom, call_.penWidth);
    }

    void paintEditSymbol(CellAddress at, const PackedCell& cell, const CellSymbol& s, const PixelBox& box)
    {
        if (const std::optional<int32_t> pair = assignmentMarker(cell, at, s)) drawMarkerPair(call_.dc, box, *pair);
        if (!state_.troubleshooting) drawGroupEllipses(call_.dc, cell, box, s);
        const bool powerPoint = s.code == kPowerPointSymbol;
        if (powerPoint && state_.troubleshooting) {
            drawWire(at, box, 0, gdi::PS_SOLID, 0);
        } else {
            int32_t rect[4];
            storePixelBox(box, rect);
            DRAWSYMBOL(call_.dc, at.rung, at.plane, at.column, rect, kDrawPowerOff, 0, call_.zoom, call_.penWidth);
        }
        if (state_.troubleshooting) return;
        const int32_t link = cellValue(cell, cellfield::kAssignmentLink);
        if (link != 0) {
            const std::array<int32_t, 2> words = assignmentNumberWords(s.classType);
            drawCellNumber(call_.dc, font_, box, std::abs(link), true, words[0], words[1]);
        }
        if (const int32_t group = cellValue(cell, cellfield::kDeviceGroup); group != 0)
            drawCellNumber(call_.dc, font_, box, group, false, kGroupNumberFillWord, kGroupNumberTextWord);
        if (powerPoint) drawPowerPointLabel(call_.dc, box, at, call_.zoom);
    }

    // Edit mode with outlines: the empty symbol boxes, then the dotted guide
    // lines where a wire may be drawn.
    void paintOutlines(const DisplayPass& block) const
    {
        if (state_.running || !outlinesShown()) return;
        ToolSelection tools(call_.dc);
        tools.selectOwned(gdi::CreatePen(gdi::PS_SOLID, 1, static_cast<gdi::COLORREF>(screenWord(kEmptyBoxWord))));
        tools.selectStock(gdi::GetStockObject(gdi::NULL_BRUSH));
        forEachCell(block, [&](CellAddress at, const PackedCell& cell) {
            if (cellValue(cell, cellfield::kSymbolCode) != 0) return;
            if (const std::optional<PixelBox> box = visibleBox(at))
                gdi::Rectangle(call_.dc, box->left, box->top, box->right + 1, box->bottom + 1);
        });
        ToolSelection dotted(call_.dc);
        dotted.selectOwned(gdi::CreatePen(gdi::PS_DOT, 1, static_cast<gdi::COLORREF>(screenWord(kGuideLineWord))));
        forEachCell(block, [&](CellAddress at, const PackedCell& cell) { paintGuideLines(at, cell); });
    }

    void paintGuideLines(CellAddress at, const PackedCell& cell) const
    {
        const PixelBox box = boxOf(at);
        int32_t symbol[4];
        int32_t segment[4];
        storePixelBox(box, symbol);
        const auto free = [](int32_t byte) {
            return !rw::bitSet(byte, kLinePresentBit) && !rw::bitSet(byte, kShapeBit);
        };
        const int32_t start = cellValue(cell, cellfield::kLTLine);
        const int32_t end = cellValue(cell, cellfield::kRBLine);
        if (free(start) && ISLTCONNECTINGLINEVISIBLE(call_.zoom, at.plane, call_.clip, symbol, segment) != 0)
            drawConnectingLine(call_.zoom, call_.dc, at.plane, LineSide::LeftOrTop, box, -1,
                               (start & kShortLineBit) != 0, -1, call_.penWidth);
        if (free(end) && ISRBCONNECTINGLINEVISIBLE(call_.zoom, at.plane, call_.clip, symbol, segment) != 0)
            drawConnectingLine(call_.zoom, call_.dc, at.plane, LineSide::RightOrBottom, box, -1,
                               (end & kShortLineBit) != 0, -1, call_.penWidth);
    }

    const CellGridCall& call_;
    const rw::SymbolSize& size_;
    PixelBox visible_;
    NumberFont font_;
    GridState state_;
};

const char* terminalLetter(int32_t terminal)
{
    static constexpr std::array<const char*, 4> kLetters{"A", "B", "C", "D"};
    return terminal >= 1 && terminal <= 4 ? kLetters[static_cast<size_t>(terminal - 1)] : "";
}

} // namespace

void paintCellGrid(const CellGridCall& call)
{
    const rw::SymbolSize* size = symbolSize(call.window);
    if (!call.clip || !size || call.dc == 0) return;
    GridPainter(call, *size).paint();
}

void paintCellGridLayer(const DisplayPass& pass)
{
    constexpr int32_t kWirePenWidth = 1;
    CellGridCall call;
    call.dc = pass.dc;
    call.window = pass.window;
    call.clip = pass.clientRect;
    call.firstRung = pass.firstRung;
    call.lastRung = pass.lastRung;
    call.firstColumn = pass.firstColumn;
    call.lastColumn = pass.lastColumn;
    call.hScroll = pass.hScroll;
    call.vScroll = pass.vScroll;
    call.zoom = pass.zoom;
    call.penWidth = kWirePenWidth;
    paintCellGrid(call);
}

void drawPowerPointLabel(gdi::HDC dc, const PixelBox& box, CellAddress at, float zoom)
{
    int32_t record = 0;
    int32_t set = 0;
    int32_t terminal = 0;
    GETPOWERPOINTNUMBER(at.rung, at.plane, at.column, record, set, terminal);
    if (set == 0) return;
    const rw::POWERPOINT* point = powerSetRecord(set, terminal);
    if (!point) return;
    const std::string text =
        "Power  Point  " + std::to_string(point->SetNumber) + terminalLetter(point->TerminalNumber);
    const PackedCell* cell = ladderCell(at.rung, at.plane, at.column);
    const bool enabled = cell && cellValue(*cell, cellfield::kEnabled) != 0;
    ToolSelection tools(dc);
    tools.selectOwned(gdi::CreateFontA(rw::roundHalfEven(kPowerPointLabelHeight * static_cast<double>(zoom)), 0, 0,
                                       0, gdi::FW_NORMAL, 0, 0, 0, gdi::ANSI_CHARSET, 0, 0,
                                       gdi::NONANTIALIASED_QUALITY, 0, "Arial"));
    const gdi::COLORREF previous = gdi::SetTextColor(
        dc, static_cast<gdi::COLORREF>(screenWord(enabled ? kWireColourWord : kDisabledLabelWord)));
    gdi::RECT r{box.left, box.top, box.right, box.bottom};
    gdi::DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, gdi::DT_CENTER | gdi::DT_WORDBREAK);
    gdi::SetTextColor(dc, previous);
}

void setUpCellGrid() { setLayerPainter(DisplayLayer::Symbols, &paintCellGridLayer); }

} // namespace rw16

using namespace rw16;

void DISPLAYDRAWSYMBOLS(int32_t dc, int32_t window, const int32_t* clip, int32_t firstRung, int32_t lastRung,
                        int32_t firstColumn, int32_t lastColumn, int32_t hScroll, int32_t vScroll, float zoom,
                        int32_t /*reserved*/, int32_t penWidth)
{
    if (window != 0 && window != 1) return;
    paintCellGrid({dc, window, clip, firstRung, lastRung, firstColumn, lastColumn, hScroll, vScroll, zoom, penWidth});
}

void DISPLAYPOWERPOINTID(int32_t dc, const int32_t* box, int32_t rung, int32_t plane, int32_t column, float zoom)
{
    if (box) drawPowerPointLabel(dc, toPixelBox(box), {rung, plane, column}, zoom);
}
