#pragma once
// The symbol editor's data and the rules it applies, without a window: the
// values shared with the library window (the symbol being edited, the class
// picker's answer, the editor clipboard that lives for the whole run), the
// edit buffer of one editor window with its frames, tool and new-object
// defaults, AddObjectProcedure, the unsaved-changes test and the texts the
// window shows.
//
// Objects are DRAWINGOBJECT records read as the editor's fields: Flags the
// picture variant (always 0 here), GroupNumber the frame, Status (the drawing
// layer's values: 1 sole selection, 2 member, 4 group box, 8 hidden), Spare1
// the power-flow bits, ObjectType the tool number, Spare2 the display bits,
// X1..Y2 and Param1..Param4 the points x1..y4 in grid units, LineStyle,
// LineWidth, ForeColor colour 1, FillColor colour 2 (a text box's text). The
// grid is always 31 units, so stored coordinates are used as they stand.

#include "app/editing/drawing_tool_state.h"
#include "shared/records/drawing_object.h"
#include "shared/records/symbol.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace relaywright {

inline constexpr int32_t kSymbolGridUnits = 31;
inline constexpr int32_t kMaxObjectsPerFrame = 200;
inline constexpr int32_t kSearchWordsLength = 200;
inline constexpr const char* kUntitledSymbolName = "<Untitled>";

// Tool numbers, which are also the object types they make.
enum SymbolEditorTool : int32_t {
    kPointerTool = 0,
    kPointTool = 1,
    kLineTool = 2,
    kRectangleTool = 3,
    kFilledRectangleTool = 4,
    kEllipseTool = 5,
    kFilledEllipseTool = 6,
    kArcTool = 7,
    kRoundedRectangleTool = 8,
    kFilledRoundedRectangleTool = 9,
    kTextBoxTool = 10,
    kFilledPolylineTool = 11,
    kChordTool = 21,
};

// The values shared with the library window and the class picker.
struct SymbolEditorShared {
    bool NewSymbolFlag = false;
    std::string EditSymbolName;           // as stored in the directory ("" for a new symbol)
    rw::SymbolProperties EditSymbolProperties{};
    std::string EditSymbolSearchWords;    // 200 characters, blank padded
    bool ClassPickerCanceled = true;
    std::vector<rw::DRAWINGOBJECT> SymbolEditorClipboard; // kept for the whole run
};
SymbolEditorShared& symbolEditorShared();
// EditSymbolClass and EditSymbolClassType live in globalValues() (start-up sets them).
int32_t& EditSymbolClass();
int32_t& EditSymbolClassType();

// What the editor starts from: every property cleared (texts blank), version
// 1.0, no search words (a 200-character field of blanks).
void ClearEditSymbolForNewSymbol(SymbolEditorShared& shared);
std::string paddedSearchWords(const std::string& words);

// "Symbol Editor Default Drawing Tool" of the main settings file.
struct DrawingToolDefaults {
    int32_t drawmodebit_edit = 0;
    int32_t drawmodebit_run = 0;
    int32_t drawmodebit_print = 0;
    int32_t drawmodebit_rotate = 0;
    int32_t FontSize = 10;
    int32_t PenColor = 0;
    int32_t FillColor = 255;
    int32_t TextColor = 0;
};
// Read in the settings' order with their defaults, out-of-range values clamped.
DrawingToolDefaults ReadDrawingToolDefaults();
// Written back as decimal texts in the order the window unloads them.
void WriteDrawingToolDefaults(const DrawingToolDefaults& defaults);

// The colours a drawing tool gives new objects: the text colour (text box)
// or pen colour, and for a filled type the fill colour; others stay.
void setNewObjectColorsForTool(std::array<int32_t, 2>& colours, const DrawingToolDefaults& defaults, int32_t tool);

// Grid points of a new or re-pointed object: x1, y1 .. x4, y4.
using ObjectPoints = std::array<int32_t, 8>;

// One editor window's state.
struct SymbolEditBuffer {
    // Element 0 is the all-zero placeholder; array order is drawing order.
    std::vector<rw::DRAWINGOBJECT> EditObjects{rw::DRAWINGOBJECT{}};
    std::vector<rw::DRAWINGOBJECT> SavedObjects{rw::DRAWINGOBJECT{}};
    rw::SymbolProperties SavedProperties{};
    std::string SavedSearchWords;
    int32_t CurrentFrame = 1;
    int32_t FrameCount = 1;
    int32_t CurrentTool = kPointerTool;
    int32_t PRV_PicSize = 0;
    DrawingToolDefaults defaults;
    std::array<int32_t, 2> NewObjectColors{0x000000, 0xFFFFFF}; // line or text, fill
    int32_t NewTextFontSize = 10;

    int32_t upperBound() const { return static_cast<int32_t>(EditObjects.size()) - 1; }
    rw::DRAWINGOBJECT* object(int32_t n);
    bool inCurrentFrame(const rw::DRAWINGOBJECT& object) const;
    int32_t objectsInCurrentFrame() const;
    // The first object with a status sharing a bit of `mask` (1 sole | 4 box = 5); 0 none.
    int32_t findStatus(int32_t mask) const;

    // n = 0 appends a new object of `tool` to the current frame (0 when the
    // frame is full); n > 0 gives object n the points of its type's form.
    // The display bits follow the four flags; box corners are put in order.
    int32_t AddObjectProcedure(int32_t n, int32_t tool, const ObjectPoints& points, int32_t drawmodebit_edit,
                               int32_t drawmodebit_run, int32_t drawmodebit_print, int32_t drawmodebit_rotate);
    int32_t AddObjectProcedure(int32_t n, int32_t tool, const ObjectPoints& points);
};

// Removes the group box and clears the selection (status 1, 2 and 16).
void ClearEditorSelection(std::vector<rw::DRAWINGOBJECT>& objects);

// The symbol counts as changed: objects (but their power-flow and display
// bits), the listed properties (not the sixth setting) or the search words.
bool SymbolHasChanged(const SymbolEditBuffer& buffer, const SymbolEditorShared& shared);

// Texts of the window.
std::string symbolEditorCaption(const std::string& symbolName);
// Type name and class name trimmed, once when equal, with the frame count.
std::string symbolInfoText(const std::string& classTypeName, const std::string& className, int32_t frameCount);
std::string objectCountText(int32_t count);
std::string frameFullMessage();

} // namespace relaywright
