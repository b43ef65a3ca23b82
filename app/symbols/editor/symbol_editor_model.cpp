/*
 * Holds the data side of symbol editing: the object list being edited, the saved copy it is
 * compared with, the drawing defaults kept in the settings file, and the texts built from them.
 * Object numbers are indices into EditObjects starting at 1, so 0 is free to mean "new" as an
 * argument and "none" as a result. Defaults and the current tool's colours flow into
 * AddObjectProcedure, which creates or re-points an object. SymbolHasChanged then compares edited
 * and saved state field by field.
 */
#include "app/symbols/editor/symbol_editor_model.h"

#include "app/editing/drawing_geometry.h"
#include "app/settings/settings_ini.h"
#include "app/tables/global_values.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"
#include "shared/le_codec.h"

#include <algorithm>
#include <cstring>

namespace relaywright {

namespace {

constexpr const char* kDefaultsSection = "Symbol Editor Default Drawing Tool";
// Put into the attributes of every new object, whatever the tool.
constexpr int32_t kRoundedCornerUnits = 7;

// Bit numbers within Spare2, not masks: bits 0 and 3 set together give 1 + 8 = 9.
constexpr int32_t kHiddenEditingBit = 0, kHiddenRunningBit = 1, kHiddenPrintingBit = 2, kKeepOrientationBit = 3;

// The fallback also goes through iniInt, so it has to lie within the bounds passed with it.
int32_t readDefault(const char* key, int32_t fallback, IniBound least, IniBound most)
{
    return iniInt(GetIniValue("", kDefaultsSection, key, IniValue(double(fallback)), kIniNumber, least, most));
}

void setDisplayBit(int32_t& bits, int32_t bit, int32_t flag)
{
    if (flag != 0)
        SETBIT(bits, bit);
    else
        CLEARBIT(bits, bit);
}

// Depends on the numeric order of the tool constants: every type above kLineTool counts as a box
// except the filled polyline.
bool isBoxType(int32_t type) { return type > kLineTool && type != kFilledPolylineTool; }
// For these types Param1 to Param4 carry the third and fourth points. In other types the same
// fields have other uses, such as the font size in a text box's Param2.
bool takesEightPoints(int32_t type)
{
    return type == kArcTool || type == kFilledPolylineTool || type == kChordTool;
}

// The fields of the unsaved-changes test (power-flow and display bits are left out).
bool sameComparedFields(const rw::DRAWINGOBJECT& a, const rw::DRAWINGOBJECT& b)
{
    // Status is compared too, so a selection mark on an edited object differs from an unselected
    // saved copy even when the drawing is the same.
    return a.Flags == b.Flags && a.GroupNumber == b.GroupNumber && a.Status == b.Status &&
           a.ObjectType == b.ObjectType && a.X1 == b.X1 && a.Y1 == b.Y1 && a.X2 == b.X2 && a.Y2 == b.Y2 &&
           a.Param1 == b.Param1 && a.Param2 == b.Param2 && a.Param3 == b.Param3 && a.Param4 == b.Param4 &&
           a.LineStyle == b.LineStyle && a.LineWidth == b.LineWidth && a.ForeColor == b.ForeColor &&
           a.FillColor == b.FillColor;
}

bool sameComparedProperties(const rw::SymbolProperties& a, const rw::SymbolProperties& b)
{
    // The texts are fixed-size blocks compared over their whole length, so a difference in the
    // padding counts as a change.
    return std::memcmp(a.Text1, b.Text1, sizeof a.Text1) == 0 && std::memcmp(a.Text2, b.Text2, sizeof a.Text2) == 0 &&
           std::memcmp(a.Stamp, b.Stamp, sizeof a.Stamp) == 0 && a.Setting1 == b.Setting1 &&
           a.Setting2 == b.Setting2 && a.Setting3 == b.Setting3 && a.Setting4 == b.Setting4 &&
           a.Setting5 == b.Setting5 && a.Value1 == b.Value1 && a.Value2 == b.Value2 && a.Value3 == b.Value3 &&
           a.AmperageRating == b.AmperageRating && a.Version == b.Version;
}

} // namespace

// One instance for the whole program, built on the first call; callers share and modify the same
// object.
SymbolEditorShared& symbolEditorShared()
{
    static SymbolEditorShared shared;
    return shared;
}

// Returns a reference, so assigning to the call's result changes the global value itself.
int32_t& EditSymbolClass() { return globalValues().editSymbolClass; }
int32_t& EditSymbolClassType() { return globalValues().editSymbolClassType; }

// Cuts or blank-fills to exactly kSearchWordsLength characters. SymbolHasChanged compares the
// strings exactly, so the same words with a different number of trailing blanks would read as an
// edit.
std::string paddedSearchWords(const std::string& words)
{
    std::string padded = words.substr(0, kSearchWordsLength);
    padded.resize(kSearchWordsLength, ' ');
    return padded;
}

void ClearEditSymbolForNewSymbol(SymbolEditorShared& shared)
{
    // The reset must come first, since it would wipe the blanks and the version set below.
    shared.EditSymbolProperties = rw::SymbolProperties{};
    std::memset(shared.EditSymbolProperties.Text1, ' ', sizeof shared.EditSymbolProperties.Text1);
    std::memset(shared.EditSymbolProperties.Text2, ' ', sizeof shared.EditSymbolProperties.Text2);
    shared.EditSymbolProperties.Version = 1.0F;
    shared.EditSymbolSearchWords = paddedSearchWords("");
}

DrawingToolDefaults ReadDrawingToolDefaults()
{
    DrawingToolDefaults d;
    d.drawmodebit_edit = readDefault("Editing Visible", 0, 0, 1);
    d.drawmodebit_run = readDefault("Running Visible", 0, 0, 1);
    d.drawmodebit_print = readDefault("Printing Visible", 0, 0, 1);
    d.FillColor = readDefault("Fill Color", 255, 0, kNotSet);
    // The font size falls back to 10 and is bounded to 4 to 28.
    d.FontSize = readDefault("Font Size", 10, 4, 28);
    d.PenColor = readDefault("Pen Color", 0, 0, kNotSet);
    d.TextColor = readDefault("Text Color", 0, 0, kNotSet);
    d.drawmodebit_rotate = readDefault("Rotate Flip", 0, 0, 1);
    return d;
}

void WriteDrawingToolDefaults(const DrawingToolDefaults& d)
{
    // These keys must match the ones in ReadDrawingToolDefaults letter for letter, or a stored
    // value is not found again.
    const std::pair<const char*, int32_t> values[] = {
        {"Text Color", d.TextColor},      {"Editing Visible", d.drawmodebit_edit},
        {"Running Visible", d.drawmodebit_run}, {"Printing Visible", d.drawmodebit_print},
        {"Fill Color", d.FillColor},      {"Font Size", d.FontSize},
        {"Pen Color", d.PenColor},        {"Rotate Flip", d.drawmodebit_rotate},
    };
    for (const auto& [key, value] : values) WriteIniValue(MainSettingsFile(), kDefaultsSection, key, iniIntText(value));
}

void setNewObjectColorsForTool(std::array<int32_t, 2>& colours, const DrawingToolDefaults& defaults, int32_t tool)
{
    colours[0] = tool == kTextBoxTool ? defaults.TextColor : defaults.PenColor;
    // For an unfilled tool the fill colour keeps its earlier value.
    if (ISDRAWINGOBJECTAFILLEDTYPE(tool) != 0) colours[1] = defaults.FillColor;
}

rw::DRAWINGOBJECT* SymbolEditBuffer::object(int32_t n)
{
    // Returns null for 0 and for numbers past the end. The pointer goes into EditObjects, so
    // adding or erasing objects can invalidate it.
    return n >= 1 && n <= upperBound() ? &EditObjects[static_cast<size_t>(n)] : nullptr;
}

bool SymbolEditBuffer::inCurrentFrame(const rw::DRAWINGOBJECT& o) const
{
    return o.Flags == PRV_PicSize && o.GroupNumber == CurrentFrame;
}

int32_t SymbolEditBuffer::objectsInCurrentFrame() const
{
    // Element 0 must exist even when there are no objects, because front() is taken without a
    // check. The cast is there only to hand the array over from a const method.
    return GETTOTALOBJECTSINFRAME(GETSYMBOLDRAWEDITARRAYPTR(const_cast<rw::DRAWINGOBJECT&>(EditObjects.front())),
                                  upperBound(), CurrentFrame, PRV_PicSize);
}

int32_t SymbolEditBuffer::findStatus(int32_t mask) const
{
    // Any shared bit is a match, and the lowest-numbered object wins.
    for (int32_t n = 1; n <= upperBound(); ++n)
        if ((EditObjects[static_cast<size_t>(n)].Status & mask) != 0) return n;
    return 0;
}

int32_t SymbolEditBuffer::AddObjectProcedure(int32_t n, int32_t tool, const ObjectPoints& points)
{
    return AddObjectProcedure(n, tool, points, defaults.drawmodebit_edit, defaults.drawmodebit_run,
                              defaults.drawmodebit_print, defaults.drawmodebit_rotate);
}

// With n = 0 this appends an object and returns its number; otherwise it re-points object n, whose
// own type decides what is written, not the tool argument. It returns 0 when the frame is full or
// n does not exist.
int32_t SymbolEditBuffer::AddObjectProcedure(int32_t n, int32_t tool, const ObjectPoints& p, int32_t drawmodebit_edit,
                                             int32_t drawmodebit_run, int32_t drawmodebit_print,
                                             int32_t drawmodebit_rotate)
{
    int32_t slot = n;
    if (n == 0) {
        // Checked before the append, so a refused object leaves the list untouched.
        if (objectsInCurrentFrame() >= kMaxObjectsPerFrame) return 0;
        EditObjects.push_back(rw::DRAWINGOBJECT{});
        slot = upperBound();
    }
    // Fetched only after the append, which may move the whole array.
    rw::DRAWINGOBJECT* o = object(slot);
    if (!o) return 0;
    const gdi::POINT p1{p[0], p[1]}, p2{p[2], p[3]}, p3{p[4], p[5]}, p4{p[6], p[7]};
    if (n == 0) {
        DrawingObjectAttributes a;
        a.lineColor = NewObjectColors[0];
        a.fillColor = NewObjectColors[1];
        a.penStyle = 0;
        a.penWidth = 1;
        a.cornerSize = kRoundedCornerUnits;
        if (tool == kTextBoxTool) {
            a.fontSize = o->Param2 == 0 ? NewTextFontSize : o->Param2;
            a.textColor = NewObjectColors[0];
            a.textIndex = o->FillColor;
            SetDrawingObjectGeometry(*o, -kTextBoxTool, PRV_PicSize, CurrentFrame, a, p1, p2, p3, p4);
        } else {
            SetDrawingObjectGeometry(*o, tool, PRV_PicSize, CurrentFrame, a, p1, p2, p3, p4);
        }
    } else if (o->ObjectType == kPointTool) {
        o->X1 = p[0];
        o->Y1 = p[1];
    } else {
        // Colours, line style and width stay as they were; only the geometry changes.
        o->X1 = p[0];
        o->Y1 = p[1];
        o->X2 = p[2];
        o->Y2 = p[3];
        if (takesEightPoints(o->ObjectType)) {
            o->Param1 = p[4];
            o->Param2 = p[5];
            o->Param3 = p[6];
            o->Param4 = p[7];
        }
        if (o->ObjectType == kTextBoxTool && o->Param2 == 0) o->Param2 = NewTextFontSize;
    }
    setDisplayBit(o->Spare2, kHiddenEditingBit, drawmodebit_edit);
    setDisplayBit(o->Spare2, kHiddenRunningBit, drawmodebit_run);
    setDisplayBit(o->Spare2, kHiddenPrintingBit, drawmodebit_print);
    setDisplayBit(o->Spare2, kKeepOrientationBit, drawmodebit_rotate);
    // Lines and polylines are left out because sorting each axis would change their shape: a line
    // from (2,8) to (6,3) would become (2,3) to (6,8), the other diagonal.
    if (isBoxType(o->ObjectType)) {
        int32_t work1 = 0, work2 = 0;
        SETBOXXYORDER(o->X1, o->Y1, o->X2, o->Y2, work1, work2);
    }
    return slot;
}

void ClearEditorSelection(std::vector<rw::DRAWINGOBJECT>& objects)
{
    // Group containers are removed outright, which renumbers the objects after them, so numbers
    // held from before the call may be stale. Element 0 is kept whatever its status.
    std::erase_if(objects, [first = objects.data()](const rw::DRAWINGOBJECT& o) {
        return &o != first && o.Status == kObjectGroupContainer;
    });
    // Statuses are matched by exact value here, not by bit as in findStatus; any other status is
    // kept.
    for (rw::DRAWINGOBJECT& o : objects)
        if (o.Status == kObjectOnlySelected || o.Status == kObjectSelectedWithOthers || o.Status == kObjectTextEditing) o.Status = 0;
}

bool SymbolHasChanged(const SymbolEditBuffer& buffer, const SymbolEditorShared& shared)
{
    const auto& edited = buffer.EditObjects;
    const auto& saved = buffer.SavedObjects;
    if (edited.size() != saved.size()) return true;
    // Sizes are known to be equal here, and the loop starts at 1 because element 0 is not an
    // object.
    for (size_t n = 1; n < edited.size(); ++n)
        if (!sameComparedFields(edited[n], saved[n])) return true;
    if (!sameComparedProperties(shared.EditSymbolProperties, buffer.SavedProperties)) return true;
    return shared.EditSymbolSearchWords != buffer.SavedSearchWords;
}

std::string symbolEditorCaption(const std::string& symbolName)
{
    return "Symbol Editor  [ " + (symbolName.empty() ? std::string(kUntitledSymbolName) : symbolName) + " ]";
}

std::string symbolInfoText(const std::string& classTypeName, const std::string& className, int32_t frameCount)
{
    // Trimmed before the comparison, so names differing only in padding count as equal and are
    // shown once. "Relay" and "Relay" with 1 frame give "Relay  (1 Frame)"; "Relay" and "Coil"
    // with 3 give "Relay  -  Coil  (3 Frames)". A count of 0 also reads as 1 frame.
    const std::string type = rw::le::trim(classTypeName), name = rw::le::trim(className);
    std::string text = type == name ? name : type + "  -  " + name;
    text += frameCount < 2 ? std::string("  (1 Frame)") : "  (" + std::to_string(frameCount) + " Frames)";
    return text;
}

std::string objectCountText(int32_t count)
{
    // Zero takes the plural form: "( 0 Objects)".
    return count == 1 ? std::string("(1 Object)") : "( " + std::to_string(count) + " Objects)";
}

std::string frameFullMessage()
{
    return "The maximum of  " + std::to_string(kMaxObjectsPerFrame) +
           " objects per frame has been reached. The object cannot be added.";
}

} // namespace relaywright
