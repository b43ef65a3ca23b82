// Main views, interface modes and the main window's furniture: the rules
// headless, then the real main window's tabs, mode buttons and pictures.

#include "app/circuit/assignment_links.h"
#include "app/circuit/panel_buttons_window.h"
#include "app/circuit/sound_volume_window.h"
#include "app/commands/commands_services.h"
#include "app/commands/menus.h"
#include "app/display/diagram_surfaces.h"
#include "app/display/diagram_window_widgets.h"
#include "app/documents/document_services.h"
#include "app/documents/document_views.h"
#include "app/input/diagram_poll_driver.h"
#include "app/input/interface_modes.h"
#include "app/mainwindow/clip_grab.h"
#include "app/mainwindow/main_views.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/second_window.h"
#include "app/mainwindow/window_furniture.h"
#include "app/mainwindow/window_layout.h"
#include "app/project/diagram_loading.h"
#include "app/settings/program_state.h"
#include "app/settings/settings.h"
#include "tests/app/empty_diagram.h"
#include "app/symbols/symbol_library_services.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"
#include "tests/app/event_pump.h"
#include "tests/app/message_recorder.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QSplitter>
#include <QTabBar>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

using namespace relaywright;

namespace {

using event_pump::settle;

// <the run's temporary folder>/<test name>_<name>: the folder is the shard's
// own, so runs side by side never share a picture and one run's pictures
// replace the last.
QString screenshotPath(const QString& name)
{
    // current_test_info() is null outside a running test, so call this only from a test or its
    // fixture. Nothing is put between %1 and %2, which counts on TempDir() ending in a separator.
    // A name such as "main_view_notes.png" becomes
    // <folder>MainWindowViews.<test>_main_view_notes.png.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return QStringLiteral("%1%2.%3_%4")
        .arg(QString::fromStdString(::testing::TempDir()), QString::fromLatin1(test->test_suite_name()),
             QString::fromLatin1(test->name()), name);
}

// The accessors return references to state the whole process shares, so one test's view, mode or
// clip grab would leak into the next. Both fixtures call this in SetUp and again in TearDown. -1
// is the document index that goes with the diagram view, where no document is current.
void resetViewsAndModes()
{
    MainDisplayType() = 0;
    CurrentDocumentIndex() = -1;
    InterfaceModeState() = InterfaceModeStateRecord{};
    resetInterfaceModeServices();
    ClipGrabMode() = ClipGrabModeState{};
    resetSecondWindow();
}

// ---------------------------------------------------------------------------
TEST(MainViews, StatusTextsCaptionAndTabCaptions)
{
    EXPECT_EQ(statusText(0), "Ladder Diagram Design");
    EXPECT_EQ(statusText(3), "Main breaker tripped");
    EXPECT_EQ(statusText(13), "Troubleshooting");
    // Codes just outside 0 to 13 and one far outside must give an empty text; the code is streamed
    // so a failure tells which one broke.
    for (int32_t code : {-1, 14, 1000}) EXPECT_EQ(statusText(code), "") << code;
    SetStatusText(5);
    EXPECT_EQ(StatusPanelText(), "Saving file...");
    // Code 14 follows a code that has a text, so the empty panel shows that an unknown code clears
    // the old text instead of leaving it.
    SetStatusText(14);
    EXPECT_EQ(StatusPanelText(), "");

    // A name of blanks alone counts as no name and gives the new project caption, while " Pump.lad
    // " loses its outer blanks before it goes between the brackets.
    EXPECT_NE(mainCaptionText("   ").find("     Project File - [ New Project ]"), std::string::npos);
    EXPECT_NE(mainCaptionText(" Pump.lad ").find("[ Pump.lad ]"), std::string::npos);

    EXPECT_EQ(mainViewOfTabCaption("Ladder Diagram"), 0);
    EXPECT_EQ(mainViewOfTabCaption("Wire Labels"), 2);
    EXPECT_EQ(mainViewOfTabCaption("Notes"), 4);
    // The match is exact down to the case: "notes" is not "Notes" and gives -1, the answer for a
    // caption that names no view.
    EXPECT_EQ(mainViewOfTabCaption("notes"), -1);
}

TEST(MainViews, EachViewShowsItsFurniture)
{
    // The rulers column also stands for the document toolbar and the button bar, which must come
    // and go with the rulers. In documents the index is the view less one, so view 3 shows
    // documents[2] and view 0 shows none.
    struct Row {
        int32_t type, split;
        bool rulers, labelToolbar, statusBar, divider, secondPanel;
        std::array<bool, 4> documents;
    };
    const Row rows[] = {
        {0, 1, false, false, false, true, true, {false, false, false, false}},
        {0, 0, false, false, false, true, false, {false, false, false, false}},
        {1, 1, true, false, true, false, false, {true, false, false, false}},
        {2, 1, false, true, true, false, false, {false, true, false, false}},
        {3, 1, true, false, true, false, false, {false, false, true, false}},
        {4, 1, true, false, true, false, false, {false, false, false, true}},
    };
    for (const Row& row : rows) {
        const MainViewControls c = mainViewControls(row.type, row.split);
        EXPECT_EQ(c.rulers, row.rulers) << row.type;
        EXPECT_EQ(c.documentToolbar, row.rulers) << row.type;
        EXPECT_EQ(c.documentButtonBar, row.rulers) << row.type;
        EXPECT_EQ(c.labelToolbar, row.labelToolbar) << row.type;
        EXPECT_EQ(c.documentStatusBar, row.statusBar) << row.type;
        EXPECT_EQ(c.windowDivider, row.divider) << row.type;
        EXPECT_EQ(c.secondWindowToolbarPanel, row.secondPanel) << row.type;
        EXPECT_EQ(c.documents, row.documents) << row.type;
    }
}

TEST(WindowLayout, DocumentAreaFollowsTheWindowSize)
{
    // Going down, the button bar starts at 36 and ends at 36 + 31 = 67, and the ruler ends at 67 +
    // 25 = 92. The status bar starts at 600 - 20 = 580, which leaves 580 - 92 = 488 for the
    // vertical ruler and the document. Bars are one pixel wider than the 1000 given; the document
    // loses the ruler's 25 and gets 976.
    const DocumentAreaLayout d = layOutDocumentArea({1000, 600, QPoint(0, 0), 3});
    EXPECT_EQ(d.documentToolbar, QRect(0, 0, 1001, layout::kDocumentToolbarHeight));
    EXPECT_EQ(d.buttonBar, QRect(0, 36, 1001, 31));
    EXPECT_EQ(d.statusBar, QRect(0, 580, 1001, 20));
    EXPECT_EQ(d.horizontalRuler, QRect(0, 67, 1001, 25));
    EXPECT_EQ(d.verticalRuler, QRect(0, 92, 25, 488));
    EXPECT_EQ(d.documents[0], QRect(25, 92, 976, 488));
    EXPECT_EQ(d.documents[2], d.documents[0]); // the workbook takes document 0's place
    EXPECT_TRUE(d.documents[3].isNull());
    EXPECT_EQ(d.wireLabelsPane, QRect(0, 35, 1001, 546));
    // Document 1 has the size of the wire labels' pane but starts at 0, 0: its place is counted
    // from the pane's corner, not from the window's.
    EXPECT_EQ(d.documents[1], QRect(0, 0, 1001, 546));
    // A window too low for the rulers gives empty, never negative, heights.
    const DocumentAreaLayout tiny = layOutDocumentArea({300, 50, QPoint(0, 0), 1});
    // Here the status bar would start at 50 - 20 = 30, above the rulers' lower edge at 92. The
    // difference of -62 has to be cut to 0, since a negative height would make an invalid
    // rectangle.
    EXPECT_EQ(tiny.verticalRuler.height(), 0);
    EXPECT_EQ(tiny.documents[0].height(), 0);
}

TEST(WindowLayout, LowerRowPerModeAndAccessMode)
{
    // One input is reused and only mode and accessMode change between the layouts, so any
    // difference found below comes from those two fields.
    ToolPanelInput in{1280, 1000, 700, 0, 0, 0};
    const ToolPanelLayout editing = layOutToolPanel(in);
    EXPECT_TRUE(editing.lowerRow.spacingVisible && editing.lowerRow.wirePanelVisible && editing.lowerRow.drawingVisible);
    // The lower row has no gap after the mode buttons: whatever comes first, the spacing toolbar
    // here or the filler in mode 2, starts at the mode toolbar's right edge.
    EXPECT_EQ(editing.lowerRow.spacingToolbar.left(), editing.modeToolbar.x() + editing.modeToolbar.width());
    EXPECT_EQ(editing.lowerRow.spacingBoxY.x() - editing.lowerRow.spacingBoxX.x(), 215 - 91);
    in.mode = 2;
    const ToolPanelLayout assignment = layOutToolPanel(in);
    EXPECT_FALSE(assignment.lowerRow.spacingVisible || assignment.lowerRow.wirePanelVisible ||
                 assignment.lowerRow.drawingVisible);
    EXPECT_EQ(assignment.lowerRow.lowerFiller.x(), assignment.modeToolbar.x() + assignment.modeToolbar.width());
    in.mode = 0;
    in.accessMode = 1;
    const ToolPanelLayout troubleshooting = layOutToolPanel(in);
    EXPECT_FALSE(troubleshooting.symbolPanelVisible);
    EXPECT_FALSE(troubleshooting.lowerRow.drawingVisible || troubleshooting.lowerRow.wirePanelVisible);
    // Without the symbol panel the upper filler has to reach the full 1280, or a strip would stay
    // uncovered; with the panel in place it stops short of that.
    EXPECT_EQ(troubleshooting.upperFiller.x() + troubleshooting.upperFiller.width(), 1280);
    EXPECT_LT(editing.upperFiller.x() + editing.upperFiller.width(), 1280);
    // Mode 1 keeps the places the toolbars had.
    ModeToolbarsInput row{1, false, editing.modeToolbar, 1280, 0, QRect(500, 36, 258, 36), QRect(900, 36, 395, 36), {}};
    const ModeToolbarsLayout lines = arrangeModeToolbars(row);
    EXPECT_TRUE(lines.spacingVisible && lines.wirePanelVisible && !lines.drawingVisible);
    EXPECT_EQ(lines.wirePanel, QRect(900, 36, 395, 36));
}

TEST(WindowLayout, WindowPositionHookAndDocumentsOnTheSecondWindow)
{
    // The hook changes only what breaks a limit. In the third row the left edge of -5 stays
    // although the width is cut to 1280 + 8 = 1288; in the second the top goes from -40 to 0 and
    // the size is kept.
    struct Row {
        WindowPlacement asked, allowed;
    };
    const Row rows[] = {
        {{10, 20, 640, 300}, {10, 20, 700, 350}},     // too small: stops at 700 x 350
        {{0, -40, 900, 500}, {0, 0, 900, 500}},       // not above the screen's top
        {{-5, 0, 2000, 500}, {-5, 0, 1288, 500}},     // at most the screen's width plus 8
        {{0, -40, 0, 0}, {0, -40, 0, 0}},             // no size: a move the hook leaves alone
        {{30, 40, 1000, 600}, {30, 40, 1000, 600}},
    };
    for (const Row& row : rows) EXPECT_EQ(constrainWindowPlacement(row.asked, 1280), row.allowed) << row.asked.width;

    // The documents keep the second window's top left corner and grow by 17 in width and 18 in
    // height.
    EXPECT_EQ(secondWindowDocumentsRect(QRect(300, 120, 500, 400)), QRect(300, 120, 517, 418));
}

TEST(WindowLayout, BarsRepaintedPerView)
{
    // Comparing string_views compares their characters, so a bar is found by its name wherever the
    // text is stored.
    const auto has = [](const std::vector<std::string_view>& bars, std::string_view name) {
        return std::find(bars.begin(), bars.end(), name) != bars.end();
    };
    const auto diagramSplit = mainWindowBarsToRepaint(0, 1, 0);
    EXPECT_TRUE(has(diagramSplit, "cttoolbarInterfaceModes") && has(diagramSplit, "pnlToolBarWindow1"));
    EXPECT_FALSE(has(diagramSplit, "ssDocumentToolbar"));
    const auto properties = mainWindowBarsToRepaint(0, 1, 2);
    EXPECT_TRUE(has(properties, "picProperties") && !has(properties, "pnlToolBarWindow1"));
    // With 3 as the last argument, view 0 repaints the same document bars as view 3 does and drops
    // the second window's toolbar panel, although the split is still on.
    for (const auto& bars : {mainWindowBarsToRepaint(3, 1, 0), mainWindowBarsToRepaint(0, 1, 3)}) {
        EXPECT_TRUE(has(bars, "MainTabToolBar") && has(bars, "ssDocumentToolbar") && has(bars, "ssDocumentButtonBar"));
        EXPECT_FALSE(has(bars, "pnlToolBarWindow1"));
    }
    EXPECT_FALSE(has(mainWindowBarsToRepaint(3, 1, 0), "cttoolbarInterfaceModes"));
}

// ---------------------------------------------------------------------------
// SetInterfaceMode's steps, recorded.
class InterfaceModes : public ::testing::Test {
protected:
    // Each service is replaced by a recorder, so the order of the steps can be checked without a
    // window. Actions only write to the log; questions answer from the fixture's flags. An action
    // never clears its flag: after "EndClipGrabMode" clipGrab is still true until the test sets it
    // to false.
    void SetUp() override
    {
        resetViewsAndModes();
        resetEngineToEmptyDiagram();
        InterfaceModeServices& s = interfaceModeServices();
        // The pressed item is remembered as well as logged, because itemPressed has to answer like
        // a real row of buttons in which one is down.
        s.pressModeButton = [this](int32_t item) {
            pressed = item;
            log.push_back("press " + std::to_string(item));
        };
        s.itemPressed = [this](int32_t item) { return pressed == item; };
        s.ArrangeModeToolbars = [this](int32_t mode) { log.push_back("arrange " + std::to_string(mode)); };
        s.inPlaceEditorFocused = [this] { return editor; };
        s.EndInPlaceTextEdits = [this] { log.push_back("EndInPlaceTextEdits"); };
        s.clipGrabOn = [this] { return clipGrab; };
        s.EndClipGrabMode = [this] { log.push_back("EndClipGrabMode"); };
        s.cellsOrObjectsSelected = [this] { return selected; };
        s.ClearSelectionAndRedraw = [this] { log.push_back("ClearSelectionAndRedraw"); };
        s.setCrossCursors = [this] { log.push_back("cross"); };
        s.drawingToolActive = [this] { return tool; };
        s.cancelDrawingTool = [this] { log.push_back("cancelDrawingTool"); };
        s.ReleaseDrawingToolButtons = [this] { log.push_back("ReleaseDrawingToolButtons"); };
        s.setAssignmentPanelCaption = [this](const std::string& c) { log.push_back(c); };
        s.rebuildAssignmentPanel = [this](bool on) { log.push_back(on ? "panel on" : "panel off"); };
        s.RedrawDiagramWindows = [this] { log.push_back("redraw"); };
        s.UpdateInterfaceState = [this](int32_t, int32_t) { log.push_back("UpdateInterfaceState"); };
    }
    // The recorders hold this fixture's address, so the services are reset while the fixture still
    // exists.
    void TearDown() override { resetViewsAndModes(); }
    // Hands over the log and leaves it empty, so each check sees only the steps made since the
    // last take().
    std::vector<std::string> take() { return std::exchange(log, {}); }

    std::vector<std::string> log;
    // Item 1 goes with mode 0, the mode after a reset; items are numbered one above their modes
    // throughout.
    int32_t pressed = 1;
    bool editor = false, clipGrab = false, selected = false, tool = false;
};

TEST_F(InterfaceModes, EnteringAModeRunsTheStepsInOrderAndFinishesTheFirstOpenThing)
{
    // All four things are open at once, yet each mode change finishes just one of them. The test
    // closes them one by one to show the priority: in-place editor, clip grab, selection, drawing
    // tool.
    editor = clipGrab = selected = tool = true;
    // "press 3" comes twice because the click presses the button and SetInterfaceMode then presses
    // it again; the direct calls below log it once. "UpdateInterfaceState" too is seen only after
    // the click.
    InterfaceModeItemClick(3);
    EXPECT_EQ(take(), (std::vector<std::string>{"press 3", "press 3", "arrange 2", "EndInPlaceTextEdits",
                                                std::string(kAssignmentPanelCaption), "panel on", "redraw",
                                                "UpdateInterfaceState"}));
    EXPECT_EQ(InterfaceModeState().Mode, 2);
    // Entering the assignment mode puts -1 in the first value, meaning ready with nothing picked;
    // leaving the mode puts it back to 0.
    EXPECT_EQ(AssignmentModeValues()[0], -1);
    editor = false;
    // The third argument is kept as HeldKey. Selection and tool are still set here, but only the
    // clip grab is ended, as it comes before them.
    SetInterfaceMode(1, 1, 3);
    EXPECT_EQ(take(), (std::vector<std::string>{"press 2", "arrange 1", "EndClipGrabMode", "panel off", "redraw"}));
    EXPECT_EQ(InterfaceModeState().HeldKey, 3);
    EXPECT_EQ(AssignmentModeValues()[0], 0);
    clipGrab = false;
    SetInterfaceMode(0, 0, 0);
    EXPECT_EQ(take(), (std::vector<std::string>{"press 1", "arrange 0", "ClearSelectionAndRedraw", "cross",
                                                "panel off", "redraw"}));
    selected = false;
    SetInterfaceMode(0, 0, 0);
    EXPECT_EQ(take(), (std::vector<std::string>{"press 1", "arrange 0", "cancelDrawingTool",
                                                "ReleaseDrawingToolButtons", "panel off", "redraw"}));
}

TEST_F(InterfaceModes, PressedButtonsAndTheHalfMadeAssignment)
{
    InterfaceModeItemClick(1); // "Normal Selection" already pressed
    EXPECT_TRUE(take().empty());
    InterfaceModeItemClick(3);
    take();
    InterfaceModeItemClick(3); // idle: nothing half made
    EXPECT_TRUE(take().empty());
    // A first value other than -1 marks an assignment under way. Only then does a click on the
    // pressed button do something: it starts the mode afresh, so the mode stays 2 and the values
    // return to -1 and zeros.
    AssignmentModeValues() = {5, 2, 0, 3, 4, 1}; // a parent picked
    InterfaceModeItemClick(3);
    EXPECT_FALSE(take().empty());
    EXPECT_EQ(InterfaceModeState().Mode, 2);
    EXPECT_EQ(AssignmentModeValues(), (std::array<int32_t, 6>{-1, 0, 0, 0, 0, 0}));
}

TEST_F(InterfaceModes, TheWiringModesWaitForADiagramThatMayTakeWires)
{
    // Each try starts from editing with item 1 down, since a click on a pressed item would be
    // ignored for another reason. The log is emptied before the click, so a later take() shows the
    // steps of the last click alone.
    const auto clickFromEditing = [this](int32_t item) {
        SetInterfaceMode(kEditingMode, 0, 0);
        pressed = 1;
        take();
        InterfaceModeItemClick(item);
        return InterfaceModeState().Mode;
    };
    ACCESSPERMISSIONFLAG(1, 1, 1); // diagram changes: none
    EXPECT_EQ(clickFromEditing(2), kEditingMode);
    EXPECT_EQ(clickFromEditing(3), kEditingMode);
    EXPECT_TRUE(take().empty());
    ACCESSPERMISSIONFLAG(1, 1, 0);
    // The permission is given back first, so the grid layer lock is the only thing left that can
    // refuse the click. It is released again before the clicks that must succeed.
    SETGLBDISPLAYGRIDLAYERLOCK(1);
    EXPECT_EQ(clickFromEditing(2), kEditingMode);
    SETGLBDISPLAYGRIDLAYERLOCK(0);
    EXPECT_EQ(clickFromEditing(2), kConnectingLinesMode);
    EXPECT_EQ(clickFromEditing(3), kAssignmentMode);
    SetInterfaceMode(kEditingMode, 0, 0);
}

TEST_F(InterfaceModes, FloatingWindowsHiddenOnLeavingEditingAndShownOnReturn)
{
    ShowSymbolLibraryWindow(-1);
    // Showing and then hiding leaves a window that exists but is not visible. The mode change has
    // to record that as 0, so the return to editing does not bring it up.
    setPanelButtonsWindowShown(true); // open but hidden
    setPanelButtonsWindowShown(false);
    SetInterfaceMode(1, 0, 0);
    EXPECT_FALSE(IsSymbolLibraryWindowVisible());
    EXPECT_EQ(InterfaceModeState().LibraryWasVisible, -1);
    EXPECT_EQ(InterfaceModeState().PanelButtonsWasVisible, 0);
    // The library is hidden by now. Were its visibility recorded again on the way from mode 1 to
    // mode 2, the -1 would turn into 0 and the window would not come back in editing.
    SetInterfaceMode(2, 0, 0); // from mode 1: the flags stay
    EXPECT_EQ(InterfaceModeState().LibraryWasVisible, -1);
    SetInterfaceMode(0, 0, 0);
    EXPECT_TRUE(IsSymbolLibraryWindowVisible());
    EXPECT_FALSE(panelButtonsWindowVisible());
    // The sound volume window was never opened, and going through the modes must not create it.
    EXPECT_EQ(frmSoundEffectsVolume::existing(), nullptr);
    EXPECT_EQ(InterfaceModeState().LibraryWasVisible, 0);
    // These windows outlive the fixture, so they are put away here to keep them out of the tests
    // that follow.
    ShowSymbolLibraryWindow(0);
    destroyPanelButtonsWindow();
}

// Labels documents built, counted.
class CountingDocuments : public DocumentStore {
public:
    // Counts the builds, which is how the test tells a document built anew from one that was kept.
    int32_t builds = 0;
    int32_t BuildWireLabelsDocument(const rw::WireLabelPage&, const rw::LabelTextFormat&, int32_t column, int32_t row,
                                    bool) override
    {
        EXPECT_EQ(column, 1);
        EXPECT_EQ(row, 1);
        ++builds;
        // With -1 returned the labels count as built, so the next visit to the tab must not call
        // this again until the mark is reset.
        return -1;
    }
};

TEST_F(InterfaceModes, TabChangesIgnoredWhileBuiltAndTheLabelsDocumentBuiltOnce)
{
    auto owned = std::make_unique<CountingDocuments>();
    // The reference is taken before ownership moves into the installed services. It holds until
    // the previous services are put back at the end of the test, so nothing may use it after that.
    CountingDocuments& documents = *owned;
    auto previous = installDocumentServices(std::move(owned));
    rw::WIRENUMBERLABELCOUNT none{};
    ACCESSWIRENUMBERLABELCOUNTARRAY(-1, 0, none);

    MainTabSelectedChanged("Notes", false); // the bar is hidden while it is built
    EXPECT_EQ(MainDisplayType(), 0);
    clipGrab = true;
    MainTabSelectedChanged("Wire Labels", true);
    EXPECT_EQ(MainDisplayType(), 2);
    // The document index is the view less one, so view 2 has document 1.
    EXPECT_EQ(CurrentDocumentIndex(), 1);
    EXPECT_EQ(take().front(), "EndClipGrabMode");
    EXPECT_EQ(documents.builds, 0); // no labels in the diagram

    rw::WIRENUMBERLABELCOUNT label{};
    // Two characters are copied without a terminator into a record that starts out zeroed; the
    // used count of 1 makes it a label the diagram has.
    std::memcpy(label.LabelName, "X1", 2);
    label.UsedCount = 1;
    ACCESSWIRENUMBERLABELCOUNTARRAY(1, 1, label);
    // The visit made while there were no labels did not mark the document as built, so this one
    // builds it. The trip to the diagram and back then finds it built, and the count stays at 1.
    MainTabSelectedChanged("Wire Labels", true);
    MainTabSelectedChanged("Ladder Diagram", true);
    MainTabSelectedChanged("Wire Labels", true);
    EXPECT_EQ(documents.builds, 1);
    documents.setLabelsBuilt(0); // a reset (a diagram loaded)
    MainTabSelectedChanged("Wire Labels", true);
    EXPECT_EQ(documents.builds, 2);
    // A caption that belongs to no view gives -1, which must be ignored and not stored as the
    // view.
    MainTabSelectedChanged("Elsewhere", true); // keeps the view
    EXPECT_EQ(MainDisplayType(), 2);

    ACCESSWIRENUMBERLABELCOUNTARRAY(-1, 0, none);
    installDocumentServices(std::move(previous));
}

// ---------------------------------------------------------------------------
// The real main window.
class MainWindowViews : public ::testing::Test {
protected:
    // Order matters here: shared state is reset before the window is constructed, and the window
    // is shown and settled before its two bitmaps are made. DisplayReady is set once the bitmaps
    // exist, and only then is the first redraw asked for. The power is off because a powered
    // diagram refuses changes.
    void SetUp() override
    {
        resetViewsAndModes();
        resetEngineToEmptyDiagram();
        SETGLBPOWERSWITCH(0);
        window_ = std::make_unique<frmmain>();
        window_->BuildMainMenu();
        window_->resize(1100, 650);
        window_->show();
        // Qt reports no focus widget while the application has no active window, and the tab test
        // compares focus.
        QApplication::setActiveWindow(window_.get());
        settle();
        for (int32_t n = 0; n <= 1; ++n) window_->CreateDisplayBitmap(n);
        window_->SetAllScrollBarValues();
        diagramDisplay().DisplayReady = true;
        RedrawDiagramWindows();
        settle();
    }
    void TearDown() override
    {
        // The window goes first, so the display state and the view are not reset under a window
        // that still uses them.
        window_.reset();
        destroyPanelButtonsWindow(); // the diagram view shows it when wanted
        diagramDisplay() = DiagramDisplayState{};
        resetViewsAndModes();
    }
    void chooseTab(int index)
    {
        // Qt signals a tab change only when the index differs, so choosing the tab that is already
        // current does nothing.
        window_->commandBars().tabBar().setCurrentIndex(index);
        settle();
    }
    bool menuVisible(int32_t id) { return window_->commandBars().control(id)->isVisible(); }
    QWidget* panel(const char* name) { return window_->furniture().panel(name); }
    // The pictures are for people to look at; no check reads them back.
    void shoot(const QString& name) { window_->grab().save(screenshotPath(name)); }

    relaywright::testing::MessageRecorder messages_; // a message a tab change shows never waits for a click
    std::unique_ptr<frmmain> window_;
};

TEST_F(MainWindowViews, EachTabSwitchesMenusKeysFurnitureAndFocus)
{
    // copy() gives the image pixels of its own, so later drawing on the surface cannot change what
    // the comparison at the end uses.
    const QImage diagramBefore = window_->picwindow(0).pixels().copy();
    const QRect surfacesBefore[] = {window_->picwindow(0).geometry(), window_->picwindow(1).geometry()};
    MainWindowFurniture& furniture = window_->furniture();
    QWidget* divider = window_->findChild<QWidget*>(QStringLiteral("WindowDivider"));
    // Asserted, not just expected, because the next check goes through the pointer.
    ASSERT_NE(divider, nullptr);
    EXPECT_TRUE(divider->isVisible());
    auto* statusBar = window_->findChild<QLabel*>(QStringLiteral("TXStatusBar1"));
    const char* names[] = {"ladder_diagram", "document", "wire_labels", "workbook", "notes"};
    // Tab 0 is the diagram itself and is checked after the loop. Tab and view numbers are the
    // same, and the document behind a tab is tab - 1.
    for (int tab = 1; tab <= 4; ++tab) {
        chooseTab(tab);
        SCOPED_TRACE(tab);
        EXPECT_EQ(MainDisplayType(), tab);
        EXPECT_FALSE(menuVisible(1));
        EXPECT_TRUE(menuVisible(1001));
        EXPECT_EQ(menuVisible(1004), tab == 2);
        EXPECT_EQ(window_->commandBars().dispatch().CtrlKeyCommand('G'), 0);
        // Each document view has a print command of its own, from 1100 for tab 1 to 1103 for tab
        // 4. Ctrl+G has no command here and gives 0, while over the diagram it gives 98.
        EXPECT_EQ(window_->commandBars().dispatch().CtrlKeyCommand('P'), 1099 + tab);
        EXPECT_FALSE(furniture.secondWindowToolbarPanel().isVisible());
        EXPECT_FALSE(divider->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), &furniture.documentView(tab - 1).widget());
        EXPECT_EQ(furniture.documentView(tab - 1).attachedBars().statusBar, statusBar);
        // The wire labels' view has pages, not a caret.
        if (tab == 2) EXPECT_TRUE(statusBar->text().endsWith(QStringLiteral("Read-only")));
        else EXPECT_TRUE(statusBar->text().startsWith(QStringLiteral("Line 1, Column 1")));
        // Only the wire labels are read-only; the text documents are editable.
        EXPECT_EQ(furniture.documentView(tab - 1).readOnly(), tab == 2);
        EXPECT_EQ(panel("ssLabelToolbar")->isVisible(), tab == 2);
        EXPECT_EQ(panel("TXRuler1_0")->isVisible(), tab != 2);
        EXPECT_EQ(panel("picMainDocumentButtonBarColor1")->toolTip(),
                  QStringLiteral("Background Color (Click To Change)"));
        // The diagram's input dispatch rests in a document view.
        EXPECT_NE(window_->pollServices().mainDisplayType(), 0);
        shoot(QStringLiteral("main_view_%1.png").arg(QString::fromLatin1(names[tab])));
    }
    chooseTab(0);
    EXPECT_EQ(CurrentDocumentIndex(), -1);
    EXPECT_TRUE(menuVisible(1));
    EXPECT_FALSE(menuVisible(1001));
    EXPECT_EQ(window_->commandBars().dispatch().CtrlKeyCommand('G'), 98);
    EXPECT_TRUE(furniture.secondWindowToolbarPanel().isVisible());
    EXPECT_TRUE(divider->isVisible());
    for (int32_t d = 0; d < 4; ++d) EXPECT_FALSE(furniture.documentView(d).widget().isVisible()) << d;
    EXPECT_TRUE(panel("picWireLabels")->isHidden());
    // The workbook and the notes wait on the second window's frame.
    const DiagramSurfaceWidget& second = window_->picwindow(1);
    // The document views' geometry is counted from the client area, so the second diagram surface
    // is mapped into those coordinates before the two are compared.
    const QRect secondFrame(second.mapTo(&furniture.clientArea(), QPoint(0, 0)), second.size());
    for (int32_t d : {2, 3}) EXPECT_EQ(furniture.documentView(d).widget().geometry(), secondWindowDocumentsRect(secondFrame));
    // After a round through all the tabs the diagram must be as it was: both surfaces in their old
    // places and not one pixel of the first one changed.
    EXPECT_EQ(window_->picwindow(0).geometry(), surfacesBefore[0]);
    EXPECT_EQ(window_->picwindow(1).geometry(), surfacesBefore[1]);
    EXPECT_EQ(window_->picwindow(0).pixels(), diagramBefore);
    shoot(QStringLiteral("main_view_ladder_diagram.png"));
}

// Behind a document the diagram windows are not drawn: a redraw asked for
// meanwhile is made as the diagram's tab is clicked.
TEST_F(MainWindowViews, ARedrawBehindADocumentIsMadeAsTheDiagramTabComesBack)
{
    QTabBar& tabs = window_->commandBars().tabBar();
    // The test writes straight into the back buffer's image, so the const is cast away. The
    // reference is used across the tab changes below and relies on the bitmap staying the same
    // one.
    QImage& backBuffer = *const_cast<QImage*>(gdi::BitmapImage(window_->picwindow(0).backBuffer().bitmap));
    const QRgb drawn = backBuffer.pixel(3, 3);
    // A real click at the middle of the tab is sent, so the whole path from the mouse to the view
    // change is run. The view number serves as the tab index.
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(kWorkbookView).center());
    settle();
    ASSERT_EQ(MainDisplayType(), kWorkbookView);
    // One pixel is changed as a mark. While it stays, nothing was drawn; when the old colour is
    // back, the delayed redraw took place.
    backBuffer.setPixel(3, 3, qRgb(0x12, 0x34, 0x56));
    RedrawDiagramWindows();
    EXPECT_EQ(backBuffer.pixel(3, 3), qRgb(0x12, 0x34, 0x56)) << "not drawn while hidden";

    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(kLadderDiagramView).center());
    settle();
    ASSERT_EQ(MainDisplayType(), kLadderDiagramView);
    EXPECT_EQ(backBuffer.pixel(3, 3), drawn);
}

// Over a document the library window hides; its recorded visibility stays,
// so it comes back with the diagram (and a hidden one stays hidden).
TEST_F(MainWindowViews, TheLibraryWindowFollowsTheDiagramView)
{
    const QWidget& library = frmSymbolLibrary::instance();
    ShowSymbolLibraryWindow(-1);
    chooseTab(1);
    EXPECT_FALSE(library.isVisible());
    // The recorded visibility and the widget's own differ on purpose here: the record still says
    // shown while the widget is hidden, and that record is what brings it back.
    EXPECT_TRUE(IsSymbolLibraryWindowVisible());
    chooseTab(0);
    EXPECT_TRUE(library.isVisible());
    ShowSymbolLibraryWindow(0);
    chooseTab(2);
    chooseTab(0);
    EXPECT_FALSE(library.isVisible());
}

TEST_F(MainWindowViews, ModeButtonsPressTheirModeAndArrangeTheLowerRow)
{
    InterfaceModeToolbar& modes = window_->furniture().modeToolbar();
    EXPECT_EQ(modes.item(2)->toolTip().toStdString(), interfaceModeButtonTip(2));
    const char* names[] = {"", "editing", "connecting_lines", "assignment"};
    // Item 1 is down at the start, so the order 2, 3, 1 makes every trigger a real change;
    // starting with 1 would test nothing. The empty first name fills index 0, as items count from
    // 1.
    for (int32_t item : {2, 3, 1}) {
        SCOPED_TRACE(item);
        modes.item(item)->trigger();
        settle();
        EXPECT_EQ(InterfaceModeState().Mode, item - 1);
        for (int32_t n = 1; n <= 3; ++n) EXPECT_EQ(modes.itemPressed(n), n == item) << n;
        EXPECT_EQ(panel("cttoolbarSpacing")->isVisible(), item != 3);
        EXPECT_EQ(panel("pnlToolBar19")->isVisible(), item != 3);
        EXPECT_EQ(panel("cttoolbarDrawing")->isVisible(), item == 1);
        shoot(QStringLiteral("interface_mode_%1.png").arg(QString::fromLatin1(names[item])));
    }
    modes.item(1)->trigger(); // pressed already: stays pressed
    EXPECT_TRUE(modes.itemPressed(1));
}

TEST_F(MainWindowViews, TheInterfaceRefreshGreysTheModeButtonsSymbolPanelAndSyncButton)
{
    InterfaceModeToolbar& modes = window_->furniture().modeToolbar();
    // Writes the permission flag, then runs the interface refresh, so the checks that follow see
    // the widgets after both. Each flag set to 1 is set back to 0 before the next case.
    const auto refresh = [](int32_t flag, int32_t value) {
        ACCESSPERMISSIONFLAG(1, flag, value);
        UpdateInterfaceState(-1, 0);
        settle();
    };
    // The sync button shows only with the screen split, as the last check confirms, so the split
    // is on before the flags are tried.
    window_->SetSplitScreen(1);
    refresh(1, 1); // a locked diagram
    EXPECT_TRUE(modes.item(1)->isEnabled());
    EXPECT_FALSE(modes.item(2)->isEnabled());
    EXPECT_FALSE(modes.item(3)->isEnabled());
    EXPECT_FALSE(panel("pnlToolBar8")->isEnabled());
    EXPECT_TRUE(window_->windowToolbarItem(0, 7)->isVisible());
    refresh(1, 0);
    EXPECT_TRUE(modes.item(2)->isEnabled() && modes.item(3)->isEnabled());
    EXPECT_TRUE(panel("pnlToolBar8")->isEnabled());
    refresh(10, 1); // troubleshooting: window 0 synchronises nothing
    EXPECT_FALSE(window_->windowToolbarItem(0, 7)->isVisible());
    EXPECT_TRUE(window_->windowToolbarItem(1, 7)->isVisible());
    EXPECT_FALSE(modes.item(2)->isEnabled());
    refresh(10, 0);
    EXPECT_TRUE(window_->windowToolbarItem(0, 7)->isVisible());
    window_->SetSplitScreen(0);
    EXPECT_FALSE(window_->windowToolbarItem(0, 7)->isVisible());
}

TEST_F(MainWindowViews, StatusCaptionAndMinimumSize)
{
    SetStatusText(kStatusCircuitEnergized);
    EXPECT_EQ(window_->furniture().statusText().text(), QStringLiteral("Circuit energized"));
    // The title takes its name from the second argument: that one is empty, so it reads as a new
    // project although a path is given.
    SetMainCaption("/somewhere/Pump.lad", "");
    EXPECT_TRUE(window_->windowTitle().endsWith(QStringLiteral("Project File - [ New Project ]")));
    EXPECT_EQ(window_->minimumSize(), QSize(700, 350));
    // Without force, an unchanged screen means there is nothing to place and the answer is false;
    // forced, the controls are placed again and it is true.
    EXPECT_FALSE(window_->furniture().SetStaticControlPositions(false)); // same screen, not forced
    EXPECT_TRUE(window_->furniture().SetStaticControlPositions(true));
}

TEST_F(MainWindowViews, WindowPositionHookKeepsTheLimitsAndRemembersThePlacement)
{
    ProgramState& run = programState();
    // Moving the window writes its placement into the program settings, so both records are copied
    // here and put back at the end. The checks between are all EXPECTs, which carry on after a
    // failure, so the restoring lines are still reached.
    const ProgramState savedState = run;
    const ProgramSettings savedSettings = programSettings();
    window_->resize(640, 300); // before the start-up is complete: left alone
    settle();
    EXPECT_EQ(window_->size(), QSize(700, 350)); // the minimum size holds anyway
    // Both flags are needed before the hook applies its limits and remembers the placement.
    run.MainWindowTracking = run.StartupCompleted = true;
    const int screenWidth = window_->screen()->size().width();
    window_->resize(screenWidth + 100, 500);
    settle();
    EXPECT_EQ(window_->width(), screenWidth + 8);
    window_->move(40, -30);
    settle();
    EXPECT_GE(window_->geometry().y(), 0);
    const TwipsPerPixel& tpp = LayoutTwipsPerPixel();
    // Placement is stored in twips, cut to a whole number. At 96 dpi a pixel is 15 twips, so a
    // left edge of 40 is stored as 600.
    EXPECT_EQ(programSettings().app.MainWindowLeft, static_cast<int32_t>(window_->geometry().x() * tpp.x));
    EXPECT_EQ(programSettings().app.MainWindowWidth, static_cast<int32_t>(window_->width() * tpp.x));
    EXPECT_EQ(programSettings().app.MainWindowState, 0);
    run = savedState;
    programSettings() = savedSettings;
}

TEST_F(MainWindowViews, SymbolPanelOpensTheLibraryOnlyWhenTheDiagramMayChange)
{
    QWidget* picture = panel("picSymbol0");
    // The library is hidden before each click, so a true answer can only mean that this click
    // opened it.
    const auto click = [&] {
        ShowSymbolLibraryWindow(0);
        QTest::mouseClick(picture, Qt::LeftButton);
        settle();
        return IsSymbolLibraryWindowVisible();
    };
    // One condition is broken at a time, first the power and then the mode, so each refusal has a
    // single cause. The last click, with both in order, shows that the picture does respond.
    SETGLBPOWERSWITCH(1);
    EXPECT_FALSE(click()); // powered
    SETGLBPOWERSWITCH(0);
    SetInterfaceMode(kConnectingLinesMode, 0, 0);
    EXPECT_FALSE(click()); // not in editing mode
    SetInterfaceMode(kEditingMode, 0, 0);
    EXPECT_TRUE(click()); // the symbol library
    ShowSymbolLibraryWindow(0);
    // The spacing percentages sit in the middle of their boxes.
    const QWidget* box = panel("picToolbarSpacingTextContainer0");
    const QWidget* label = panel("lblDiagramSpacingX");
    EXPECT_EQ(label->width(), box->width());
    // The label's geometry is counted from its box, so it can be compared with the box's own
    // rectangle. QRect::center() rounds to whole pixels, hence the one pixel allowed.
    EXPECT_LE(std::abs(label->geometry().center().y() - box->rect().center().y()), 1);
}

} // namespace
