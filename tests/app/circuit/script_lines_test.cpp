// What a script step reads like and what the script toolbar offers, as
// tables: action names in both codings, delay texts, list lines of every
// kind, the delay boxes, numbered descriptions and the toolbar's states.

#include "app/circuit/script_lines.h"
#include "app/circuit/script_toolbar_rules.h"
#include "tests/app/circuit/script_test_support.h"

#include <gtest/gtest.h>

namespace relaywright {
namespace {

using script_test::step;

// Checks the functions that turn script steps into text and those that work out the script
// toolbar, mostly by running rows of a table through them. An action code gets its name from
// GetScriptActionName, the delay functions convert between seconds and the three boxes, and
// FormatScriptLine joins such texts into the line that scriptLineColumn cuts apart again. The
// toolbar tests pass one ScriptToolbarInputs value to scriptToolbarItems and read the answer by
// toolbar position, a numbering separate from the commands and drawing tools that positions lead
// to.
struct NamePair {
    int32_t classType, code;
    const char* name;
};

TEST(ScriptActionNames, EveryPairInTheScriptCoding)
{
    // An empty name means the class type has no action with that code. Several types start at 1,
    // so their code 0 is empty too. Drawing objects differ: code 1 is "Hide", and even an unusual
    // code such as 7 reads "Show".
    std::vector<NamePair> table{
        {-99, 0, "Both"}, {-99, 1, "Ok Button"}, {-99, 2, "Space Bar"}, {-99, 3, ""},
        {-2, 0, "Show"}, {-2, 1, "Hide"}, {-17, 7, "Show"},
        {16, 0, ""}, {16, 1, "Close"}, {16, 2, "Open"}, {16, 3, ""},
        {18, 0, "Defective (None)"}, {18, 1, "Defective (Open)"}, {18, 2, "Defective (Shorted)"},
        {18, 3, "Defective (Loaded)"}, {18, 4, "Defective (Locked Rotor)"}, {18, 5, ""},
        {2, 0, "Toggle"}, {2, 1, "Deactivate"}, {2, 2, "Activate"}, {2, 3, "Center Position (Off)"},
        {2, 4, "Position #1"}, {2, 5, "Position #2"}, {2, 6, ""},
        {10, 0, "Toggle"}, {10, 1, "Deactivate"}, {10, 2, "Activate"}, {10, 3, "Open Contacts"},
        {10, 4, "Close Contact #1"}, {10, 5, "Close Contact #2"}, {10, 6, ""},
        {19, 0, ""}, {19, 1, "Previous Position"}, {19, 2, "Next Position"}, {19, 3, ""},
        {14, 0, ""}, {14, 1, "Release Button"}, {14, 2, "Press Button"},
        {0, 0, ""}, {1, 0, ""}, {12, 1, ""}, {5, 0, ""},
    };
    // These types share the first three defect names. Type 18 has two more and therefore stands in
    // the table above.
    for (const int32_t defectKind : {3, 4, 7, 8, 9, 17, 20, 21}) {
        table.push_back({defectKind, 0, "Defective (None)"});
        table.push_back({defectKind, 1, "Defective (Open)"});
        table.push_back({defectKind, 2, "Defective (Shorted)"});
        table.push_back({defectKind, 3, ""});
    }
    // The pair is printed on failure, since the two names alone would not tell which row was
    // wrong.
    for (const NamePair& row : table)
        EXPECT_EQ(GetScriptActionName(row.classType, row.code), row.name) << row.classType << " " << row.code;
}

TEST(ScriptActionNames, PanelButtonsNameBreakerCodesZeroAndOne)
{
    // The panel counts the breaker's actions from 0 and the script from 1, so code 1 is "Open"
    // here but "Close" in a script step. Passing the wrong coding gives a wrong name, not an
    // error. The switch code checked last reads the same in both.
    EXPECT_EQ(GetScriptActionName(16, 0, ActionCoding::PanelButton), "Close");
    EXPECT_EQ(GetScriptActionName(16, 1, ActionCoding::PanelButton), "Open");
    EXPECT_EQ(GetScriptActionName(16, 2, ActionCoding::PanelButton), "");
    EXPECT_EQ(GetScriptActionName(2, 4, ActionCoding::PanelButton), "Position #1");
}

TEST(ScriptDelayText, HoursAndMinutesAppearOnlyWhenThereAreAny)
{
    // The delay is rounded to tenths before it is split. 59.96 becomes 60.0 and so "1m 0.0s";
    // splitting first would give "60.0s". In the same way 7199.99 carries through the minutes into
    // "2h 0m 0.0s". Once there are hours, the minutes appear even when they are 0.
    const std::vector<std::pair<double, const char*>> table{
        {0, "0.0s"},         {0.5, "0.5s"},        {0.1f, "0.1s"},        {59.96, "1m 0.0s"},
        {65, "1m 5.0s"},     {3725.5, "1h 2m 5.5s"}, {3600, "1h 0m 0.0s"}, {3720.5, "1h 2m 0.5s"},
        {7199.99, "2h 0m 0.0s"},
    };
    for (const auto& [seconds, text] : table) EXPECT_EQ(FormatDelayText(seconds), text) << seconds;
}

TEST(ScriptDelayBoxes, OneHourTwoMinutesAndAHalfSecondMakeThreeThousandSevenHundredTwentyAndAHalf)
{
    const float delay = joinScriptDelay("1", "2", ".5");
    EXPECT_FLOAT_EQ(delay, 3720.5f);
    const DelayBoxValues shown = splitScriptDelay(delay);
    EXPECT_EQ(shown.hours, 1);
    EXPECT_EQ(shown.minutes, 2);
    EXPECT_DOUBLE_EQ(shown.seconds, 0.5);
    // Below one second the leading zero is dropped, while exactly 0 still shows as "0".
    EXPECT_EQ(secondsBoxText(shown.seconds), ".5");
    // Text that is no number counts as 0; whole and mixed seconds read back as typed.
    EXPECT_FLOAT_EQ(joinScriptDelay("x", "", "12.5"), 12.5f);
    EXPECT_EQ(secondsBoxText(0), "0");
    EXPECT_EQ(secondsBoxText(12), "12");
    EXPECT_EQ(secondsBoxText(12.5), "12.5");
    // 0.1f widened to double is slightly more than 0.1, so the box text has to be rounded for the
    // value to read back as typed.
    const DelayBoxValues small = splitScriptDelay(0.1f);
    EXPECT_EQ(secondsBoxText(small.seconds), ".1");
}

TEST(ScriptDescriptions, TheNextNumberFollowsTheHighestOfItsName)
{
    EXPECT_EQ(nextNumberedDescription("Line", {"Line #1", "Line #2"}), "Line #3");
    // Only the exact name followed by a single number counts. "Box #7", "Line #9 #2" and "Lines
    // #5" are passed over, which leaves 2 as the highest and 3 as the next.
    EXPECT_EQ(nextNumberedDescription("Line", {"Line #2", "Box #7", "Line #1", "Line #9 #2", "Lines #5"}), "Line #3");
    // Numbering starts at 1 when nothing matches, and an empty name gets no number at all.
    EXPECT_EQ(nextNumberedDescription("Line", {}), "Line #1");
    EXPECT_EQ(nextNumberedDescription("", {"Line #1"}), "");
}

// The list lines need the class-type names of the global data file.
class ScriptLineTexts : public script_test::ScriptFixture {};

TEST_F(ScriptLineTexts, ALineForEachKindOfStep)
{
    // Each line begins with a line feed, so its first column is empty; delay, description, kind
    // and action follow. Symbol steps add their cell, with plane 1 as Horizontal and 0 as
    // Vertical. For drawing objects the plane is a handle, so no cell is written. Class types 0
    // and 12 give an entirely empty line.
    const std::vector<std::pair<rw::ScriptStep, std::string>> table{
        {step(-99, 2, "Press space", 1.5f, 3, 0, 2), "\n1.5s\nPress space\nUser Prompt\nSpace Bar\n"},
        {step(-2, 1, "Line #1", 65, 1, script_test::kFirstHandle), "\n1m 5.0s\nLine #1\nDrawing Object\nHide\n"},
        {step(16, 2, "Main", 0, 1, 1, 1),
         "\n0.0s\nMain\nCircuit Breaker\nOpen\n    Rung = 1, Column = 1, Horizontal"},
        {step(2, 4, "", 3600, 2, 0, 3),
         "\n1h 0m 0.0s\n<No Description>\nSwitch\nPosition #1\n    Rung = 2, Column = 3, Vertical"},
        {step(10, 5, "Centre", 0, 2, 1, 1),
         "\n0.0s\nCentre\nContact\nClose Contact #2\n    Rung = 2, Column = 1, Horizontal"},
        {step(19, 2, "Mode", 0, 4, 1, 1),
         "\n0.0s\nMode\nMulti-Position Switch Control Head\nNext Position\n    Rung = 4, Column = 1, Horizontal"},
        {step(18, 4, "Pump", 0, 3, 1, 1),
         "\n0.0s\nPump\nMotor\nDefective (Locked Rotor)\n    Rung = 3, Column = 1, Horizontal"},
        {step(0, 0, "Nothing"), ""},
        {step(12, 1, "System"), ""},
    };
    for (const auto& [s, line] : table) EXPECT_EQ(FormatScriptLine(s), line) << stepDescription(s);
}

TEST(ScriptLineColumns, ColumnsReadAndReplaceBetweenLineFeeds)
{
    // Columns count from 1, and column 1 is the empty text before the first line feed. "1.5s" is
    // therefore column 2 and "Both" column 5, while column 6 is the empty rest after the last line
    // feed.
    const std::string line = "\n1.5s\nPress\nUser Prompt\nBoth\n";
    EXPECT_EQ(scriptLineColumn(line, 2), "1.5s");
    EXPECT_EQ(scriptLineColumn(line, 6), "");
    EXPECT_EQ(scriptLineColumn("", 3), "");
    // Replacing a column leaves the line feeds in place, so the other columns keep their numbers.
    EXPECT_EQ(replaceScriptLineColumn(line, 2, "0.3s"), "\n0.3s\nPress\nUser Prompt\nBoth\n");
}

TEST(ScriptActionCodes, TheEditorOffersEachSymbolItsCodes)
{
    using Codes = std::vector<int32_t>;
    // The codes are in the script coding, so 1 and 2 are the breaker's "Close" and "Open".
    EXPECT_EQ(offeredActionCodes(16, 69), (Codes{1, 2}));
    EXPECT_EQ(offeredActionCodes(7, 7), (Codes{0, 1, 2}));
    EXPECT_EQ(offeredActionCodes(18, 35), (Codes{0, 1, 2, 3, 4}));
    // For class types 2 and 10 the second number decides: some symbols get the position codes 3 to
    // 5, others the general 0 to 2 (toggle, deactivate, activate).
    EXPECT_EQ(offeredActionCodes(2, 72), (Codes{3, 4, 5}));
    EXPECT_EQ(offeredActionCodes(2, 73), (Codes{3, 4, 5}));
    EXPECT_EQ(offeredActionCodes(2, 3), (Codes{0, 1, 2}));
    EXPECT_EQ(offeredActionCodes(10, 71), (Codes{3, 4, 5}));
    EXPECT_EQ(offeredActionCodes(10, 24), (Codes{0, 1, 2}));
    EXPECT_EQ(offeredActionCodes(19, 38), (Codes{1, 2}));
    EXPECT_EQ(offeredActionCodes(14, 32), (Codes{1, 2}));
    // A class type without actions answers an empty list.
    EXPECT_EQ(offeredActionCodes(1, 1), Codes{});
    EXPECT_EQ(offeredActionCodes(12, 0), Codes{});
}

// ---------------------------------------------------------------------------
struct ToolbarRow {
    // power is 0 off, 1 running, 2 tripped and 3 disabled. selected is a count, while current,
    // first and last are line indexes from 0, with -1 for none; first and last bound the
    // selection. Any permission but 0 in the table blocks editing and recording.
    int32_t power, lines, selected, current, first, last, permission;
    std::vector<int32_t> visible; // positions shown (besides 6, which keeps its state)
    std::vector<int32_t> enabled; // of the visible ones
    // The wording follows the current line, not the selection: with current at -1 it is "Add "
    // even when a line is selected.
    const char* prefix;
};

TEST(ScriptToolbarStates, PowerSelectionAndPermissionDecideEveryItem)
{
    // Positions 15 and 17 are shown while editing but are missing from the enabled lists; they
    // carry no command.
    const std::vector<int32_t> editing{5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
    const std::vector<int32_t> adding{5, 7, 8, 9, 10, 11, 12, 13, 14, 16};
    // The list comes in by value, so the shared one stays as it is. It is sorted because the
    // results are collected in ascending order and vectors compare element by element.
    const auto with = [](std::vector<int32_t> a, std::initializer_list<int32_t> b) {
        a.insert(a.end(), b);
        std::sort(a.begin(), a.end());
        return a;
    };
    const std::vector<ToolbarRow> table{
        // Power off, nothing selected, no current line.
        {0, 3, 0, -1, -1, -1, 0, editing, adding, "Add "},
        // One line selected and current in the middle: everything.
        {0, 3, 1, 1, 1, 1, 0, editing, with(adding, {18, 19, 20, 21, 22}), "Insert "},
        // The first line: no move up; the last: no move down.
        {0, 3, 1, 0, 0, 0, 0, editing, with(adding, {18, 19, 21, 22}), "Insert "},
        {0, 3, 1, 2, 2, 2, 0, editing, with(adding, {18, 19, 20, 22}), "Insert "},
        // Two selected: no edit; selected without a current line: no edit.
        {0, 3, 2, 1, 1, 2, 0, editing, with(adding, {18, 20, 22}), "Insert "},
        {0, 3, 1, -1, 1, 1, 0, editing, with(adding, {18, 20, 21, 22}), "Add "},
        // Locked or hidden script: shown, nothing enabled.
        {0, 3, 1, 1, 1, 1, 1, editing, {}, "Insert "},
        {0, 3, 1, 1, 1, 1, 2, editing, {}, "Insert "},
        // Running: the playback items; record only with permission.
        {1, 3, 1, 1, 1, 1, 0, {1, 2, 3, 4}, {1, 3}, "Insert "},
        {1, 0, 0, -1, -1, -1, 0, {1, 2, 3, 4}, {3}, "Add "},
        {1, 3, 0, -1, -1, -1, 1, {1, 2, 3, 4}, {1, 3}, "Add "},
        // Tripped: play, pause and stop shown, none enabled; disabled power: nothing.
        {2, 3, 0, -1, -1, -1, 0, {1, 2, 3}, {}, "Add "},
        {3, 3, 0, -1, -1, -1, 0, {}, {}, "Add "},
    };
    for (size_t r = 0; r < table.size(); ++r) {
        const ToolbarRow& row = table[r];
        // The down flags are left unset, so record (4) is not enabled in any row, even with
        // permission; the next test sets them.
        ScriptToolbarInputs in{row.power, row.lines, row.selected, row.current, row.first, row.last, row.permission};
        const auto items = scriptToolbarItems(in);
        std::vector<int32_t> visible, enabled;
        for (int32_t p = 1; p <= kScriptToolbarPositions; ++p) {
            const ScriptToolbarItemState& item = items[static_cast<size_t>(p)];
            if (p == 6) {
                // No value means the rules have no say on this item and its present state must
                // stay.
                EXPECT_FALSE(item.visible.has_value());
                continue;
            }
            // This has to stop the test, as the next lines read the optional's value.
            ASSERT_TRUE(item.visible.has_value()) << p;
            if (*item.visible) visible.push_back(p);
            if (*item.visible && item.enabled) enabled.push_back(p);
        }
        EXPECT_EQ(visible, row.visible) << "row " << r;
        EXPECT_EQ(enabled, row.enabled) << "row " << r;
        EXPECT_EQ(*items[5].tip, std::string(row.prefix) + "A Symbol Action Script Line") << "row " << r;
        EXPECT_EQ(*items[16].tip, std::string(row.prefix) + "A User Reaction Prompt") << "row " << r;
        EXPECT_EQ(*items[9].tip, std::string(row.prefix) + "A Drawing Object Script Line For An Ellipse") << "row " << r;
        // An item whose wording does not change gets no tip.
        EXPECT_FALSE(items[18].tip.has_value());
    }
}

TEST(ScriptToolbarStates, PlaybackItemsFollowTheItemsThatAreDown)
{
    ScriptToolbarInputs in{1, 2, 0, -1, -1, -1, 0};
    in.recordDown = true;
    auto items = scriptToolbarItems(in);
    EXPECT_FALSE(items[1].enabled); // no play while recording
    EXPECT_TRUE(items[4].enabled);
    in = ScriptToolbarInputs{1, 2, 0, -1, -1, -1, 0};
    in.playDown = true;
    items = scriptToolbarItems(in);
    EXPECT_TRUE(items[2].enabled);
    EXPECT_FALSE(items[4].enabled); // record wants stop or record down
    // stop down would be enough for record, so the refusal below comes from the permission alone.
    in.stopDown = true;
    in.permission = 1;
    EXPECT_FALSE(scriptToolbarItems(in)[4].enabled);
}

TEST(ScriptToolbarStates, PositionsCarryTheirCommandsAndTools)
{
    // The index is the toolbar position and 0 means no command. The numbering is not a plain
    // offset: position 14 gives command 13, but position 16 gives 19 and position 18 resumes at
    // 14.
    const std::vector<int32_t> commands{0, 1, 2, 3, 4, 5, 0, 6, 7, 8, 9, 10, 11, 12, 13, 0, 19, 0, 14, 15, 16, 17, 18, 0};
    for (int32_t p = 0; p <= 23; ++p) EXPECT_EQ(scriptToolbarCommandOf(p), commands[static_cast<size_t>(p)]) << p;
    // The list starts at command 6. Position 9, for example, is command 8 and so tool 5; commands
    // on either side of 6 to 13 give 0.
    const std::vector<int32_t> tools{2, 17, 5, 15, 3, 19, 8, 10};
    for (int32_t c = 6; c <= 13; ++c) EXPECT_EQ(scriptDrawingToolOf(c), tools[static_cast<size_t>(c - 6)]);
    EXPECT_EQ(scriptDrawingToolOf(5), 0);
    EXPECT_EQ(scriptDrawingToolOf(14), 0);
}

} // namespace
} // namespace relaywright
