#pragma once
// The drawing layer's current tool and the defaults new objects take
// (`DrawingToolState`), the two flags that are up while a mouse drag or a
// mouse resize of drawing objects runs, and the names of drawing-object types
// shown by the hover texts.

#include "app/records/engine_codes.h"
#include "engine/rw16.h"

#include <cstdint>
#include <string>

namespace relaywright {

// Drawing-object types the diagram's tools make (the engine's numbers).
inline constexpr int32_t kNoDrawingTool = 0;
inline constexpr int32_t kLineObject = 2;
inline constexpr int32_t kRectangleObject = 3;
inline constexpr int32_t kEllipseObject = 5;
inline constexpr int32_t kRoundedRectangleObject = 8;
inline constexpr int32_t kTextBoxObject = 10;
inline constexpr int32_t kBoxObject = 15;
inline constexpr int32_t kCircleObject = 17;
inline constexpr int32_t kRoundedBoxObject = 19;

// Drawing-object status values.
inline constexpr int32_t kObjectNotSelected = 0;
inline constexpr int32_t kObjectOnlySelected = 1;
inline constexpr int32_t kObjectSelectedWithOthers = 2;
inline constexpr int32_t kObjectGroupContainer = 4;
inline constexpr int32_t kObjectHiddenWhileMoved = 8;
inline constexpr int32_t kObjectTextEditing = 16;
// FINDOBJECTWITHSTATUS masks: the handle carrier (status 1 or 4), any selected (1 or 2).
inline constexpr int32_t kHandleCarrierMask = 5;
inline constexpr int32_t kSelectedMask = 3;

// `Flags` bits of a drawing object.
inline constexpr int32_t kObjectLockedFlag = 1;
inline constexpr int32_t kObjectAnchorPositionFlag = 2;
inline constexpr int32_t kObjectAnchorSizeFlag = 4;

// The engine's display entry of the base geometry (100 %) in which every
// stored change is computed.
inline constexpr int32_t kBaseGeometry = 2;

// What the drawing properties panel shows: nothing, or the selected objects.
inline constexpr int32_t kPanelEmpty = 0;
inline constexpr int32_t kPanelForObjects = 1;

// The engine's array of the diagram's drawing objects and its upper bound.
inline intptr_t diagramObjects() { return GETDRAWINGOBJECTARRAYPTR(kDiagramObjectSet); }
inline int32_t diagramObjectsUpper() { return GETUBDRAWINGOBJECTS(kDiagramObjectSet); }

struct DrawingToolState {
    int32_t ToolType = kNoDrawingTool; // the DrawingObjectType of the tool
    int32_t Purpose = 0;               // 1: an object drawn for a simulation-script step
    int32_t Filled = 0;                // the filled twin of a type is wanted
    int32_t LineColor = 0;
    int32_t FillColor = 0;
    int32_t LineStyle = 0; // 0 solid; n: the pen of line style n of the global data file
    int32_t LineWidth = 1;
    int32_t AnchorPosition = 1;
    int32_t AnchorSize = 1;
    int32_t TextColor = 0;
    std::string FontName;
    int32_t FontSize = 10;
    int32_t StyleBits = 0;
    int32_t TextHeight = 0; // pixels of "Wg" in the font, size and style
    std::string Text;       // the text of the next text box
};
DrawingToolState& drawingToolState();

// The pen new objects of the tool are drawn and stored with: solid with the
// tool's width, the pen of its line style with width 1, or for a text box a
// solid pen of 1.
struct DrawingPen {
    int32_t style = 0, width = 1;
};
DrawingPen toolPen(const DrawingToolState& tool);

// Ends the current drawing tool; redraws the windows when `redraw` is not 0.
void CancelDrawingTool(int32_t redraw);

// The start-up defaults: no tool, black lines on white fills (colours 0 and
// 15 of the printing set), a solid pen of 1 pixel, both anchors, and the text
// defaults.
void SetDrawingToolDefaults();
// The text defaults a new diagram starts with: the default font, black, 10
// points, no style, and the height measured for them.
void ResetTextToolDefaults();

// True while a mouse drag of the selection (DraggingDrawingObjects) or a
// mouse resize with a handle (ResizingDrawingObject) runs.
struct DrawingLayerActivity {
    bool DraggingDrawingObjects = false;
    bool ResizingDrawingObject = false;
};
DrawingLayerActivity& drawingLayerActivity();

// The name of a drawing-object type: the global data file's for 0..19, the
// engine's drawing-tool description above; "" for none.
std::string DrawingObjectTypeName(int32_t type);

} // namespace relaywright
