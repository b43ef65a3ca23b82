// The wire-labels document: where the build puts its frames (start position,
// counters across pages, one fitting per record, empty frames to the end,
// tape frames, the label-width row rule, a sheet without room), the apply
// dialog's rules (entries, pages, totals and limits), the dialog itself, the
// label commands with their rules, printing to the PDF file printer, and
// pictures of the pane, the placeholder and the dialog in the test's
// temporary folder (wire_labels_pane.png, wire_labels_placeholder.png,
// apply_wire_numbers.png, the printed second sheet wire_labels_printed.png and
// wire_labels_printed_aligned.png).

#include "app/documents/apply_labels_dialog.h"
#include "app/documents/apply_labels_rules.h"
#include "app/documents/document_print_preview.h"
#include "app/documents/document_rules.h"
#include "app/documents/document_services.h"
#include "app/documents/label_page.h"
#include "app/documents/label_page_dialog.h"
#include "app/documents/label_text.h"
#include "app/documents/wire_label_commands.h"
#include "app/documents/wire_labels_document.h"
#include "app/documents/wire_labels_layout.h"
#include "app/documents/wire_labels_view.h"
#include "app/files/app_folders.h"
#include "app/printing/printer_selection.h"
#include "app/settings/program_state.h"
#include "app/settings/settings.h"
#include "engine/rw16.h"
#include "shared/le_codec.h"
#include "tests/app/documents/document_fixture.h"
#include "tests/app/engine_call_codes.h"
#include "tests/app/event_pump.h"
#include "tests/app/message_recorder.h"
#include "tests/app/printing/printing_test_support.h"
#include "tests/app/settings/settings_test_support.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>

namespace relaywright {
namespace {

using event_pump::settle;
using event_pump::waitUntil;

// Builds the label records of a test in the order given. A count of 0 makes a real record, so a
// case can tell "nothing wanted" apart from "no record".
std::vector<WireLabelRecord> records(std::initializer_list<std::pair<const char*, int32_t>> list)
{
    std::vector<WireLabelRecord> out;
    for (const auto& [text, count] : list) out.push_back({text, count});
    return out;
}

// A fitting that keeps the text and counts its calls.
WireLabelFitter countingFit(int& calls)
{
    // The lambda holds the counter by reference, so the caller's `calls` must outlive the layout
    // call. The offset 7 is an arbitrary mark: a frame showing 7 took its offset from the fitting,
    // while an empty or tape frame shows 0.
    return [&calls](const std::string& text, int32_t& offset, std::string& fitted) {
        ++calls;
        fitted = text;
        offset = 7;
    };
}

// Gives the label texts by position, empty labels included. Tape frames are left out because with
// the alignment aid they stand between the labels and would shift the indexes.
std::vector<std::string> textsOf(const WireLabelPageFrames& frames)
{
    std::vector<std::string> texts;
    for (const WireLabelFrame& f : frames)
        if (!f.tape) texts.push_back(f.text);
    return texts;
}

// Counts filled labels. Tape frames carry an empty text, so they need no separate test here.
int32_t countTexts(const WireLabelPageFrames& frames)
{
    return static_cast<int32_t>(std::count_if(frames.begin(), frames.end(), [](const auto& f) { return !f.text.empty(); }));
}

// ---------------------------------------------------------------------------
TEST(WireLabelsLayout, CountsFillPagesFromTheStartPositionAndEmptyFramesToTheEnd)
{
    // The two vectors run in step, one element per expected page: all frames on that page, then
    // the frames that carry a text.
    struct Case {
        std::vector<WireLabelRecord> records;
        int32_t column, row;
        std::vector<size_t> framesPerPage;
        std::vector<int32_t> textsPerPage;
    };
    // The default sheet holds 6 columns by 8 rows, so 48 positions. Starting at column 3 of row 2
    // skips the 6 positions of row 1 and 2 of row 2, which leaves 40 on the first page; a 41st
    // label opens a second page, which starts again at its first position with all 48. No records,
    // or records whose counts are all 0, still give one page of empty frames.
    const std::vector<Case> cases = {
        {{}, 1, 1, {48}, {0}},
        {records({{"A", 0}, {"B", 0}}), 1, 1, {48}, {0}},
        {records({{"A", 48}}), 1, 1, {48}, {48}},
        {records({{"A", 49}}), 1, 1, {48, 48}, {48, 1}},
        {records({{"A", 3}}), 3, 2, {40}, {3}},
        {records({{"A", 41}}), 3, 2, {40, 48}, {40, 1}},
    };
    int calls = 0;
    for (const Case& c : cases) {
        const WireLabelsLayout layout =
            layOutWireLabels(GetDefaultLabelPage(), c.records, c.column, c.row, false, countingFit(calls));
        EXPECT_FALSE(layout.stopped);
        // This has to be an ASSERT: the loop below indexes the expected vectors by the layout's
        // page number and would read past their end if there were more pages than expected.
        ASSERT_EQ(layout.pages.size(), c.framesPerPage.size()) << c.column << "," << c.row;
        for (size_t p = 0; p < layout.pages.size(); ++p) {
            EXPECT_EQ(layout.pages[p].size(), c.framesPerPage[p]);
            EXPECT_EQ(countTexts(layout.pages[p]), c.textsPerPage[p]);
        }
    }
    // Start (3, 2): nothing in row 1 nor before column 3 of row 2.
    const WireLabelsLayout started = layOutWireLabels(GetDefaultLabelPage(), {}, 3, 2, false, countingFit(calls));
    // The column and row steps are both 1800 twips, so column 3 starts at 881 + 3600 = 4481 and
    // row 2 at 720 + 1800 = 2520. The frame is the label itself, 1440 by 720, with no text and
    // offset 0.
    EXPECT_EQ(started.pages[0].front(), (WireLabelFrame{881 + 2 * 1800, 720 + 1800, 1440, 720, false, "", 0}));
}

TEST(WireLabelsLayout, RecordsFillTheirCountsInOrderEachFittedOnce)
{
    int calls = 0;
    const WireLabelsLayout layout = layOutWireLabels(
        GetDefaultLabelPage(), records({{"12", 3}, {"15", 0}, {"7", 2}}), 1, 1, false, countingFit(calls));
    const std::vector<std::string> texts = textsOf(layout.pages.at(0));
    // The sixth text is compared as well, to show that the frames after the last count stay empty
    // instead of repeating the last record.
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 6),
              (std::vector<std::string>{"12", "12", "12", "7", "7", ""}));
    // One call per record makes 3, including the record with count 0. A fitting per printed label
    // would make 5.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(layout.pages[0][0].offset, 7);
}

TEST(WireLabelsLayout, TapeFramesOnlyWithTheAlignmentAidAndUnderTheirLabels)
{
    int calls = 0;
    const rw::WireLabelPage page = GetDefaultLabelPage(); // half an inch of tape below each label
    const WireLabelsLayout plain = layOutWireLabels(page, records({{"A", 1}}), 1, 1, false, countingFit(calls));
    // The sheet has tape below its labels, yet without the aid the page holds its 48 labels and
    // nothing else.
    EXPECT_EQ(plain.pages[0].size(), 48u);
    EXPECT_TRUE(std::none_of(plain.pages[0].begin(), plain.pages[0].end(), [](const auto& f) { return f.tape; }));
    const WireLabelsLayout aided = layOutWireLabels(page, records({{"A", 1}}), 1, 1, true, countingFit(calls));
    // With the aid each of the 48 positions gives two frames, the tape one first and its label
    // after it. The order matters to any code that walks the list, since index 1 and not index 0
    // is the first label.
    ASSERT_EQ(aided.pages[0].size(), 96u);
    // The tape frame starts at the label's own corner and covers both parts: 720 of label and 720
    // of tape give its height of 1440.
    EXPECT_EQ(aided.pages[0][0], (WireLabelFrame{881, 720, 1440, 1440, true, "", 0}));
    EXPECT_EQ(aided.pages[0][1], (WireLabelFrame{881, 720, 1440, 720, false, "A", 7}));

    rw::WireLabelPage noTape = page;
    // With no tape height there is nothing to draw, so the aid alone adds no frames.
    noTape.BottomTapeHeight = 0;
    const WireLabelPageFrames untaped = layOutWireLabels(noTape, {}, 1, 1, true, countingFit(calls)).pages[0];
    EXPECT_TRUE(std::none_of(untaped.begin(), untaped.end(), [](const auto& f) { return f.tape; }));
}

// Pins a difference between two counts of columns: the grid function wants the whole cell, tape
// included, inside the margin, while the layout accepts a label whose own width fits. Making the
// two agree would change where labels print.
TEST(WireLabelsLayout, ARowEndsByTheLabelWidthWhereTheSheetGridEndsByTheCell)
{
    rw::WireLabelPage page = GetDefaultLabelPage();
    // The step grows to 1440 + 400 + 360 = 2200, so the fifth cell starts at 881 + 8800 = 9681.
    // With its tape it ends at 11521, one past the limit of 11520, but the label alone ends at
    // 11121 and fits.
    page.RightTapeWidth = 400; // the fifth cell would pass the right margin by one twip
    int32_t columns = 0, rows = 0;
    GetLabelPageGrid(page, columns, rows);
    EXPECT_EQ(columns, 4);
    int calls = 0;
    const WireLabelsLayout layout = layOutWireLabels(page, {}, 1, 1, false, countingFit(calls));
    const WireLabelPageFrames& frames = layout.pages.at(0);
    // Counting the frames at the y of the first row gives the columns the layout really used: 5,
    // against 4 from the grid.
    EXPECT_EQ(std::count_if(frames.begin(), frames.end(), [](const auto& f) { return f.y == 720; }), 5);
}

TEST(WireLabelsLayout, ASheetWithoutRoomForACellStopsAndProgressEndsAtOneHundred)
{
    int calls = 0;
    rw::WireLabelPage tooLow = GetDefaultLabelPage();
    // From 15000 a label of 720 and its tape of 720 would reach 16440, beyond the sheet's height
    // of 15840, so not even the first row has room. The layout has to report this, since adding
    // pages would never place the labels.
    tooLow.TopMargin = 15000;
    EXPECT_TRUE(layOutWireLabels(tooLow, records({{"A", 5}}), 1, 1, false, countingFit(calls)).stopped);
    rw::WireLabelPage noStep = GetDefaultLabelPage();
    // With no label width and no space between columns the next position would be the same as the
    // last, so a row could never end. The layout stops instead of looping.
    noStep.LabelWidth = noStep.ColumnSpace = 0;
    EXPECT_TRUE(layOutWireLabels(noStep, records({{"A", 5}}), 1, 1, false, countingFit(calls)).stopped);

    std::vector<int32_t> shown;
    layOutWireLabels(GetDefaultLabelPage(), records({{"A", 49}}), 1, 1, false, countingFit(calls),
                     [&](int32_t percent) { shown.push_back(percent); });
    // 49 labels need two sheets, and progress is reported for all 2 x 48 = 96 positions.
    ASSERT_EQ(shown.size(), 96u); // every filled position, the empty ones too
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    // Index 48 is the 49th position, where the last wanted label is placed. Progress is complete
    // there and stays at 100 through the 47 empty positions that follow.
    EXPECT_EQ(shown[48], 100);
    EXPECT_EQ(shown.back(), 100);
}

// ---------------------------------------------------------------------------
TEST(ApplyLabelsRules, PagesTotalsAndLimits)
{
    // The arguments are the label count, the start column and row, then the sheet's columns and
    // rows. Skipped positions count against the first page: 48 labels from column 2 take up 49
    // positions and so need a second page.
    EXPECT_EQ(GetLabelPagesNeeded(48, 1, 1, 6, 8), 1);
    EXPECT_EQ(GetLabelPagesNeeded(48, 2, 1, 6, 8), 2);
    EXPECT_EQ(GetLabelPagesNeeded(49, 1, 1, 6, 8), 2);
    // No labels need no pages, whatever the start position.
    EXPECT_EQ(GetLabelPagesNeeded(0, 3, 3, 6, 8), 0);
    // A sheet with no columns or rows gives 0 pages, so a caller must not read 0 as "everything
    // fits".
    EXPECT_EQ(GetLabelPagesNeeded(5, 1, 1, 0, 0), 0);

    // Both limits are inclusive: exactly 2500 labels on 100 pages passes, and one more of either
    // does not.
    const LabelTotalsLine fine = labelTotalsLine(2500, 100);
    EXPECT_EQ(fine.text, "Total Labels Selected: 2500,   Total Pages Needed: 100      ");
    EXPECT_FALSE(fine.overLimit);
    EXPECT_FALSE(labelLimitMessage(2500, 100));
    // When both limits are passed, the line names the label limit and leaves out the page limit.
    const LabelTotalsLine labels = labelTotalsLine(2501, 101);
    EXPECT_EQ(labels.text, "Total Labels Selected: 2501,   Total Pages Needed: 101      (The Maximum Number Of Labels Is 2500)");
    EXPECT_TRUE(labels.overLimit);
    EXPECT_EQ(labelTotalsLine(2400, 101).text,
              "Total Labels Selected: 2400,   Total Pages Needed: 101      (The Maximum Number of Pages Is 100)");
    // The message function gives no value while the counts are within the limits. `value_or("")`
    // turns a missing message into a plain mismatch instead of an exception.
    EXPECT_EQ(labelLimitMessage(2501, 53).value_or(""),
              "The maximum number of labels allowed is 2500. You currently need 2501. You will need to reduce the label "
              "count values before you can continue.");
    EXPECT_EQ(labelLimitMessage(2400, 101).value_or(""),
              "The maximum number of pages allowed is 100. You current need 101. You will need to reduce the label "
              "count values or select a label template that has more labels on it before you can continue.");

    // The start position is held to the range from 1 to the number of columns or rows, so 0
    // becomes 1 and 7 of 6 becomes 6.
    EXPECT_EQ(heldStartPosition(0, 6), 1);
    EXPECT_EQ(heldStartPosition(7, 6), 6);
    EXPECT_EQ(heldStartPosition(3, 6), 3);
    EXPECT_EQ(labelSizeCaption(kMeasureInches, 1440, 720), "Label Size: 1 x 0.5 Inches");
    // An inch is 1440 twips. 1000 / 1440 = 0.694 and 500 / 1440 = 0.347 are shown rounded to two
    // decimals, while whole values such as 1 show none.
    EXPECT_EQ(labelSizeCaption(kMeasureInches, 1000, 500), "Label Size: 0.69 x 0.35 Inches");
    EXPECT_EQ(labelSizeCaption(kMeasureMillimetres, 1440, 720), "Label Size: 25.4mm x 12.7mm");
}

TEST(ApplyLabelsRules, StoredCountsWinAndThereAreAlwaysTenCustomRows)
{
    // The counts here are those the wire numbers bring along. They hold only where no stored
    // record with the same text exists.
    const std::vector<LabelEntry> numbers = {{"W1", 3, 0}, {"W2", 2, 0}, {"W3", 4, 0}, {"L1\r\nL2", 1, 0}};
    // The lookup by text answers with a stored count even when it is 0, which differs from finding
    // no record. W1 shows this: the stored 0 must win over the 3.
    const auto byName = [](const std::string& text) -> std::optional<LabelEntry> {
        if (text == "W1") return LabelEntry{"W1", 0, 0};
        if (text == "W2") return LabelEntry{"W2", 5, 1}; // also a custom record
        return std::nullopt;
    };
    // Custom records are numbered from 1. W2 comes first among them although it is also a wire
    // number, and " Spare " has blanks around it.
    const auto custom = [](int32_t k) -> std::optional<LabelEntry> {
        if (k == 1) return LabelEntry{"W2", 5, 1};
        if (k == 2) return LabelEntry{" Spare ", 0, 1};
        return std::nullopt;
    };
    const std::vector<LabelEntry> entries = buildLabelEntries(numbers, byName, custom);
    // The wire numbers come first and the ten custom rows after them, so index 4 is the first
    // custom row.
    ASSERT_EQ(entries.size(), 4u + kCustomLabelRows);
    EXPECT_EQ(entries[0], (LabelEntry{"W1", 0, 0}));
    // W2 takes the stored count of 5 but loses the custom mark, because it appears as a wire
    // number. The custom record with the same text must then be skipped, or the text would stand
    // in the list twice.
    EXPECT_EQ(entries[1], (LabelEntry{"W2", 5, 0}));
    EXPECT_EQ(entries[2], (LabelEntry{"W3", 4, 0}));
    // The line break becomes a single blank, so the text fits a one-line entry field.
    EXPECT_EQ(entries[3].text, "L1 L2");
    // Spare moves up to the first custom row since W2 was passed over, and its outer blanks are
    // gone.
    EXPECT_EQ(entries[4], (LabelEntry{"Spare", 0, 1}));
    for (size_t i = 5; i < entries.size(); ++i) EXPECT_EQ(entries[i], (LabelEntry{"", 0, 1}));
    // Captions count from 1 in each group: index 2 is "#3", index 4 begins the custom rows, and
    // index 13 is the tenth of them.
    EXPECT_EQ(labelEntryCaption(entries, 2), "#3");
    EXPECT_EQ(labelEntryCaption(entries, 4), "Custom #1");
    EXPECT_EQ(labelEntryCaption(entries, 13), "Custom #10");

    const std::vector<LabelEntry> stored = labelEntriesToStore(entries);
    // The nine blank custom rows are dropped, leaving four wire numbers and Spare.
    ASSERT_EQ(stored.size(), 5u);
    EXPECT_EQ(stored[4], (LabelEntry{"Spare", 0, 1})); // a custom text with count 0 is kept
    // The text is compared without its outer blanks. A row is never compared with itself, or
    // leaving an unchanged entry would be refused.
    EXPECT_TRUE(labelTextUsedElsewhere(entries, 5, " W3"));
    EXPECT_FALSE(labelTextUsedElsewhere(entries, 2, "W3"));
}

TEST(ApplyLabelsRules, TheEntryGridFitsCellsAndScrollsByRows)
{
    // An area too small for a single cell still gives a grid of one by one, so code that divides
    // by the number of columns cannot divide by 0.
    EXPECT_EQ(labelEntryGrid(0, 0), (LabelEntryGrid{1, 1}));
    // This size fits two cells across and three down exactly, with the gaps only between cells and
    // a margin at each side.
    const LabelEntryGrid grid = labelEntryGrid(2 * kEntryMargin + 2 * kEntryCellWidth + kEntryCellGap,
                                               2 * kEntryMargin + 3 * kEntryHeight + 2 * kEntryRowGap);
    EXPECT_EQ(grid, (LabelEntryGrid{2, 3}));
    // Entries run across before they run down. In a grid of two columns, index 3 is in row 3 / 2 =
    // 1 and column 3 % 2 = 1, both counted from 0.
    EXPECT_EQ(labelEntryCellX(grid, 3), kEntryMargin + kEntryCellWidth + kEntryCellGap);
    EXPECT_EQ(labelEntryCellY(grid, 3), kEntryMargin + kEntryHeight + kEntryRowGap);
    // The maximum is the rows of entries less the visible rows, plus one: 6 entries make 3 rows,
    // so 3 - 3 + 1 = 1, and 11 entries make 6 rows, so 6 - 3 + 1 = 4.
    EXPECT_EQ(labelEntryScrollMaximum(grid, 6), 1);
    EXPECT_EQ(labelEntryScrollMaximum(grid, 11), 4);
}

TEST(LabelRules, MenuAndToolbarFollowTheTemplateAndTheWireLabelsPermission)
{
    struct Case {
        bool templateSet;
        int32_t permission;
        std::array<bool, 4> buttons; // 0..3
    };
    // Without a template and with permission 0 only button 1 is usable. With a template permission
    // 0 opens all four, while permission 1 leaves button 0 alone. Permission 2 is tried without a
    // template and disables even button 1.
    for (const Case& c : {Case{false, 0, {false, true, false, false}}, Case{true, 0, {true, true, true, true}},
                          Case{true, 1, {true, false, false, false}}, Case{false, 2, {false, false, false, false}}}) {
        DocumentState s;
        s.labelTemplateSet = c.templateSet;
        s.labelsPermission = c.permission;
        const ControlStates toolbar = labelToolbarRules(s);
        for (int32_t button = 0; button < 4; ++button)
            EXPECT_EQ(findControlState(toolbar, control::kLabelToolbar, button)->enabled, c.buttons[static_cast<size_t>(button)]);
        const ControlStates menu = labelMenuRules(s);
        // The menu commands must agree with the toolbar: 1162 goes with button 1, 1160 with button
        // 3 and 1163 with button 2.
        EXPECT_EQ(findControlState(menu, control::kMainMenu, 1162)->enabled, c.buttons[1]);
        EXPECT_EQ(findControlState(menu, control::kMainMenu, 1160)->enabled, c.buttons[3]);
        EXPECT_EQ(findControlState(menu, control::kMainMenu, 1163)->enabled, c.buttons[2]);
    }
    EXPECT_EQ(documentPopupRules(1004, DocumentState{}).size(), 3u);
}

// ---------------------------------------------------------------------------
// The engine's label sheet, format and counts, the labels document, the
// command line and the last start position, put back afterwards.
class WireLabels : public testing::SettingsFolderTest {
protected:
    // The base set-up has to run first because it supplies `folder`. The engine's values and the
    // settings are saved before anything below overwrites them.
    void SetUp() override
    {
        testing::SettingsFolderTest::SetUp();
        // A first argument of 0 reads from the engine into the record, and 1 writes the record to
        // the engine. The same holds for the format call.
        ACCESSLABELDOCUMENT(0, savedPage_);
        ACCESSLABELDOCUMENTFONTINFO(0, savedFormat_);
        savedFolders_ = appFolders();
        AppFolders folders = savedFolders_;
        // The template folder is moved into the test's own folder, so a test cannot touch the
        // templates of an installed program.
        folders.wireLabelTemplates = folder + "/Wire Label Templates";
        std::filesystem::create_directories(folders.wireLabelTemplates);
        setAppFolders(folders);
        savedCommandLine_ = programState().commandLine;
        savedScale_ = programSettings().app.MeasurementScale;
        programSettings().app.MeasurementScale = kMeasureInches;
        setPage(GetDefaultLabelPage());
        rw::LabelTextFormat format = GetDefaultLabelTextFormat();
        ACCESSLABELDOCUMENTFONTINFO(1, format);
        setCounts({});
        // The flag is cleared after the engine has been filled, so a test that reads it sees only
        // the changes of the code it runs.
        ACCESSDIAGRAMMODIFIEDFLAG(0);
        wireLabelsDocument() = WireLabelsDocument{}; // a program started before leaves its placeholder
    }
    void TearDown() override
    {
        // The choosers are set for the whole program and may hold lambdas of the finished test, so
        // they are emptied before another test can call them.
        SetLabelFontChooser({});
        SetLabelColourChooser({});
        // The counts have no saved copy. They are left empty, as SetUp also begins.
        setCounts({});
        ACCESSLABELDOCUMENT(1, savedPage_);
        ACCESSLABELDOCUMENTFONTINFO(1, savedFormat_);
        ACCESSDIAGRAMMODIFIEDFLAG(0);
        wireLabelsDocument() = WireLabelsDocument{};
        // The last start position outlives a dialog, so without this reset the next test's dialog
        // would open at this test's column and row.
        LastLabelStartPosition() = {};
        programState().commandLine = savedCommandLine_;
        programSettings().app.MeasurementScale = savedScale_;
        setAppFolders(savedFolders_);
        testing::SettingsFolderTest::TearDown();
    }

    static void setPage(const rw::WireLabelPage& page)
    {
        // The engine call takes a record it may write to, so a constant page cannot be passed
        // directly.
        rw::WireLabelPage copy = page;
        ACCESSLABELDOCUMENT(1, copy);
    }
    static rw::WireLabelPage enginePage()
    {
        rw::WireLabelPage page{};
        ACCESSLABELDOCUMENT(0, page);
        return page;
    }
    static void setCounts(const std::vector<LabelEntry>& entries)
    {
        rw::WIRENUMBERLABELCOUNT record{};
        // Index -1 empties the whole list first. Otherwise a shorter new list would leave old
        // records behind it.
        ACCESSWIRENUMBERLABELCOUNTARRAY(-1, 0, record);
        int32_t index = 0;
        for (const LabelEntry& e : entries) {
            // The record is cleared for each entry so that nothing of a longer previous name
            // remains in the fixed-size field. The engine's indexes start at 1, hence the
            // increment before use.
            record = {};
            rw::le::storeText(reinterpret_cast<uint8_t*>(record.LabelName), e.text, sizeof record.LabelName);
            record.UsedCount = e.count;
            record.CustomFlag = e.custom;
            ACCESSWIRENUMBERLABELCOUNTARRAY(1, ++index, record);
        }
        ACCESSDIAGRAMMODIFIEDFLAG(0);
    }
    static std::vector<LabelEntry> engineCounts()
    {
        std::vector<LabelEntry> out;
        // Label records carry only text and count, so the custom mark comes back as 0 here even
        // for custom entries. Expected values must be written with 0 as well.
        for (const WireLabelRecord& r : readWireLabelRecords()) out.push_back({r.text, r.count, 0});
        return out;
    }
    // Runs `answer` on the modal dialog of type T once it is shown.
    template <class T>
    static void whenShown(std::function<void(T&)> answer)
    {
        // This must be called before the code that opens the dialog, since that code blocks until
        // the dialog closes. The timer then fires inside the dialog's own event loop. The answer
        // has to close the dialog, or the test never goes on.
        QTimer::singleShot(0, [answer] {
            T* form = nullptr;
            ASSERT_TRUE(waitUntil([&] { return (form = dynamic_cast<T*>(QApplication::activeModalWidget())) != nullptr; },
                                  event_pump::kGenerousMs));
            answer(*form);
        });
    }
    void savePicture(QWidget& widget, const std::string& name)
    {
        EXPECT_TRUE(widget.grab().save(QString::fromStdString(::testing::TempDir() + name)));
    }

    document_test::ClearedDocuments cleared_;
    // Message boxes are recorded here instead of being shown, so a test can check their text and
    // does not wait for a click.
    testing::MessageRecorder messages_;

private:
    rw::WireLabelPage savedPage_{};
    rw::LabelTextFormat savedFormat_{};
    AppFolders savedFolders_;
    CommandLine savedCommandLine_;
    int32_t savedScale_ = 0;
};

TEST_F(WireLabels, TheBuildFillsTheDocumentFromTheEngineAndAPlaceholderWithoutTemplate)
{
    setCounts({{"12", 3, 0}, {"15", 0, 0}, {"7", 2, 0}});
    // -1 means the document was built and 0 that it was not. The result is compared with these
    // values, not taken as true or false.
    EXPECT_EQ(BuildWireLabelsDocument(GetDefaultLabelPage(), GetDefaultLabelTextFormat(), 1, 1, false), -1);
    // A reference to the program's one document, so the checks further down see what the later
    // calls do to it.
    const WireLabelsDocument& d = wireLabelsDocument();
    ASSERT_EQ(d.pages.size(), 1u);
    EXPECT_EQ(d.pages[0][0].text, "12\r\n12\r\n12"); // three lines of 8 points fit half an inch
    // Index 3 is the first label of "7": three labels of "12" come before it and "15" with count 0
    // takes no position.
    EXPECT_EQ(d.pages[0][3].text, "7\r\n7\r\n7");
    EXPECT_GT(d.pages[0][0].offset, 0);
    EXPECT_EQ(wireLabelsPageCount(d), 1);

    ShowLabelTemplateCaption("  Avery 5160  ");
    EXPECT_EQ(d.caption, "Label Template - Avery 5160");
    ShowNoLabelTemplateText();
    EXPECT_EQ(d.shows, WireLabelsDocument::Shows::Placeholder);
    EXPECT_EQ(d.background, 0xE6E6E6);
    // The placeholder counts as one page although no labels are shown.
    EXPECT_EQ(wireLabelsPageCount(d), 1);

    rw::WireLabelPage tooLow = GetDefaultLabelPage();
    tooLow.TopMargin = 15000;
    // Cleared so that the count below covers the failed build alone.
    messages_.shown.clear();
    EXPECT_EQ(BuildWireLabelsDocument(tooLow, GetDefaultLabelTextFormat(), 1, 1, false), 0);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].title, "Create Labels Error");
    EXPECT_EQ(messages_.shown[0].text, "The following error has occurred while trying to create the labels on the "
                                       "documents 'No label fits on the label page'.");
}

TEST_F(WireLabels, ApplyDialogStoresTheFormatAndEveryNonBlankEntryAndReopensWithThem)
{
    // The diagram has no wire numbers here, so the dialog shows nothing but the ten custom rows,
    // with these two first.
    setCounts({{"Spare", 5, 1}, {"Zero", 0, 1}});
    {
        frmApplyWireNumberLabels form;
        ASSERT_EQ(form.entries().size(), static_cast<size_t>(kCustomLabelRows));
        EXPECT_EQ(form.entries()[0], (LabelEntry{"Spare", 5, 1}));
        EXPECT_EQ(form.entries()[1], (LabelEntry{"Zero", 0, 1}));
        EXPECT_EQ(form.ctnStartingPosition[0]->value(), 1);
        form.resize(900, 640);
        form.show();
        settle();
        // The cells depend on the size of the form, so they are laid out again once it has its
        // final size. `cellOf` can give null for an entry, which is why it is checked before use.
        form.relayOutEntries();
        frmApplyWireNumberLabels::EntryCell* third = form.cellOf(2);
        ASSERT_NE(third, nullptr);
        EXPECT_FALSE(third->ctNEdit1->isEnabled());
        QTest::keyClicks(third->txtWireNumber, QStringLiteral("Motor"));
        EXPECT_TRUE(third->ctNEdit1->isEnabled());
        EXPECT_EQ(third->ctNEdit1->value(), 1); // a newly usable count starts at 1
        third->ctNEdit1->stepBy(1);
        form.cellOf(0)->ctNEdit1->setValue(99);
        form.cellOf(0)->ctNEdit1->stepBy(1); // the spin stops at 99
        EXPECT_EQ(form.entries()[0].count, 99);
        // 99 + 0 + 2 = 101 labels at 48 a sheet need 3 pages. The start position is still the
        // first one here.
        EXPECT_EQ(form.lblTotals->text().toStdString(), "Total Labels Selected: 101,   Total Pages Needed: 3      ");
        form.toolItems[3]->trigger(); // left justify
        form.ctnStartingPosition[0]->setValue(9);
        form.ctnStartingPosition[1]->setValue(2);
        // OK stores the counts, the format and the start position. Column 9 is accepted by the
        // field and held only at this point.
        form.cmdOk->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(form.PRV_RetStartingColumn, 6); // held to the sheet's six columns
        EXPECT_EQ(form.PRV_RetStartingRow, 2);
    }
    // Zero is kept with its count of 0, and Motor comes after the entries already stored. The
    // blank rows are not stored.
    EXPECT_EQ(engineCounts(), (std::vector<LabelEntry>{{"Spare", 99, 0}, {"Zero", 0, 0}, {"Motor", 2, 0}}));
    rw::LabelTextFormat stored{};
    ACCESSLABELDOCUMENTFONTINFO(0, stored);
    EXPECT_EQ(stored.Alignment, kLabelAlignLeft);
    EXPECT_EQ(LastLabelStartPosition().column, 6);

    // A new dialog reads all its values back from the engine and the last start position, so this
    // shows that they were really stored.
    frmApplyWireNumberLabels again;
    EXPECT_EQ(again.entries()[0], (LabelEntry{"Spare", 99, 1}));
    EXPECT_EQ(again.entries()[1], (LabelEntry{"Zero", 0, 1}));
    EXPECT_EQ(again.ctnStartingPosition[0]->value(), 6);
    EXPECT_EQ(again.currentFormat().Alignment, kLabelAlignLeft);
}

TEST_F(WireLabels, ApplyDialogRefusesAUsedTextAndCountsOverTheLimitsAndCancelChangesNothing)
{
    setCounts({{"X", 2, 1}});
    // 24 labels a sheet: four rows from the middle of the page down.
    rw::WireLabelPage half = GetDefaultLabelPage();
    half.TopMargin = 7920;
    setPage(half);
    frmApplyWireNumberLabels form;
    form.resize(900, 640);
    form.show();
    // Keyboard focus moves only within the active window, and the check of a used text runs when
    // its field loses the focus.
    QApplication::setActiveWindow(&form);
    settle();
    form.relayOutEntries();
    frmApplyWireNumberLabels::EntryCell* second = form.cellOf(1);
    ASSERT_NE(second, nullptr);
    second->txtWireNumber->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(second->txtWireNumber, QStringLiteral("X"));
    form.txtSample->setFocus(Qt::OtherFocusReason);
    settle();
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, "The wire number 'X' has already been used.");
    EXPECT_EQ(messages_.shown[0].title, "Wire Number");
    // The refusal sends the focus back to the field. The test waits for this because it need not
    // have happened when the message is recorded.
    EXPECT_TRUE(waitUntil([&] { return second->txtWireNumber->hasFocus(); }, event_pump::kGenerousMs));

    QTest::keyClick(second->txtWireNumber, Qt::Key_Backspace);
    QTest::keyClicks(second->txtWireNumber, QStringLiteral("Y"));
    // Setting a value directly may pass 99, where stepping stops. With X at 2 this makes 2501
    // labels, one too many.
    second->ctNEdit1->setValue(2499);
    messages_.shown.clear();
    form.cmdOk->click(); // 2501 labels
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].title, "Maximum Label Count");
    EXPECT_TRUE(messages_.shown[0].text.find("You currently need 2501.") != std::string::npos);
    // 2398 + 2 = 2400 labels fill 100 sheets of 24 exactly, so the smallest shift of the start
    // position adds a page.
    second->ctNEdit1->setValue(2398);
    EXPECT_EQ(form.lblTotals->text(), QStringLiteral("Total Labels Selected: 2400,   Total Pages Needed: 100      "));
    form.ctnStartingPosition[0]->setValue(2); // 2400 labels from the second position: 101 pages
    EXPECT_TRUE(form.lblTotals->text().endsWith(QStringLiteral("(The Maximum Number of Pages Is 100)")));
    messages_.shown.clear();
    form.cmdOk->click();
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_TRUE(messages_.shown[0].text.find("You current need 101.") != std::string::npos);
    EXPECT_TRUE(form.isVisible());
    form.reject();
    EXPECT_EQ(form.PRV_Cancel, -1);
    EXPECT_EQ(engineCounts(), (std::vector<LabelEntry>{{"X", 2, 0}}));
    // Cancelling must leave the stored counts alone and the diagram unmarked, although the form
    // held other values by then.
    EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(kReadModified), 0);

    // The cancelled form did not pass on its start column of 2. The new one starts at the first
    // position, so 2400 labels stay within 100 pages and OK accepts them.
    frmApplyWireNumberLabels exact;
    exact.relayOutEntries();
    exact.cellOf(0)->ctNEdit1->setValue(2400);
    exact.cmdOk->click(); // exactly 100 pages
    EXPECT_EQ(exact.result(), QDialog::Accepted);
}

TEST_F(WireLabels, AFontTheFittingRejectsKeepsTheFormatAndTheColourStaysOnTheSample)
{
    frmApplyWireNumberLabels form;
    SetLabelFontChooser([](const LabelFontChoice& preset) {
        EXPECT_EQ(preset.name, "Arial");
        EXPECT_EQ(preset.size, 8);
        // At 150 points one line is far higher than the label's 720 twips, which are 36 points.
        // The fitting refuses it, and both the format and the sample must keep size 8.
        return std::optional<LabelFontChoice>({"Arial", 150, true, false, false, false});
    });
    form.toolItems[1]->trigger();
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].title, "Font Setting Error");
    EXPECT_EQ(form.currentFormat().FontSize, 8);
    EXPECT_EQ(form.picSample->format.FontSize, 8);

    SetLabelFontChooser([](const LabelFontChoice&) {
        return std::optional<LabelFontChoice>({"DejaVu Serif", 9.6, true, true, false, false});
    });
    form.toolItems[1]->trigger();
    EXPECT_EQ(labelFontName(form.currentFormat()), "DejaVu Serif");
    // A fractional size from the chooser is rounded to whole points, 9.6 to 10. True is stored as
    // -1 in the format, as for bold.
    EXPECT_EQ(form.currentFormat().FontSize, 10);
    EXPECT_EQ(form.currentFormat().Bold, -1);
    EXPECT_EQ(form.currentFormat().LineSpacing, 125);

    SetLabelColourChooser([](const QColor&) { return std::optional<QColor>(QColor(200, 0, 0)); });
    form.toolItems[2]->trigger();
    EXPECT_EQ(form.picSample->textColour, QColor(200, 0, 0));
    // The chosen colour changes the sample, while the format that will be stored keeps its text
    // colour of 0.
    EXPECT_EQ(form.currentFormat().TextColour, 0);
    form.txtSample->setText(QStringLiteral("W-101"));
    // The sample repeats the text on as many lines as fit, so only the first five characters are
    // compared.
    EXPECT_EQ(form.picSample->frame.text.substr(0, 5), "W-101");
    form.resize(900, 640);
    form.show();
    settle();
    savePicture(form, "apply_wire_numbers.png");
}

TEST_F(WireLabels, TemplateSetUpNamesTheDefaultSheetCustomAndBuildsWhileCancelChangesNothing)
{
    rw::WireLabelPage invalid = GetDefaultLabelPage();
    // A width of 100 twips is no usable sheet. The dialog must offer the default values, yet the
    // engine keeps the invalid sheet until the dialog is accepted.
    invalid.PageWidth = 100;
    setPage(invalid);
    rw::WireLabelPage offered{};
    // `offered` is filled while the set-up call below is blocked in the dialog. Button 1 cancels
    // and button 0 accepts.
    whenShown<frmWireLabelPageOptions>([&](frmWireLabelPageOptions& form) {
        offered = form.pageFromFields();
        form.Command1[1]->click();
    });
    WireLabelTemplateSetup();
    EXPECT_TRUE(sameLabelSheet(offered, GetDefaultLabelPage())); // the invalid sheet offered as the default
    EXPECT_EQ(enginePage().PageWidth, 100);
    EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(kReadModified), 0);
    EXPECT_EQ(wireLabelsDocument().shows, WireLabelsDocument::Shows::Nothing);

    setPage(GetDefaultLabelPage());
    whenShown<frmWireLabelPageOptions>([](frmWireLabelPageOptions& form) { form.Command1[0]->click(); });
    WireLabelTemplateSetup();
    // Accepting the default sheet stores it under a custom name, which also appears in the caption
    // and marks the diagram as modified.
    EXPECT_EQ(labelTemplateName(enginePage()), "Custom (Generic Labels)");
    EXPECT_EQ(wireLabelsDocument().caption, "Label Template - Custom (Generic Labels)");
    EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(kReadModified), 1);
    const WireLabelsDocument& d = wireLabelsDocument();
    ASSERT_EQ(d.pages.size(), 1u); // no counts: one page of empty frames
    EXPECT_EQ(d.pages[0].size(), 48u);
    EXPECT_EQ(countTexts(d.pages[0]), 0);
    EXPECT_TRUE(d.built);

    // Removal keeps the lengths; "No" keeps everything.
    rw::WireLabelPage wide = enginePage();
    // The width differs from the default of 1440, so the check after removal can tell kept lengths
    // from a reset to the default sheet.
    wide.LabelWidth = 2000;
    setPage(wide);
    // The prepared answer serves the next question only. The second removal gets the default
    // answer.
    messages_.answer(msgbox::kResultNo);
    RemoveWireLabelTemplate();
    EXPECT_EQ(labelTemplateName(enginePage()), "Custom (Generic Labels)");
    // Cleared so that the flag read at the end can come only from the removal that was confirmed.
    ACCESSDIAGRAMMODIFIEDFLAG(0);
    RemoveWireLabelTemplate(); // answered as Enter would: Yes
    EXPECT_EQ(messages_.shown.back().title, "Remove Label Template");
    EXPECT_EQ(labelTemplateName(enginePage()), "");
    EXPECT_EQ(enginePage().LabelWidth, 2000);
    EXPECT_EQ(d.caption, "Label Template - No Label Template Specified");
    EXPECT_EQ(d.shows, WireLabelsDocument::Shows::Placeholder);
    EXPECT_FALSE(d.built);
    EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(kReadModified), 1);

    // Without a template only the set-up runs from the toolbar's clicks.
    LabelToolbarClick(3, 1);
    // Had the click opened a dialog, it would have blocked inside the call above, as no answer is
    // prepared.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(WireLabels, TheToolbarFollowsTheTemplateAndANewDiagramSetsUpItsSheet)
{
    std::vector<int32_t> clicks;
    // A click is kept as one number, the button times ten plus the pressed value, so button 3
    // pressed gives 31.
    LabelToolbar toolbar(nullptr, [&](int32_t button, int32_t pressed) { clicks.push_back(button * 10 + pressed); });
    // The program keeps a plain pointer to this local toolbar. The checks up to the reset at the
    // end are EXPECTs, since an ASSERT would return early and leave the pointer to a destroyed
    // object.
    labelToolbar() = &toolbar;
    rw::WireLabelPage blank = GetDefaultLabelPage();
    // Only the name is emptied; the lengths stay valid. A blank name is what counts as having no
    // template.
    setLabelTemplateName(blank, "");
    SetUpNewDiagramWireLabels(blank);
    EXPECT_EQ(wireLabelsDocument().shows, WireLabelsDocument::Shows::Placeholder);
    EXPECT_EQ(wireLabelsDocument().caption, "Label Template - No Label Template Specified");
    EXPECT_FALSE(toolbar.button(0)->isEnabled());
    EXPECT_TRUE(toolbar.button(1)->isEnabled());
    EXPECT_FALSE(toolbar.button(3)->isEnabled());
    LabelToolbarClick(2, 1); // disabled: nothing asked
    EXPECT_TRUE(messages_.shown.empty());

    SetUpNewDiagramWireLabels(GetDefaultLabelPage());
    EXPECT_EQ(labelTemplateName(enginePage()), "Generic Labels");
    EXPECT_EQ(wireLabelsDocument().pages.size(), 1u);
    EXPECT_TRUE(toolbar.button(0)->isEnabled());
    EXPECT_TRUE(toolbar.button(2)->isEnabled());
    std::vector<QString> tips;
    for (QAction* action : toolbar.actions()) tips.push_back(action->toolTip());
    // The actions appear in this order on the toolbar. It is not the order of the button numbers,
    // so clicks must go by number and not by place.
    EXPECT_EQ(tips, (std::vector<QString>{QStringLiteral("Print The Labels"), QStringLiteral("Apply Wire Numbers To Labels"),
                                          QStringLiteral("Wire Label Template Setup"),
                                          QStringLiteral("Remove The Wire Label Template")}));
    toolbar.button(3)->trigger();
    EXPECT_EQ(clicks, (std::vector<int32_t>{31}));
    labelToolbar() = nullptr;
}

TEST_F(WireLabels, ThePaneShowsTheLabelsAndThePlaceholderUnderTheCaption)
{
    setCounts({{"101", 2, 0}, {"W-102", 3, 0}, {"Spare", 1, 1}});
    ShowLabelTemplateCaption("Generic Labels");
    rw::LabelTextFormat format = GetDefaultLabelTextFormat();
    format.FontSize = 10;
    format.Bold = -1;
    ASSERT_EQ(BuildWireLabelsDocument(GetDefaultLabelPage(), format, 2, 1, false), -1);
    WireLabelsView view(nullptr);
    view.resize(900, 560);
    view.show();
    settle();
    EXPECT_EQ(view.lblDocumentName->text(), QStringLiteral("Label Template - Generic Labels"));
    savePicture(view, "wire_labels_pane.png");
    const QImage pane = view.grab().toImage();
    // The first position stays free; the second holds the first label's outline.
    const int pageLeft = (view.pages->viewport()->width() - 12240 / 15) / 2, top = 22 + 20;
    // This point lies on the top edge of the first position, 881 / 15 = 58 pixels in. It would be
    // dark if the skipped position had an outline.
    EXPECT_EQ(pane.pixelColor(pageLeft + 881 / 15 + 3, top + 720 / 15), Qt::white);
    // The second position starts at 881 + 1800 = 2681 twips, pixel 178. The point 20 pixels below
    // its top lies on the left outline, away from the corner.
    EXPECT_LT(pane.pixelColor(pageLeft + 2681 / 15 + 1, top + 720 / 15 + 20).lightness(), 160);

    ShowLabelTemplateCaption("");
    ShowNoLabelTemplateText();
    settle();
    EXPECT_EQ(view.lblDocumentName->text(), QStringLiteral("Label Template - No Label Template Specified"));
    savePicture(view, "wire_labels_placeholder.png");
    // The background E6E6E6 is 230 in each colour, so the placeholder has replaced the white page
    // at this point.
    EXPECT_EQ(view.grab().toImage().pixelColor(pageLeft + 10, top + 10), QColor(230, 230, 230));
}

// Printing the labels through the real printers to the PDF file printer.
class WireLabelPrinting : public WireLabels {
protected:
    void SetUp() override
    {
        WireLabels::SetUp();
        const char* variable = std::getenv(kPdfPrinterFolderVariable);
        // The optional tells a variable that was not set from one set to an empty text, so
        // TearDown can restore either state exactly.
        savedVariable_ = variable ? std::optional<std::string>(variable) : std::nullopt;
        jobs_ = QDir(jobsFolder_.path()).filePath(QStringLiteral("jobs"));
        setenv(kPdfPrinterFolderVariable, jobs_.toLocal8Bit().constData(), 1);
        // The former printers are handed back to the fixture, which owns them until TearDown
        // returns them.
        previous_ = SetPrinterCollection(makeSystemPrinterCollection());
        PrinterSettingsRecord pdf;
        pdf.deviceName = std::string(kPdfFilePrinterName);
        pdf.paperIndex = 9; // A4: the labels print on paper of their sheet's size all the same
        pdf.orientation = 1;
        pdf.copies = 1;
        WriteDocumentPrinterSettings(kWireLabelsDocumentIndex, pdf);
        // 49 labels on a sheet of 48 put B-1 alone on page 2.
        setCounts({{"A-48", 48, 0}, {"B-1", 1, 0}});
    }
    void TearDown() override
    {
        SetPrinterCollection(std::move(previous_));
        if (savedVariable_) setenv(kPdfPrinterFolderVariable, savedVariable_->c_str(), 1);
        else unsetenv(kPdfPrinterFolderVariable);
        WireLabels::TearDown();
    }
    // Prints the labels built now; the path of the job.
    QString print(int job)
    {
        // `job` is the number the printer gives this job in the test's folder, so calls must count
        // up from 1 without gaps.
        ShowLabelTemplateCaption("Generic Labels");
        EXPECT_EQ(BuildWireLabelsDocument(GetDefaultLabelPage(), GetDefaultLabelTextFormat(), 1, 1, false), -1);
        frmDocumentPrintPreview form;
        EXPECT_EQ(form.Setup(kWireLabelsDocumentIndex), 1);
        form.btnPrint->click();
        // The text after << is evaluated only when the check fails, so `front()` is not called on
        // an empty list.
        EXPECT_TRUE(messages_.shown.empty()) << messages_.shown.front().text;
        form.reject();
        return QDir(jobs_).filePath(QStringLiteral("job-%1.pdf").arg(job));
    }
    // The darkest grey across the second label's left outline on page 2 (144 dpi).
    std::optional<int> outlineDarkness(const QString& job, const QString& picture)
    {
        const QString stem = QString::fromStdString(::testing::TempDir()) + picture;
        // Only page 2 is drawn, and `-singlefile` keeps the page number out of the picture's name
        // so that the stem plus ".png" finds it. Without the tool the result has no value.
        if (!testing::runPdfTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"),
                                                              QStringLiteral("144"), QStringLiteral("-f"),
                                                              QStringLiteral("2"), QStringLiteral("-l"),
                                                              QStringLiteral("2"), QStringLiteral("-singlefile"), job, stem}))
            return std::nullopt;
        const QImage page(stem + QStringLiteral(".png"));
        EXPECT_FALSE(page.isNull());
        int darkest = 255;
        // At 144 dpi a pixel is 10 twips, so the outline at 2681 is near pixel 268, and eight
        // pixels from 265 to 272 allow for rounding. Row 100 is 1000 twips down, inside the label
        // from 720 to 1440. The second label of page 2 is empty, so no text can darken the scan.
        for (int x = 2681 / 10 - 3; x <= 2681 / 10 + 4; ++x) darkest = std::min(darkest, qGray(page.pixel(x, 100)));
        return darkest;
    }

    QTemporaryDir jobsFolder_;
    QString jobs_;

private:
    std::optional<std::string> savedVariable_;
    std::unique_ptr<PrinterCollection> previous_;
};

TEST_F(WireLabelPrinting, FortyNineLabelsPrintOnTwoSheetsWithOutlinesOnlyWithTheAlignmentSwitch)
{
    const QString plain = print(1);
    ASSERT_TRUE(QFileInfo::exists(plain));
    const std::optional<QString> info = testing::runPdfTool(QStringLiteral("pdfinfo"), {plain});
    if (!info) GTEST_SKIP() << "poppler-utils are not installed";
    EXPECT_TRUE(info->contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info->toStdString();
    // 612 x 792 points are 12240 x 15840 twips, the label sheet's own size, although the printer
    // record asks for A4.
    EXPECT_TRUE(info->contains(QStringLiteral("612 x 792 pts"))) << info->toStdString();
    const QString text = testing::runPdfTool(QStringLiteral("pdftotext"), {plain, QStringLiteral("-")}).value_or("");
    EXPECT_TRUE(text.contains(QStringLiteral("A-48")));
    EXPECT_TRUE(text.contains(QStringLiteral("B-1")));
    // The fallback of 0 makes a missing picture fail this check. The aligned check below uses 255
    // for the same reason.
    EXPECT_GT(outlineDarkness(plain, QStringLiteral("wire_labels_printed")).value_or(0), 245);
    EXPECT_EQ(wireLabelsDocument().outlineWidth, 15); // the screen keeps its outlines

    // The outlines on paper depend on this command-line switch, which is read at printing time
    // after the program has started. TearDown puts the saved command line back.
    programState().commandLine = CommandLine({"Label Alignment", "1"});
    const QString aligned = print(2);
    EXPECT_LT(outlineDarkness(aligned, QStringLiteral("wire_labels_printed_aligned")).value_or(255), 160);
}

} // namespace
} // namespace relaywright
