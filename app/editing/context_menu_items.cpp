/*
 * Decides which items each context menu holds, with their captions, ticks, separators and
 * parameters. readContextMenuValues first gathers from the engine, clipboard and tables what the
 * kind of menu needs; contextMenuItems then builds the list from those values and the cell context
 * without asking the engine itself. The symbol menu is assembled from a bit mask, one group of
 * items per bit, in the order given by symbolMenuBitOrder. An item's parameter is what the caller
 * later receives as the choice, and it equals the id unless a builder replaces it.
 */
#include "app/editing/context_menu_items.h"

#include "app/display/change_rules.h"
#include "app/editing/copy_selection.h"
#include "app/editing/highlighted_area.h"
#include "app/records/engine_codes.h"
#include "app/tables/global_values.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"
#include "shared/le_codec.h"

#include <initializer_list>

namespace relaywright {

namespace {

constexpr int32_t kWireCellReference = -1;

int32_t permissionFlag(int32_t flag)
{
    constexpr int32_t kGet = 0;
    return ACCESSPERMISSIONFLAG(kGet, flag, 0);
}

// Builder of one item: item(id, caption).group().check(c).param(p).
struct Item {
    // The setters change this item in place and return the builder, so calls can be chained on a
    // temporary within one expression.
    ContextMenuItem i;
    // The flag lets a loop start a group at its first item only, as addStuckContactItems does with
    // group(n == 1).
    Item& group(bool on = true)
    {
        i.beginGroup = on;
        return *this;
    }
    Item& check(bool on)
    {
        i.checked = on;
        return *this;
    }
    Item& param(int32_t command)
    {
        i.parameter = std::to_string(command);
        return *this;
    }
    // An item without a parameter is read as choice 0, the same answer as a dismissed menu, so its
    // caller cannot tell the two apart by the choice.
    Item& noParam()
    {
        i.parameter.clear();
        return *this;
    }
    // The implicit conversion copies the item out, which lets a chain be given straight to
    // push_back or an initializer list of menu items.
    operator ContextMenuItem() const { return i; }
};

Item item(int32_t id, std::string caption)
{
    ContextMenuItem i;
    i.id = id;
    i.caption = std::move(caption);
    // By default the parameter repeats the id, so item 163 is reported as choice 163.
    i.parameter = std::to_string(id);
    return Item{std::move(i)};
}

// A symbol item: its parameter is the symbol command number.
Item command(int32_t id, std::string caption, int32_t commandNumber)
{
    // The id names the item, while the number tells the caller what to do: ids 94 and 95 both send
    // command 3 for a symbol in frame 0.
    return item(id, std::move(caption)).param(commandNumber);
}

bool labelLocked(const CellContext& c) { return (c.labelLock & 1) != 0; }

ContextMenuItem lockLabelItem(const CellContext& c)
{
    // One id serves both captions because command 12 flips the lock bit, whichever way it stands.
    return item(12, labelLocked(c) ? "Unlock The Wire Number Label" : "Lock The Wire Number Label").group();
}

// ---- connecting-line stubs (20, 28, 35, 41) ----------------------------------
struct StubMenu {
    // Command ids of one stub menu: the two fills, drawing or deleting the section, and the solid
    // and dashed styles. Each id needs its own row in the context command table, or choosing it
    // does nothing.
    int32_t kind, fill1, fill2, section, solid, dashed;
    const char *fill1Caption, *fill2Caption;
    // Selects which line byte and which dash bit the menu reads.
    bool leftTop;
};

constexpr StubMenu kStubMenus[] = {
    {menukind::kLeftStub, 21, 22, 23, 24, 25, "Fill Left With Wire", "Fill Right With Wire", true},
    {menukind::kRightStub, 29, 30, 31, 32, 33, "Fill Left With Wire", "Fill Right With Wire", false},
    {menukind::kTopStub, 36, 37, 38, 39, 40, "Fill Up With Wire", "Fill Down With Wire", true},
    {menukind::kBottomStub, 42, 43, 44, 45, 46, "Fill Up With Wire", "Fill Down With Wire", false},
};

// Builds one stub menu from its table row. Label, colour and whole-wire items are added only for a
// wire cell; on a symbol's stub just the fills and the section items appear.
void addStubItems(ContextMenuItems& out, const StubMenu& m, const CellContext& c)
{
    out.push_back(item(m.fill1, m.fill1Caption));
    out.push_back(item(m.fill2, m.fill2Caption));
    if (c.symbolReference == kWireCellReference) {
        out.push_back(item(13, "Change The Wire Color...").group());
        out.push_back(item(11, "Clear The Wire Number Label").group());
        out.push_back(lockLabelItem(c));
        out.push_back(item(10, "Delete The Entire Wire").group());
    }
    const int32_t line = m.leftTop ? c.leftTopLine : c.rightBottomLine;
    // Without a line there is nothing to be solid or dashed, so the menu ends with the offer to
    // draw it. The id is the same as for deleting the section below, since the command toggles the
    // line.
    if ((line & 1) == 0) {
        out.push_back(item(m.section, "Draw This Connecting Wire Section").group());
        return;
    }
    const bool dashed = (c.lineStyleFlags & (m.leftTop ? 0x10 : 0x20)) != 0;
    out.push_back(item(m.section, "Delete Just This Connecting Wire Section").group());
    // The two styles are ticked as a pair, exactly one of them at a time.
    out.push_back(item(m.solid, "Connecting Wire Is Solid").group().check(!dashed));
    out.push_back(item(m.dashed, "Connecting Wire Is Dashed").check(dashed));
}

// ---- the other kinds ---------------------------------------------------------
void addTransformerItems(ContextMenuItems& out)
{
    out.push_back(item(137, "Rotate Transformer 180 Degrees"));
    out.push_back(item(138, "Change The Power Flow Colors...").group());
    out.push_back(item(186, "Change The Wire Colors...").group());
    out.push_back(item(139, "Edit Connection Labels...").group());
    out.push_back(item(140, "Delete Transformer").group().noParam());
}

void addBlockItems(ContextMenuItems& out, const ContextMenuValues& v)
{
    out.push_back(item(142, "Cut"));
    out.push_back(item(143, "Copy"));
    out.push_back(item(144, "Delete"));
    out.push_back(item(145, "Unselect"));
    // On -2 the style pair is left out. A value other than -2, 0 and 1 shows both items with
    // neither ticked.
    if (v.blockLineStyle != -2) {
        out.push_back(item(146, "Solid Connecting Wires").group().check(v.blockLineStyle == 0));
        out.push_back(item(147, "Dashed Connecting Wires").check(v.blockLineStyle == 1));
    }
    // The heading only opens the popup; the entries inside carry the command. They share id 151
    // and differ in the parameter, the style index that the row hands to ChangeBlockWireColour.
    ContextMenuItem colours = item(150, "Change The Wire Colors").group();
    colours.popup = true;
    for (const WireColourItem& entry : v.wireColours) colours.items.push_back(item(151, entry.caption).param(entry.styleIndex));
    out.push_back(std::move(colours));
    out.push_back(item(152, "Clear The Wire Labels").noParam());
    out.push_back(item(153, "Lock/Unlock The Wire Labels").noParam());
    out.push_back(item(148, "Save As Template...").group());
    out.push_back(item(149, "Print...").group());
}

void addEmptyPlaceItems(ContextMenuItems& out, const ContextMenuValues& v)
{
    // Names what the clipboard holds; for a kind outside 1 to 3 no paste item is added.
    switch (v.pasteContentKind) {
    case 1: out.push_back(item(155, "&Paste Drawing Objects")); break;
    case 2: out.push_back(item(155, "&Paste Diagram Cells")); break;
    case 3: out.push_back(item(155, "&Paste")); break;
    default: break;
    }
    out.push_back(item(156, "Insert Template...").group());
}

void addRungNumberItems(ContextMenuItems& out, const ContextMenuValues& v)
{
    out.push_back(item(161, "Rung Number Options..."));
    out.push_back(
        item(162, v.plane == 1 ? "&Fill Below With Rung Numbers" : "&Fill To The Right With Rung Numbers").group());
    out.push_back(item(163, "Delete Rung Number").group());
}

void addPowerPointItems(ContextMenuItems& out, const ContextMenuValues& v)
{
    out.push_back(item(14, "Edit Symbol Description Text").group());
    // Each lambda makes a fresh item, so a case can list the conversions in its own order and
    // choose which one starts the group.
    const auto toThreePhase = [] { return item(181, "Convert To Three Phase"); };
    const auto toTwoWire = [] { return item(182, "Convert To Single Phase, 2 Wire"); };
    const auto toThreeWire = [] { return item(183, "Convert To Single Phase, 3 Wire"); };
    const auto toFourWire = [] { return item(184, "Convert To Three Phase, 4 Wire"); };
    // Offers the types the set does not have now. Type 1 is the single phase, 2 wire set, so case
    // 1 lists the other three; a type of 0, read when the cell belongs to no set, offers no
    // conversion.
    switch (v.powerType) {
    case 1: out.insert(out.end(), {toThreePhase().group(), toThreeWire(), toFourWire()}); break;
    case 2: out.insert(out.end(), {toThreePhase().group(), toTwoWire(), toFourWire()}); break;
    case 3: out.insert(out.end(), {toTwoWire().group(), toThreeWire(), toFourWire()}); break;
    case 7: out.insert(out.end(), {toTwoWire(), toThreeWire(), toThreePhase()}); break;
    default: break;
    }
    out.push_back(item(185, "Change The Power Flow Color...").group());
    out.push_back(item(186, "Change The Wire Colors...").group());
    out.push_back(item(187, "Delete Power Point Set").group());
}

void addWireLabelItems(ContextMenuItems& out, const CellContext& c)
{
    out.push_back(item(14, "Edit Wire Number Text").group());
    out.push_back(item(13, "Change The Wire Color...").group());
    out.push_back(item(11, "Clear The Wire Number Label").group());
    out.push_back(lockLabelItem(c));
    out.push_back(item(10, "Delete The Wire").group());
}

// ---- symbol item groups ------------------------------------------------------
bool isOneOf(int32_t value, std::initializer_list<int32_t> set)
{
    for (int32_t v : set)
        if (v == value) return true;
    return false;
}

// Adds two defects of which at most one is current. The current one is ticked and sends 9, the
// other keeps its own command. For bit 1 with defect value 3, "Defective, Open" is ticked and
// sends 9, while "Defective, Shorted" sends 8.
void addDefectPair(ContextMenuItems& out, const CellContext& c, Item first, int32_t firstDefect, int32_t firstCommand,
                   Item second, int32_t secondDefect, int32_t secondCommand)
{
    const int32_t d = c.defectValue();
    out.push_back(first.param(d == firstDefect ? 9 : firstCommand).check(d == firstDefect));
    out.push_back(second.param(d == secondDefect ? 9 : secondCommand).check(d == secondDefect));
}

void addAssignmentItems(ContextMenuItems& out, const CellContext& c, const SymbolMenuValues& v)
{
    const int32_t type = c.classType;
    // An unassigned switch whose group already has an assigned member gets no assignment items at
    // all.
    if (type == 2 && c.assignment == 0 && c.group > 0 && v.switchGroupMemberAssigned) return;
    // An assigned symbol gets a change and a delete item, worded by class type. The commands are
    // 10 and 15 in each case, so the caller must tell the types apart from the cell.
    if (c.assignment != 0) {
        if (type == 5) {
            out.push_back(command(89, "Change Group", 10));
            out.push_back(command(90, "Delete From Group", 15));
        } else if (type == 2) {
            out.push_back(command(86, "Modify Current Associated Reaction...", 10));
            out.push_back(command(87, "Delete Current Associated Reaction...", 15));
        } else {
            out.push_back(command(83, "Modify Current Assignment...", 10));
            out.push_back(command(84, "Delete Current Assignment...", 15));
        }
        return;
    }
    // An unassigned symbol gets one item, and only for class types 10, 2 and 5. It sends the same
    // command 10 as a change does.
    if (type == 10) out.push_back(command(82, "Assignment...", 10).group());
    if (type == 2) out.push_back(command(85, "Associated Reaction...", 10).group());
    if (type == 5) out.push_back(command(88, "Assign To Group...", 10).group());
}

// Offers the moves possible from the symbol's present frame. For two-state symbols command 3
// leaves frame 0 and command 4 leaves frame 1, whatever the caption says. For symbols with three
// frames commands 51, 52 and 53 name the target, 51 plus the frame to go to, and the present frame
// is not offered.
void addOperatingItems(ContextMenuItems& out, const CellContext& c, const SymbolMenuValues& v)
{
    const int32_t type = c.classType, cls = c.symbolClass, f = c.frame;
    const bool switchType = type == 2;
    // These switches are closed in frame 0, so command 3 reads "Open Switch" for them and "Close
    // Switch" for an ordinary one.
    const bool openingSwitch = switchType && (cls == 2 || (cls == 28 && c.option() == 1));
    const bool threePosition = cls == 72 || cls == 73;
    const auto add = [&](std::initializer_list<ContextMenuItem> items) { out.insert(out.end(), items); };
    if (f == 0) {
        // The tests run from special to general: the plain switchType test must come after the
        // class tests, or it would catch class 27 and the three-position switches first.
        if (switchType && cls == 27) add({command(94, "Toggle Switch", 3).group()});
        else if (openingSwitch) add({command(96, "Open Switch", 3).group()});
        else if (switchType && threePosition) add({command(114, "Position #1", 52).group(), command(115, "Position #2", 53).group()});
        else if (switchType) add({command(95, "Close Switch", 3).group()});
        else if (type == 16) add({command(112, "Open Circuit Protection", 3).group()});
        else if (cls == 60) add({command(91, "Toggle Contact", 3).group()});
        else if (cls == 71) add({command(114, "Close Contact #1", 52).group(), command(115, "Close Contact #2", 53)});
        else if (v.normallyClosedClass) add({command(93, "Open Contact", 3).group()});
        else add({command(92, "Close Contact", 3).group()});
    } else if (f == 1) {
        // Mirrors frame 0 with the captions reversed. A normally closed contact, opened by command
        // 3, is offered "Close Contact" with command 4.
        if (switchType && cls == 27) add({command(94, "Toggle Switch", 4).group()});
        else if (openingSwitch) add({command(96, "Close Switch", 4).group()});
        else if (switchType && threePosition) add({command(113, "Center (Off)", 51).group(), command(115, "Position #2", 53).group()});
        else if (switchType) add({command(95, "Open Switch", 4).group()});
        else if (type == 16) add({command(111, "Close Circuit Protection", 4).group()});
        else if (cls == 60) add({command(91, "Toggle Contact", 4).group()});
        else if (cls == 71) add({command(113, "Open Contacts", 51).group(), command(115, "Close Contact #2", 53)});
        else if (v.normallyClosedClass) add({command(92, "Close Contact", 4).group()});
        else add({command(93, "Open Contact", 4).group()});
    } else if (f == 2) {
        // Only classes 71, 72 and 73 have operating items in frame 2.
        if (cls == 71) add({command(113, "Open Contacts", 51).group(), command(114, "Close Contact #1", 52).group()});
        else if (threePosition) add({command(113, "Center (Off)", 51).group(), command(114, "Position #1", 52).group()});
    }
}

void addGroupItems(ContextMenuItems& out, const CellContext& c)
{
    // Class type 2 has switch groups and any other type circuit breaker groups, with separate
    // commands. Group 0 means no group, so there is nothing to remove and only the assign item is
    // shown.
    if (c.classType == 2) {
        if (c.group != 0) {
            out.push_back(command(69, "Change Switch Group", 28).group());
            out.push_back(command(70, "Remove From Switch Group", 29));
        } else {
            out.push_back(command(69, "Assign To A Switch Group...", 28).group());
        }
    } else if (c.group != 0) {
        out.push_back(command(108, "Change Circuit Breaker Group", 48).group());
        out.push_back(command(109, "Remove From Circuit Breaker Group", 49));
    } else {
        out.push_back(command(108, "Assign To A Circuit Breaker Group...", 48).group());
    }
}

// An action of the workbook and script popups: its number k gives the ids
// 102 + k / 117 + k and the commands 42 + k / 54 + k.
struct SimulationAction {
    const char* caption;
    // Must stay within 0 to 5. Number 5 gives ids 107 and 122 and commands 47 and 59; 6 would run
    // into id 108 with command 48 and id 123 with command 60, which belong to other items.
    int32_t number;
};

// Picks the actions by class type, and for contacts and switches also by class. The same action
// number can have different captions: 1 is "Deactivate" for a relay-like type 10 but "Open" for
// type 16.
std::vector<SimulationAction> actionsFor(const CellContext& c, bool script)
{
    const int32_t type = c.classType, cls = c.symbolClass;
    const std::vector<SimulationAction> toggle{{"Toggle", 0}, {"Deactivate", 1}, {"Activate", 2}};
    if (type == 10) return cls == 71 ? std::vector<SimulationAction>{{"Open Contacts", 3}, {"Close Contact #1", 4}, {"Close Contact #2", 5}} : toggle;
    if (type == 2)
        return (cls == 72 || cls == 73)
                   ? std::vector<SimulationAction>{{"Center Position (Off)", 3}, {"Position #1", 4}, {"Position #2", 5}}
                   : toggle;
    // A script can both press and release a button; the workbook link offers only the press.
    if (type == 14) return script ? std::vector<SimulationAction>{{"Press Button", 2}, {"Release Button", 1}} : std::vector<SimulationAction>{{"Press Button", 2}};
    if (type == 19) return {{"Previous Position", 1}, {"Next Position", 2}};
    if (type == 16) return {{"Close", 0}, {"Open", 1}};
    // The defect actions below exist for scripts only, so the workbook popup stops here.
    if (!script) return {};
    const std::vector<SimulationAction> defects{{"Defective (None)", 0}, {"Defective (Open)", 1}, {"Defective (Shorted)", 2}};
    if (isOneOf(type, {3, 4, 7, 8, 9, 17, 20, 21})) return defects;
    // Type 18 takes the three common defects and adds two of its own, numbered 3 and 4 to follow
    // on.
    if (type == 18) return {defects[0], defects[1], defects[2], {"Defective (Loaded)", 3}, {"Defective (Locked Rotor)", 4}};
    return {};
}

void addActionPopup(ContextMenuItems& out, const CellContext& c, bool script)
{
    // The heading has no parameter of its own; the entries carry the commands, and the flag
    // `script` selects both number ranges.
    ContextMenuItem popup = script ? item(116, "Send Simulation Action To Simulation Script").group().noParam()
                                   : item(101, "Send Simulation Action Link To Workbook").group().noParam();
    popup.popup = true;
    for (const SimulationAction& a : actionsFor(c, script))
        popup.items.push_back(command((script ? 117 : 102) + a.number, a.caption, (script ? 54 : 42) + a.number));
    out.push_back(std::move(popup));
}

// Offers the stuck positions as defects. The place of a caption in the list is its defect value,
// so the order of the captions matters: for class 3 value 1 is stuck open, for class 2 it is stuck
// closed.
void addStuckContactItems(ContextMenuItems& out, const CellContext& c)
{
    if (!isOneOf(c.classType, {2, 10, 14, 19})) return;
    const int32_t cls = c.symbolClass, option = c.option();
    // Classes 28 and 30 can act as normally open or normally closed; option 0 or 1 decides which
    // list they get.
    const bool variant = cls == 28 || cls == 30;
    const std::string stuck = "Defective, Contacts Stuck ";
    std::vector<std::string> captions;
    int32_t thirdId = 125;
    if (isOneOf(cls, {3, 24, 32}) || (variant && option == 0)) {
        captions = {stuck + "Open", stuck + "Closed"};
    } else if (isOneOf(cls, {2, 23, 31, 44}) || (variant && option == 1)) {
        captions = {stuck + "Closed", stuck + "Open"};
    } else if (cls == 72 || cls == 73) {
        captions = {stuck + "In Off Position", stuck + "In Position #1", stuck + "In Position #2"};
        thirdId = 126;
    } else if (cls == 60 || cls == 27 || (cls == 28 && option == 2)) {
        // Class 28 with option 2 has two equal positions; classes not named in this chain fall
        // through to three.
        captions = {stuck + "In Position #1", stuck + "In Position #2"};
    } else {
        captions = {stuck + "In Position #1", stuck + "In Position #2", stuck + "In Position #3"};
    }
    const int32_t d = c.defectValue();
    for (int32_t n = 1; n <= static_cast<int32_t>(captions.size()); ++n) {
        const int32_t id = n == 1 ? 124 : n == 2 ? 125 : thirdId;
        // As with the other defects, the current one is ticked and sends 9. With value 2, the
        // second item sends 9 and the first sends 61.
        out.push_back(command(id, captions[static_cast<size_t>(n - 1)], d == n ? 9 : 60 + n).group(n == 1).check(d == n));
    }
}

} // namespace

// Order in which the mask's bits are shown, which is not their numerical order. A bit missing from
// this list never produces items, so a new case in AddSymbolPopupItems must be entered here as
// well.
const std::vector<int32_t>& symbolMenuBitOrder()
{
    static const std::vector<int32_t> order{23, 4,  17, 18, 8,  9,  14, 15, 6,  1,  2,  34, 5,  16, 7, 10, 28,
                                            29, 30, 31, 11, 12, 13, 19, 20, 22, 27, 21, 25, 26, 32, 3, 33};
    return order;
}

// Appends the items of one bit, or none when the cell's state rules them out. It does not test the
// mask or the permissions; contextMenuItems has done that before calling.
void AddSymbolPopupItems(ContextMenuItems& out, int32_t bit, const CellContext& c, const SymbolMenuValues& v)
{
    const int32_t f = c.frame, m = c.maintainedValue();
    switch (bit) {
    case 1:
        addDefectPair(out, c, item(52, "Defective, Open").group(), 3, 7, item(53, "Defective, Shorted"), 4, 8);
        return;
    case 2:
        addDefectPair(out, c, item(57, "Defective, Overloaded"), 2, 16, item(58, "Defective, Locked Rotor"), 1, 17);
        return;
    case 3:
        out.push_back(command(48, c.classType == 1 ? "Delete Inactive Symbol" : "Delete " + v.classTypeName, 1).group());
        return;
    case 4: out.push_back(command(49, "Rotate 180 Degrees", 2).group()); return;
    case 5:
        // Without an assignment there is no group to highlight.
        if (c.assignment == 0) return;
        out.push_back(command(55,
                              isOneOf(c.classType, {2, 3, 4, 18}) ? "Highlight Associated Reaction Group"
                                                                   : "Highlight Assignment Group",
                              v.inHighlightedGroup ? 12 : 11)
                          .group()
                          .check(v.inHighlightedGroup));
        return;
    case 6:
        // The id and the command both change with the state: 50 with 6 while maintained, 51 with 5
        // otherwise.
        if (c.classType == 14 && c.option() == 0)
            out.push_back(command(m == 1 ? 50 : 51, "Maintained", m == 1 ? 6 : 5).group().check(m == 1));
        return;
    case 7: addAssignmentItems(out, c, v); return;
    case 8: addOperatingItems(out, c, v); return;
    case 9:
        // With option 0 the button can be moved by hand only while it is maintained.
        if (c.option() == 0 && m != 1) return;
        out.push_back(f != 0 ? command(98, "Pushbutton Up", 4).group() : command(97, "Pushbutton Down", 3).group());
        return;
    case 10: out.push_back(command(59, "Delay Settings...", 18).group()); return;
    case 11: out.push_back(command(60, "Interval Settings...", 19).group()); return;
    case 12: out.push_back(command(61, "Interval Settings...", 20).group()); return;
    case 13: out.push_back(command(62, "Delay Settings...", 21).group()); return;
    case 14:
        // Frames count from 0 and captions from 1. In frame 1 of 4 the item reads "Next Position
        // [3]"; in frame 3, the last, it is left out.
        if (f < v.maxFrames - 1)
            out.push_back(command(99, "Next Position [" + std::to_string(f + 2) + "]", 3).group());
        return;
    case 15:
        // The frame before f is f - 1, which counted from 1 is f, so frame 1 offers "[1]".
        if (f >= 1) out.push_back(command(100, "Previous Position [" + std::to_string(f) + "]", 4).group());
        return;
    case 16:
        if (c.assignment >= 1) out.push_back(command(63, "Contact Configuration...", 22).group());
        return;
    case 17: out.push_back(command(64, "Flip Vertically", 23)); return;
    case 18: out.push_back(command(65, "Flip Horizontally", 24)); return;
    case 19: out.push_back(command(67, "Preset Value...", 26).group()); return;
    case 20: addGroupItems(out, c); return;
    case 21: out.push_back(command(71, "Change The Wire Color...", 30).group()); return;
    case 22: {
        // Bit 2 of bitProperty selects the trigger; clear means power removed, and exactly one of
        // the pair is ticked.
        const bool onApplied = (c.bitProperty & 4) != 0;
        out.push_back(command(72, "Triggers On Power Removed", 31).group().check(!onApplied));
        out.push_back(command(73, "Triggers On Power Applied", 32).check(onApplied));
        return;
    }
    case 23: out.push_back(command(14, "Edit Symbol Description Text", 33).group()); return;
    case 25: out.push_back(command(76, "Set Sound Effect...", 35).group()); return;
    case 26: addActionPopup(out, c, false); return;
    case 27:
        out.push_back(command(77, "Start On Cycle #1", 37).group().check(c.property1 == 0));
        out.push_back(command(78, "Start On Cycle #2", 38).check(c.property1 != 0));
        return;
    case 28: out.push_back(command(79, "Delay Settings...", 39).group()); return;
    case 29: out.push_back(command(80, "Delay Settings...", 40).group()); return;
    case 30: out.push_back(command(81, "Can Be Re-triggered", 41).group().check((c.bitProperty & 1) != 0)); return;
    case 31: out.push_back(command(110, "Interval Settings...", 50).group()); return;
    case 32: addActionPopup(out, c, true); return;
    case 33: out.push_back(command(123, "Show Symbol In Library", 60).group()); return;
    case 34: addStuckContactItems(out, c); return;
    default: return; // 0, 24 and above 34 mean nothing
    }
}

ContextMenuItems contextMenuItems(int32_t kind, const CellContext& context, const ContextMenuValues& values)
{
    ContextMenuItems out;
    // Stub menus are recognised by the table, and their kinds then fall to the default of the
    // switch. An unknown kind matches neither and gives an empty list.
    for (const StubMenu& stub : kStubMenus)
        if (stub.kind == kind) addStubItems(out, stub, context);
    switch (kind) {
    case menukind::kSymbol:
        for (int32_t bit : symbolMenuBitOrder()) {
            if (((values.symbol.menuBits >> bit) & 1) == 0) continue;
            // The mask says what the class supports; the two simulation popups also need the
            // permission read for them.
            if ((bit == 26 && !values.symbol.workbookPermitted) || (bit == 32 && !values.symbol.scriptPermitted))
                continue;
            AddSymbolPopupItems(out, bit, context, values.symbol);
        }
        break;
    case menukind::kTransformer: addTransformerItems(out); break;
    case menukind::kBlock: addBlockItems(out, values); break;
    case menukind::kEmptyPlace: addEmptyPlaceItems(out, values); break;
    case menukind::kRungNumber: addRungNumberItems(out, values); break;
    case menukind::kContactLocation: out.push_back(item(171, "Delete Contact Location")); break;
    case menukind::kPowerPoint: addPowerPointItems(out, values); break;
    // Cut and Copy run through the command table, while 193 is left for ShowMultiCellSymbolMenu to
    // act on.
    case menukind::kMultiCellSymbol: out.insert(out.end(), {item(191, "Cut"), item(192, "Copy"), item(193, "Delete")}); break;
    case menukind::kWireLabel: addWireLabelItems(out, context); break;
    case menukind::kDescriptionLabel:
        out.push_back(item(14, "Edit Symbol Description Text").group());
        out.push_back(item(11, "Clear The Symbol Description Label").group());
        break;
    default: break;
    }
    return out;
}

// Reads only what the given kind uses; the other fields keep their defaults, so the result must go
// to contextMenuItems with the same kind.
ContextMenuValues readContextMenuValues(int32_t kind, const CellContext& c, int32_t rung, int32_t plane,
                                        int32_t column)
{
    ContextMenuValues v;
    v.plane = plane;
    switch (kind) {
    case menukind::kSymbol: {
        SymbolMenuValues& s = v.symbol;
        // Bits up to 34 are tested, so the mask has to be 64 bits wide.
        s.menuBits = static_cast<uint64_t>(GETCLASSMENUINFO(c.symbolClass));
        // A flag value of 0 counts as permitted, here and for scripts.
        s.workbookPermitted = permissionFlag(permission::kWorkbook) == 0;
        s.scriptPermitted = permissionFlag(kScriptPermission) == 0;
        s.classTypeName = rw::le::trim(globalValues().classTypeName(c.classType));
        s.maxFrames = GETCLASSMAXFRAMES(c.symbolClass);
        s.normallyClosedClass = ISSYMBOLACLASSOF(12, c.symbolClass) != 0;
        s.inHighlightedGroup = ISCELLHIGHLIGHTED(GETGLBHIGHLIGHTGROUPPTR(0), GETGLBHIGHLIGHTGROUPTYPES(0),
                                                 c.assignment, c.classType, c.symbolClass) != 0;
        // The group is tested first, so the engine is not asked about group 0 or below.
        s.switchGroupMemberAssigned = c.group > 0 && ISANYMEMBEROFSWITCHGROUPASSIGNED(c.group) != 0;
        break;
    }
    case menukind::kBlock:
        v.blockLineStyle = GETHIGHLIGHTEDCELLSCONNECTINGLINESTYLE(highlightedArea());
        v.wireColours = wireColourItems(readWireStyleNames());
        break;
    case menukind::kEmptyPlace: v.pasteContentKind = clipboardState().PasteContentKind; break;
    case menukind::kPowerPoint: {
        int32_t record = 0, set = 0, terminal = 0;
        GETPOWERPOINTNUMBER(rung, plane, column, record, set, terminal);
        // Without a set number above 0 the type stays 0, and the menu then offers no conversions.
        v.powerType = set > 0 ? GETPOWERPOINTPOWERTYPE(set) : 0;
        break;
    }
    default: break;
    }
    return v;
}

} // namespace relaywright
