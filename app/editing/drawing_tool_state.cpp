/*
 * Holds the single drawing-tool state and the activity flags for the whole program, and sets,
 * reads and ends the tool. Resetting the tool includes the text defaults, which can also be reset
 * alone.
 */
#include "app/editing/drawing_tool_state.h"

#include "app/dialogs/form_helpers.h"
#include "app/display/diagram_surfaces.h"
#include "app/display/pointers.h"
#include "app/editing/fonts.h"
#include "app/records/colour_scheme_record.h"
#include "app/tables/global_values.h"
#include "engine/rw16.h"
#include "shared/le_codec.h"

namespace relaywright {

namespace {
constexpr size_t kPrintingBlack = 0, kPrintingWhite = 15;
constexpr int32_t kNamedTypesInDataFile = 19;
} // namespace

DrawingToolState& drawingToolState()
{
    static DrawingToolState state;
    return state;
}

DrawingPen toolPen(const DrawingToolState& tool)
{
    // Comes before the style test, so a text box ignores the tool's line style and width.
    if (tool.ToolType == kTextBoxObject) return {};
    // Width 1 because GDI draws dashed and dotted pens only at that width.
    if (tool.LineStyle > 0) return {globalValues().lineStylePen(tool.LineStyle), 1};
    return {0, tool.LineWidth};
}

void SetDrawingToolDefaults()
{
    DrawingToolState& tool = drawingToolState();
    // Clears every field, the pending text too, so the colours must be set after it.
    tool = DrawingToolState{};
    tool.LineColor = kBasicColours[kPrintingBlack];
    tool.FillColor = kBasicColours[kPrintingWhite];
    ResetTextToolDefaults();
}

void ResetTextToolDefaults()
{
    DrawingToolState& tool = drawingToolState();
    tool.FontName = DefaultFontName();
    tool.TextColor = kBasicColours[kPrintingBlack];
    tool.FontSize = 10;
    tool.StyleBits = 0;
    // Measured last, from the three fields set above.
    tool.TextHeight = GetFontTextHeight(tool.FontName, tool.FontSize, tool.StyleBits);
}

DrawingLayerActivity& drawingLayerActivity()
{
    static DrawingLayerActivity activity;
    return activity;
}

std::string DrawingObjectTypeName(int32_t type)
{
    if (type < 0) return {};
    if (type <= kNamedTypesInDataFile) return rw::le::trim(globalValues().drawingObjectTypeName(type));
    char* description = GETDRAWINGTOOLDESCRIPTION(type);
    // The text is copied before the engine's string is freed; a null description gives an empty
    // name.
    std::string name = description ? std::string(description) : std::string();
    RW16_FREESTRING(description);
    return rw::le::trim(name);
}

void CancelDrawingTool(int32_t redraw)
{
    // Cleared first, so the redraw and the cursor reset run with no tool set.
    drawingToolState().ToolType = kNoDrawingTool;
    if (GETSNAPGRIDENABLED() != 0) SETSNAPGRIDVISIBLE(0);
    if (redraw != 0) RedrawDiagramWindows();
    ResetDiagramCursors();
}

} // namespace relaywright
