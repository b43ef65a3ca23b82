// Drawing the probe leads, the jumper clips and the meter lamp, and the hot
// areas of leads, clips and connection points.

#include "engine/display/probe_drawing.h"

#include "engine/display/display_frame.h"
#include "engine/display/symbol_drawing.h"
#include "engine/display/symbol_placement.h"
#include "engine/display/zoom_state.h"
#include "engine/model/constants.h"
#include "engine/rw16.h"
#include "engine/simulation/flow_map.h"
#include "engine/simulation/probe_records.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "shared/le_codec.h"
#include "shared/vbmath.h"

#include <algorithm>
#include <array>
#include <optional>

namespace rw16 {
namespace {

constexpr int32_t kProbeLeads = 2;
// Clip numbers run from 1 up to and including this one.
constexpr int32_t kLastClip = 8;
constexpr int32_t kPictureSide = 31;
// How far a mirrored picture moves to keep its tip on the connection point.
constexpr double kMirrorShift = 30.0;
// The margin around a cell's box within which a lead or clip is looked for.
constexpr double kPickMargin = 25.0;
// The test pixel starts in this colour, so a hit needs the picture to leave some other colour
// there.
constexpr gdi::COLORREF kProbeBlack = 0;

struct Point {
    int32_t x = 0;
    int32_t y = 0;
};

// The tip of a lead: the connection point on the cell's box. Connection 5
// and 6 sit halfway along the start and end side.
std::optional<Point> leadAnchor(const PixelBox& b, int32_t plane, int32_t connection)
{
    // Half the width also serves down the side, which counts on a box as wide as it is high. For a
    // box from (100, 200) to (130, 230) in the horizontal plane, connection 5 is at (100, 215) and
    // 6 at (130, 215).
    const int32_t half = rw::vbIntDiv(b.right - b.left, 2);
    const bool horizontal = plane == kHorizontalPlane;
    switch (connection) {
    case 1: return horizontal ? Point{b.left, b.bottom} : Point{b.left, b.top};
    case 2: return horizontal ? Point{b.left, b.top} : Point{b.right, b.top};
    case 3: return horizontal ? Point{b.right, b.bottom} : Point{b.left, b.bottom};
    case 4: return horizontal ? Point{b.right, b.top} : Point{b.right, b.bottom};
    case 5: return horizontal ? Point{b.left, b.top + half} : Point{b.left + half, b.top};
    case 6: return horizontal ? Point{b.right, b.top + half} : Point{b.left + half, b.bottom};
    // A number outside 1 to 6 has no tip, and the caller then draws nothing.
    default: return std::nullopt;
    }
}

// A clip's picture hangs above its point, jaws down at the picture's lower left.
std::optional<Point> clipCorner(const PixelBox& b, int32_t plane, int32_t connection)
{
    // The box width stands in for the picture's height, so the corner follows the zoom by itself.
    // In a box from (100, 200) to (130, 230), connection 1 of the horizontal plane is at (100,
    // 230) and the picture's corner at (100, 200).
    const int32_t width = b.right - b.left;
    const int32_t half = rw::vbIntDiv(width, 2);
    const bool horizontal = plane == kHorizontalPlane;
    switch (connection) {
    case 1: return horizontal ? Point{b.left, b.bottom - width} : Point{b.left, b.top - width};
    case 2: return horizontal ? Point{b.left, b.top - width} : Point{b.right, b.top - width};
    case 3: return horizontal ? Point{b.right, b.bottom - width} : Point{b.left, b.bottom - width};
    case 4: return horizontal ? Point{b.right, b.top - width} : Point{b.right, b.bottom - width};
    // In the horizontal plane the point lies half way down, and top + half - width comes to top -
    // half for an even width: 200 + 15 - 30 = 185.
    case 5: return horizontal ? Point{b.left, b.top - half} : Point{b.left + half, b.top - width};
    case 6: return horizontal ? Point{b.right, b.top - half} : Point{b.left + half, b.bottom - width};
    default: return std::nullopt;
    }
}

// The shift that keeps the tip in place once the picture is mirrored: a
// half turn moves it across and along (up for a lead, whose tip is the
// picture's top left, down for a clip, whose tip is its bottom left).
Point mirrorShift(int32_t mirroring, float zoom, int32_t vertical)
{
    // Halves round to the even number, so zoom 0.75 turns 22.5 into a shift of 22.
    const int32_t d = rw::roundHalfEven(kMirrorShift * zoom);
    // The first match decides, so the order of these tests matters. At zoom 1 a half-turned lead
    // with its tip at (100, 200) gets the origin (70, 170), and a half-turned clip with its corner
    // at (100, 170) moves to (70, 200).
    if (mirroring & kRotateTurnBack) return {-d, vertical * d};
    if (mirroring & kRotateMirrorY) return {0, vertical * d};
    if (mirroring & kRotateMirrorX) return {-d, 0};
    return {};
}

// Draws one of the record's two pictures: selector 0 takes the first, any other value the second.
// The mirroring is read from the record here, but the origin must already include the matching
// shift, which the callers add.
void drawPicture(gdi::HDC dc, const ProbeRecord& record, Point origin, float zoom)
{
    const int32_t picture = probeStateValue(record, kProbePictureSelector) == 0 ? 0 : 1;
    const auto index = static_cast<size_t>(picture);
    // The count comes from raw record bytes. Clamping keeps the last index, count - 1, within the
    // picture's capacity and turns a negative count into an empty picture.
    const int32_t count =
        std::clamp(rw::le::loadI32(record.data() + kPictureCountOffset[index]), 0, kPicturePrimitiveCapacity);
    if (count == 0) return;
    SymbolPaint paint;
    // The plane is fixed to horizontal whichever plane the cell is on, so the picture's
    // orientation comes from the mirroring bits and not from the cell.
    const SymbolPlacement placement{kHorizontalPlane, origin.x, origin.y, probeStateValue(record, kProbeMirroring),
                                    false, kPictureSide, zoom};
    // The clip's number is drawn over the clip's own colour.
    const int previousMode = gdi::SetBkMode(dc, gdi::TRANSPARENT);
    drawSymbolPrimitives(dc, placement, record.data() + kPicturePrimitiveOffset[index], 0, count - 1, paint);
    gdi::SetBkMode(dc, previousMode);
}

// Rungs, columns and connections count from 1 here, so a 0 in one of them means that the tool is
// not attached.
bool isPlaced(const Attachment& a) { return a.rung >= 1 && a.column >= 1 && a.connection >= 1; }

bool strictlyInside(int32_t x, int32_t y, const PixelBox& b, int32_t margin)
{
    // The widened edges themselves are outside: for a box from 100 to 130 and a margin of 25, x
    // counts from 76 to 154.
    return x > b.left - margin && x < b.right + margin && y > b.top - margin && y < b.bottom + margin;
}

// Whether drawing changes the test context's pixel (0, 0), the point under the mouse.
template <typename Draw>
bool coversTestPixel(gdi::HDC testDc, Draw draw)
{
    // The pixel must be reset before each try, or the colour left by an earlier picture would
    // count as a hit.
    gdi::SetPixel(testDc, 0, 0, kProbeBlack);
    draw();
    return gdi::GetPixel(testDc, 0, 0) != kProbeBlack;
}

PixelBox attachedBox(const Attachment& a, float zoom, int32_t hScroll, int32_t vScroll)
{
    return symbolBox(zoom, a.rung, a.plane, a.column, hScroll, vScroll);
}

} // namespace

// The box is worked out from the attachment on each call, so the lead follows scrolling and zoom.
// A failed check returns without drawing, and the hit test relies on this: a lead that is not
// drawn leaves the test pixel black.
void drawProbeLead(gdi::HDC dc, int32_t lead, int32_t hScroll, int32_t vScroll, float zoom)
{
    const ProbeRecord* record = probeRecord(lead);
    if (!record || probeStateValue(*record, kProbeShown) == 0) return;
    const Attachment a = attachmentOf(*record);
    if (!isPlaced(a)) return;
    const std::optional<Point> tip = leadAnchor(attachedBox(a, zoom, hScroll, vScroll), a.plane, a.connection);
    if (!tip) return;
    const Point shift = mirrorShift(a.mirroring, zoom, -1);
    drawPicture(dc, *record, {tip->x + shift.x, tip->y + shift.y}, zoom);
}

void drawJumperClip(gdi::HDC dc, int32_t clip, int32_t hScroll, int32_t vScroll, float zoom)
{
    const ProbeRecord* record = jumperRecord(clip);
    // Number 0 is refused even if there is a record for it, as clips count from 1.
    if (!record || clip < 1) return;
    const Attachment a = attachmentOf(*record);
    if (!isPlaced(a)) return;
    const std::optional<Point> corner = clipCorner(attachedBox(a, zoom, hScroll, vScroll), a.plane, a.connection);
    if (!corner) return;
    const Point shift = mirrorShift(a.mirroring, zoom, 1);
    drawPicture(dc, *record, {corner->x + shift.x, corner->y + shift.y}, zoom);
}

void drawMeterLamp(gdi::HDC dc, int32_t width, int32_t height, bool lit)
{
    constexpr int32_t kPanel = 0x119BDC;    // RGB(220, 155, 17)
    constexpr int32_t kLit = 0x1E1EFF;      // RGB(255, 30, 30)
    constexpr int32_t kLitRing = 0x4B4BAF;  // RGB(175, 75, 75)
    constexpr int32_t kDark = 0x28287D;     // RGB(125, 40, 40)
    constexpr int32_t kOutline = 0;
    // The corners are inclusive, so width - 1 and height - 1 name the last pixels of the picture.
    RECTANGLEFILLABS(dc, 0, 0, width - 1, height - 1, kPanel, kPanel, 0, 1, 0);
    // In a 32 by 32 picture the lamp spans 3 to 27 and the ring of a lit one 4 to 26, one pixel
    // further in. The ring has to follow the fill, which would otherwise cover it.
    ELLIPSEFILLABS(dc, 3, 3, width - 5, height - 5, kOutline, lit ? kLit : kDark, 0, 1, 0);
    if (lit) ELLIPSEABS(dc, 4, 4, width - 6, height - 6, kLitRing, 0, 1, 0);
}

int32_t connectionAtPoint(const PackedCell& cell, int32_t x, int32_t y, const PixelBox& box, int32_t plane,
                          int32_t half)
{
    // The connection point of each geometric point, in the order of the points.
    constexpr std::array<int32_t, 6> kConnections{1, 5, 2, 4, 6, 3};
    const int32_t corners[4] = {box.left, box.top, box.right, box.bottom};
    int32_t points[12] = {};
    GETSYMBOLCONNECTIONPOINTS(corners, plane, points);
    // Point k has its x at 2k and its y at 2k + 1 and belongs to kConnections[k], so the table
    // must keep to the order in which GETSYMBOLCONNECTIONPOINTS fills the array. Where hot squares
    // overlap, the earlier entry wins, for example 5 before 2.
    for (size_t k = 0; k < kConnections.size(); ++k) {
        if (!hasConnectionPoint(cell, kConnections[k])) continue;
        const int32_t px = points[2 * k], py = points[2 * k + 1];
        // The comparisons are strict, so a half of 4 takes in 3 pixels either side of the point,
        // and a half of 0 takes in none.
        if (x > px - half && x < px + half && y > py - half && y < py + half) return kConnections[k];
    }
    return 0;
}

ConnectionHit connectionUnderPoint(int32_t window, int32_t x, int32_t y, int32_t hScroll, int32_t vScroll)
{
    if (window != 0 && window != 1) return {};
    const float zoom = zoomFactor(window);
    const int32_t half = rw::roundHalfEven(probeMarkers().size * static_cast<double>(zoom));
    const VisibleRange range = visibleRange(window);
    for (int32_t rung = range.firstRung; rung <= range.lastRung; ++rung)
        for (int32_t column = range.firstColumn; column <= range.lastColumn; ++column)
            for (int32_t plane = kVerticalPlane; plane <= kHorizontalPlane; ++plane) {
                const PackedCell* cell = ladderCell(rung, plane, column);
                if (!cell) continue;
                const PixelBox box = symbolBox(zoom, rung, plane, column, hScroll, vScroll);
                // Hot squares reach beyond the box by up to half, so the box is widened by the
                // same amount; a smaller margin would lose their outer parts. Cells further off
                // are dropped before their points are worked out.
                if (!strictlyInside(x, y, box, half)) continue;
                if (const int32_t connection = connectionAtPoint(*cell, x, y, box, plane, half))
                    return {rung, plane, column, connection};
            }
    return {};
}

int32_t probeLeadUnderPoint(int32_t window, gdi::HDC testDc, int32_t x, int32_t y, int32_t hScroll,
                            int32_t vScroll)
{
    // A miss is -1 here because 0 is a lead.
    if (window != 0 && window != 1) return -1;
    const float zoom = zoomFactor(window);
    // Beyond this margin a lead is not tried at all, which spares drawing it for points far from
    // its cell.
    const int32_t margin = rw::roundHalfEven(kPickMargin * zoom);
    for (int32_t lead = 0; lead < kProbeLeads; ++lead) {
        const ProbeRecord& record = *probeRecord(lead);
        const Attachment a = attachmentOf(record);
        // Only the connection is checked here. A missing rung or column is caught by
        // drawProbeLead, which then draws nothing and so gives no hit.
        if (probeStateValue(record, kProbeShown) == 0 || a.connection <= 0) continue;
        if (!strictlyInside(x, y, attachedBox(a, zoom, hScroll, vScroll), margin)) continue;
        // Adding the point to the scroll offsets brings it to pixel (0, 0): for x 150 and hScroll
        // 40 the lead is drawn as if scrolled by 190. The test uses the same drawing code as the
        // diagram, so mirroring and picture choice carry over to the hot area.
        if (coversTestPixel(testDc, [&] { drawProbeLead(testDc, lead, hScroll + x, vScroll + y, zoom); }))
            return lead;
    }
    return -1;
}

// Works as the search for leads does, by margin first and by drawing second, but a miss is 0,
// which no clip uses. There is no shown flag to look at; a clip drops out when it has no
// connection.
int32_t jumperClipUnderPoint(int32_t window, gdi::HDC testDc, int32_t x, int32_t y, int32_t hScroll,
                             int32_t vScroll)
{
    if (window != 0 && window != 1) return 0;
    const float zoom = zoomFactor(window);
    const int32_t margin = rw::roundHalfEven(kPickMargin * zoom);
    for (int32_t clip = 1; clip <= kLastClip; ++clip) {
        const Attachment a = attachmentOf(*jumperRecord(clip));
        if (a.connection <= 0) continue;
        if (!strictlyInside(x, y, attachedBox(a, zoom, hScroll, vScroll), margin)) continue;
        if (coversTestPixel(testDc, [&] { drawJumperClip(testDc, clip, hScroll + x, vScroll + y, zoom); }))
            return clip;
    }
    return 0;
}

} // namespace rw16

using namespace rw16;

void DRAWPROBE(int32_t dc, int32_t probe, int32_t hScroll, int32_t vScroll, float zoom)
{
    drawProbeLead(dc, probe, hScroll, vScroll, zoom);
}

void DRAWJUMPER(int32_t dc, int32_t clip, int32_t hScroll, int32_t vScroll, float zoom)
{
    drawJumperClip(dc, clip, hScroll, vScroll, zoom);
}

namespace {

// Reads the cursor at the moment of the call and turns its screen position into client coordinates
// of the window, which the searches expect.
user::POINT clientMousePosition(int32_t handle)
{
    user::POINT point{};
    user::GetCursorPos(&point);
    user::ScreenToClient(handle, &point);
    return point;
}

} // namespace

// The unnamed parameters are ignored and the point comes from the live cursor, so two calls with
// the same arguments can give different leads.
int32_t GETPROBEHOTAREA(int32_t handle, int32_t window, int32_t testDc, int32_t, int32_t, int32_t hScroll,
                        int32_t vScroll, int32_t, int32_t)
{
    const user::POINT p = clientMousePosition(handle);
    return probeLeadUnderPoint(window, testDc, p.x, p.y, hScroll, vScroll);
}

// Here too the cursor is read during the call, and the unnamed parameters play no part.
int32_t GETJUMPERHOTAREA(int32_t handle, int32_t window, int32_t testDc, int32_t, int32_t, int32_t hScroll,
                         int32_t vScroll, int32_t, int32_t)
{
    const user::POINT p = clientMousePosition(handle);
    return jumperClipUnderPoint(window, testDc, p.x, p.y, hScroll, vScroll);
}

// The offsets are added to the mouse position before the search. All four results are overwritten
// on each call, with zeros when nothing is hit or the window is neither 0 nor 1, so a connection
// of 0 tells the caller that there was no hit.
void GETSYMBOLCONNECTIONHOTAREA(int32_t handle, int32_t window, int32_t xOffset, int32_t yOffset, int32_t& rung,
                                int32_t& plane, int32_t& column, int32_t& connection, int32_t hScroll,
                                int32_t vScroll)
{
    const user::POINT p = clientMousePosition(handle);
    const ConnectionHit hit = connectionUnderPoint(window, p.x + xOffset, p.y + yOffset, hScroll, vScroll);
    rung = hit.rung;
    plane = hit.plane;
    column = hit.column;
    connection = hit.connection;
}
