// Drawing the pictures of multi-cell symbols: the main picture over the
// block and the picture item each border cell shows, coloured by the power
// flow while the diagram runs and shown by power and print state.
#include "engine/display/display_frame.h"
#include "engine/display/drawing_rendering.h"
#include "engine/display/multicell_geometry.h"
#include "engine/display/object_drawing.h"
#include "engine/display/display_options.h"
#include "engine/display/zoom_state.h"
#include "engine/model/configuration.h"
#include "engine/model/constants.h"
#include "engine/model/drawing_layer.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/model_services.h"
#include "engine/model/multicell_symbols.h"
#include "engine/model/setup.h"
#include "engine/rw16.h"
#include "engine/simulation/flow_map.h"
#include "platform/gdi/rect_ops.h"
#include "shared/vbmath.h"

#include <array>

namespace rw16 {
namespace {

constexpr int32_t kMainPicture = 0;
constexpr int32_t kNoFlowColour = -1;
// These are bits of a picture object's Spare2. A value of 5 shows the object while stopped and in
// print, but not while the diagram runs.
constexpr int32_t kShownStopped = 1 << 0;
constexpr int32_t kShownRunning = 1 << 1;
constexpr int32_t kShownPrinted = 1 << 2;
constexpr int32_t kQbGreyIndex = 7;
constexpr int32_t kPowerSources = 6;
constexpr int32_t kPointsToPixels = 96;
constexpr int32_t kPointsPerInch = 72;

// Disabled power counts as stopped too, so such a diagram uses the stopped visibility bit and gets
// no flow colours.
bool isStopped(int32_t power) { return power == kPowerOff || power == kPowerDisabled; }

bool isShown(const rw::DRAWINGOBJECT& o, bool printing)
{
    // Printing looks only at its own bit, whatever the power switch says.
    if (printing) return (o.Spare2 & kShownPrinted) != 0;
    return (o.Spare2 & (isStopped(GETGLBPOWERSWITCH()) ? kShownStopped : kShownRunning)) != 0;
}

bool meetsClip(const rw::DRAWINGOBJECT& o, int32_t xScroll, int32_t yScroll, const int32_t* clip)
{
    // An object's right and bottom corners are part of it, while a rectangle's far edges are not,
    // hence the added 1. Without it an object of zero width would give an empty box.
    gdi::RECT box{o.X1 - xScroll, o.Y1 - yScroll, o.X2 - xScroll + 1, o.Y2 - yScroll + 1};
    if (o.ObjectType == kLineObject) {
        box = objectClipBox(o, xScroll, yScroll);
        box.right += 1; // inclusive line box as a drawing rectangle
        box.bottom += 1;
    }
    return boxesMeet(box, {clip[0], clip[1], clip[2], clip[3]});
}

// Settings for drawing one run of objects. For picture items the scroll values also carry the
// cell's position, and flowFlag is set anew for each object. The clip array is borrowed and is
// read as left, top, right, bottom.
struct PictureDraw {
    gdi::HDC dc;
    int32_t window;
    const int32_t* clip;
    int32_t xScroll;
    int32_t yScroll;
    bool printing;
    bool frame;
    int32_t flowColour;
    bool flowFlag;
    float zoom;
};

void drawPictureTextBox(rw::DRAWINGOBJECT& o, const PictureDraw& d)
{
    // The frame belongs to the stopped diagram and needs both the caller's request and a line
    // width. It is drawn before the text test, so an empty text box can still show its frame.
    if (isStopped(GETGLBPOWERSWITCH()) && d.frame && o.LineWidth != 0) {
        o.ForeColor = schemeWord(d.printing ? kPrintScheme : 0, 53);
        drawObject(d.dc, o, d.xScroll, d.yScroll, {d.zoom, true, true, 1, d.printing ? 1 : 0});
    }
    const std::string text = textAt(*drawingTexts(kSymbolPictureObjectSet), o.Param4);
    if (text.empty()) return;
    // Param2 is a size in points: 12 gives 12 * 96 / 72 = 16 pixels, and zoom 1.5 makes it -24. In
    // GDI a negative font height asks for character height rather than cell height.
    const int32_t height =
        rw::roundHalfEven(-double(d.zoom) * gdi::MulDiv(o.Param2, kPointsToPixels, kPointsPerInch));
    drawBoxText(d.dc, {text, textAt(fontTable(), o.Param1), height, o.Param3, o.Param3 & 0x0F, o.ForeColor,
                       rw::roundHalfEven(double(d.zoom) * o.LineStyle),
                       {o.X1 - d.xScroll, o.Y1 - d.yScroll, o.X2 - d.xScroll, o.Y2 - d.yScroll}});
}

void drawPictureShape(rw::DRAWINGOBJECT& o, const PictureDraw& d)
{
    const int32_t scheme = d.printing ? kPrintScheme : 0;
    const int32_t grey = qbColor(kQbGreyIndex);
    // Grey acts as a marker for the scheme's background colour. Both comparisons are made before
    // either colour is changed, and drawObject is told which ones were replaced.
    const bool foreReplaced = o.ForeColor == grey;
    const bool fillReplaced = o.FillColor == grey;
    if (foreReplaced) o.ForeColor = schemeWord(scheme, kBackgroundColourWord);
    if (fillReplaced) o.FillColor = schemeWord(scheme, kBackgroundColourWord);
    // This comes after the grey replacement, so the flow colour wins over the background colour.
    // It applies to unselected objects only, and a negative flow colour leaves the object's own.
    if (o.Status == kObjectNotSelected && d.flowFlag && d.flowColour >= 0) o.ForeColor = d.flowColour;
    if (o.Status != kObjectNotSelected && o.Status != kObjectOnlySelected) return;
    drawObject(d.dc, o, d.xScroll, d.yScroll, {1.0f, foreReplaced, fillReplaced, 1, d.printing ? 1 : 0});
}

// The object is placed for this window first and copied afterwards, because the corners in the
// shared set may still belong to another window. The colour changes made while drawing touch only
// the copy, so the stored object keeps its own colours.
void drawPictureObject(const rw::MULTICELLSYMBOL& symbol, int32_t n, int32_t pictureItem, const PictureDraw& d)
{
    DrawingObjectArray& objects = *drawingObjects(kSymbolPictureObjectSet);
    if (!objects.at(n) || !d.clip) return;
    placePictureObject(d.window, symbol, n, pictureItem != 0);
    rw::DRAWINGOBJECT o = *objects.at(n);
    if (!isShown(o, d.printing) || !meetsClip(o, d.xScroll, d.yScroll, d.clip)) return;
    if (o.ObjectType == kTextBoxObject)
        drawPictureTextBox(o, d);
    else
        drawPictureShape(o, d);
}

bool hasFlowColourFlag(int32_t n)
{
    const rw::MCSOBJECTINFO* info = mcsObjectInfos().at(n);
    return info && info->FlowColourFlag != 0;
}

void forRange(const rw::MULTICELLSYMBOL& symbol, int32_t k, const auto& visit)
{
    const rw::McsObjectRange& range = symbol.PictureRanges[k];
    if (!isUsableRange(range)) return;
    for (int32_t n = range.First; n <= range.Last; ++n) visit(n);
}

// Gives the colour of the power flow at the reference cell, or -1 when flow does not colour the
// item: power stopped, unknown symbol or item, or no object of the item flagged for it. Which
// flagged object is found does not affect the colour, only that there is one.
int32_t pictureItemFlowColour(const int32_t flowReference[4], int32_t symbolIndex, int32_t k, bool printing)
{
    if (isStopped(GETGLBPOWERSWITCH())) return kNoFlowColour;
    const rw::MULTICELLSYMBOL* symbol = multiCellSymbol(symbolIndex);
    if (!symbol || k < 0 || k > kLastPictureItem) return kNoFlowColour;
    int32_t decider = 0;
    forRange(*symbol, k, [&](int32_t n) {
        if (decider == 0 && hasFlowColourFlag(n)) decider = n;
    });
    if (decider == 0) return kNoFlowColour;
    const auto [a, plane, c, side] = std::array{flowReference[0], flowReference[1], flowReference[2], flowReference[3]};
    // The reference is relative to the symbol, and plane 0 cells lie one rung further down. With
    // StartRung 5 and offset 1, plane 0 means rung 7 and plane 1 means rung 6.
    const int64_t rung = int64_t{symbol->StartRung} + a + (plane == 0 ? 1 : 0);
    const int64_t column = int64_t{symbol->StartColumn} + c;
    const DiagramExtent extent = diagramExtent();
    if (rung < 1 || rung > extent.rungs || column < 1 || column > extent.columns || plane < 0 || plane > 1) return 0;
    std::array<int64_t, kPowerSources> masks{};
    GETPOWERFLOWFLAGS(int32_t(rung), plane, int32_t(column), masks.data());
    // Side 1 reads the sixth mask and any other value the fifth; the bit found there selects the
    // power source whose colour is used.
    const int32_t source = lastFlowBit(masks[side == 1 ? 5 : 4]);
    return convertToSchemeColor(printing ? kPrintScheme : 0, modelServices().powerPointFlowColour(source));
}

void drawSymbolPictures(int32_t symbolIndex, const PictureDraw& base)
{
    const rw::MULTICELLSYMBOL& symbol = *multiCellSymbol(symbolIndex);
    PictureDraw main = base;
    main.flowColour = kNoFlowColour;
    main.flowFlag = false;
    // The main picture goes first so that the cells' items are painted over it. It takes no flow
    // colour, whatever its objects' flags say.
    forRange(symbol, kMainPicture, [&](int32_t n) { drawPictureObject(symbol, n, 0, main); });
    for (const CellAddress& a : blockCells(blockOf(symbol))) {
        const PackedCell* cell = ladderCell(a);
        const int32_t k = cell ? (*cell)[rw::LadIndexOffset::PictureItem] : 0;
        // Item 0 means the cell shows nothing, and the upper test keeps a larger byte from
        // indexing past the symbol's picture ranges.
        if (k < 1 || k > kLastPictureItem) continue;
        // In the cells of a block these text fields hold the flow reference: rung offset, plane,
        // column offset and side, in the order pictureItemFlowColour unpacks them.
        const int32_t reference[4] = {cellValue(*cell, cellfield::kWireIdText1), cellValue(*cell, cellfield::kWireIdText2),
                                      cellValue(*cell, cellfield::kIdBoxText1), cellValue(*cell, cellfield::kIdBoxText2)};
        PictureDraw item = base;
        item.flowColour = pictureItemFlowColour(reference, symbolIndex, k, base.printing);
        // Item corners are relative to the cell, so the cell's position is taken off the scroll.
        // With scroll 50, box left 200 and Property1 4, the scroll becomes -154 and a corner at 10
        // lands on 164, which is 10 + 204 - 50.
        item.xScroll -= rw::roundHalfEven(cellFloat(*cell, rw::LadIndexOffset::Property1) +
                                          double(symbolBoxLeft(base.zoom, a.column, a.plane)));
        item.yScroll -= rw::roundHalfEven(cellFloat(*cell, rw::LadIndexOffset::Property2) +
                                          double(symbolBoxTop(base.zoom, a.rung, a.plane)));
        forRange(symbol, k, [&](int32_t n) {
            item.flowFlag = hasFlowColourFlag(n);
            drawPictureObject(symbol, n, k, item);
        });
    }
}

} // namespace

void setUpMultiCellPictures()
{
    // Registers the painter for screen passes, hence the print flag of 0; the pass's outlines
    // setting decides whether text boxes get frames.
    setLayerPainter(DisplayLayer::MultiCellSymbols, [](const DisplayPass& pass) {
        DISPLAYDRAWMULTICELLSYMBOLOBJECTS(pass.dc, pass.window, pass.clientRect, pass.hScroll, pass.vScroll, 0,
                                          pass.outlines);
    });
}

} // namespace rw16

using namespace rw16;

int32_t GETPICTUREITEMFLOWCOLOR(int32_t rungOffset, int32_t plane, int32_t columnOffset, int32_t side,
                                int32_t symbol, int32_t item, int32_t printFlag)
{
    const int32_t reference[4] = {rungOffset, plane, columnOffset, side};
    return pictureItemFlowColour(reference, symbol, item, printFlag != 0);
}

// Draws a single object with a flow colour chosen by the caller. For a nonzero pictureItem the
// corners are relative to the cell, so the scroll values passed in must already include the cell's
// position.
void DRAWMULTICELLSYMBOLOBJECTPICTUREITEM(int32_t dc, int32_t window, const int32_t* clip, int32_t xScroll,
                                          int32_t yScroll, int32_t symbol, int32_t object, int32_t pictureItem,
                                          int32_t printFlag, int32_t frameFlag, int32_t flowColour,
                                          int32_t flowFlag, float zoom)
{
    const rw::MULTICELLSYMBOL* s = multiCellSymbol(symbol);
    if (!s) return;
    drawPictureObject(*s, object, pictureItem,
                      {dc, window, clip, xScroll, yScroll, printFlag != 0, frameFlag != 0, flowColour, flowFlag != 0,
                       zoom});
}

int32_t DISPLAYDRAWMULTICELLSYMBOLOBJECTS(int32_t dc, int32_t window, const int32_t* clip, int32_t xScroll,
                                          int32_t yScroll, int32_t printFlag, int32_t frameFlag)
{
    if (!clip) return 0;
    const PictureDraw base{dc, window, clip, xScroll, yScroll, printFlag != 0, frameFlag != 0, kNoFlowColour,
                           false, zoomFactor(window)};
    // The upper bound also guards drawSymbolPictures, which dereferences the symbol without a
    // test. Later symbols paint over earlier ones where they overlap.
    for (int32_t n = 1; n <= multiCellSymbols().upper(); ++n) drawSymbolPictures(n, base);
    return 0;
}
