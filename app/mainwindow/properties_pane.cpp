/*
 * Gathers the values of the selected objects, or the defaults of the current tool, into one
 * record, turns that into a face and hands it to the registered view. The value handlers go the
 * other way: they ask whether a tool is current, write its defaults or the selection, and where
 * the rest of the pane may look different they fill it again from the source, not from the control
 * that reported. FillDrawingPropertiesPanel is the one way to the view for both directions, and it
 * also looks after the second window's tab.
 */
#include "app/mainwindow/properties_pane.h"

#include "app/commands/commands.h"
#include "app/dialogs/form_helpers.h"
#include "app/display/diagram_surfaces.h"
#include "app/editing/drawing_moves.h"
#include "app/editing/drawing_selection.h"
#include "app/editing/drawing_tool_state.h"
#include "app/editing/fonts.h"
#include "app/editing/highlighted_area.h"
#include "app/editing/new_diagram.h"
#include "app/editing/undo_service.h"
#include "app/input/poll_state.h"
#include "app/mainwindow/second_window.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"
#include "shared/le_codec.h"

#include <algorithm>

namespace relaywright {

namespace {

// The engine's reading for "the objects differ". It travels unchanged into the face for colours
// and options, while checks turn it into kGreyCheck.
constexpr int32_t kMixed = -1;
constexpr int32_t kGreyCheck = 2;
constexpr int32_t kRightButton = 2;
constexpr int32_t kGroupEditCommand = 17;
// StyleBits of text: alignment bits 0..3, bold 4, italic 5, underline 6.
constexpr int32_t kFirstStyleBit = 4;
constexpr const char* kDefaultTextFont = "Arial";
constexpr int32_t kDefaultTextSize = 8;

// Decides in the value handlers whether the tool's defaults or the selected objects are written.
// Both must not happen in one call, because a tool's defaults belong to an object that does not
// exist yet.
bool toolCurrent() { return drawingToolState().ToolType != kNoDrawingTool; }

bool isProportional(int32_t type) { return ISDRAWINGOBJECTAPROPORTIONALTYPE(type) == 1; }

std::string drawingText(int32_t n)
{
    // Index 0 or below means there is no text box to read. The length is asked first because the
    // engine writes into the buffer, which must already be that long.
    const int32_t length = n > 0 ? GETDRAWINGTEXTLENGTH(kDiagramObjectSet, n) : 0;
    if (length <= 0) return {};
    std::string text(static_cast<size_t>(length), ' ');
    ACCESSDRAWINGTEXT(0, kDiagramObjectSet, n, text.data());
    return text;
}

// A change of the selected objects: the diagram is modified, the undo
// snapshots no longer match it, and the windows show it.
void selectionChanged()
{
    SetDiagramModified();
    ResetUndoRedo();
    RedrawDiagramWindows();
}

// Reads everything again instead of patching one value, since one change can move others: a line
// style decides whether the border size list is enabled, and a lock hides the other groups.
void refreshPane() { FillDrawingPropertiesPanel(1); }

// Every selected text box measures its text again in its own font.
void remeasureSelectedTextBoxes()
{
    const int32_t upper = diagramObjectsUpper();
    for (int32_t n = 1; n <= upper; ++n) {
        rw::DRAWINGOBJECT o{};
        ACCESSDRAWINGOBJECTSTRUCTURE(0, kDiagramObjectSet, n, o);
        // Both selected states count, alone or with others. Objects of another type are passed
        // over because their LineStyle is a real line style.
        const bool selected = o.Status == kObjectOnlySelected || o.Status == kObjectSelectedWithOthers;
        if (!selected || o.ObjectType != kTextBoxObject) continue;
        // In a text box LineStyle holds the measured text height, worked out from the font's table
        // index, its size and its style bits. After a change of font, size or style it would keep
        // the old height unless written back here.
        o.LineStyle = GetFontTextHeight(FontTableName(o.Param1), o.Param2, o.Param3);
        ACCESSDRAWINGOBJECTSTRUCTURE(1, kDiagramObjectSet, n, o);
    }
}

void remeasureTool(DrawingToolState& tool)
{
    tool.TextHeight = GetFontTextHeight(tool.FontName, tool.FontSize, tool.StyleBits);
}

std::string title(const DrawingProperties& v)
{
    // The tests run from special to general: the tool first, then text boxes, then mixtures, so
    // that the last line can rely on a single type. Three objects of one type give "Multiple", the
    // type's name and an "s".
    const std::string name = DrawingObjectTypeName(v.type);
    if (v.tool) return "Drawing Object - " + name + " (New)";
    if (v.type == kTextBoxObject && !v.typesDiffer)
        return v.count == 1 ? "Drawing Object - Text Box" : "Drawing Objects - Multiple Text Boxes";
    if (v.type == kMixed || v.typesDiffer) return "Drawing Objects - Mixed";
    return v.count == 1 ? "Drawing Object - " + name : "Drawing Objects - Multiple " + name + "s";
}

std::string colourLabel(int32_t type)
{
    if (type == kTextBoxObject) return "Text Color:";
    if (type == kLineObject) return "Line Color:";
    // Covers the mixed type -1 as well as 0. It has to follow the named types and come before the
    // border label, which is left for the remaining shapes.
    if (type < 1) return "Color:";
    return "Border Color:";
}

int32_t checkOf(int32_t value) { return value == kMixed ? kGreyCheck : (value != 0 ? 1 : 0); }

// Alignment options of one axis: option 2 by the far bit, 1 by the near bit.
int32_t alignmentOption(int32_t bits, int32_t nearBit, int32_t farBit)
{
    // The mixed value is caught first, because -1 has its bits set and would read as option 2.
    // With bits 6 the horizontal axis (bits 0 and 1) gives 2, right, and the vertical axis (bits 2
    // and 3) gives 1, middle.
    if (bits == kMixed) return kMixed;
    if (bits & (1 << farBit)) return 2;
    return (bits & (1 << nearBit)) ? 1 : 0;
}

void fillTextGroup(const DrawingProperties& v, PropertiesFace& f)
{
    // The text field needs a real font, so it falls back to the default name and size. The two
    // list entries below keep the raw values, so an empty name or a size under 1 leaves a list
    // without a choice.
    f.textFontName = v.fontName.empty() ? kDefaultTextFont : v.fontName;
    f.textFontSize = v.fontSize < 1 ? kDefaultTextSize : v.fontSize;
    f.textFontBold = v.bold != 0;
    f.textFontItalic = v.italic != 0;
    f.textFontUnderline = v.underline != 0;
    f.text = v.text;
    f.fontListName = v.fontName;
    f.fontListSize = v.fontSize;
    f.styleChecks = {v.bold == 1 ? 1 : 0, v.italic == 1 ? 1 : 0, v.underline == 1 ? 1 : 0};
    f.alignment = {alignmentOption(v.alignment, 0, 1), alignmentOption(v.alignment, 2, 3)};
}

} // namespace

PropertiesPaneView*& propertiesPaneView()
{
    // Handed out by reference so that the widget can put itself in and take itself out. It starts
    // as null, and FillDrawingPropertiesPanel tests it before use.
    static PropertiesPaneView* view = nullptr;
    return view;
}

DrawingProperties selectionProperties()
{
    DrawingProperties v;
    const intptr_t objects = diagramObjects();
    const int32_t upper = diagramObjectsUpper();
    int32_t total = 0, textBoxes = 0, reserved1 = 0, reserved2 = 0, others = 0, differ = 0;
    // The call returns the common type and fills the counters through its arguments. Of those, the
    // total and the differ flag are used here.
    v.type = GETDOHIGHLIGHTEDOBJECTSTYPE(total, textBoxes, reserved1, reserved2, others, differ);
    v.count = total;
    v.typesDiffer = differ != 0;
    v.locked = GETDOHIGHLIGHTEDOBJECTSLOCKED();
    v.anchors = {GETDOHIGHLIGHTEDOBJECTSLOCKTOGRID(1), GETDOHIGHLIGHTEDOBJECTSLOCKTOGRID(2)};
    v.groupContainer = FINDOBJECTWITHSTATUS(objects, upper, 0, kObjectGroupContainer, 0) > 0;
    v.oneGroup = ISONLYONEGROUPHIGHLIGHTED() != 0;
    v.groupsSelected = GETTOTALGROUPSHIGHLIGHTED();
    v.proportional = GETDOTOTALHIGHLIGHTED(1);
    v.lineColour = GETHIGHLIGHTEDOBJECTSFORECOLOR(objects, upper);
    v.fillColour = GETHIGHLIGHTEDOBJECTSFILLCOLOR(objects, upper);
    v.filled = GETHIGHLIGHTEDOBJECTSFILLCOLORPROPERTY(objects, upper);
    v.convertible = GETDOHIGHLIGHTEDOBJECTSISCONVERTABLEFILLEDTYPE();
    v.lineStyle = GETDOHIGHLIGHTEDOBJECTSLINESTYLE();
    v.lineWidth = GETDOHIGHLIGHTEDOBJECTSLINEWIDTH();
    // The font calls are made for a selection of text boxes alone; otherwise these fields keep
    // their "differs" defaults.
    if (v.type == kTextBoxObject) {
        // The first argument picks the operation. Odd numbers read and the next even number
        // writes: 1 and 2 font, 3 and 4 bold, 5 and 6 italic, 7 and 8 underline, 9 and 10
        // alignment.
        const int32_t font = ACCESSDOHIGHLIGHTEDOBJECTSFONT(1, 0);
        v.fontName = font > 0 ? FontTableName(font) : std::string();
        v.fontSize = GETHIGHLIGHTEDOBJECTSFONTSIZE(objects, upper);
        v.bold = ACCESSDOHIGHLIGHTEDOBJECTSFONT(3, 0);
        v.italic = ACCESSDOHIGHLIGHTEDOBJECTSFONT(5, 0);
        v.underline = ACCESSDOHIGHLIGHTEDOBJECTSFONT(7, 0);
        v.alignment = ACCESSDOHIGHLIGHTEDOBJECTSFONT(9, 0);
        v.text = drawingText(GETHIGHLIGHTEDTEXTBOXESTEXTARRAYINDEX(objects, upper));
    }
    return v;
}

DrawingProperties toolProperties(const DrawingToolState& tool)
{
    DrawingProperties v;
    v.tool = true;
    v.type = tool.ToolType;
    v.count = 1;
    v.anchors = {tool.AnchorPosition, tool.AnchorSize};
    v.proportional = isProportional(tool.ToolType) ? 1 : 0;
    // A proportional type does not stretch with the cells, so its second anchor reads 0 whatever
    // the tool still stores.
    if (v.proportional) v.anchors[1] = 0;
    v.lineColour = tool.ToolType == kTextBoxObject ? tool.TextColor : tool.LineColor;
    v.fillColour = tool.FillColor;
    v.filled = tool.Filled != 0 ? 1 : 0;
    v.convertible = ISDRAWINGOBJECTACONVERTABLEFILLEDTYPE(tool.ToolType);
    v.lineStyle = tool.LineStyle;
    v.lineWidth = tool.LineWidth;
    v.fontName = tool.FontName;
    v.fontSize = tool.FontSize;
    // Unpacks the style bits. StyleBits 0x15 gives bold 1, italic 0, underline 0 and alignment 5,
    // which shows as centre and middle.
    v.bold = (tool.StyleBits >> kFirstStyleBit) & 1;
    v.italic = (tool.StyleBits >> (kFirstStyleBit + 1)) & 1;
    v.underline = (tool.StyleBits >> (kFirstStyleBit + 2)) & 1;
    v.alignment = tool.StyleBits & 0x0F;
    v.text = tool.Text;
    return v;
}

BorderSizeChoice borderSizeChoice(int32_t style, int32_t width)
{
    BorderSizeChoice c;
    // The list starts at width 1, so width 3 is index 2. A style above 0 shows index 0, width 1,
    // and disables the list. A mixed style (-1) leaves it enabled, and a width of 0 or below
    // leaves no choice.
    c.enabled = style <= 0;
    if (style > 0) c.index = 0;
    else if (width > 0) c.index = width - 1;
    return c;
}

bool secondAnchorOffered(int32_t anchor0, bool grouped, int32_t groupsSelected, int32_t proportional)
{
    return anchor0 == 1 && !grouped && groupsSelected == 0 && proportional == 0;
}

PropertiesFace emptyPropertiesFace()
{
    PropertiesFace f;
    f.title = "( No Drawing Objects Selected )";
    return f;
}

PropertiesFace propertiesFace(const DrawingProperties& v)
{
    PropertiesFace f;
    f.title = title(v);
    f.type = v.type;
    const auto show = [&f](int32_t group) { f.groups.push_back(group); };
    // A tool has no object yet to lock, order, size, move or group, so these groups are left out
    // for it.
    if (!v.tool) {
        f.lockedCheck = checkOf(v.locked);
        if (v.locked == 0) {
            show(kOrderGroup);
            // Size buttons are offered for a single object, while order and position also work on
            // several.
            if (v.count == 1) {
                f.resizeKind = v.proportional > 0 ? 2 : 1;
                show(kSizeGroup);
            }
            show(kPositionGroup);
        }
        show(kLockedGroup);
        // With a locked or partly locked selection the face ends here, with the lock check as its
        // one group, so nothing else can be edited until the lock is off.
        if (v.locked != 0) return f;
        if (v.groupContainer) {
            f.groupedCheck = v.oneGroup ? 1 : 0;
            show(kGroupedGroup);
        }
    }
    f.anchorChecks = {checkOf(v.anchors[0]), checkOf(v.anchors[1])};
    // Takes the check values, not the raw anchors: a mixed first anchor has become 2 here, which
    // is not 1, so the second check stays hidden.
    f.secondAnchorVisible = secondAnchorOffered(f.anchorChecks[0], f.groupedCheck == 1, v.groupsSelected, v.proportional);
    show(kAnchorGroup);
    f.colourLabel = colourLabel(v.type);
    f.lineColour = v.lineColour;
    show(kColourGroup);
    if (v.convertible > 0) {
        f.background = v.filled == 1 ? 1 : v.filled == 0 ? 0 : kMixed;
        f.fillColour = v.fillColour;
        show(kFillGroup);
        show(kBackgroundGroup);
    }
    if (v.type == kTextBoxObject) {
        fillTextGroup(v, f);
        show(kTextGroup);
    } else if (v.type >= 0) {
        f.lineStyleOption = v.lineStyle;
        const BorderSizeChoice border = borderSizeChoice(v.lineStyle, v.lineWidth);
        f.borderSizeIndex = border.index;
        f.borderSizeEnabled = border.enabled;
        show(kBorderSizeGroup);
        show(kLineStyleGroup);
    }
    return f;
}

void FillDrawingPropertiesPanel(int32_t show)
{
    PropertiesPaneView* view = propertiesPaneView();
    // A highlighted area empties the pane just as show 0 does. The tab is given back here if an
    // earlier fill saved one.
    if (show == 0 || highlightedArea().Present != 0) {
        if (view) view->showFace(emptyPropertiesFace());
        if (!SavedSecondWindowTab().empty()) SelectSecondWindowTab(SavedSecondWindowTab());
        return;
    }
    if (DiagramWindowIndex() == 0) {
        // Saved only while nothing is stored. Filling runs again after nearly every edit, and a
        // second save would put "Properties" in place of the tab the user came from.
        if (SavedSecondWindowTab().empty()) SavedSecondWindowTab() = GetSelectedSecondWindowTab();
        if (GETMOUSEBUTTON() == kRightButton) ShowPropertiesPaneCommand();
        if (diagramDisplay().SplitScreen == 1 && IsSecondWindowTabVisible("Properties"))
            SelectSecondWindowTab("Properties");
    }
    if (view) view->showFace(propertiesFace(toolCurrent() ? toolProperties(drawingToolState()) : selectionProperties()));
}

// ---------------------------------------------------------------------------
// Handlers

void PropertiesLockedChanged(bool locked)
{
    if (toolCurrent()) return;
    SETDOHIGHLIGHTEDOBJECTSLOCKED(locked ? 1 : 0);
    refreshPane();
    selectionChanged();
}

void PropertiesGroupedChanged(bool grouped)
{
    if (toolCurrent()) return;
    // Grouping clears both anchors of the selected objects first. The same command then follows
    // for grouping and ungrouping, so the flag decides nothing but this step.
    if (grouped) SETDOHIGHLIGHTEDOBJECTSLOCKTOGRID(0, 0);
    MainCommands{}.EditCommand(kGroupEditCommand, 0);
    selectionChanged();
    refreshPane();
}

void PropertiesAnchorsChanged(int32_t anchor0, int32_t anchor1)
{
    // The second anchor depends on the first: switching the first off takes the second with it,
    // for the tool and for the selection.
    if (anchor0 == 0) anchor1 = 0;
    if (toolCurrent()) {
        DrawingToolState& tool = drawingToolState();
        tool.AnchorPosition = anchor0;
        tool.AnchorSize = isProportional(tool.ToolType) ? 0 : anchor1;
    } else {
        SETDOHIGHLIGHTEDOBJECTSLOCKTOGRID(anchor0, anchor1);
        selectionChanged();
    }
    refreshPane();
}

void PropertiesColourChosen(int32_t swatch, int32_t colour)
{
    if (colour < 0) return;
    if (toolCurrent()) {
        DrawingToolState& tool = drawingToolState();
        if (swatch == 1) tool.FillColor = colour;
        else if (tool.ToolType == kTextBoxObject) tool.TextColor = colour;
        else tool.LineColor = colour;
    } else {
        if (swatch == 1) SETHIGHLIGHTEDOBJECTSFILLCOLOR(diagramObjects(), diagramObjectsUpper(), colour);
        else SETHIGHLIGHTEDOBJECTSFORECOLOR(diagramObjects(), diagramObjectsUpper(), colour);
        selectionChanged();
    }
    refreshPane();
}

void PropertiesBackgroundChosen(int32_t option)
{
    if (toolCurrent()) {
        DrawingToolState& tool = drawingToolState();
        tool.Filled = option;
        // Outline and filled are separate object types, so the current tool itself changes type
        // along with the flag. The pane must be filled again, as title and groups follow the type.
        tool.ToolType = CONVERTDRAWINGOBJECTFILLEDTYPE(tool.ToolType, option);
    } else {
        CONVERTDOHIGHLIGHTEDOBJECTSFILLEDTYPE(option, -1);
        selectionChanged();
    }
    refreshPane();
}

void PropertiesLineStyleChosen(int32_t style)
{
    if (toolCurrent()) {
        drawingToolState().LineStyle = style;
    } else {
        SETDOHIGHLIGHTEDOBJECTSLINESTYLE(style);
        selectionChanged();
    }
    refreshPane();
}

void PropertiesBorderSizeChosen(int32_t item)
{
    if (item < 0) return;
    if (toolCurrent()) {
        // Items count from 0 and widths from 1. The pane is not filled again, because the width
        // drives nothing in the face but the index the list already shows.
        drawingToolState().LineWidth = item + 1;
    } else {
        SETDOHIGHLIGHTEDOBJECTSLINEWIDTH(item + 1);
        selectionChanged();
    }
}

bool PropertiesTextChanged(const std::string& text)
{
    if (!toolCurrent()) return true;
    drawingToolState().Text = text;
    return false;
}

void PropertiesTextCommitted(const std::string& text)
{
    // The commit comes late, so a tool may have become current since the typing; the text was not
    // meant for it. The pane is not filled again, as the trimmed text read back could replace what
    // is still being typed.
    if (toolCurrent()) return;
    const std::string trimmed = rw::le::trim(text);
    SETHIGHLIGHTEDTEXTBOXESTEXT(diagramObjects(), diagramObjectsUpper(), trimmed.c_str());
    selectionChanged();
}

void PropertiesFontNameChosen(const std::string& name, const std::vector<int32_t>& sizes)
{
    // The last index of the vector: a list with one entry or none gives 0 or -1 and skips the
    // fitting of the size. Otherwise the size is fitted before measuring, so the height belongs to
    // the new font and size together.
    const int32_t count = static_cast<int32_t>(sizes.size()) - 1;
    if (toolCurrent()) {
        DrawingToolState& tool = drawingToolState();
        if (count > 0) tool.FontSize = GETCLOSESTFONTSIZEINARRAY(sizes.data(), count, tool.FontSize);
        tool.FontName = name;
        remeasureTool(tool);
    } else {
        if (count > 0) SETDOHIGHLIGHTEDTEXTBOXESTOCLOSESTFONTSIZE(sizes.data(), count);
        ACCESSDOHIGHLIGHTEDOBJECTSFONT(2, ADDFONTNAMETOFONTTABLE(name.c_str()));
        remeasureSelectedTextBoxes();
        selectionChanged();
    }
    refreshPane();
}

void PropertiesFontSizeChosen(int32_t size)
{
    if (size <= 0) return;
    if (toolCurrent()) {
        DrawingToolState& tool = drawingToolState();
        tool.FontSize = size;
        remeasureTool(tool);
    } else {
        SETHIGHLIGHTEDOBJECTSFONTSIZE(diagramObjects(), diagramObjectsUpper(), size);
        remeasureSelectedTextBoxes();
        selectionChanged();
    }
    refreshPane();
}

void PropertiesFontStyleChanged(int32_t style, bool on)
{
    if (style < 0 || style > 2) return;
    if (toolCurrent()) {
        DrawingToolState& tool = drawingToolState();
        // Bold, italic and underline are bits 4, 5 and 6, so underline (style 2) is 64. For the
        // selection the write operations are 4, 6 and 8.
        const int32_t bit = 1 << (kFirstStyleBit + style);
        tool.StyleBits = on ? (tool.StyleBits | bit) : (tool.StyleBits & ~bit);
        remeasureTool(tool);
    } else {
        constexpr int32_t kBoldWrite = 4;
        ACCESSDOHIGHLIGHTEDOBJECTSFONT(kBoldWrite + 2 * style, on ? 1 : 0);
        remeasureSelectedTextBoxes();
        selectionChanged();
    }
    refreshPane();
}

int32_t alignmentBits(int32_t bits, int32_t axis, int32_t option)
{
    const int32_t nearBit = axis == 0 ? 0 : 2;
    // Clears both bits of the chosen axis and keeps the other axis. From 5 (centre, middle), axis
    // 1 with option 2 clears to 1 and adds 8, giving 9: centre, bottom. Option 0 just leaves the
    // pair clear.
    int32_t result = (bits < 0 ? 0 : bits) & ~(3 << nearBit);
    if (option == 1) result |= 1 << nearBit;
    if (option == 2) result |= 2 << nearBit;
    return result;
}

void PropertiesAlignmentChosen(int32_t axis, int32_t option)
{
    if (toolCurrent()) {
        DrawingToolState& tool = drawingToolState();
        // Replaces the low four bits alone, so bold, italic and underline survive.
        tool.StyleBits = (tool.StyleBits & ~0x0F) | alignmentBits(tool.StyleBits & 0x0F, axis, option);
    } else {
        ACCESSDOHIGHLIGHTEDOBJECTSFONT(10, alignmentBits(ACCESSDOHIGHLIGHTEDOBJECTSFONT(9, 0), axis, option));
        selectionChanged();
    }
    refreshPane();
}

void PropertiesOrderClicked(int32_t item)
{
    if (item == 1) BringDrawingObjectsToFront();
    else SendDrawingObjectsToBack();
}

// One call is one step. The widget calls it on the press and again on each repeat while the button
// is held.
void PropertiesResizeStep(int32_t direction) { ResizeDrawingObjectStep(direction, false); }
void PropertiesMoveStep(int32_t direction) { NudgeDrawingObjects(direction, false); }

} // namespace relaywright
