/*
 * Works out cell pitches, margins and diagram sizes in pixels from the symbol and text box sizes
 * at 100 %, and in reverse how many columns or rungs fit the size limit. computeDisplayRecord
 * fills an entry's record; its totals, and the size and limit functions further down, read the
 * reference entry, so that entry has to be filled before the others. Neighbouring cells overlap by
 * one pixel, which is why a cell adds its pitch less 1 to a total.
 */
#include "engine/display/display_geometry.h"

#include "engine/display/symbol_box.h"
#include "engine/display/zoom_state.h"
#include "engine/model/configuration.h"
#include "engine/model/constants.h"
#include "engine/model/display_context.h"
#include "engine/rw16.h"
#include "shared/vbmath.h"

#include <algorithm>

namespace rw16 {
namespace {

// Room below the last rung that the rung limit keeps free.
constexpr int32_t kLowerRungAllowance = 22;

const rw::SymbolSize& referenceSymbolSize() { return *symbolSize(kReferenceEntry); }
const rw::DisplayRecord& referenceDisplay() { return *displayRecord(kReferenceEntry); }

// About 31292.5 pixels.
double sizeLimit() { return static_cast<double>(kDiagramSizeFactor) * kLargestPixelCoordinate; }

// How many pitches fit into the size limit after the margins; a pitch of 1 or
// less fits none (it would advance by nothing).
int32_t pitchesInLimit(int32_t pitch, double margins)
{
    if (pitch <= 1) return 0;
    // With a pitch of 101 and margins of 292, about 31000.5 pixels remain, and steps of 100 give
    // 310 cells.
    return rw::vbIntDiv(sizeLimit() - margins, pitch - 1);
}

} // namespace

void computeDisplayRecord(int32_t entry, bool copyToReference)
{
    rw::DisplayRecord* record = displayRecord(entry);
    if (!record) return;
    const float z = zoomFactor(entry);
    const rw::SymbolSize& s = referenceSymbolSize();
    const rw::FONTOPTIONS& t = textStyleAt100(TextStyleKind::TerminalId);
    const DiagramExtent extent = diagramExtent();

    // A terminal text box that starts left of the symbol has a negative BoxLeft0, which turns into
    // a positive margin here.
    record->LeftMargin = zoomed(z, -double(t.BoxLeft0));
    record->UpperMargin = 0;
    record->RightMargin = 0;
    // The part of the text box that hangs below the symbol: top 30 and height 20 on a symbol of 40
    // leave 10.
    record->LowerMargin = zoomed(z, double(t.BoxHeight2) + t.BoxTop2 - s.BoxSize);
    record->CellSizeX = std::max(kSmallestCellPitch, zoomed(z, 2.0 * s.HorizontalLineLength + s.BoxSize));
    record->CellSizeY = std::max(kSmallestCellPitch, zoomed(z, 2.0 * s.VerticalLineLength + s.BoxSize));
    record->OverlapSize = 0;
    // Read after the lines above: for entry 2 these are its own new values.
    const rw::DisplayRecord& r2 = referenceDisplay();
    const int32_t halfBox = rw::vbIntDiv(s.BoxSize, 2);
    // The zoom is applied once to the whole sum, so the rounding of single cells does not add up.
    // Ten columns of pitch 80 with a left margin of 30 and a half box of 20 give 10 * 79 + 50 =
    // 840 at 100 %.
    record->TotalSizeX = zoomed(z, double(extent.columns) * (double(r2.CellSizeX) - 1) + r2.LeftMargin + halfBox +
                                       r2.RightMargin);
    record->TotalSizeY = zoomed(z, double(extent.rungs) * (double(r2.CellSizeY) - 1) + r2.UpperMargin + r2.LowerMargin +
                                       halfBox);
    // Copied last, so the totals of entry 0 or 1 were built from the reference values as they
    // stood before this call.
    if (copyToReference) *displayRecord(kReferenceEntry) = *record;
}

} // namespace rw16

using namespace rw16;

void SETDISPLAYSTRUCTURE(int32_t entry, int32_t copyToReference)
{
    computeDisplayRecord(entry, copyToReference != 0);
}

int32_t GETDIAGRAMTOTALSIZEY(float zoom, int32_t rung, int32_t plane)
{
    // A rung of 0 or less asks for the size up to the last used rung.
    if (rung <= 0) {
        int32_t column = 0;
        rung = GETLASTUSEDRUNG(plane, column, 0);
    }
    const rw::SymbolSize& s = referenceSymbolSize();
    // Measured at 100 % and zoomed only at the end. A box top of 400 and a size of 40 give a last
    // pixel row of 439.
    double height = double(symbolBoxTop(1.0f, rung, plane)) + s.BoxSize - 1;
    if (plane == kVerticalPlane) {
        height += s.VerticalLineLength;
    } else {
        const rw::FONTOPTIONS& w = textStyleAt100(TextStyleKind::WireId);
        // Only the part of a wire number box that reaches below the symbol counts; the 0.0 keeps
        // boxes that end inside it from shrinking the height.
        height += std::max({0.0, double(w.BoxHeight2) + w.BoxTop2 - s.BoxSize,
                            double(w.BoxHeight3) + w.BoxTop3 - s.BoxSize});
    }
    return zoomed(zoom, height);
}

int32_t GETDIAGRAMTOTALSIZEX(float zoom, int32_t column, int32_t plane)
{
    if (column <= 0) {
        int32_t rung = 0;
        column = GETLASTUSEDCOL(rung, plane);
    }
    const rw::SymbolSize& s = referenceSymbolSize();
    double width = double(symbolBoxLeft(1.0f, column, plane)) + s.BoxSize - 1;
    // The planes swap roles compared with the height: here the horizontal plane adds its line and
    // the vertical plane the text that reaches past the symbol's right edge.
    if (plane != kVerticalPlane) {
        width += s.HorizontalLineLength;
    } else {
        const rw::FONTOPTIONS& w = textStyleAt100(TextStyleKind::WireId);
        const rw::FONTOPTIONS& d = textStyleAt100(TextStyleKind::Description);
        width += std::max({0.0, double(w.BoxLeft0) + w.BoxWidth0 - s.BoxSize,
                           double(w.BoxLeft1) + w.BoxWidth1 - s.BoxSize, double(d.BoxLeft0) + d.BoxWidth0 - s.BoxSize});
    }
    return zoomed(zoom, width);
}

int32_t GETTOTALSIZEXFROMCONNECTINGLINESIZE(int32_t lineLength)
{
    const rw::SymbolSize& s = referenceSymbolSize();
    const rw::DisplayRecord& r2 = referenceDisplay();
    const double columns = diagramExtent().columns;
    // Uses the trial line length in place of the current one, at 100 %. A box of 40, lines of 20,
    // ten columns and margins of 30 and 0 give 790 + 30 + 20 + 1 = 841.
    return rw::roundHalfEven(columns * (s.BoxSize + 2.0 * lineLength - 1) + r2.LeftMargin +
                             rw::vbIntDiv(s.BoxSize, 2) + r2.RightMargin + 1);
}

int32_t GETTOTALSIZEYFROMCONNECTINGLINESIZE(int32_t lineLength)
{
    const rw::SymbolSize& s = referenceSymbolSize();
    const rw::DisplayRecord& r2 = referenceDisplay();
    const double rungs = diagramExtent().rungs;
    // Height reserves the fixed allowance of 22 where width uses half a box; GETMAXRUNGS subtracts
    // the same amount, so the two have to change together.
    return rw::roundHalfEven(rungs * (s.BoxSize + 2.0 * lineLength - 1) + r2.UpperMargin + r2.LowerMargin +
                             kLowerRungAllowance);
}

int32_t GETMAXCOLS(int32_t cellWidth)
{
    const rw::DisplayRecord& r2 = referenceDisplay();
    // A width below 1 stands for the current reference cell width.
    if (cellWidth < 1) cellWidth = r2.CellSizeX;
    return pitchesInLimit(cellWidth, double(rw::vbIntDiv(referenceSymbolSize().BoxSize, 2)) + r2.LeftMargin +
                                         r2.RightMargin);
}

int32_t GETMAXRUNGS(int32_t rungHeight)
{
    const rw::DisplayRecord& r2 = referenceDisplay();
    if (rungHeight < 1) rungHeight = r2.CellSizeY;
    return pitchesInLimit(rungHeight, double(r2.LowerMargin) + r2.UpperMargin + kLowerRungAllowance);
}
