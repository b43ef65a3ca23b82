// The properties pane in the started program: what it shows for the
// selected drawing objects and for the current tool, and what its controls
// write back; the assignment panel in its place in assignment mode; pictures
// of the pane for a line, a mixed selection, the text-box tool and a relay
// chosen in assignment mode.

#include "app/circuit/assignment_mode.h"
#include "app/circuit/assignment_panel.h"
#include "app/controls/picture_toolbar.h"
#include "app/dialogs/form_helpers.h"
#include "app/editing/drawing_geometry.h"
#include "app/editing/drawing_selection.h"
#include "app/editing/drawing_tool_state.h"
#include "app/editing/drawing_tools.h"
#include "app/editing/editing_window_steps.h"
#include "app/editing/fonts.h"
#include "app/editing/undo_service.h"
#include "app/input/interface_modes.h"
#include "app/mainwindow/properties_pane.h"
#include "app/mainwindow/properties_pane_widget.h"
#include "app/mainwindow/second_window.h"
#include "app/mainwindow/second_window_pane.h"
#include "app/records/engine_codes.h"
#include "engine/rw16.h"
#include "tests/app/editing/program_press_support.h"
#include "tests/engine/colour_values.h"
#include "tests/engine/simulation/start_stop_circuit.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <string>
#include <vector>

namespace relaywright {
namespace {

using event_pump::settle;

// Operation codes for the engine's array and handle calls: growing the object array returns the
// new object's number, and the other asks for a fresh handle.
constexpr int32_t kGrowArray = 2, kNewHandle = 2;

// The defaults describe a complete thin rectangle, so a test sets just the fields it looks at. The
// text is stored for text boxes alone.
struct NewObject {
    int32_t type = kRectangleObject;
    QRect place{40, 40, 80, 50};
    int32_t colour = 0;
    int32_t penStyle = 0, penWidth = 1;
    int32_t flags = 0;
    std::string font = "Arial";
    int32_t fontSize = 10;
    std::string text;
};
NewObject shape(int32_t type, QRect place, int32_t colour, int32_t flags = 0)
{
    NewObject o;
    o.type = type;
    o.place = place;
    o.colour = colour;
    o.flags = flags;
    return o;
}
NewObject textBox(QRect place, const std::string& font, int32_t size, const std::string& text)
{
    NewObject o = shape(kTextBoxObject, place, 0);
    o.font = font;
    o.fontSize = size;
    o.text = text;
    return o;
}

// Runs the pane inside the real main window. The tests put objects straight into the diagram's
// array with add, mark them with select, act through the pane's handlers or its controls, and then
// compare three things: the stored object, the face the pane worked out, and the widgets that show
// it.
class PropertiesPane : public press_test::ProgramWindowPresses {
protected:
    void SetUp() override
    {
        // The base class comes first here and last in TearDown, since main_ belongs to it and the
        // lines below use it.
        ProgramWindowPresses::SetUp();
        SetDrawingToolDefaults();
        // The second window is opened before its tab is chosen, so the pane is really on screen
        // and the visibility checks mean something.
        main_->SetSecondWindowClosed(false);
        SelectSecondWindowTab("Properties");
        settle();
    }
    void TearDown() override
    {
        // A test may end, or fail, while still in assignment mode. Going back to editing here
        // keeps the mode from reaching the next test.
        if (InterfaceModeState().Mode != kEditingMode) SetInterfaceMode(kEditingMode, 0, 0);
        CancelDrawingTool(0);
        SetDrawingToolDefaults();
        // Takes back the window index that select sets to 0.
        DiagramWindowIndex() = -1;
        ProgramWindowPresses::TearDown();
    }

    // Builds an object without the drawing tool: it grows the array, works out the attributes,
    // fills a record and stores it under the new number, which it returns. The tests use that
    // number for every later look at the object.
    static int32_t add(const NewObject& o)
    {
        const int32_t n = ACCESSDRAWINGOBJECTARRAY(kGrowArray, kDiagramObjectSet, 0);
        DrawingObjectAttributes a;
        a.lineColor = a.textColor = o.colour;
        a.penStyle = o.penStyle;
        a.penWidth = o.penWidth;
        a.fontIndex = ADDFONTNAMETOFONTTABLE(o.font.c_str());
        a.fontSize = o.fontSize;
        // The height is worked out from the same font and size as the attributes above, so the
        // three agree as they would for a drawn object.
        a.textHeight = GetFontTextHeight(o.font, o.fontSize, 0);
        // The text lives in a table of its own and the object keeps an index to it, which textOf
        // follows back. Other types keep the default index.
        if (o.type == kTextBoxObject)
            a.textIndex = EDITELEMENTINDRAWINGTEXTSTRINGARRAYPROCEDURE(kDiagramObjectSet, o.text.c_str(), 0);
        rw::DRAWINGOBJECT record{};
        // QRect's right and bottom are the last pixel inside, so {40, 40, 80, 50} runs from (40,
        // 40) to (119, 89) and not to (120, 90).
        const gdi::POINT p1{o.place.left(), o.place.top()}, p2{o.place.right(), o.place.bottom()};
        SetDrawingObjectGeometry(record, o.type, o.flags, 0, a, p1, p2, p1, p2);
        record.Handle = ACCESSDRAWINGOBJECTHANDLE(kNewHandle, 0, 0);
        ACCESSDRAWINGOBJECTSTRUCTURE(kSetOperation, kDiagramObjectSet, n, record);
        // This call finds the object by its number, so the record has to be stored in the array
        // before it.
        SETDRAWINGOBJECTGRIDREFERENCEVALUESBYOBJECTNUM(kBaseGeometry, n);
        return n;
    }
    // Replaces the whole selection. One object gets the status for a lone selection and several
    // get the status for a shared one, so the statuses agree with the number selected. An empty
    // list just deselects.
    static void select(const std::vector<int32_t>& objects)
    {
        DeselectDrawingObjects();
        const int32_t status = objects.size() == 1 ? kObjectOnlySelected : kObjectSelectedWithOthers;
        for (int32_t n : objects) ACCESSDRAWINGOBJECTSTATUS(kSetOperation, kDiagramObjectSet, n, status);
        DiagramWindowIndex() = 0; // selected in the first window, as a click there does
        // The statuses were written directly to the array, so the pane has to be told to read the
        // selection again, after the window index is set.
        UpdateDrawingPropertiesPanel(1);
        RedrawDiagramWindows();
    }
    // Returns a copy of the stored record. An edit does not reach a copy taken earlier, so the
    // tests call this again after each change.
    static rw::DRAWINGOBJECT object(int32_t n)
    {
        rw::DRAWINGOBJECT o{};
        ACCESSDRAWINGOBJECTSTRUCTURE(0, kDiagramObjectSet, n, o);
        return o;
    }
    // Param4 holds the reference to the text. A reference of 0 or less means no text and gives an
    // empty string; otherwise the length is asked for first, because the read writes into a buffer
    // that must already be large enough.
    static std::string textOf(int32_t n)
    {
        const int32_t reference = object(n).Param4;
        const int32_t length = reference > 0 ? GETDRAWINGTEXTLENGTH(kDiagramObjectSet, reference) : 0;
        std::string text(static_cast<size_t>(std::max(0, length)), ' ');
        if (length > 0) ACCESSDRAWINGTEXT(0, kDiagramObjectSet, reference, text.data());
        return text;
    }
    PropertiesPaneWidget& pane() { return main_->secondWindowPane().properties(); }
    const PropertiesFace& face() { return pane().face(); }
    // Asks the face the pane worked out, not the widgets, so it tells which groups were chosen
    // even where nothing is painted.
    bool shows(int32_t group) { return std::count(face().groups.begin(), face().groups.end(), group) > 0; }
    // Writes the whole window to the test's temporary folder for looking at. Just the saving is
    // checked, not the pixels, and a failed assertion here leaves this helper but not the test
    // that called it.
    void savePicture(const std::string& name)
    {
        settle();
        ASSERT_TRUE(main_->grab().save(QString::fromStdString(::testing::TempDir() + name)));
    }
};

TEST_F(PropertiesPane, DifferentColoursShowAHatchedSwatchUntilOneColourIsChosen)
{
    const int32_t a = add(shape(kRectangleObject, {40, 40, 80, 50}, kRed));
    const int32_t b = add(shape(kRectangleObject, {160, 60, 60, 40}, kBlue));
    select({a, b});
    // Finding the prefix at position 0 compares the start of the title and leaves its ending open.
    EXPECT_EQ(face().title.rfind("Drawing Objects - Multiple ", 0), 0U) << face().title;
    EXPECT_EQ(face().colourLabel, "Border Color:");
    // The value -1 stands for colours that differ; no single colour could be shown for red and
    // blue.
    EXPECT_EQ(face().lineColour, -1);
    EXPECT_TRUE(pane().isVisible()) << "the second window turns to the pane";
    // The order of the groups is compared as well as their presence. The size group is not among
    // them for two objects, though a single line has it.
    EXPECT_EQ(face().groups, (std::vector<int32_t>{kOrderGroup, kPositionGroup, kLockedGroup, kAnchorGroup,
                                                   kColourGroup, kFillGroup, kBackgroundGroup, kBorderSizeGroup,
                                                   kLineStyleGroup}));
    savePicture("properties_two_rectangles.png");
    const QImage swatch = pane().picPropertiesColor(0).grab().toImage();
    // The centre must not be plain red, the colour of the first rectangle, which a swatch that
    // simply took the first object's colour would show.
    EXPECT_TRUE(swatch.pixelColor(swatch.width() / 2, swatch.height() / 2) != QColor(Qt::red));

    // Undo is made available and both modified flags are cleared beforehand, so the checks below
    // see what the colour choice did and not what was left from adding the objects.
    SetUndoAvailable(true, false);
    ACCESSDIAGRAMMODIFIEDFLAG(0);
    RESETAUTOSAVEDIAGRAMMODIFIEDFLAG();
    PropertiesColourChosen(0, kGreen);
    EXPECT_EQ(object(a).ForeColor, kGreen);
    EXPECT_EQ(object(b).ForeColor, kGreen);
    EXPECT_EQ(face().lineColour, kGreen);
    EXPECT_FALSE(CurrentUndoHistory().canUndo) << "an edit undo cannot take back";
    EXPECT_NE(ACCESSDIAGRAMMODIFIEDFLAG(2), 0);
    EXPECT_NE(GETAUTOSAVEDIAGRAMMODIFIEDFLAG(), 0) << "both flags, as every edit marks them";
}

TEST_F(PropertiesPane, ARectangleWithATextBoxIsMixedWithoutTheTextGroup)
{
    const int32_t rectangle = add(shape(kRectangleObject, {40, 40, 80, 50}, kRed));
    const int32_t text = add(textBox({160, 60, 80, 30}, "Arial", 10, "Start"));
    // Two rectangles alone have the border size group and the text-box tool has the text group; a
    // selection of both types keeps neither.
    select({rectangle, text});
    EXPECT_EQ(face().title, "Drawing Objects - Mixed");
    EXPECT_EQ(face().colourLabel, "Color:");
    EXPECT_FALSE(shows(kTextGroup));
    EXPECT_FALSE(shows(kBorderSizeGroup));
    savePicture("properties_mixed.png");
}

TEST_F(PropertiesPane, ADashedLineHasABorderOfOneUntilItIsSolid)
{
    NewObject dashed = shape(kLineObject, {40, 40, 120, 60}, kBlue);
    // Style 1 with a width of 3 makes the two disagree on purpose: the pane shows the first size
    // and locks the list, while the stored width stays 3.
    dashed.penStyle = 1;
    dashed.penWidth = 3;
    const int32_t line = add(dashed);
    select({line});
    EXPECT_EQ(face().colourLabel, "Line Color:");
    EXPECT_EQ(face().borderSizeIndex, 0);
    EXPECT_FALSE(pane().ctcomboPropertiesBorderSize().isEnabled());
    EXPECT_TRUE(shows(kSizeGroup));
    EXPECT_EQ(pane().ribSize(0).toolTip(), "Move First Point Up");
    savePicture("properties_line.png");

    PropertiesLineStyleChosen(0);
    EXPECT_EQ(object(line).LineStyle, 0);
    EXPECT_TRUE(pane().ctcomboPropertiesBorderSize().isEnabled());
    // The list index is the width less one. The width of 3 that was kept appears as index 2 once
    // the line is solid, and choosing index 4 below stores 5.
    EXPECT_EQ(pane().ctcomboPropertiesBorderSize().currentIndex(), 2);
    PropertiesBorderSizeChosen(4);
    EXPECT_EQ(object(line).LineWidth, 5);
}

TEST_F(PropertiesPane, GroupingClearsBothAnchorsFirst)
{
    // Both bits in one mask, so the check after grouping fails if either anchor is left on either
    // object.
    constexpr int32_t kAnchors = kObjectAnchorPositionFlag | kObjectAnchorSizeFlag;
    const int32_t a = add(shape(kRectangleObject, {40, 40, 80, 50}, kRed, kAnchors));
    const int32_t b = add(shape(kRectangleObject, {160, 60, 60, 40}, kRed, kAnchors));
    select({a, b});
    // Both checks are on because the two objects agree; this shows that the anchors were there
    // before grouping took them away.
    EXPECT_EQ(face().anchorChecks, (std::array<int32_t, 2>{1, 1}));
    PropertiesGroupedChanged(true);
    for (int32_t n : {a, b}) {
        EXPECT_EQ(object(n).Flags & kAnchors, 0) << n;
        // A number other than 0 is asked for first, because two ungrouped objects would also have
        // equal numbers and pass the comparison below.
        EXPECT_NE(object(n).GroupNumber, 0) << n;
    }
    EXPECT_EQ(object(a).GroupNumber, object(b).GroupNumber);
}

TEST_F(PropertiesPane, ALockedObjectShowsTheLockedCheckAlone)
{
    const int32_t a = add(shape(kRectangleObject, {40, 40, 80, 50}, kRed, kObjectLockedFlag));
    select({a});
    EXPECT_EQ(face().groups, std::vector<int32_t>{kLockedGroup});
    EXPECT_EQ(pane().ctcheckPropertiesLocked().checkState(), Qt::Checked);
    // The click goes through the real check box. It must clear the flag and also refresh the face,
    // since the groups are expected back without the test selecting the object again.
    pane().ctcheckPropertiesLocked().click();
    EXPECT_EQ(object(a).Flags & kObjectLockedFlag, 0);
    EXPECT_TRUE(shows(kOrderGroup) && shows(kSizeGroup) && shows(kColourGroup));
}

TEST_F(PropertiesPane, TypedTextReachesEverySelectedTextBoxOnceItRests)
{
    const int32_t a = add(textBox({40, 40, 80, 30}, "Arial", 10, "One"));
    const int32_t b = add(textBox({160, 60, 80, 30}, "Arial", 10, "Two"));
    select({a, b});
    EXPECT_EQ(face().title, "Drawing Objects - Multiple Text Boxes");
    EXPECT_TRUE(pane().txtPropertiesText().toPlainText().isEmpty()) << "the texts differ";
    pane().txtPropertiesText().setPlainText(QStringLiteral("Stop"));
    // The edit only starts the timer. The objects are written when it fires, so typing does not
    // store every keystroke, and the test has to wait for the text to arrive.
    EXPECT_TRUE(pane().tmrTextEnter().isActive());
    ASSERT_TRUE(event_pump::waitUntil([&] { return textOf(a) == "Stop" && textOf(b) == "Stop"; },
                                      event_pump::kGenerousMs));
    // An empty box was also what the differing texts showed at first. Here both texts are "Stop",
    // so emptying it is a real edit and must clear both objects.
    pane().txtPropertiesText().setPlainText(QString());
    ASSERT_TRUE(event_pump::waitUntil([&] { return textOf(a).empty() && textOf(b).empty(); },
                                      event_pump::kGenerousMs));
}

TEST_F(PropertiesPane, TextBoxesOfDifferentFontsAndSizesSelectNoListEntry)
{
    const std::vector<std::string>& fonts = InstalledFonts();
    // The test uses the second and third installed fonts, so fewer than three would read past the
    // end of the list.
    ASSERT_GE(fonts.size(), 3U);
    const int32_t a = add(textBox({40, 40, 80, 30}, fonts[1], 10, "x"));
    const int32_t b = add(textBox({160, 60, 80, 30}, fonts[2], 14, "x"));
    select({a, b});
    EXPECT_EQ(pane().ctcomboPropertiesFontName().currentIndex(), -1);
    EXPECT_EQ(pane().ctcomboPropertiesFontSize().currentIndex(), -1);
    // With sizes 10 and 14 the face falls back to 8, which is neither of them, while the list
    // itself selects nothing.
    EXPECT_EQ(face().textFontSize, 8);
    PropertiesFontSizeChosen(12);
    // Param2 holds the font size. The choice goes to both objects, and since they then agree the
    // list can show an entry again.
    EXPECT_EQ(object(a).Param2, 12);
    EXPECT_EQ(object(b).Param2, 12);
    EXPECT_EQ(pane().ctcomboPropertiesFontSize().currentText(), "12");
    PropertiesAlignmentChosen(0, 2);
    PropertiesAlignmentChosen(1, 1);
    // The two choices share the low four bits of Param3 and together leave 6 there, while the face
    // keeps them apart as 2 and 1. The second choice must therefore not wipe out the first.
    EXPECT_EQ(object(a).Param3 & 0x0F, 2 | 4);
    EXPECT_EQ(face().alignment, (std::array<int32_t, 2>{2, 1}));
}

TEST_F(PropertiesPane, DefaultsSetWithAToolReachTheDrawnObject)
{
    // These are the numbers DrawCommand takes to start a tool, which differ from the object types
    // stored in the records.
    constexpr int32_t kRectangleCode = 4, kTextBoxCode = 7;
    DrawCommand(kTextBoxCode);
    settle();
    EXPECT_EQ(face().title, "Drawing Object - " + DrawingObjectTypeName(kTextBoxObject) + " (New)");
    EXPECT_TRUE(shows(kTextGroup));
    EXPECT_FALSE(shows(kLockedGroup));
    PropertiesFontStyleChanged(0, true);
    // No object is selected while a tool is active, so the pane's handlers write to the tool's
    // state, and the next object drawn takes its properties from there.
    EXPECT_NE(drawingToolState().StyleBits & 0x10, 0);
    savePicture("properties_text_tool.png");

    DrawCommand(kRectangleCode);
    settle();
    PropertiesColourChosen(0, kRed);
    // Index 2 again means a width of 3, the value expected in the drawn object.
    PropertiesBorderSizeChosen(2);
    // The upper bound is the number of the last object, so the one drawn next is before + 1. The
    // assertion after the gesture makes sure that it exists before it is read.
    const int32_t before = GETUBDRAWINGOBJECTS(kDiagramObjectSet);
    gesture({QPoint(100, 100), QPoint(140, 130), QPoint(180, 160)});
    settle();
    ASSERT_EQ(GETUBDRAWINGOBJECTS(kDiagramObjectSet), before + 1);
    const rw::DRAWINGOBJECT drawn = object(before + 1);
    EXPECT_EQ(drawn.ForeColor, kRed);
    EXPECT_EQ(drawn.LineWidth, 3);
}

TEST_F(PropertiesPane, AssignmentModeShowsTheAssignmentPanelUnderThePanesTitleBarUntilTheModeEnds)
{
    startstop::buildCircuit(1);
    const startstop::Cell relay = startstop::copyAt(0).cr();
    RedrawDiagramWindows();
    PropertiesPaneWidget& properties = pane();
    AssignmentPanel& panel = properties.assignmentPanel();
    // Taken while the drawing-object face is still showing, because the panel's own title bar is
    // later expected in exactly this place.
    const QRect drawingTitleBar = properties.titleBar().geometry();
    EXPECT_FALSE(panel.isVisible()) << "the drawing-object face while editing";

    // Item 3 enters assignment mode and item 1, near the end of the test, returns to editing.
    InterfaceModeItemClick(3);
    settle();
    ASSERT_EQ(InterfaceModeState().Mode, kAssignmentMode);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_FALSE(properties.titleBar().isVisible()) << "the drawing-object face gives way";
    EXPECT_EQ(panel.geometry(), properties.rect());
    EXPECT_EQ(panel.titleBar()->geometry(), drawingTitleBar) << "the title bar where the face's own stands";
    EXPECT_EQ(panel.titleLabel()->text(), QStringLiteral("Assignments / Associations / Groups"));
    // QRect's bottom is the last row inside. A title bar 20 pixels high at the top ends at row 19,
    // so the page area starts at 19 and is the pane's height less 19.
    EXPECT_EQ(panel.pageArea()->geometry(),
              QRect(0, drawingTitleBar.bottom(), properties.width(), properties.height() - drawingTitleBar.bottom()))
        << "under the title bar, sharing its bottom line, down to the pane's bottom";

    AssignmentModeClick(0, relay.rung, relay.plane, relay.column);
    settle();
    EXPECT_EQ(panel.titleLabel()->text(), QStringLiteral("Relay - Contact Assignments"));
    ASSERT_EQ(panel.items().size(), 3U) << "the relay and its two contacts";
    // Later lines go through this pointer, so the test stops here if the page was not built.
    ASSERT_NE(panel.pageControls(0), nullptr);
    EXPECT_TRUE(panel.pageControls(0)->shape->isVisible());
    savePicture("properties_assignment_mode.png");
    EXPECT_TRUE(properties.grab().save(QString::fromStdString(::testing::TempDir() + "properties_assignment_pane.png")));

    // The pane resized: the panel follows it and lays its pages out again.
    main_->resize(main_->width() - 120, main_->height() - 80);
    settle();
    EXPECT_EQ(panel.geometry(), properties.rect());
    EXPECT_EQ(panel.pageArea()->height(), properties.height() - drawingTitleBar.bottom());
    // The items are laid out in twips while the widgets measure pixels, so the width is converted
    // before it is compared.
    EXPECT_EQ(panel.items()[0].right, panel.pageArea()->width() * kTwipsPerPixel) << "pages as wide as the new area";
    EXPECT_EQ(panel.pageControls(0)->shape->width(), panel.pageArea()->width() + 1);

    // A layout of the diagram windows rebuilds the pages once, at its end.
    AssignmentModeServices& services = assignmentModeServices();
    // A copy of the real function is kept, so that the counting one below can still build the
    // pages and the panel stays usable.
    const std::function<void()> rebuild = services.rebuildPanel;
    int builds = 0;
    services.rebuildPanel = [&] {
        EXPECT_FALSE(DiagramWindowsResizing());
        ++builds;
        rebuild();
    };
    main_->ResizeDiagramWindows(false, true);
    EXPECT_EQ(builds, 1);
    // The counting function refers to local variables of this test, so it must be gone before they
    // are. The check above does not end the test on failure, so this line is still reached.
    services.rebuildPanel = rebuild;

    InterfaceModeItemClick(1);
    settle();
    EXPECT_FALSE(panel.isVisible());
    EXPECT_TRUE(properties.titleBar().isVisible()) << "back to the drawing-object face";
    EXPECT_EQ(properties.lblProperties(11).text(), QStringLiteral("( No Drawing Objects Selected )"));
    // Inside a hidden panel isVisible would be false for every child. isHidden tells that the
    // shape itself was hidden.
    EXPECT_TRUE(panel.pageControls(0)->shape->isHidden()) << "no pages are left built";
    main_->ResizeDiagramWindows(false, true);
    startstop::clearCircuit();
}

TEST_F(PropertiesPane, ShowTheSymbolBringsTheRightEdgeOfItsBoxToTheFramesCentreAtTheWindowsZoom)
{
    startstop::buildCircuit(1);
    const startstop::Copy copy = startstop::copyAt(0);
    const startstop::Cell relay = copy.cr(), contact = copy.crContact();
    constexpr float kZoom = 3.0F;
    main_->ZoomDiagramWindow(0, kZoom, true, 0, 1, false, false, false, -1, -1);
    DiagramScrollBar& h = main_->HScrollWindow(0);
    DiagramScrollBar& v = main_->VScrollWindow(0);
    // Both bars start at their far end, so the wanted position is reached through the button and
    // not by having been there from the start.
    h.setValue(h.maximum());
    v.setValue(v.maximum());
    InterfaceModeItemClick(3);
    AssignmentModeClick(0, relay.rung, relay.plane, relay.column);
    settle();
    AssignmentPanel& panel = pane().assignmentPanel();
    ASSERT_EQ(panel.items().size(), 3U) << "the relay and its two contacts";

    struct Case {
        size_t page;
        startstop::Cell cell;
    };
    // The contact's page comes before the relay's, so the second click starts from where the first
    // one left the window.
    for (const Case& c : {Case{2, contact}, Case{0, relay}}) {
        ASSERT_NE(panel.pageControls(c.page), nullptr);
        QTest::mouseClick(&panel.pageControls(c.page)->toolbar->picItem(4), Qt::LeftButton);
        settle();
        EXPECT_FLOAT_EQ(GETSCREENZOOMVALUE(0), kZoom) << "the zoom is kept";
        // The box is filled as left, top, right and bottom, at the zoom given, so the expected
        // positions are in the same scale as the scroll bars.
        int32_t box[4] = {};
        GETSYMBOLBOXXY(kZoom, c.cell.rung, c.cell.plane, c.cell.column, box, 0, 0);
        const DiagramSurfaceWidget& frame = main_->picwindow(0);
        // With a right edge at 900 in a frame 400 wide, the bar should stand at 900 - 200 = 700.
        // The clamp covers a symbol too near the diagram's edge to be brought to the centre.
        EXPECT_EQ(h.value(), std::clamp(box[2] - frame.width() / 2, 0, h.maximum())) << "page " << c.page;
        // Vertically the middle of the box counts: a top of 300 and a bottom of 420 give 360, and
        // in a frame 300 high the bar stands at 210.
        EXPECT_EQ(v.value(), std::clamp((box[1] + box[3]) / 2 - frame.height() / 2, 0, v.maximum()))
            << "page " << c.page;
    }
    // Were both expected positions clamped to 0, a button that only scrolled to the start would
    // pass; this makes sure that the relay needs real scrolling.
    EXPECT_GT(h.value() + v.value(), 0) << "the relay lies away from the top left at this zoom";
    // The zoom is put back here, while assignment mode is left for TearDown to end.
    main_->ZoomDiagramWindow(0, 1.0F, true, 0, 1, false, false, false, 0, 0);
    startstop::clearCircuit();
}

} // namespace
} // namespace relaywright
