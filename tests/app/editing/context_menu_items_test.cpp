// The items of the diagram context menus as plain functions of kind, cell
// context and engine values: order, captions, group lines, checks and
// parameters.

#include "app/editing/context_menu_items.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace relaywright {
namespace {

using Lines = std::vector<std::string>;

// One line per item: "-" for a group line, id, caption, "|" parameter, " *"
// when checked; a popup's items follow it indented.
void describe(const ContextMenuItems& items, const std::string& indent, Lines& out)
{
    for (const ContextMenuItem& i : items) {
        // The leading "-" is the mark for a group line and not a minus sign: "-24 Connecting Wire
        // Is Solid|24" is item 24 with a line above it. An item without a parameter ends in a bare
        // "|".
        out.push_back(indent + (i.beginGroup ? "-" : "") + std::to_string(i.id) + " " + i.caption + "|" + i.parameter +
                      (i.checked ? " *" : ""));
        // Going two spaces deeper at each level keeps the nesting visible in one flat list, so a
        // popup and its items can be compared together.
        describe(i.items, indent + "  ", out);
    }
}

Lines describe(const ContextMenuItems& items)
{
    Lines out;
    describe(items, "", out);
    return out;
}

// The default values suit menus that depend on the cell alone; tests of paste, colours, power
// types or symbols pass their own.
Lines menu(int32_t kind, const CellContext& context, const ContextMenuValues& values = {})
{
    return describe(contextMenuItems(kind, context, values));
}

CellContext wireCell(int32_t leftTopLine, int32_t lineStyle, int32_t labelLock)
{
    CellContext c;
    // A reference of -1 stands for a wire cell, while the symbol cells in these tests use a
    // positive number. Only the left or top line is set here; a test of the other end sets its
    // line itself.
    c.symbolReference = -1;
    c.leftTopLine = leftTopLine;
    c.lineStyleFlags = lineStyle;
    c.labelLock = labelLock;
    return c;
}

TEST(ContextMenuItems, StubMenusOfWireAndSymbolCells)
{
    // The dash bit 0x10 puts the check on item 25, and a label lock of 1 turns the caption of item
    // 12 into "Unlock".
    EXPECT_EQ(menu(menukind::kLeftStub, wireCell(1, 0x10, 1)),
              (Lines{"21 Fill Left With Wire|21", "22 Fill Right With Wire|22", "-13 Change The Wire Color...|13",
                     "-11 Clear The Wire Number Label|11", "-12 Unlock The Wire Number Label|12",
                     "-10 Delete The Entire Wire|10", "-23 Delete Just This Connecting Wire Section|23",
                     "-24 Connecting Wire Is Solid|24", "25 Connecting Wire Is Dashed|25 *"}));
    // The right stub reads bit 5 and its own line; the left's dash bit does not count.
    CellContext right = wireCell(0, 0x10, 0);
    // The cell has its right line but no left one, and still carries the left dash bit 0x10. The
    // right stub must therefore show a solid wire.
    right.rightBottomLine = 1;
    const Lines rightMenu = menu(menukind::kRightStub, right);
    EXPECT_EQ(rightMenu.at(4), "-12 Lock The Wire Number Label|12");
    EXPECT_EQ(Lines(rightMenu.end() - 2, rightMenu.end()),
              (Lines{"-32 Connecting Wire Is Solid|32 *", "33 Connecting Wire Is Dashed|33"}));

    CellContext symbol;
    symbol.symbolReference = 3;
    // This symbol cell has no line at its bottom end, so the menu offers to draw one in place of
    // the colour, label and delete items.
    EXPECT_EQ(menu(menukind::kBottomStub, symbol),
              (Lines{"42 Fill Up With Wire|42", "43 Fill Down With Wire|43", "-44 Draw This Connecting Wire Section|44"}));
}

TEST(ContextMenuItems, BlockMenuLineStylesAndNamedColoursOnly)
{
    ContextMenuValues values;
    // The numbers are deliberately not consecutive: the parameter of RED has to be 4, its colour
    // number, and not 2, its place in the list.
    values.wireColours = {{"BLACK", 1}, {"RED", 4}};
    // With -2 the two line style items are left out altogether, so the colour popup comes right
    // after Unselect.
    values.blockLineStyle = -2;
    EXPECT_EQ(menu(menukind::kBlock, {}, values),
              (Lines{"142 Cut|142", "143 Copy|143", "144 Delete|144", "145 Unselect|145",
                     "-150 Change The Wire Colors|150", "  151 BLACK|1", "  151 RED|4", "152 Clear The Wire Labels|",
                     "153 Lock/Unlock The Wire Labels|", "-148 Save As Template...|148", "-149 Print...|149"}));
    const auto styleItems = [&](int32_t style) {
        values.blockLineStyle = style;
        const Lines lines = menu(menukind::kBlock, {}, values);
        return Lines(lines.begin() + 4, lines.begin() + 6);
    };
    EXPECT_EQ(styleItems(-1), (Lines{"-146 Solid Connecting Wires|146", "147 Dashed Connecting Wires|147"}));
    EXPECT_EQ(styleItems(0), (Lines{"-146 Solid Connecting Wires|146 *", "147 Dashed Connecting Wires|147"}));
    EXPECT_EQ(styleItems(1), (Lines{"-146 Solid Connecting Wires|146", "147 Dashed Connecting Wires|147 *"}));
}

TEST(ContextMenuItems, EmptyPlaceRungNumberAndLabelMenus)
{
    ContextMenuValues values;
    EXPECT_EQ(menu(menukind::kEmptyPlace, {}, values), (Lines{"-156 Insert Template...|156"}));
    // The content kind chooses the caption, while the id and the parameter stay 155. With the
    // default kind, tested above, there is no paste item and the template item comes first.
    for (auto [kind, caption] : {std::pair{1, "&Paste Drawing Objects"}, {2, "&Paste Diagram Cells"}, {3, "&Paste"}}) {
        values.pasteContentKind = kind;
        EXPECT_EQ(menu(menukind::kEmptyPlace, {}, values).at(0), std::string("155 ") + caption + "|155");
    }
    // The plane decides the direction of the fill: 1 gives "Below" and 0 gives "To The Right",
    // both under id 162.
    values.plane = 1;
    EXPECT_EQ(menu(menukind::kRungNumber, {}, values).at(1), "-162 &Fill Below With Rung Numbers|162");
    values.plane = 0;
    EXPECT_EQ(menu(menukind::kRungNumber, {}, values).at(1), "-162 &Fill To The Right With Rung Numbers|162");
    EXPECT_EQ(menu(menukind::kWireLabel, wireCell(0, 0, 0)),
              (Lines{"-14 Edit Wire Number Text|14", "-13 Change The Wire Color...|13",
                     "-11 Clear The Wire Number Label|11", "-12 Lock The Wire Number Label|12",
                     "-10 Delete The Wire|10"}));
    // This item has no parameter, so choosing it can't be told from a dismissed menu by the
    // returned number alone: both read 0.
    EXPECT_EQ(menu(menukind::kTransformer, {}).back(), "-140 Delete Transformer|");
}

TEST(ContextMenuItems, PowerPointConversionsByPowerType)
{
    const auto conversions = [](int32_t powerType) {
        ContextMenuValues values;
        values.powerType = powerType;
        const Lines lines = menu(menukind::kPowerPoint, {}, values);
        EXPECT_EQ(lines.front(), "-14 Edit Symbol Description Text|14");
        EXPECT_EQ(Lines(lines.end() - 3, lines.end()),
                  (Lines{"-185 Change The Power Flow Color...|185", "-186 Change The Wire Colors...|186",
                         "-187 Delete Power Point Set|187"}));
        // The description item at the front and the three fixed items at the end are checked
        // above. What lies between is the conversions, cut down to the id with its group mark,
        // such as "-181".
        Lines middle(lines.begin() + 1, lines.end() - 3);
        for (std::string& line : middle) line = line.substr(0, line.find(' '));
        return middle;
    };
    // A set is not offered the type it already has: type 1 lacks 182, type 2 lacks 183, type 3
    // lacks 181 and type 7 lacks 184. For type 7 the item 181 also moves to the end and there is
    // no group line, and type 5 gets no conversions.
    EXPECT_EQ(conversions(1), (Lines{"-181", "183", "184"}));
    EXPECT_EQ(conversions(2), (Lines{"-181", "182", "184"}));
    EXPECT_EQ(conversions(3), (Lines{"-182", "183", "184"}));
    EXPECT_EQ(conversions(7), (Lines{"182", "183", "181"}));
    EXPECT_EQ(conversions(5), Lines{});
}

// ---- the symbol menu ---------------------------------------------------------
uint64_t bits(std::initializer_list<int> set)
{
    uint64_t value = 0;
    // The 1 is made 64 bits wide before the shift, because the tests use bits such as 32, 34 and
    // 35, which are beyond a 32-bit int. For example, bits({1, 2}) gives 2 + 4 = 6.
    for (int b : set) value |= uint64_t{1} << b;
    return value;
}

// The symbol values are taken by copy, so a test can go on changing its own set between calls.
Lines symbolMenu(const CellContext& c, SymbolMenuValues v)
{
    ContextMenuValues values;
    values.symbol = std::move(v);
    return menu(menukind::kSymbol, c, values);
}

CellContext symbolCell(int32_t classType, int32_t symbolClass, int32_t frame = 0)
{
    CellContext c;
    c.symbolReference = 1;
    c.classType = classType;
    c.symbolClass = symbolClass;
    c.frame = frame;
    return c;
}

TEST(ContextMenuItems, GroupsFollowTheFixedBitOrderAndMeaninglessBitsAddNothing)
{
    SymbolMenuValues v;
    // Eight bits are set but only five items come out, so bits without an item must add neither a
    // line nor a stray group mark.
    v.menuBits = bits({0, 3, 4, 17, 18, 23, 24, 35});
    v.classTypeName = "Relay Coil";
    // The number after the bar is the symbol command to run and differs from the item id: item 49
    // runs command 2, the rotation.
    EXPECT_EQ(symbolMenu(symbolCell(3, 5), v),
              (Lines{"-14 Edit Symbol Description Text|33", "-49 Rotate 180 Degrees|2", "64 Flip Vertically|23",
                     "65 Flip Horizontally|24", "-48 Delete Relay Coil|1"}));
    // The values still say "Relay Coil", but class type 1 overrides that name in the delete
    // caption.
    EXPECT_EQ(symbolMenu(symbolCell(1, 5), v).back(), "-48 Delete Inactive Symbol|1");
}

TEST(ContextMenuItems, DefectItemsCheckTheCurrentDefectAndClearIt)
{
    SymbolMenuValues v;
    v.menuBits = bits({1, 2});
    CellContext c = symbolCell(18, 50);
    // The byte is 3 + 8 = 11, and its low three bits give defect 3, which is "Open". That item is
    // checked and its parameter becomes 9, the command that clears the defect, so choosing a
    // checked item takes the defect away.
    c.defectByte = 3 | (1 << 3); // the maintained field does not count
    EXPECT_EQ(symbolMenu(c, v), (Lines{"-52 Defective, Open|9 *", "53 Defective, Shorted|8",
                                       "57 Defective, Overloaded|16", "58 Defective, Locked Rotor|17"}));
    // Defect 1 moves the check to the locked rotor item, whose parameter changes from 17 to 9.
    c.defectByte = 1;
    EXPECT_EQ(symbolMenu(c, v).back(), "58 Defective, Locked Rotor|9 *");
}

TEST(ContextMenuItems, OperatingItemsByFrameClassAndType)
{
    SymbolMenuValues v;
    v.menuBits = bits({8});
    // The item for the current position is left out. Parameters 51, 52 and 53 lead to frames 0, 1
    // and 2, so at frame 1 the item with 52 is missing.
    EXPECT_EQ(symbolMenu(symbolCell(2, 72, 1), v), (Lines{"-113 Center (Off)|51", "-115 Position #2|53"}));
    EXPECT_EQ(symbolMenu(symbolCell(2, 72, 2), v), (Lines{"-113 Center (Off)|51", "-114 Position #1|52"}));
    EXPECT_EQ(symbolMenu(symbolCell(2, 72, 0), v), (Lines{"-114 Position #1|52", "-115 Position #2|53"}));
    EXPECT_EQ(symbolMenu(symbolCell(10, 71, 0), v), (Lines{"-114 Close Contact #1|52", "115 Close Contact #2|53"}));
    EXPECT_EQ(symbolMenu(symbolCell(2, 27, 1), v), (Lines{"-94 Toggle Switch|4"}));
    EXPECT_EQ(symbolMenu(symbolCell(2, 5, 0), v), (Lines{"-95 Close Switch|3"}));
    EXPECT_EQ(symbolMenu(symbolCell(16, 9, 1), v), (Lines{"-111 Close Circuit Protection|4"}));
    // Command 3 is offered at frame 0 and 4 at frame 1; a frame of 3 gives this contact no
    // operating item.
    EXPECT_EQ(symbolMenu(symbolCell(10, 24, 0), v), (Lines{"-92 Close Contact|3"}));
    EXPECT_EQ(symbolMenu(symbolCell(10, 24, 3), v), Lines{});
    // A normally closed contact starts out closed, so the captions trade places while the
    // parameters still follow the frame: frame 0 now reads "Open Contact" but keeps 3.
    v.normallyClosedClass = true;
    EXPECT_EQ(symbolMenu(symbolCell(10, 23, 0), v), (Lines{"-93 Open Contact|3"}));
    EXPECT_EQ(symbolMenu(symbolCell(10, 23, 1), v), (Lines{"-92 Close Contact|4"}));
    CellContext variant = symbolCell(2, 28, 0);
    variant.numbers[3] = 1;
    EXPECT_EQ(symbolMenu(variant, v), (Lines{"-96 Open Switch|3"}));
}

TEST(ContextMenuItems, PushbuttonMaintainedAndPositions)
{
    SymbolMenuValues v;
    v.menuBits = bits({6, 9});
    CellContext button = symbolCell(14, 32);
    EXPECT_EQ(symbolMenu(button, v), (Lines{"-51 Maintained|5"}));
    // A value of 8 sets the maintained field to 1. The button can then be put down and left there,
    // so an operating item appears, and the checked "Maintained" item changes its parameter from 5
    // to 6, which clears the setting.
    button.defectByte = 1 << 3;
    EXPECT_EQ(symbolMenu(button, v), (Lines{"-97 Pushbutton Down|3", "-50 Maintained|6 *"}));
    CellContext maintainedSymbol = symbolCell(14, 33, 1);
    // With -1 here the "Maintained" item is gone, and the button can be operated although its
    // defect byte is 0.
    maintainedSymbol.numbers[3] = -1;
    EXPECT_EQ(symbolMenu(maintainedSymbol, v), (Lines{"-98 Pushbutton Up|4"}));

    v.menuBits = bits({14, 15});
    v.maxFrames = 3;
    // Captions count positions from 1 but frames count from 0: frame 1 is position 2, so next is
    // [3] and previous is [1]. At the last frame there is no next item, and at frame 0 no previous
    // one.
    EXPECT_EQ(symbolMenu(symbolCell(19, 38, 1), v), (Lines{"-99 Next Position [3]|3", "-100 Previous Position [1]|4"}));
    EXPECT_EQ(symbolMenu(symbolCell(19, 38, 2), v), (Lines{"-100 Previous Position [2]|4"}));
    EXPECT_EQ(symbolMenu(symbolCell(19, 38, 0), v), (Lines{"-99 Next Position [2]|3"}));
}

TEST(ContextMenuItems, AssignmentGroupAndHighlightItems)
{
    SymbolMenuValues v;
    v.menuBits = bits({4, 5, 7, 20});
    CellContext coil = symbolCell(3, 5);
    EXPECT_EQ(symbolMenu(coil, v), (Lines{"-49 Rotate 180 Degrees|2", "-108 Assign To A Circuit Breaker Group...|48"}))
        << "a coil without contacts gets no assignment item and the others keep their parameters";
    CellContext contact = symbolCell(10, 24);
    // An assignment of -2 brings up the group items, and membership of the highlighted group adds
    // the check mark to item 55.
    contact.assignment = -2;
    v.inHighlightedGroup = true;
    EXPECT_EQ(symbolMenu(contact, v),
              (Lines{"-49 Rotate 180 Degrees|2", "-55 Highlight Assignment Group|12 *",
                     "83 Modify Current Assignment...|10", "84 Delete Current Assignment...|15",
                     "-108 Assign To A Circuit Breaker Group...|48"}));
    CellContext grouped = symbolCell(2, 5);
    // Group 3 gives the switch the items for changing and leaving its group. Back at group 0, the
    // same place holds the associated reaction item.
    grouped.group = 3;
    v.switchGroupMemberAssigned = true;
    EXPECT_EQ(symbolMenu(grouped, v),
              (Lines{"-49 Rotate 180 Degrees|2", "-69 Change Switch Group|28", "70 Remove From Switch Group|29"}));
    grouped.group = 0;
    EXPECT_EQ(symbolMenu(grouped, v).at(1), "-85 Associated Reaction...|10");
}

TEST(ContextMenuItems, ActionPopupsFollowPermissions)
{
    SymbolMenuValues v;
    // Each of the two bits brings one popup. The popups themselves have no parameter; the commands
    // are on their items, and in the script popup for the button 56 is listed before 55.
    v.menuBits = bits({26, 32});
    EXPECT_EQ(symbolMenu(symbolCell(14, 32), v),
              (Lines{"-101 Send Simulation Action Link To Workbook|", "  104 Press Button|44",
                     "-116 Send Simulation Action To Simulation Script|", "  119 Press Button|56",
                     "  118 Release Button|55"}));
    // The two permissions act separately: without the workbook the script popup remains and takes
    // on its own group line, and without both the menu is empty.
    v.workbookPermitted = false;
    EXPECT_EQ(symbolMenu(symbolCell(18, 50), v),
              (Lines{"-116 Send Simulation Action To Simulation Script|", "  117 Defective (None)|54",
                     "  118 Defective (Open)|55", "  119 Defective (Shorted)|56", "  120 Defective (Loaded)|57",
                     "  121 Defective (Locked Rotor)|58"}));
    v.scriptPermitted = false;
    EXPECT_EQ(symbolMenu(symbolCell(18, 50), v), Lines{});
}

TEST(ContextMenuItems, StuckContactItemsByClass)
{
    SymbolMenuValues v;
    v.menuBits = bits({34});
    CellContext selector = symbolCell(2, 72);
    // Defect 2 checks the "Position #1" item and replaces its usual parameter 62 with 9, the
    // command that clears a defect. The other two keep 61 and 63.
    selector.defectByte = 2;
    EXPECT_EQ(symbolMenu(selector, v),
              (Lines{"-124 Defective, Contacts Stuck In Off Position|61",
                     "125 Defective, Contacts Stuck In Position #1|9 *",
                     "126 Defective, Contacts Stuck In Position #2|63"}));
    EXPECT_EQ(symbolMenu(symbolCell(10, 24), v),
              (Lines{"-124 Defective, Contacts Stuck Open|61", "125 Defective, Contacts Stuck Closed|62"}));
    // The ids follow the order in the menu and not the position, so 125 here is "Position #3" with
    // 63, while for a contact it is "Stuck Closed" with 62.
    EXPECT_EQ(symbolMenu(symbolCell(19, 38), v).back(), "125 Defective, Contacts Stuck In Position #3|63");
    EXPECT_EQ(symbolMenu(symbolCell(3, 5), v), Lines{});
}

TEST(ContextMenuItems, PropertyItemsCheckTheirBits)
{
    SymbolMenuValues v;
    v.menuBits = bits({22, 27, 30});
    CellContext timer = symbolCell(4, 12);
    // The value 5 holds two settings: bit 0 checks "Can Be Re-triggered" and the 4 checks
    // "Triggers On Power Applied". Item 81 keeps parameter 41 even when checked, because that
    // command toggles its bit and needs no separate one to clear it.
    timer.bitProperty = 4 | 1;
    // Cycle numbers in the captions are one higher than the stored value, so 1 checks "Start On
    // Cycle #2".
    timer.property1 = 1;
    EXPECT_EQ(symbolMenu(timer, v),
              (Lines{"-81 Can Be Re-triggered|41 *", "-72 Triggers On Power Removed|31",
                     "73 Triggers On Power Applied|32 *", "-77 Start On Cycle #1|37", "78 Start On Cycle #2|38 *"}));
}

} // namespace
} // namespace relaywright
