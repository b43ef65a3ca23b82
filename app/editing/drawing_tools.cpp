/*
 * Keeps the current drawing tool, the pressed toolbar button and the snap grid in step. Menu and
 * toolbar choices both end in SelectDrawingTool, which releases the other buttons before it writes
 * the shared DrawingToolState, since each release cancels the current tool. A button changed by
 * the program raises no event, so setButtonPressed is paired with a call of
 * DrawingToolbarStatusChange. For the snap grid, one tile and one mask per window are sized, drawn
 * and remembered, which lets RebuildSnapGridBitmaps skip a window whose drawing would come out the
 * same.
 */
#include "app/editing/drawing_tools.h"

#include "app/circuit/script_commands.h"
#include "app/display/diagram_surfaces.h"
#include "app/display/diagram_window_widgets.h"
#include "app/display/pointers.h"
#include "app/editing/cell_selection.h"
#include "app/editing/drawing_geometry.h"
#include "app/editing/drawing_tool_state.h"
#include "app/editing/editing_window_steps.h"
#include "app/editing/highlighted_area.h"
#include "app/help/active_help.h"
#include "app/records/colour_scheme_record.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"
#include "platform/rw16convert/rw16convert.h"

#include <QImage>

#include <array>

namespace relaywright {

namespace {

constexpr int32_t kDrawingToolItems = 8;
constexpr int32_t kPanelForTool = 1;
constexpr int32_t kToolHelpGroup = 5;
// The flag is tested against 0 in this code, so -1 counts as on.
constexpr int32_t kSnapGridEnabled = -1;

bool buttonPressed(int32_t item)
{
    const DrawingToolButtons& buttons = drawingToolButtons();
    return buttons.pressed && buttons.pressed(item);
}

void setButtonPressed(int32_t item, bool pressed)
{
    if (const DrawingToolButtons& buttons = drawingToolButtons(); buttons.setPressed) buttons.setPressed(item, pressed);
}

// A tile bitmap of `width` x `height`, made like window 0's back buffer.
void createSnapGridBitmap(int32_t width, int32_t height, int32_t (&record)[3])
{
    const gdi::HDC reference = DisplayBitmaps()[0].DeviceContext;
    const gdi::HDC dc = gdi::CreateCompatibleDC(reference);
    // The bitmap is made from the reference and not from `dc`: in GDI a fresh memory context holds
    // a monochrome bitmap, and one compatible with it would be monochrome too.
    const gdi::HBITMAP bitmap = gdi::CreateCompatibleBitmap(reference, width, height);
    record[0] = bitmap;
    record[1] = dc;
    // Slot 2 keeps the object that was selected before, which GDI wants selected back before the
    // context is deleted.
    record[2] = gdi::SelectObject(dc, bitmap);
}

// A larger bitmap passes as well; a handle without an image fails, which makes the caller create a
// new pair.
bool bitmapHolds(int32_t bitmap, int32_t width, int32_t height)
{
    const QImage* image = gdi::BitmapImage(bitmap);
    return image && image->width() >= width && image->height() >= height;
}

// The window's tile and mask, new only when the present ones are too small
// for the size the engine holds. New ones get one spacing to spare each way,
// so a zoom step that grows the tile by less than that draws on them again.
void provideSnapGridBitmaps(int32_t window, int32_t (&tile)[3], int32_t (&mask)[3])
{
    const int32_t width = GETSNAPGRIDBITMAPSIZE(window, 0), height = GETSNAPGRIDBITMAPSIZE(window, 1);
    GETSNAPGRIDBITMAPSTRUCTURE(window, tile);
    GETSNAPGRIDBITMAPMASKSTRUCTURE(window, mask);
    if (bitmapHolds(tile[0], width, height) && bitmapHolds(mask[0], width, height)) return;
    DELETESNAPGRIDBITMAP(window);
    // With a window 800 wide and a spacing of 20 the size held is 820 and the new bitmap is 840
    // wide. A spacing of 30 then needs 830 and reuses it; one of 45 needs 845 and replaces it.
    const float zoom = GETSCREENZOOMVALUE(window);
    const int32_t spareWidth = width + GETSNAPGRIDVALUE(0, zoom), spareHeight = height + GETSNAPGRIDVALUE(1, zoom);
    createSnapGridBitmap(spareWidth, spareHeight, tile);
    SETSNAPGRIDBITMAPSTRUCTURE(window, tile);
    createSnapGridBitmap(spareWidth, spareHeight, mask);
    SETSNAPGRIDBITMAPMASKSTRUCTURE(window, mask);
}

// What a window's tile and mask were last drawn with, down to their pixels'
// version: a rebuild that would draw them the same again (the other window's,
// on a zoom step) leaves them be.
struct SnapGridDrawing {
    int32_t tile = 0, mask = 0, width = 0, height = 0, spacingX = 0, spacingY = 0, colour = 0;
    qint64 tilePixels = 0, maskPixels = 0;
    bool operator==(const SnapGridDrawing&) const = default;
};

// The version of a bitmap's pixels: it changes with every change of them.
qint64 pixelsVersion(int32_t bitmap)
{
    const QImage* image = gdi::BitmapImage(bitmap);
    return image ? image->cacheKey() : 0;
}

// Reads the size the engine holds, so the caller must have set that for the current zoom first.
SnapGridDrawing snapGridDrawing(int32_t window, const int32_t (&tile)[3], const int32_t (&mask)[3])
{
    const float zoom = GETSCREENZOOMVALUE(window);
    return {tile[0],
            mask[0],
            GETSNAPGRIDBITMAPSIZE(window, 0),
            GETSNAPGRIDBITMAPSIZE(window, 1),
            GETSNAPGRIDVALUE(0, zoom),
            GETSNAPGRIDVALUE(1, zoom),
            GETSNAPGRIDCOLOR(),
            pixelsVersion(tile[0]),
            pixelsVersion(mask[0])};
}

// One entry per window, kept for the life of the program. The entries start as zeros, which the
// record of a created bitmap does not equal, so the first rebuild draws.
std::array<SnapGridDrawing, 2>& lastSnapGridDrawings()
{
    static std::array<SnapGridDrawing, 2> drawings;
    return drawings;
}

} // namespace

DrawingToolButtons& drawingToolButtons()
{
    static DrawingToolButtons buttons;
    return buttons;
}

void DrawCommand(int32_t code)
{
    const int32_t type = DrawingToolFromDrawCode(code);
    if (type == kNoDrawingTool) return;
    const int32_t item = ToolbarItemFromDrawingTool(type);
    if (!buttonPressed(item)) {
        setButtonPressed(item, true);
        DrawingToolbarStatusChange(item, true);
    }
    // With the button already down only these two steps run, so choosing the current tool again
    // still starts it afresh.
    ReleaseScriptToolbarItem();
    SelectDrawingTool(type, 0);
}

void SelectDrawingTool(int32_t type, int32_t scriptStep)
{
    // The other buttons go first: releasing one ends the tool it stood for.
    ReleaseDrawingToolButtons(ToolbarItemFromDrawingTool(type));
    DrawingToolState& tool = drawingToolState();
    tool.ToolType = type;
    tool.Purpose = scriptStep;
    // Only the stored type becomes the filled one; the button and the help topic go by the `type`
    // passed in.
    if (tool.Filled != 0 && ISDRAWINGOBJECTACONVERTABLEFILLEDTYPE(type) != 0)
        tool.ToolType = CONVERTDRAWINGOBJECTFILLEDTYPE(type, 1);
    ResetDiagramCursors();
    ClearSelectionAndRedraw();
    if (GETSNAPGRIDENABLED() != 0) {
        SETSNAPGRIDVISIBLE(1);
        if (DiagramSurfaces* main = diagramWindows())
            for (int32_t window = 0; window <= 1; ++window)
                DISPLAYSNAPGRIDPROCEDURE(window, main->HScrollWindow(window).value(),
                                         main->VScrollWindow(window).value());
    }
    UpdateDrawingPropertiesPanel(kPanelForTool);
    ShowActiveHelpTopic(GETACTIVEHELPID(kToolHelpGroup, 0, type, 0, 0));
}

void ReleaseDrawingToolButtons(int32_t keep)
{
    for (int32_t item = 1; item <= kDrawingToolItems; ++item) {
        if (item == keep || !buttonPressed(item)) continue;
        // The button goes up before the status change runs, so buttonPressed already answers false
        // for it while the tool is being cancelled.
        setButtonPressed(item, false);
        DrawingToolbarStatusChange(item, false);
    }
}

void DrawingToolbarStatusChange(int32_t item, bool pressed)
{
    // Items outside 1..8 have no tool, and pass without touching the current one.
    if (item < 1 || item > kDrawingToolItems) return;
    if (pressed) {
        ReleaseDrawingToolButtons(item);
        ReleaseScriptToolbarItem();
        SelectDrawingTool(DrawingToolFromToolbarItem(item), 0);
    } else {
        CancelDrawingTool(1);
        UpdateDrawingPropertiesPanel(kPanelEmpty);
    }
}

void SetSnapToGrid(bool on)
{
    if (on == (GETSNAPGRIDENABLED() != 0)) return;
    if (on) {
        SETSNAPGRIDENABLED(kSnapGridEnabled);
        // A highlighted cell block rules out the object test, but a current tool shows the grid
        // even then.
        const bool objectsSelected = highlightedArea().Present == 0 && GETTOTALDORESIZEFLAGSSET() != 0;
        if (drawingToolState().ToolType != kNoDrawingTool || objectsSelected) SETSNAPGRIDVISIBLE(1);
    } else {
        SETSNAPGRIDENABLED(0);
        SETSNAPGRIDVISIBLE(0);
    }
    RedrawDiagramWindows();
}

void RebuildSnapGridBitmaps()
{
    DiagramSurfaces* main = diagramWindows();
    if (!main || DisplayBitmaps()[0].DeviceContext == 0) return;
    constexpr int32_t kBlack = kBasicColours[0], kWhite = kBasicColours[15];
    for (int32_t window = 0; window <= 1; ++window) {
        // The tile is laid at minus the scroll's phase: one spacing more covers the window.
        const float zoom = GETSCREENZOOMVALUE(window);
        const QWidget& surface = main->picwindow(window);
        // The size must be stored first: providing the bitmaps, comparing and drawing all work
        // from it.
        SETSNAPGRIDBITMAPSIZESTRUCTURE(window, surface.width() + GETSNAPGRIDVALUE(0, zoom),
                                       surface.height() + GETSNAPGRIDVALUE(1, zoom));
        int32_t tile[3] = {}, mask[3] = {};
        provideSnapGridBitmaps(window, tile, mask);
        SnapGridDrawing& drawn = lastSnapGridDrawings()[static_cast<size_t>(window)];
        if (snapGridDrawing(window, tile, mask) == drawn) continue;
        DRAWSNAPGRIDONBITMAP(tile[1], window, GETSNAPGRIDCOLOR(), kBlack);
        // The mask takes black and white where the tile takes the grid colour and black, so a
        // change of grid colour alters the tile only.
        DRAWSNAPGRIDONBITMAP(mask[1], window, kBlack, kWhite);
        // Recorded again after drawing, because drawing changes the pixels' version; the record
        // compared above would never match at the next rebuild.
        drawn = snapGridDrawing(window, tile, mask);
    }
}

} // namespace relaywright
