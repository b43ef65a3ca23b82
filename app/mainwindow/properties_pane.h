#pragma once
// The properties pane of drawing objects (picProperties(0), the second
// window's "Properties" tab): what it shows for the selected drawing objects
// or, while a drawing tool is current, for the next object the tool draws,
// and what each of its controls writes back.
//
// Headless: the values are read (`selectionProperties`, `toolProperties`),
// turned into the pane's face (`propertiesFace`, a plain function) and the
// handlers write the selection through the engine or the tool's defaults
// (`DrawingToolState`). The widget (properties_pane_widget.h) only shows a
// face and reports its controls.
//
// Where several objects differ, a value reads -1: the swatch is hatched, a
// check grey, an option group and a list have no choice (the font and size
// lists too, so the list never pretends a font the objects do not share).
// A change through the pane marks the diagram modified and clears undo and
// redo, as every other edit that is not recorded for undo does.

#include "app/editing/drawing_tool_state.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace relaywright {

// The pane's groups (picProperties(n)), in the order they stack.
enum PropertiesGroup : int32_t {
    kGroupedGroup = 3,
    kColourGroup = 4,
    kBackgroundGroup = 5,
    kFillGroup = 6,
    kLockedGroup = 7,
    kLineStyleGroup = 8,
    kAnchorGroup = 9,
    kTextGroup = 10,
    kOrderGroup = 12,
    kSizeGroup = 14,
    kPositionGroup = 15,
    kBorderSizeGroup = 18,
};

// The values the pane shows; -1 where the objects differ.
struct DrawingProperties {
    bool tool = false;        // the defaults of the current tool
    int32_t type = 0;         // the object type; -1 text boxes and shapes together
    bool typesDiffer = false; // shapes of different types
    int32_t count = 0;        // objects selected
    int32_t locked = -1;      // 0, 1; -1 when nothing is selected
    std::array<int32_t, 2> anchors{}; // option bits 1 and 2
    bool groupContainer = false;
    bool oneGroup = false;      // every selected object belongs to one group
    int32_t groupsSelected = 0; // groups among the selection
    int32_t proportional = 0;   // proportional objects selected (the tool: 1 for a proportional type)
    int32_t lineColour = -1, fillColour = -1;
    int32_t filled = -1;      // 1 all filled, 0 none
    int32_t convertible = 0;  // above 0: the type can be filled
    int32_t lineStyle = -1, lineWidth = -1;
    // Text boxes.
    std::string fontName; // "" when they differ
    int32_t fontSize = -1, bold = -1, italic = -1, underline = -1;
    int32_t alignment = -1; // bits 0..3
    std::string text;
};
DrawingProperties selectionProperties();
DrawingProperties toolProperties(const DrawingToolState& tool);

struct PropertiesFace {
    std::string title;
    std::vector<int32_t> groups; // shown, top to bottom
    int32_t lockedCheck = 0;     // 0, 1, 2 grey
    int32_t groupedCheck = 0;
    std::array<int32_t, 2> anchorChecks{};
    bool secondAnchorVisible = false;
    int32_t resizeKind = 1; // 2: the proportional set of size buttons
    int32_t type = 0;
    std::string colourLabel;
    int32_t lineColour = -1, fillColour = -1; // -1 hatched
    int32_t background = -1;                  // option 0 outline, 1 filled, -1 none
    // The text group.
    std::string textFontName; // the text field's font
    int32_t textFontSize = 8;
    std::string fontListName; // the font list's entry, "" none
    int32_t fontListSize = -1;
    std::array<int32_t, 3> styleChecks{}; // bold, italic, underline
    std::array<int32_t, 2> alignment{-1, -1}; // horizontal, vertical option; -1 none
    std::string text;
    bool textFontBold = false, textFontItalic = false, textFontUnderline = false;
    // Border size (list index, -1 none) and line style (option, -1 none).
    int32_t borderSizeIndex = -1;
    bool borderSizeEnabled = true;
    int32_t lineStyleOption = -1;

    bool operator==(const PropertiesFace&) const = default;
};
// The face for `values` (show 1), or the empty pane.
PropertiesFace propertiesFace(const DrawingProperties& values);
PropertiesFace emptyPropertiesFace();

// SetPropertiesBorderSizeCombo: the list's index and whether it is enabled
// for a line style and width (only solid lines have a width above 1).
struct BorderSizeChoice {
    int32_t index = -1;
    bool enabled = true;
};
BorderSizeChoice borderSizeChoice(int32_t style, int32_t width);

// The anchor (1) check is offered: anchor (0) set, not grouped, no group
// selected and nothing proportional.
bool secondAnchorOffered(int32_t anchor0, bool grouped, int32_t groupsSelected, int32_t proportional);

// What UpdateDrawingPropertiesPanel (app/editing/editing_window_steps.h)
// does with the main window: show 0 empties the pane (and gives the second
// window back to the tab chosen before); any other fills it from the
// selection or the current tool. The main window hands it in as that step.
void FillDrawingPropertiesPanel(int32_t show);

// The widget of the pane; nullptr while there is none.
class PropertiesPaneView {
public:
    virtual ~PropertiesPaneView() = default;
    virtual void showFace(const PropertiesFace& face) = 0;
};
PropertiesPaneView*& propertiesPaneView();

// ---- The handlers. With a tool current they set its defaults; else they
// write the selected objects and redraw.
void PropertiesLockedChanged(bool locked);
void PropertiesGroupedChanged(bool grouped);
void PropertiesAnchorsChanged(int32_t anchor0, int32_t anchor1);
// A colour chosen for swatch 0 (line or text) or 1 (fill).
void PropertiesColourChosen(int32_t swatch, int32_t colour);
void PropertiesBackgroundChosen(int32_t option);
void PropertiesLineStyleChosen(int32_t style);
void PropertiesBorderSizeChosen(int32_t item);
// The text field changed: the tool's text at once; true when the selection
// waits for the delayed commit (tmrTextEnter).
bool PropertiesTextChanged(const std::string& text);
// tmrTextEnter: the trimmed text into every selected text box ("" removes it).
void PropertiesTextCommitted(const std::string& text);
// A font from the list; `sizes` the size list's values (ReadFontSizeList).
void PropertiesFontNameChosen(const std::string& name, const std::vector<int32_t>& sizes);
void PropertiesFontSizeChosen(int32_t size);
// Style 0 bold, 1 italic, 2 underline.
void PropertiesFontStyleChanged(int32_t style, bool on);
// Axis 0 horizontal, 1 vertical; option 0..2.
void PropertiesAlignmentChosen(int32_t axis, int32_t option);
// The order toolbar: item 1 to the top, any other to the bottom.
void PropertiesOrderClicked(int32_t item);
// A size button (direction 1..8) or a position button (1..4), one step.
void PropertiesResizeStep(int32_t direction);
void PropertiesMoveStep(int32_t direction);

// The alignment bits after choosing `option` on `axis` (from `bits`; -1 mixed
// counts as top left).
int32_t alignmentBits(int32_t bits, int32_t axis, int32_t option);

} // namespace relaywright
