// The panel buttons' decisions as tables: captions, the rows the window
// shows, what a press does, which operation an entry makes, the editor's
// refusals and the texts it hands back.

#include "app/circuit/panel_button_rules.h"
#include "app/circuit/script_lines.h"

#include <gtest/gtest.h>

namespace relaywright {
namespace {

// Sets only the label and the count. The slots stay zero, which is enough for captions since they
// do not look at the entries.
rw::PBASSIGNMENT button(const char* label, int32_t count)
{
    rw::PBASSIGNMENT record{};
    setPanelButtonLabel(record, label);
    record.EntryCount = count;
    return record;
}

// A trimmed label comes first. Without one, a button that has actions gets the placeholder text,
// and an empty button gets its index plus 1, so index 6 reads 7.
TEST(PanelButtonRules, CaptionsFromTheLabelOrTheButtonNumber)
{
    EXPECT_EQ(panelButtonCaption(button("  Start Pump  ", 1), 0), "Start Pump");
    EXPECT_EQ(panelButtonCaption(button("", 2), 3), "[No Button Label Set]");
    EXPECT_EQ(panelButtonCaption(button("", 0), 6), "(Panel Button 7)");
    EXPECT_EQ(panelButtonCaption(button("", 0), 19), "(Panel Button 20)");
}

// Buttons stand four to a row. With 0 and 5 in use the last one is in row 5 / 4 + 1 = 2, so two
// rows are shown, and the unused buttons between them are hidden without closing the gap.
TEST(PanelButtonRules, TheRunDisplayShowsTheUsedButtonsInRowsUpToTheLastOfThem)
{
    std::array<int32_t, kPanelButtonCount> counts{};
    counts[0] = 1;
    counts[5] = 3;
    const PanelDisplay run = panelDisplay(1, counts);
    EXPECT_EQ(run.rows, 2);
    for (size_t n = 0; n < counts.size(); ++n) EXPECT_EQ(run.visible[n], n == 0 || n == 5) << n;

    // With the power off, the same counts show all buttons, so that empty ones can be reached for
    // editing.
    const PanelDisplay design = panelDisplay(0, counts);
    EXPECT_EQ(design.rows, 5);
    for (const bool shown : design.visible) EXPECT_TRUE(shown);

    // A panel without any used button keeps one row instead of shrinking to none.
    const PanelDisplay none = panelDisplay(1, {});
    EXPECT_EQ(none.rows, 1);
    for (const bool shown : none.visible) EXPECT_FALSE(shown);

    counts = {};
    // The last index gives 19 / 4 + 1 = 5, the full height.
    counts[19] = 1;
    EXPECT_EQ(panelDisplay(1, counts).rows, 5);
    counts = {};
    counts[3] = -1; // a count below 1 hides the button
    EXPECT_EQ(panelDisplay(1, counts).visible[3], false);
}

// With the power off the outcome depends on whether changes are allowed, not on the count. With
// the power on it is the other way round: the count decides, and a locked diagram still performs
// its actions. A tripped circuit (2) ignores the press.
TEST(PanelButtonRules, APressInEachPowerState)
{
    struct Case {
        int32_t power, count;
        bool canChange;
        PanelPress outcome;
    };
    const Case cases[] = {
        {0, 0, true, PanelPress::OpenEditor},     {0, 2, true, PanelPress::OpenEditor},
        {3, 0, true, PanelPress::OpenEditor},     {0, 2, false, PanelPress::Ignore}, // locked or troubleshooting
        {1, 2, true, PanelPress::PerformActions}, {1, 2, false, PanelPress::PerformActions},
        {1, 0, true, PanelPress::Ignore},         {2, 2, true, PanelPress::Ignore},
    };
    for (const Case& c : cases)
        EXPECT_EQ(panelPressOutcome(c.power, c.count, c.canChange), c.outcome)
            << c.power << " " << c.count << " " << c.canChange;
}

// The entry values are class type, action code, symbol class, group, a fifth value that stays 0
// here, troubleshooting access, and whether the group was already pressed in this list. A group
// above 0 turns a breaker's or switch's frame operation into a group press, which is then made
// once.
TEST(PanelButtonRules, TheFirstMatchingOperationOfAnEntry)
{
    using O = PanelOperation;
    struct Case {
        PanelEntryState entry;
        O operation;
    };
    const Case cases[] = {
        {{16, 0, 66, 0, 0, false, false}, O::BreakerFrame},
        {{16, 0, 66, 0, 0, true, false}, O::None}, // troubleshooting: class 69 only
        {{16, 0, 69, 0, 0, true, false}, O::BreakerFrame},
        {{16, 1, 69, 4, 0, false, false}, O::BreakerGroup},
        {{16, 1, 69, 4, 0, false, true}, O::None}, // its group was pressed already
        {{2, 0, 40, 0, 0, true, false}, O::SwitchFrame},
        {{2, 0, 40, 3, 0, false, false}, O::SwitchGroup},
        {{2, 0, 40, 3, 0, false, true}, O::None},
        {{10, 4, 71, 0, 0, false, false}, O::SwitchFrame},
        {{10, 4, 71, 2, 0, false, false}, O::SwitchFrame}, // contacts step alone even in a group
        {{10, 4, 71, 0, 0, true, false}, O::None},
        {{14, 2, 32, 0, 0, true, false}, O::PushButton},
        {{19, 1, 38, 0, 0, true, false}, O::MultiPosition},
        {{7, 1, 7, 0, 0, false, false}, O::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(panelOperationFor(c.entry), c.operation) << c.entry.classType << " " << c.entry.symbolClass;
}

// Arguments are the action code and the present frame. Codes 3, 4 and 5 name a position directly,
// as frame code minus 3, so code 5 gives frame 2. A frame that is already right yields None, as
// with code 4 at frame 1.
TEST(PanelButtonRules, FrameChangesAndGroupPresses)
{
    EXPECT_EQ(switchFrameChange(0, 1).kind, FrameChange::Toggle);
    EXPECT_EQ(switchFrameChange(1, 1).kind, FrameChange::Back);
    EXPECT_EQ(switchFrameChange(2, 0).kind, FrameChange::On);
    EXPECT_EQ(switchFrameChange(3, 0).kind, FrameChange::None); // already open
    EXPECT_EQ(switchFrameChange(3, 2).kind, FrameChange::Set);
    EXPECT_EQ(switchFrameChange(3, 2).frame, 0);
    EXPECT_EQ(switchFrameChange(5, 1).frame, 2);
    EXPECT_EQ(switchFrameChange(4, 1).kind, FrameChange::None);

    // Arguments are class type, code and present frame. A group press flips the group, so it is
    // wanted only if the frame is not yet the requested one. Breakers and switches read the codes
    // differently: 0 closes a breaker, so it needs frame 1, but toggles a switch.
    EXPECT_TRUE(groupPressWanted(16, 0, 1));
    EXPECT_FALSE(groupPressWanted(16, 0, 0));
    EXPECT_TRUE(groupPressWanted(16, 1, 0));
    EXPECT_TRUE(groupPressWanted(2, 0, 0));
    EXPECT_TRUE(groupPressWanted(2, 1, 1));
    EXPECT_FALSE(groupPressWanted(2, 1, 0));
    EXPECT_TRUE(groupPressWanted(2, 2, 0));
    // Position codes cannot be reached by flipping a group, so no press is made.
    EXPECT_FALSE(groupPressWanted(2, 4, 0));
}

// The first argument holds the class types already listed, the second the one to be added. A head
// is accepted into an empty list only, and nothing can join a head.
TEST(PanelButtonRules, AddedActionsAreRefusedWithTheirMessages)
{
    EXPECT_EQ(addActionRefusal({}, 14), "");
    EXPECT_EQ(addActionRefusal({16, 2}, 10), "");
    // The parentheses matter: they make ten elements of value 2, where braces would make a list of
    // two elements, 10 and 2.
    EXPECT_EQ(addActionRefusal(std::vector<int32_t>(10, 2), 2),
              "The maximum of ten actions has been reached. This action cannot be added.");
    EXPECT_EQ(addActionRefusal({14}, 2),
              "There can only be one action assigned when an existing action is for a pushbutton control head. "
              "Pushbutton control head actions cannot be mixed with a contact, switch, multi-position switch or "
              "another pushbutton control head action.");
    EXPECT_EQ(addActionRefusal({2}, 14), "Pushbutton control head actions cannot be mixed with a contact, switch or "
                                         "multi-position switch action.");
}

TEST(PanelButtonRules, RowsStoredAndJoinedForALink)
{
    // A row is class type, rung, plane, column, action. The joined text puts column before plane,
    // so the first row, with plane 0 and column 4, becomes "2,3,4,0,0".
    const std::vector<PanelActionRow> rows{{2, 3, 0, 4, 0}, {14, 5, 1, 2, 2}};
    EXPECT_EQ(linkActionText(rows), "2,3,4,0,0,14,5,2,1,2");

    rw::PBASSIGNMENT record = button("Pump", 3);
    // A leftover in slot 3, which two rows will not overwrite, shows whether storing clears the
    // tail.
    record.ClassType[3] = 16;
    storePanelActionRows(record, rows);
    EXPECT_EQ(record.EntryCount, 2);
    EXPECT_EQ(record.ClassType[2], 14);
    EXPECT_EQ(record.Column[2], 2);
    EXPECT_EQ(record.Plane[2], 1);
    EXPECT_EQ(record.ClassType[3], 0); // entries after the last row are emptied

    // The predicate decides which entries are kept. Accepting all of them returns the stored rows
    // in order; the second call drops the head and leaves one.
    const auto all = panelActionRows(record, [](const PanelActionRow&) { return true; });
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].rung, 5);
    const auto noHeads = panelActionRows(record, [](const PanelActionRow& r) { return r.classType != 14; });
    EXPECT_EQ(noHeads.size(), 1u);
}

// Offered codes and their names are joined into one text, so a wrong code, name or order fails
// alike. The symbol class matters as well as the family: class types 2 and 10 offer positions for
// some classes and on/off actions for others.
TEST(PanelButtonRules, ChoicesPerFamilyInThePanelCoding)
{
    const auto names = [](int32_t classType, int32_t symbolClass) {
        std::vector<std::string> texts;
        for (const int32_t code : offeredActionCodes(classType, symbolClass, ActionCoding::PanelButton))
            texts.push_back(std::to_string(code) + " " +
                            GetScriptActionName(classType, code, ActionCoding::PanelButton));
        return texts;
    };
    EXPECT_EQ(names(16, 69), (std::vector<std::string>{"0 Close", "1 Open"}));
    EXPECT_EQ(names(2, 72), (std::vector<std::string>{"3 Center Position (Off)", "4 Position #1", "5 Position #2"}));
    EXPECT_EQ(names(2, 40), (std::vector<std::string>{"0 Toggle", "1 Deactivate", "2 Activate"}));
    EXPECT_EQ(names(10, 71), (std::vector<std::string>{"3 Open Contacts", "4 Close Contact #1", "5 Close Contact #2"}));
    EXPECT_EQ(names(19, 38), (std::vector<std::string>{"1 Previous Position", "2 Next Position"}));
    EXPECT_EQ(names(14, 32), (std::vector<std::string>{"2 Press Button"}));
    EXPECT_TRUE(names(18, 35).empty()); // a motor has no panel action
    // 0 means that the class type has no panel family; a supported one is returned unchanged.
    EXPECT_EQ(panelFamilyClassType(18), 0);
    EXPECT_EQ(panelFamilyClassType(16), 16);
}

} // namespace
} // namespace relaywright
