// The print preview's set-up: the print log, the printer passes and their
// messages, the print options, the used area and the legend check, the
// retry at scale 1, the page grid across recomputations and the opening
// with a custom range.

#include "app/printing/print_preview.h"
#include "app/printing/printer_settings.h"
#include "tests/app/printing/print_preview_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

using namespace relaywright;
using relaywright::testing::RecordingPreviewView;

namespace {

// Runs DiagramPrintPreview::Setup on fake printers and a recording view and checks what it leaves
// behind. A test first writes the settings file and builds the diagram, because Setup reads both,
// then calls Setup and looks at its return value, preview.state, the recorded messages and view
// calls, and the log file in the test's folder. The diagram, the layer switches and the current
// printer are program-wide state, so the base fixture prepares them before a test and puts them
// back after it. Later tests change options on an opened preview and lay the pages out again.
class PrintPreviewSetup : public relaywright::testing::PrintPreviewTest {
protected:
    // Reads the log file afresh at each call and matches a whole line, so a value such as "= 2"
    // has to be part of the text asked for.
    bool logHas(const std::string& line) const
    {
        const std::vector<std::string> log = printLog();
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    // Matches the whole recorded call with its argument and says nothing about order; tests that
    // care about order look at front() or back() of view.calls.
    bool viewGot(const std::string& call) const
    {
        return std::find(view.calls.begin(), view.calls.end(), call) != view.calls.end();
    }
};

TEST_F(PrintPreviewSetup, ThePrintLogOfAnOpeningLineForLine)
{
    // 30 rungs by 8 columns need two pages down and one across at scale 1, which the totals
    // further down rely on.
    bench::buildLargeDiagram(30, 8);
    DiagramPrintPreview preview(view);
    ASSERT_EQ(preview.Setup(0, 0, 0, 0, 0), 1);
    std::vector<std::string> log = printLog();
    // Stops the test before log[1] is read if the log is missing or too short.
    ASSERT_GE(log.size(), 2u);
    EXPECT_TRUE(std::regex_match(log[1], std::regex(R"(\d\d-\d\d-\d{4}, \d\d:\d\d:\d\d)"))) << log[1];
    // The time differs from run to run, so its form is checked above and a fixed text takes its
    // place for the exact comparison.
    log[1] = "<date and time>";
    // The list is compared as a whole, so an added, dropped or moved log line fails the test. A
    // step added to Setup that logs must be added here at its place.
    const std::vector<std::string> golden{
        "The Relaywright Print Preview Setup",
        "<date and time>",
        "Printers Count = 1",
        "Reset all highlights",
        "Get printer information",
        "Get registry printer information",
        "Get printer objects loop start",
        "Printer name empty",
        "Set to valid printer",
        "Get printer info from object",
        "Set printer object to printer info",
        "Error checking loop count",
        "Exiting printer object loop",
        "Printer info:",
        "  - Paper height = 0",
        "  - Paper width = 0",
        "  - Paper index = 9",
        "  - Paper name =",
        "  - Paper orientation = 1",
        "  - Printer name = Office Laser",
        "  - Printer paper bin index = 7",
        "  - Printer paper bin name =",
        "  - Printer port =",
        "  - Print quality = 600",
        "  - Colormode = 2",
        "  - Copies = 1",
        "Setting printer info labels",
        "Get printer caps",
        "Getting printer info from ini file:",
        "  - Scale = 1",
        "  - Zoom = 0.5",
        "  - Pen width  = 1",
        "  - Page usage = 0",
        "  - Clip drawing = 0",
        "  - Legend = 0",
        "  - Border = 0",
        "  - Border type = 1",
        "Set pen width option buttons",
        "Custom settings = 0",
        "Set default specific values",
        "Border info setup",
        "Restart:",
        "Page width = 768",
        "Page height = 1008",
        "Page legend height = 0",
        "Check new page size",
        "Get private border margin",
        "Set specific text box values",
        "Set start/end values",
        "Set pages",
        "Validate rows/cols",
        "Set specific text boxes",
        "Set zoom values",
        "Set scale values",
        "Generate rung numbers",
        "Set all property1",
        "Generate contact locations",
        "Set pages selected display",
        "Set range values",
        "Set specific text box values",
        "Exiting preview setup normally",
    };
    EXPECT_EQ(log, golden);

    const PreviewState& s = preview.state;
    // 300 dpi over 3.125 gives 96 page units to the inch. The printable 8 by 10.5 inches are 2400
    // by 3150 dots, which become the 768 by 1008 of the log's page size.
    EXPECT_EQ(s.caps.ratio, 3.125f);
    EXPECT_EQ(s.caps.widthInches, 8);
    EXPECT_EQ(s.caps.heightInches, 10); // 10.5, halves to even
    EXPECT_EQ(s.effective, (CellRange{1, 30, 1, 8}));
    // With no custom range the specific range starts out as the whole used area, equal to the
    // effective one.
    EXPECT_EQ(s.specific, (CellRange{1, 30, 1, 8}));
    EXPECT_EQ(s.totalRows, 2);
    EXPECT_EQ(s.totalCols, 1);
    EXPECT_EQ(s.selection.selectedCount(), 2);
    EXPECT_EQ(s.borderCodes, kBorderCodes);
    EXPECT_EQ(currentPrinter().DeviceName(), "Office Laser");
    EXPECT_FALSE(currentPrinter().TrackDefault());
    EXPECT_TRUE(messages.shown.empty());
    // The controls are locked by the first call on the view and released by the last, so the user
    // cannot act on a half-built preview.
    EXPECT_EQ(view.calls.front(), "EnableControls 0");
    EXPECT_EQ(view.calls.back(), "EnableControls 1");
    EXPECT_TRUE(viewGot("Show PageGrid"));
}

TEST_F(PrintPreviewSetup, WithoutPrintersThePreviewDoesNotOpen)
{
    // The base fixture has installed "Office Laser" and made it the default, so both the list and
    // the default name have to be emptied.
    printers->installed.clear();
    printers->defaultName.clear();
    bench::buildLargeDiagram(10, 8);
    DiagramPrintPreview preview(view);
    EXPECT_EQ(preview.Setup(0, 0, 0, 0, 0), 0);
    EXPECT_EQ(printLog().back(), "No printers sub");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "You do not have any printers installed on this computer.");
    EXPECT_EQ(messages.shown[0].title, "No Printers Found");
    EXPECT_EQ(messages.shown[0].flags, msgbox::kIconWarning);
    // Setup gives up before its first call on the view, so there are no locked controls or busy
    // pointer to undo.
    EXPECT_TRUE(view.calls.empty());
}

TEST_F(PrintPreviewSetup, APrinterThatIsGoneIsReportedAndTheDefaultTakesItsPlace)
{
    // The stored name matches no installed printer, which sets this case apart from an opening
    // with no stored name, where no message appears.
    writeSettings("[Diagram Printer]\nName=Gone Printer\nPaper Index=9\n");
    // With two printers installed the replacement has to be chosen; the default name is still
    // "Office Laser" from the base fixture.
    printers->add("Plotter");
    bench::buildLargeDiagram(10, 8);
    DiagramPrintPreview preview(view);
    EXPECT_EQ(preview.Setup(0, 0, 0, 0, 0), 1);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "The printer that was previously selected; 'Gone Printer, could not be found. The "
              "default printer will be used instead.");
    EXPECT_EQ(messages.shown[0].title, "Printer Error");
    EXPECT_EQ(messages.shown[0].flags, msgbox::kIconInformation);
    EXPECT_EQ(preview.state.printer.deviceName, "Office Laser");
    EXPECT_EQ(currentPrinter().DeviceName(), "Office Laser");
    // After the message the set-up goes on through the same step as an opening without a stored
    // name.
    EXPECT_TRUE(logHas("Printer name empty"));
}

TEST_F(PrintPreviewSetup, ARunTimeErrorRetriesOnceAtScaleOne)
{
    writeSettings("[Print Options]\nScale=3\n");
    // 90 page units across: room for a cell at 100 %, for nothing at 300 %.
    printers->metrics = {282, 3150, 300, 300};
    // 282 dots over the ratio 3.125 give the 90 units. At scale 3 they cover just 30 units of the
    // diagram, so the first layout fails, while at scale 1 one column fits.
    bench::buildLargeDiagram(10, 8);
    DiagramPrintPreview preview(view);
    EXPECT_EQ(preview.Setup(0, 0, 0, 0, 0), 1);
    // The retry changes the scale in the state itself, so the preview stays at 1 and not at the 3
    // of the settings.
    EXPECT_EQ(preview.state.options.scale, 1.0f);
    const std::vector<std::string> log = printLog();
    const auto error = std::find(log.begin(), log.end(), "Print preview error occurance = 1");
    // The iterator is read in the next line, so the error line must have been found.
    ASSERT_NE(error, log.end());
    EXPECT_EQ(*(error + 1), "Restart:");
    EXPECT_EQ(log.back(), "Exiting preview setup normally");
    // One "Restart:" belongs to the first attempt and one to the retry; a third would mean that
    // the retry is not limited to one.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Restart:"), 2);
    // The first error is settled without telling the user, as the retry succeeded.
    EXPECT_TRUE(messages.shown.empty());
    // A page is wide enough for a single column, so the eight columns spread over eight pages.
    EXPECT_EQ(preview.state.totalCols, 8);
}

TEST_F(PrintPreviewSetup, ASecondRunTimeErrorEndsWithTheErrorCode)
{
    // A page of no size has no room at scale 1 either, so the retry fails as well and the second
    // error is final.
    printers->metrics = {0, 0, 300, 300}; // a page without printable area
    bench::buildLargeDiagram(10, 8);
    DiagramPrintPreview preview(view);
    EXPECT_EQ(preview.Setup(0, 0, 0, 0, 0), 0);
    // Two errors give one message, shown after the second.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "An error has occurred while loading the print preview information. Report the "
                                      "following error code to ZPK Software technical support. ERROR CODE: 11");
    EXPECT_EQ(messages.shown[0].title, "The Relaywright");
    EXPECT_EQ(messages.shown[0].flags, msgbox::kIconWarning);
    const std::vector<std::string> log = printLog();
    EXPECT_TRUE(logHas("Print preview error occurance = 2"));
    EXPECT_EQ(log.back(), "Exit with error");
    // The failing way out also takes the busy pointer back, as its last call on the view.
    EXPECT_EQ(view.calls.back(), "BusyPointer 0");
}

TEST_F(PrintPreviewSetup, NothingToPrintUnlessALayerShowsSomething)
{
    // No diagram has been built yet and the base fixture emptied the engine, so there is no used
    // area.
    DiagramPrintPreview empty(view);
    EXPECT_EQ(empty.Setup(0, 0, 0, 0, 0), 0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "There is nothing to print.");
    EXPECT_EQ(messages.shown[0].title, "The Relaywright");
    // The used area is looked at after "Restart:", so the log stops there instead of at an exit
    // line.
    EXPECT_EQ(printLog().back(), "Restart:");

    // With the grid layer hidden the drawing objects alone give the used area.
    bench::buildLargeDiagram(30, 8);
    // The layer switches belong to the engine and not to the preview, so they act on the previews
    // opened after this line; the base fixture restores them.
    SETGLBDISPLAYGRIDLAYER(0);
    DiagramPrintPreview drawing(view);
    ASSERT_EQ(drawing.Setup(0, 0, 0, 0, 0), 1);
    int32_t flag = 0;
    // The expected rung and column come from the largest Y and X of the drawing objects, converted
    // by the engine, so the test does not depend on where the generated diagram puts them.
    EXPECT_EQ(drawing.state.lastUsedRung, GETRUNGNUMBERFROMY(2, GETDRAWINGOBJECTMAXY(), flag));
    EXPECT_EQ(drawing.state.lastUsedColumn, GETCOLNUMBERFROMX(2, GETDRAWINGOBJECTMAXX(), flag));
    // The grid reaches column 8, so a smaller last column shows that the hidden grid was not
    // counted.
    EXPECT_LT(drawing.state.lastUsedColumn, 8);
    SETGLBDISPLAYDRAWINGLAYER(0);
    DiagramPrintPreview neither(view);
    EXPECT_EQ(neither.Setup(0, 0, 0, 0, 0), 0);
}

TEST_F(PrintPreviewSetup, PrintOptionsAreReadWithinTheirRanges)
{
    writeSettings("[Print Options]\nScale=4.5\nZoom=0.05\nPen Width=2\nPage Usage=1\nClip Drawing=7\nLegend=-1\n"
                  "Border=2\nBorder Type=9\n");
    // Values outside a range go to its nearest end: scale 4.5 to 3, zoom 0.05 to 0.1, clip 7 to 1,
    // legend -1 to 0 and border type 9 to 7. Pen width 2, page usage 1 and border 2 are within
    // range and stay.
    const PrintOptions o = ReadPrintOptions();
    EXPECT_EQ(o, (PrintOptions{3.0f, 0.1f, 2, 1, 1, 0, 2, 7}));
    writeSettings("");
    // An empty file gives the defaults of PrintOptions, so a changed default in the struct changes
    // what a new user gets.
    EXPECT_EQ(ReadPrintOptions(), PrintOptions{});
}

TEST_F(PrintPreviewSetup, ALegendTooLargeForThePageIsSwitchedOff)
{
    writeSettings("[Print Options]\nLegend=2\nBorder=2\nBorder Type=7\n");
    bench::buildLargeDiagram(10, 8);
    // The legend is 744 wide. A margin of 12 on both sides makes 768 and just fits the page, while
    // 14 makes 772 and does not.
    addPageNumberLegend(0, 0, 768 - 10 - 14, 200); // fits without a border, not with option 2's margin of 14
    DiagramPrintPreview preview(view);
    // The check is called before Setup here, so the page size it measures against has to be filled
    // in by hand.
    preview.state.pageWidth = 768;
    preview.state.pageHeight = 1008;
    EXPECT_EQ(preview.IsLegendTooLargeForPage(0, 0), 0);
    EXPECT_EQ(preview.IsLegendTooLargeForPage(1, 3), 0);  // margin 12
    EXPECT_EQ(preview.IsLegendTooLargeForPage(2, 15), 1); // margin 14
    // Without a border the code in the second argument does not count: the answer is the same as
    // for code 0.
    EXPECT_EQ(preview.IsLegendTooLargeForPage(0, 295), 0);

    ASSERT_EQ(preview.Setup(0, 0, 0, 0, 0), 1);
    // A legend that does not fit does not stop the opening. It is switched off in the state and
    // takes no height from the pages.
    EXPECT_EQ(preview.state.options.legend, 0);
    EXPECT_EQ(preview.state.legendHeight, 0);
    EXPECT_EQ(preview.state.borderMargin, 19); // of style 7, not of the option's code
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "The legend is too large for the selected page size. A larger page will need to "
                                      "be selected before the legend can be included.");
    EXPECT_EQ(messages.shown[0].flags, msgbox::kIconInformation);

    // Without a border the same legend fits and takes its height + 30 from the pages.
    writeSettings("[Print Options]\nLegend=2\n");
    // The recorder keeps collecting, so the first preview's message must go before the second
    // preview is checked. The settings were replaced whole, which puts the border back to its
    // default of none.
    messages.shown.clear();
    DiagramPrintPreview fits(view);
    ASSERT_EQ(fits.Setup(0, 0, 0, 0, 0), 1);
    EXPECT_EQ(fits.state.options.legend, 2);
    EXPECT_EQ(fits.state.legendHeight, 230);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PrintPreviewSetup, ANewGridKeepsTheSelectionOfPagesThatStillExist)
{
    // 45 rungs by 40 columns give 3 by 4 pages at scale 1, enough for a page that vanishes at half
    // scale and one that stays.
    bench::buildLargeDiagram(45, 40);
    DiagramPrintPreview preview(view);
    ASSERT_EQ(preview.Setup(0, 0, 0, 0, 0), 1);
    PreviewState& s = preview.state;
    ASSERT_EQ(s.totalRows, 3);
    ASSERT_EQ(s.totalCols, 4);
    // Page (1, 1) exists in both grids, page (3, 4) in the larger one alone.
    s.selection.setSelected(1, 1, false);
    s.selection.setSelected(3, 4, false);
    s.options.scale = 0.5f;
    // Changing the option does nothing by itself; the grid and the selection follow when the pages
    // are computed again.
    preview.ComputePageGrid();
    ASSERT_EQ(s.totalRows, 2);
    ASSERT_EQ(s.totalCols, 2);
    EXPECT_FALSE(s.selection.isSelected(1, 1));
    // Of the four pages left, (1, 1) is still off, which leaves three.
    EXPECT_EQ(s.selection.selectedCount(), 3);
    s.options.scale = 1.0f;
    preview.ComputePageGrid();
    EXPECT_FALSE(s.selection.isSelected(1, 1));
    EXPECT_TRUE(s.selection.isSelected(3, 4)); // a page that came back starts selected
    // Twelve pages less (1, 1). The mark on (3, 4) was dropped with the page, so going to a
    // smaller grid and back loses it.
    EXPECT_EQ(s.selection.selectedCount(), 11);
}

TEST_F(PrintPreviewSetup, ACustomRangeIsCutToTheUsedAreaAndFillsTheSpecificRange)
{
    bench::buildLargeDiagram(30, 8);
    std::vector<std::string> shown;
    const PrintPreviewWindowFactory previous = SetPrintPreviewWindowFactory([&shown] {
        auto window = std::make_unique<RecordingPreviewView>();
        shown.push_back("loaded");
        return window;
    });
    // A value other than the fixture's 1, to show that opening the preview leaves the editor's own
    // zoom as it was.
    SETSCREENZOOMVALUE(0, 0.75f);

    // The four variables are passed by reference and come back cut to the used area: -2 becomes 1,
    // 99 becomes 30 for rungs and 8 for columns, and 3 stays.
    int32_t rungStart = -2, rungEnd = 99, columnStart = 3, columnEnd = 99;
    ShowDiagramPrintPreview(1, rungStart, rungEnd, columnStart, columnEnd);
    EXPECT_EQ((std::array<int32_t, 4>{rungStart, rungEnd, columnStart, columnEnd}),
              (std::array<int32_t, 4>{1, 30, 3, 8}));
    EXPECT_TRUE(logHas("Set custom settings"));
    EXPECT_EQ(GETSCREENZOOMVALUE(0), 0.75f);
    EXPECT_TRUE(messages.shown.empty());

    // The start lies below the last used rung. The end is cut from 40 to 30, which leaves it
    // before the start of 31, so the range is empty.
    rungStart = 31, rungEnd = 40, columnStart = 1, columnEnd = 2;
    ShowDiagramPrintPreview(1, rungStart, rungEnd, columnStart, columnEnd);
    EXPECT_EQ(rungEnd, 30);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "The area that you selected does not contain anything that can be printed. "
                                      "Please select a different area to print.");
    EXPECT_EQ(messages.shown[0].title, "Nothing To Print");
    // The window was also made for the empty range; the range is found empty after that and not
    // before.
    EXPECT_EQ(shown.size(), 2u);
    // The factory refers to the local `shown`, so it must be taken out before the test returns.
    SetPrintPreviewWindowFactory(previous);

    // The set-up itself: the specific range and clipping of a custom range.
    DiagramPrintPreview preview(view);
    // The arguments are the range mode, then first and last rung, then first and last column.
    ASSERT_EQ(preview.Setup(1, 5, 12, 2, 6), 1);
    EXPECT_EQ(preview.state.printRangeMode, 1);
    // The option's default is 0; a custom range turns clipping on, so objects reaching out of the
    // range are cut at its edge.
    EXPECT_EQ(preview.state.options.clipDrawing, 1);
    EXPECT_EQ(preview.state.effective, (CellRange{5, 12, 2, 6}));
    // The first page starts at the corner of the range, rung 5 and column 2, instead of at the
    // diagram's first cell.
    EXPECT_EQ(preview.state.startStops.at(1, 1)[1].firstRung, 5);
    EXPECT_EQ(preview.state.startStops.at(1, 1)[1].firstColumn, 2);
}

} // namespace

namespace {

// Changes while the preview is shown: a confirmed printer set-up stores the
// record and lays the pages out again; a layout that fails gives the
// error-code message and the state back.
TEST_F(PrintPreviewSetup, APrinterChangeIsStoredAndAFailedLayoutPutsTheStateBack)
{
    bench::buildLargeDiagram(30, 8);
    DiagramPrintPreview preview(view);
    ASSERT_EQ(preview.Setup(0, 0, 0, 0, 0), 1);
    // The calls made by Setup are dropped, so what follows belongs to the printer change alone.
    view.calls.clear();
    // The callback stands for the printer dialog: it edits the record it is given and returns
    // false for Cancel.
    EXPECT_FALSE(preview.ChangeDiagramPrinter([](PrinterSettingsRecord&) { return false; }));
    EXPECT_TRUE(view.calls.empty()) << "a cancelled dialog changes nothing";
    EXPECT_TRUE(preview.ChangeDiagramPrinter([](PrinterSettingsRecord& record) {
        record.copies = 3;
        return true;
    }));
    // Read back from the settings file, so the check covers what was stored and not just the
    // record in memory.
    PrinterSettingsRecord stored;
    ReadPrinterSettings(printerSection(PrinterPurpose::Diagram), stored);
    EXPECT_EQ(stored.deviceName, "Office Laser");
    EXPECT_EQ(stored.copies, 3);
    EXPECT_NE(std::find(view.calls.begin(), view.calls.end(), "Show PageGrid"), view.calls.end());
    EXPECT_EQ(view.calls.back(), "BusyPointer 0");

    // A full copy, taken while the page width is still good, to compare with after the failed
    // layout.
    const PreviewState before = preview.state;
    preview.state.pageWidth = 0; // no room: the layout fails
    // SetScale has no retry to fall back on here: it reports the failure by its return value and
    // one message, and undoes the new scale.
    EXPECT_FALSE(preview.SetScale(0.5f));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].text.find("ERROR CODE: 11"), std::string::npos);
    EXPECT_FLOAT_EQ(preview.state.options.scale, before.options.scale);
    // The page count is put back together with the scale, so grid and options still agree.
    EXPECT_EQ(preview.state.totalRows, before.totalRows);
}

} // namespace
