/*
 * Drives the engine's text search and turns its hits into rectangles. A search takes the last text
 * and the area mask from the shared find state, and the engine keeps the hits, which are then
 * counted, fetched by number and located. Changes of the shown layers pass through the option
 * rules before the panel, if one is registered, is told to redraw. The stepping, recent-list and
 * placement functions touch no shared state, so they can be tested alone.
 */
#include "app/editing/find_text.h"

#include "app/records/engine_codes.h"
#include "engine/rw16.h"
#include "shared/text_building.h"

#include <algorithm>
#include <vector>

namespace relaywright {

namespace {

constexpr int32_t kSearchOperation = 1, kHitOperation = 2, kCountOperation = 3;
constexpr int32_t kSearchCells = 1, kSearchTextBoxes = 2;
constexpr int32_t kDrawingObjectHit = -1;

// The area is used directly as an array index, so kNoFindArea (-1) must be ruled out by the caller
// first.
bool isEnabled(const FindAreaOptions& o, int32_t area) { return o.enabled[static_cast<size_t>(area)]; }

// Where a chosen option that became disabled goes.
int32_t replacementArea(const FindAreaOptions& o)
{
    switch (o.chosen) {
    case kFindAll:
        // "All" is disabled as soon as one layer is hidden, so the layer still shown takes over;
        // with both hidden nothing is left to choose.
        if (isEnabled(o, kFindGrid)) return kFindGrid;
        return isEnabled(o, kFindDrawing) ? kFindDrawing : kNoFindArea;
    case kFindGrid: return isEnabled(o, kFindDrawing) ? kFindDrawing : kNoFindArea;
    case kFindDrawing: return isEnabled(o, kFindGrid) ? kFindGrid : kNoFindArea;
    default: return kNoFindArea;
    }
}

std::optional<QRectF> cellRect(int32_t window, const rw::SEARCHHIT& hit)
{
    rw::DIAGRAMSIZE size{};
    GETDLLDIAGRAMSIZESTRUCTURE(size);
    // Hits outlive edits of the diagram, so one may name a rung or column beyond the present size;
    // it has no rectangle then.
    if (hit.Rung < 1 || hit.Rung > size.Rungs || hit.Column < 1 || hit.Column > size.Columns) return std::nullopt;
    const float zoom = GETSCREENZOOMVALUE(window);
    if (zoom <= 0) return std::nullopt;
    int32_t vertical[4] = {}, horizontal[4] = {};
    // The boxes are asked for at zoom 1, but the line lengths below come in the window's zoom and
    // are divided by it to match. The rectangle runs from the top left of the plane 0 box, raised
    // by the line above it, to the bottom right of the plane 1 box, widened by the line on its
    // right.
    GETSYMBOLBOXXY(1.0F, hit.Rung, 0, hit.Column, vertical, 0, 0);
    GETSYMBOLBOXXY(1.0F, hit.Rung, 1, hit.Column, horizontal, 0, 0);
    const double lineAcross = GETSYMBOLHORIZLINE(window) / zoom, lineDown = GETSYMBOLVERTLINE(window) / zoom;
    return QRectF(QPointF(vertical[0], vertical[1] - lineDown), QPointF(horizontal[2] + lineAcross, horizontal[3]));
}

std::optional<QRectF> textBoxRect(int32_t window, const rw::SEARCHHIT& hit)
{
    // For a text box hit the Column field carries the number of the drawing object, not a column.
    if (hit.Column < 1 || hit.Column > GETUBDRAWINGOBJECTS(kDiagramObjectSet)) return std::nullopt;
    const float zoom = GETSCREENZOOMVALUE(window);
    if (zoom <= 0) return std::nullopt;
    // The object's coordinates must be brought up to date for this window before they are read;
    // dividing by the zoom then gives the values at zoom 1.
    SETALLDRAWINGOBJECTVALUESFROMGRIDREFERENCE(window);
    rw::DRAWINGOBJECT object{};
    ACCESSDRAWINGOBJECTSTRUCTURE(kGetOperation, kDiagramObjectSet, hit.Column, object);
    return QRectF(QPointF(object.X1 / zoom, object.Y1 / zoom), QPointF(object.X2 / zoom, object.Y2 / zoom));
}

} // namespace

int32_t findSearchMask(const FindAreaOptions& o)
{
    if (o.chosen == kFindGrid && isEnabled(o, kFindGrid)) return kSearchCells;
    if (o.chosen == kFindDrawing && isEnabled(o, kFindDrawing)) return kSearchTextBoxes;
    return isEnabled(o, kFindAll) ? kSearchCells | kSearchTextBoxes : 0;
}

bool updateFindAreaOptions(FindAreaOptions& o, bool gridShown, bool drawingShown)
{
    // With the drawing layer hidden this gives {false, true, false}: a chosen "All" moves to
    // "Grid" and the answer is true. If the grid is hidden as well, the choice becomes none and
    // the answer is false.
    o.enabled = {gridShown && drawingShown, gridShown, drawingShown};
    bool moved = false;
    if (o.chosen != kNoFindArea && !isEnabled(o, o.chosen)) {
        o.chosen = replacementArea(o);
        moved = o.chosen != kNoFindArea;
    }
    // Picking an option where none was chosen is not reported as a move, since no earlier choice
    // was lost.
    if (o.chosen == kNoFindArea)
        for (int32_t area : {kFindAll, kFindGrid, kFindDrawing})
            if (isEnabled(o, area)) {
                o.chosen = area;
                break;
            }
    return moved;
}

int32_t nextFoundIndex(int32_t index, int32_t count)
{
    if (count <= 0) return 0;
    // With 5 hits, index 5 goes to 1, and index 0 (none yet) also goes to 1.
    return index + 1 > count ? 1 : index + 1;
}

int32_t previousFoundIndex(int32_t index, int32_t count)
{
    if (count <= 0) return 0;
    // With 5 hits, both index 1 and index 0 go to 5, so stepping back first lands on the last hit.
    return index - 1 < 1 ? count : index - 1;
}

std::vector<std::string> recentFindTextsAfter(std::vector<std::string> list, const std::string& text)
{
    // A known text keeps its position: searching "B" in {"A", "B"} changes nothing, while "C"
    // gives {"C", "A", "B"}.
    if (std::find(list.begin(), list.end(), text) != list.end()) return list;
    list.insert(list.begin(), text);
    std::erase_if(list, [](const std::string& entry) { return entry.empty(); });
    return list;
}

std::string findResultText(int32_t count) { return rw::joined({"(", std::to_string(std::max(count, 0)), " Found)"}); }

FindPanelPlace placeFindPanel(int32_t wantedLeft, int32_t toolbarLeft, int32_t toolbarWidth, int32_t scrollBarWidth,
                              int32_t panelWidth)
{
    const int32_t rightmost = toolbarLeft + toolbarWidth - scrollBarWidth - panelWidth;
    FindPanelPlace place;
    // The right limit is applied last and so wins over the left one. With the toolbar at 0, width
    // 300, scroll bar 20 and panel 350, rightmost is -70, which the next line reports as not
    // fitting.
    place.left = std::min(std::max(wantedLeft, toolbarLeft), rightmost);
    place.fits = place.left >= toolbarLeft;
    return place;
}

FindState& findState()
{
    static FindState state;
    return state;
}

void resetFindState() { findState() = FindState{}; }

FindResultView*& findResultView()
{
    // A plain pointer that owns nothing: whoever sets it must clear it before the view is
    // destroyed.
    static FindResultView* view = nullptr;
    return view;
}

void FindTextCommand()
{
    if (FindResultView* view = findResultView()) view->showOverWindowUnderCursor();
}

int32_t RunFindSearch()
{
    // The engine hands the text back trimmed and upper-cased: it gets a copy,
    // so the same text typed again is still the same search.
    std::vector<char> text(findState().LastFindText.begin(), findState().LastFindText.end());
    // The engine receives a bare pointer without a length, so the copy needs its own terminator.
    text.push_back('\0');
    rw::SEARCHHIT unused{};
    ACCESSSEARCH(kSearchOperation, text.data(), findSearchMask(findState().areas), unused);
    UpdateFindResultCount();
    return FoundItemCount();
}

void UpdateFindResultCount()
{
    if (FindResultView* panel = findResultView()) panel->showResultCount(FoundItemCount());
}

bool UpdateFindAreaOptions()
{
    return UpdateFindAreaOptionsFor(GETGLBDISPLAYGRIDLAYER() == 1, GETGLBDISPLAYDRAWINGLAYER() == 1);
}

bool UpdateFindAreaOptionsFor(bool gridShown, bool drawingShown)
{
    const bool moved = updateFindAreaOptions(findState().areas, gridShown, drawingShown);
    if (FindResultView* panel = findResultView()) panel->showAreaOptions();
    return moved;
}

int32_t FoundItemCount()
{
    rw::SEARCHHIT unused{};
    return ACCESSSEARCH(kCountOperation, nullptr, 0, unused);
}

std::optional<rw::SEARCHHIT> FoundItem(int32_t n)
{
    rw::SEARCHHIT hit{};
    if (ACCESSSEARCH(kHitOperation, nullptr, n, hit) != 1) return std::nullopt;
    return hit;
}

std::optional<QRectF> FoundItemRect(int32_t window, const rw::SEARCHHIT& hit)
{
    const std::optional<QRectF> rect = hit.Rung == kDrawingObjectHit ? textBoxRect(window, hit) : cellRect(window, hit);
    if (!rect) return std::nullopt;
    // A text box can have been drawn from any corner, so its sides are put in order before the
    // size is tested.
    const QRectF ordered = rect->normalized();
    if (ordered.width() <= 0 || ordered.height() <= 0) return std::nullopt;
    return ordered;
}

} // namespace relaywright
