#include "app/editing/selection_services.h"

#include "app/commands/commands_services.h"
#include "app/editing/highlighted_area.h"
#include "app/input/pointers.h"
#include "engine/rw16.h"

namespace relaywright {
namespace {

constexpr int32_t kDiagramObjectSet = 0;
constexpr int32_t kWholeOrTouchedMode = 1;

} // namespace

SelectionServiceCalls& selectionServiceCalls()
{
    static SelectionServiceCalls calls;
    return calls;
}

namespace standin {

void SetCutCopyEnabled(bool enabled)
{
    selectionServiceCalls().cutCopyEnabled = enabled;
    SetCutCopyButtonsEnabled(enabled);
}

void UpdateWindowToolbars() { ++selectionServiceCalls().toolbarRefreshes; }

void ResetDiagramCursors()
{
    ++selectionServiceCalls().cursorResets;
    relaywright::ResetDiagramCursors();
}

void DeselectDrawingObjects()
{
    ++selectionServiceCalls().objectDeselections;
    rw::HighlightedArea& area = highlightedArea();
    if (area.Present != 0)
        ResetWorkingRects(area);
    else
        SetCutCopyEnabled(false);
    DELETEDOGROUPCONTAINER();
    RESETALLRESIZEFLAGSTOOFF(GETDRAWINGOBJECTARRAYPTR(kDiagramObjectSet), GETUBDRAWINGOBJECTS(kDiagramObjectSet));
    UpdateWindowToolbars();
}

int32_t SelectDrawingObjectsInRubberBand(int32_t window, gdi::POINT corner1, gdi::POINT corner2, bool skipLocked)
{
    const int32_t first[2] = {corner1.x, corner1.y};
    const int32_t second[2] = {corner2.x, corner2.y};
    const int32_t selected =
        SETOBJECTSINRUBBERBANDPROCEDURE(window, kDiagramObjectSet, first, second, kWholeOrTouchedMode, skipLocked ? 1 : 0);
    if (selected > 1) CREATEDOGROUPCONTAINER(window);
    if (selected > 0) SetCutCopyEnabled(true);
    return selected;
}

} // namespace standin
} // namespace relaywright
