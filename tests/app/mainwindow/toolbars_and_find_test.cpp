// The layer and spacing toolbars, the diagram size panel and the find panel
// in the started program, offscreen, with the real engine. Writes
// "layer_spacing_toolbars.png", "layer_toolbar.png", "find_panel_window0.png"
// and "find_panel_window1.png" to the test temporary folder.

#include "app/commands/layer_toolbar.h"
#include "app/commands/menus.h"
#include "app/commands/toolbars.h"
#include "app/editing/find_text.h"
#include "app/editing/in_place_text.h"
#include "app/editing/symbol_cells.h"
#include "app/files/paths.h"
#include "app/help/active_help.h"
#include "app/mainwindow/find_panel.h"
#include "app/mainwindow/spacing_toolbar.h"
#include "app/mainwindow/window_furniture.h"
#include "app/project/start_new_diagram.h"
#include "app/settings/settings_ini.h"
#include "app/startup/shut_down.h"
#include "tests/app/cell_planes.h"
#include "tests/app/editing/program_press_support.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <fstream>
#include <sstream>

namespace relaywright {
namespace {

using event_pump::settle;

constexpr int32_t kZoomOneEntry = 2;

class ToolbarsAndFind : public press_test::ProgramWindowPresses {
protected:
    // The diagram's size, spacing, layers, texts and drawing objects go back
    // to a new diagram's before the program stops; the find state and the
    // help topic the buttons showed go too.
    void TearDown() override
    {
        StartNewDiagram(0, 0);
        ProgramWindowPresses::TearDown();
        resetFindState();
    }

    FindTextPanel& panel() { return *findTextPanel(); }
    SpacingToolbar& spacing() { return *spacingToolbar(); }

    // "MOTOR" in the descriptions of a coil (rung 5) and a contact (rung 9)
    // and in a text box (rung 12); "K1" in a third description.
    void buildMotorDiagram()
    {
        pick("CR COIL");
        ASSERT_GT(PlaceSymbolInCell(5, kHorizontal, 6, 0, true), 0);
        CommitCellText(5, kHorizontal, 6, kDescriptionTextKind, "Motor starter");
        pick("NO CONTACT");
        ASSERT_GT(PlaceSymbolInCell(9, kHorizontal, 3, 0, true), 0);
        CommitCellText(9, kHorizontal, 3, kDescriptionTextKind, "motor 2");
        ASSERT_GT(PlaceSymbolInCell(7, kHorizontal, 4, 0, true), 0);
        CommitCellText(7, kHorizontal, 4, kDescriptionTextKind, "K1");
        addTextBox(12, 2, "MOTOR NOTES");
        UpdateRungUsage(0, 0); // as the placing handlers do
        RedrawDiagramWindows();
    }

    static void addTextBox(int32_t rung, int32_t column, const char* text)
    {
        SIZEDRAWINGTEXTARRAY(0, 1, 0);
        EDITELEMENTINDRAWINGTEXTSTRINGARRAYPROCEDURE(0, text, 1);
        rw::DRAWINGOBJECT box{};
        box.ObjectType = 10;
        box.Param4 = 1;
        box.LineWidth = 1;
        SIZEDRAWINGOBJECTARRAY(0, 1);
        ACCESSDRAWINGOBJECTSTRUCTURE(1, 0, 1, box);
        rw::DrawingObjectGridReference anchor{};
        anchor.Rung[0] = rung, anchor.Column[0] = column, anchor.Plane[0] = kHorizontal;
        anchor.Rung[1] = rung + 1, anchor.Column[1] = column + 3, anchor.Plane[1] = kHorizontal;
        SETDRAWINGOBJECTGRIDREFERENCESTRUCTURE(1, anchor);
        for (int32_t entry : {0, 1, kZoomOneEntry}) SETALLDRAWINGOBJECTVALUESFROMGRIDREFERENCE(entry);
    }

    // A click in the search text, the text typed over it and Enter, each
    // key to the widget with the focus, as the keyboard sends it.
    void search(const QString& text)
    {
        QLineEdit& field = panel().txtFindText();
        field.setFocus(Qt::MouseFocusReason);
        settle();
        field.selectAll();
        QWidget* keys = QApplication::focusWidget();
        ASSERT_TRUE(keys == &field || keys == &panel().ctcomboFindText());
        QTest::keyClicks(keys, text);
        QTest::keyClick(keys, Qt::Key_Return);
        settle();
    }

    std::string resultText() { return panel().lblFindTextResultTotal().text().toStdString(); }

    // The press of a toolbar button as the pointer makes it (the button keeps it until the release).
    static void press(QToolButton& button) { QTest::mousePress(&button, Qt::LeftButton); }
    static void release(QToolButton& button) { QTest::mouseRelease(&button, Qt::LeftButton); }

    void dragPanelBy(int dx)
    {
        const QPoint start(panel().width() / 2, 4);
        send(panel(), QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        send(panel(), QEvent::MouseMove, start + QPoint(dx, 0), Qt::NoButton, Qt::LeftButton);
        send(panel(), QEvent::MouseButtonRelease, start + QPoint(dx, 0), Qt::LeftButton, Qt::NoButton);
    }

    // The left edge of window n's toolbar panel and the panel's rightmost place, in the client area.
    std::pair<int, int> panelLimits(int32_t n)
    {
        QWidget* toolbar = main_->windowToolbarPanel(n);
        const int left = toolbar->mapTo(panel().parentWidget(), QPoint(0, 0)).x();
        return {left, left + toolbar->width() - main_->VScrollWindow(n).width() - panel().width()};
    }

    static void save(QWidget& widget, const char* name)
    {
        ASSERT_TRUE(widget.grab().save(QString::fromStdString(::testing::TempDir() + name)));
    }
};

TEST_F(ToolbarsAndFind, ThreeHitsAndNextZoomsEachToNinetyPercentOfTheWindow)
{
    buildMotorDiagram();
    main_->RunWindowToolbarCommand(0, 9, 1); // the window toolbar's find item
    settle();
    ASSERT_TRUE(panel().shownOver(0));
    EXPECT_TRUE(panel().txtFindText().hasFocus());
    EXPECT_EQ(resultText(), "(0 Found)");
    EXPECT_FALSE(panel().ctButtonFindNext().isEnabled());

    // The first hit's rectangle while the window is at zoom 1, as the search will see it.
    findState().LastFindText = "motor";
    RunFindSearch();
    const std::optional<rw::SEARCHHIT> first = FoundItem(1);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ((std::array<int32_t, 3>{first->Rung, first->Plane, first->Column}),
              (std::array<int32_t, 3>{5, kHorizontal, 6}));
    const QRectF cell = *FoundItemRect(0, *first);
    findState().LastFindText.clear();

    search(QStringLiteral("motor"));
    EXPECT_EQ(resultText(), "(3 Found)");
    EXPECT_EQ(findState().FoundIndex, 1);
    EXPECT_EQ(findState().recentTexts, std::vector<std::string>{"motor"});
    EXPECT_TRUE(panel().ctButtonFindNext().hasFocus());

    // The first cell with its connecting lines fills 90 % of the window's smaller side, centred.
    const double fit = 0.9 * std::min(surface().width() / cell.width(), surface().height() / cell.height());
    const float zoom = GETSCREENZOOMVALUE(0);
    EXPECT_NEAR(zoom, std::min(fit, 10.0), 1e-3);
    EXPECT_NEAR(main_->HScrollWindow(0).value() + surface().width() / 2.0, cell.center().x() * zoom, 1.5);
    EXPECT_NEAR(main_->VScrollWindow(0).value() + surface().height() / 2.0, cell.center().y() * zoom, 1.5);
    EXPECT_TRUE(PreviousZoom()[0].held()) << "the view before is the previous view";
    save(*main_, "find_panel_window0.png");

    // Next runs through the hits and wraps to the first; Previous wraps to the last.
    QTest::mouseClick(&panel().ctButtonFindNext(), Qt::LeftButton);
    EXPECT_EQ(findState().FoundIndex, 2);
    QTest::mouseClick(&panel().ctButtonFindNext(), Qt::LeftButton);
    EXPECT_EQ(findState().FoundIndex, 3);
    EXPECT_EQ(FoundItem(3)->Rung, -1) << "the text box is the third hit";
    const QRectF box = *FoundItemRect(0, *FoundItem(3));
    // Its rectangle comes from the window's coordinates at the zoom before: a little rounding.
    const double boxFit = 0.9 * std::min(surface().width() / box.width(), surface().height() / box.height());
    EXPECT_NEAR(GETSCREENZOOMVALUE(0), std::min(10.0, boxFit), 0.01 * boxFit);
    QTest::mouseClick(&panel().ctButtonFindNext(), Qt::LeftButton);
    EXPECT_EQ(findState().FoundIndex, 1);
    QTest::mouseClick(&panel().ctButtonFindPrevious(), Qt::LeftButton);
    EXPECT_EQ(findState().FoundIndex, 3);

    // The same text again keeps the place; a new text starts at its first hit.
    QTest::mouseClick(&panel().ctButtonFindNext(), Qt::LeftButton);
    search(QStringLiteral("motor"));
    EXPECT_EQ(findState().FoundIndex, 2);
    search(QStringLiteral("MOTOR 2"));
    EXPECT_EQ(resultText(), "(1 Found)");
    EXPECT_EQ(findState().FoundIndex, 1);
    EXPECT_EQ(findState().recentTexts, (std::vector<std::string>{"MOTOR 2", "motor"}));
    EXPECT_EQ(panel().ctcomboFindText().count(), 2);

    // Choosing a recent text searches it at once.
    panel().ctcomboFindText().setCurrentIndex(1);
    emit panel().ctcomboFindText().activated(1);
    EXPECT_EQ(panel().txtFindText().text(), QStringLiteral("motor"));
    EXPECT_EQ(resultText(), "(3 Found)");

    // The find item again hides the panel.
    main_->RunWindowToolbarCommand(0, 9, 1);
    EXPECT_FALSE(panel().isVisible());
}

TEST_F(ToolbarsAndFind, AnEmptyTextFindsNothingAndEditsUpdateTheCount)
{
    buildMotorDiagram();
    main_->commandBars().pressCtrlKey('F'); // Edit "Find Text"
    settle();
    ASSERT_TRUE(panel().shownOver(0));
    search(QString());
    EXPECT_EQ(resultText(), "(0 Found)");
    EXPECT_TRUE(findState().recentTexts.empty()) << "no empty entry";
    EXPECT_FALSE(panel().ctButtonFindPrevious().isEnabled());

    search(QStringLiteral("motor"));
    ASSERT_EQ(resultText(), "(3 Found)");
    CommitCellText(7, kHorizontal, 4, kDescriptionTextKind, "Motor relay");
    EXPECT_EQ(resultText(), "(4 Found)");
    RemoveSymbolFromCell(9, kHorizontal, 3);
    EXPECT_EQ(resultText(), "(3 Found)");
    // Back in the search text, the whole text is selected; ESC there is swallowed and changes nothing.
    ASSERT_TRUE(panel().ctButtonFindNext().hasFocus());
    panel().txtFindText().deselect();
    panel().ctcomboFindText().setFocus(Qt::TabFocusReason);
    settle();
    EXPECT_EQ(panel().txtFindText().selectedText(), QStringLiteral("motor"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(panel().txtFindText().text(), QStringLiteral("motor"));
}

TEST_F(ToolbarsAndFind, LayersMoveTheAreaOptionsAndTheirButtonsFollow)
{
    buildMotorDiagram();
    main_->RunWindowToolbarCommand(0, 9, 1);
    search(QStringLiteral("motor"));
    panel().ctRadioFindTextLayers(kFindDrawing).click();
    EXPECT_EQ(resultText(), "(1 Found)");

    // Hiding the drawing layer with "Drawing" chosen moves the choice to "Grid".
    LayerToolbar& layers = *layerToolbar();
    layers.itemAt(kDrawingVisibleItem)->trigger();
    EXPECT_EQ(GETGLBDISPLAYDRAWINGLAYER(), 0);
    EXPECT_FALSE(LayerToolbarItemPressed(kDrawingVisibleItem));
    EXPECT_EQ(layers.itemAt(kDrawingVisibleItem)->toolTip(),
              QStringLiteral("Drawing Layer Visibility (Currently Hidden)"));
    EXPECT_TRUE(panel().ctRadioFindTextLayers(kFindGrid).isChecked());
    EXPECT_FALSE(panel().ctRadioFindTextLayers(kFindDrawing).isEnabled());
    EXPECT_FALSE(panel().ctRadioFindTextLayers(kFindAll).isEnabled());
    EXPECT_EQ(resultText(), "(2 Found)");

    // The View menu's item hides the grid layer: nothing is left to search.
    main_->commandBars().dispatch().Execute(CommandBar::MainMenu, 150);
    EXPECT_EQ(GETGLBDISPLAYGRIDLAYER(), 0);
    EXPECT_FALSE(LayerToolbarItemPressed(kGridVisibleItem));
    for (int32_t area : {kFindAll, kFindGrid, kFindDrawing})
        EXPECT_FALSE(panel().ctRadioFindTextLayers(area).isEnabled()) << area;
    EXPECT_EQ(resultText(), "(0 Found)");
    EXPECT_EQ(RunFindSearch(), 0);

    // Both back: "All" is offered again, "Grid" stays chosen.
    ToggleLayerToolbarItem(kGridVisibleItem);
    ToggleLayerToolbarItem(kDrawingVisibleItem);
    EXPECT_TRUE(panel().ctRadioFindTextLayers(kFindAll).isEnabled());
    EXPECT_TRUE(panel().ctRadioFindTextLayers(kFindGrid).isChecked());
    EXPECT_EQ(resultText(), "(2 Found)");

    // Locking a layer: pressed, its tip.
    layers.itemAt(kGridLockedItem)->trigger();
    EXPECT_EQ(GETGLBDISPLAYGRIDLAYERLOCK(), 1);
    EXPECT_TRUE(LayerToolbarItemPressed(kGridLockedItem));
    EXPECT_EQ(layers.itemAt(kGridLockedItem)->toolTip(), QStringLiteral("Grid Layer Lock (Currently Locked)"));

    // A new diagram shows both layers unlocked, and its buttons, tips and find areas say so.
    ToggleLayerToolbarItem(kDrawingVisibleItem);
    ASSERT_EQ(StartNewDiagram(0, 1), 0);
    for (int32_t item = 1; item <= kLayerToolbarItems; ++item)
        EXPECT_EQ(LayerToolbarItemPressed(item), item == kGridVisibleItem || item == kDrawingVisibleItem) << item;
    EXPECT_EQ(layers.itemAt(kGridLockedItem)->toolTip(), QStringLiteral("Grid Layer Lock (Currently Unlocked)"));
    EXPECT_EQ(layers.itemAt(kDrawingVisibleItem)->toolTip(),
              QStringLiteral("Drawing Layer Visibility (Currently Visible)"));
    EXPECT_TRUE(panel().ctRadioFindTextLayers(kFindDrawing).isEnabled());
    EXPECT_FALSE(panel().isVisible()) << "a new diagram hides the find panel";
    EXPECT_EQ(resultText(), "(0 Found)");
}

TEST_F(ToolbarsAndFind, ThePanelStaysWithinItsWindowAndOverWindowOneOnlyWhileSplit)
{
    panel().SetFindTextWindow(1);
    EXPECT_FALSE(panel().isVisible()) << "window 1 is closed";

    main_->SetSecondWindowClosed(false);
    RedrawDiagramWindows();
    settle();
    panel().SetFindTextWindow(1);
    settle();
    ASSERT_TRUE(panel().shownOver(1));
    QWidget* toolbar = main_->windowToolbarPanel(1);
    EXPECT_EQ(panel().y(), toolbar->mapTo(panel().parentWidget(), QPoint(0, 0)).y() + toolbar->height() - 1);
    const auto [left, right] = panelLimits(1);
    dragPanelBy(-5000);
    EXPECT_EQ(panel().x(), left);
    dragPanelBy(5000);
    EXPECT_EQ(panel().x(), right) << "not over the vertical scroll bar";
    EXPECT_EQ(findState().FindPanelLeft[1], right);
    save(*main_, "find_panel_window1.png");

    // Each window keeps its own place; closing the second window takes its panel away.
    panel().SetFindTextWindow(0);
    const auto [left0, right0] = panelLimits(0);
    EXPECT_GE(panel().x(), left0);
    EXPECT_LE(panel().x(), right0);
    panel().SetFindTextWindow(1);
    EXPECT_EQ(panel().x(), right);
    main_->SetSecondWindowClosed(true);
    settle();
    EXPECT_FALSE(panel().isVisible());
}

TEST_F(ToolbarsAndFind, TheRecentTextsAreInTheSettingsAfterExit)
{
    main_->RunWindowToolbarCommand(0, 9, 1);
    search(QStringLiteral("K1"));
    search(QStringLiteral("motor"));
    const std::string general = GeneralSettingsFile();
    MainWindowUnload();
    std::ifstream file(toFileSystemPath(general));
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("[Find Text]\nRecent_ 1=motor\nRecent_ 2=K1\nRecent_ 3=\n"), std::string::npos)
        << text.str();
}

TEST_F(ToolbarsAndFind, AHeldSpacingButtonStepsAtOnceAndStopsAtItsLimit)
{
    SetDiagramSpacing(114, 40);
    SetUndoAvailable(true, true);
    QToolButton& wider = *spacing().item(1);
    press(wider);
    EXPECT_EQ(currentDiagramSpacing(), (GridSpacing{115, 40}));
    EXPECT_FALSE(CurrentUndoHistory().canUndo);
    EXPECT_FALSE(CurrentUndoHistory().canRedo);
    EXPECT_TRUE(spacing().timerSizeGrid().isActive());
    EXPECT_EQ(spacing().timerSizeGrid().interval(), 500);
    EXPECT_EQ(spacing().percentLabel(0).text(), QStringLiteral("100%"));
    EXPECT_EQ(wider.toolTip(), QStringLiteral("Increase The Diagram's Column Spacing (Currently it is 100%)"));
    EXPECT_EQ(activeHelpState().lastTopic, GETACTIVEHELPID(8, 0, kWiderColumns, 0, 0));
    // Held at 115 it stays 115.
    ASSERT_TRUE(event_pump::waitUntil([&] { return spacing().timerSizeGrid().interval() == 50; },
                                      event_pump::kGenerousMs));
    EXPECT_EQ(currentDiagramSpacing(), (GridSpacing{115, 40}));
    release(wider);
    EXPECT_FALSE(spacing().timerSizeGrid().isActive());
    EXPECT_TRUE(messages_.shown.empty());

    // The rung spacing's buttons step the other value.
    press(*spacing().item(6));
    release(*spacing().item(6));
    EXPECT_EQ(currentDiagramSpacing(), (GridSpacing{115, 39}));
    EXPECT_EQ(spacing().percentLabel(1).text(), QStringLiteral("24%"));
}

TEST_F(ToolbarsAndFind, ADiagramAtItsLargestRefusesAWiderSpacingOnce)
{
    SetDiagramSize(10, 400);
    int32_t widest = spacing::kMinimum;
    while (widest < spacing::kMaximum && GETTOTALSIZEXFROMCONNECTINGLINESIZE(widest + 1) <= spacing::kLargestExtent)
        ++widest;
    ASSERT_LT(widest, spacing::kMaximum);
    ASSERT_EQ(SetDiagramSpacing(widest, 40), 0);
    press(*spacing().item(1));
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text,
              "The horizontal spacing cannot be increased because the diagram is at the maximum size possible. You "
              "will need to reduce the number of columns in the diagram before you can increase the horizontal "
              "spacing.");
    EXPECT_EQ(currentDiagramSpacing().column, widest);
    EXPECT_FALSE(spacing().timerSizeGrid().isActive()) << "a refusal ends the repeat: one message";
    release(*spacing().item(1));
    EXPECT_EQ(messages_.shown.size(), 1u);
}

TEST_F(ToolbarsAndFind, TerminalIdBoxesFollowTheColumnSpacingAndTheSizeShows)
{
    const auto sideBoxWidths = [] {
        rw::FONTOPTIONS style{};
        GETDLLTERMINALIDZOOM100STRUCTURE(style);
        return std::pair{style.BoxWidth2, style.BoxWidth3};
    };
    ASSERT_EQ(SetDiagramSpacing(40, 40), 0);
    EXPECT_EQ(sideBoxWidths(), (std::pair{35, 35}));
    ASSERT_EQ(SetDiagramSpacing(15, 40), 0);
    EXPECT_EQ(sideBoxWidths(), (std::pair{10, 10}));

    SetDiagramSize(20, 12);
    EXPECT_EQ(spacing().sizeLabel().text(), QStringLiteral("20 x 12"));
    rw::DIAGRAMSIZE size{};
    GETDLLDIAGRAMSIZESTRUCTURE(size);
    EXPECT_EQ((std::pair{size.Rungs, size.Columns}), (std::pair<int16_t, int16_t>{20, 12}));
}

TEST_F(ToolbarsAndFind, TheToolbarsAsTheyShowAndTheEditToolbarsHelpTopic)
{
    // The started program shows the new diagram's spacing and size.
    const GridSpacing now = currentDiagramSpacing();
    EXPECT_EQ(spacing().percentLabel(0).text(), QString::number(now.column - 15) + QStringLiteral("%"));
    rw::DIAGRAMSIZE size{};
    GETDLLDIAGRAMSIZESTRUCTURE(size);
    EXPECT_EQ(spacing().sizeLabel().text().toStdString(), diagramSizeText(size.Rungs, size.Columns));
    for (int32_t item = 1; item <= kLayerToolbarItems; ++item)
        EXPECT_EQ(LayerToolbarItemPressed(item), item == kGridVisibleItem || item == kDrawingVisibleItem) << item;
    EXPECT_EQ(layerToolbar()->itemAt(kGridVisibleItem)->toolTip(),
              QStringLiteral("Grid Layer Visibility (Currently Visible)"));

    // The layer toolbar lies beyond the right edge of this narrow screen: it is shot on its own.
    QWidget& toolPanel = *main_->furniture().panel("pnlToolBar11");
    save(toolPanel, "layer_spacing_toolbars.png");
    save(*main_->furniture().panel("cttoolbarLayers"), "layer_toolbar.png");

    // The settings gave the reference-boxes button its state's tip.
    EditToolbar& edit = main_->commandBars().editToolbar();
    EXPECT_TRUE(edit.itemPressed(editToolbarPosition(7)));
    EXPECT_EQ(edit.item(editToolbarPosition(7))->toolTip(),
              QStringLiteral("Reference Boxes Are On (Click To Turn Off)"));

    // An edit toolbar click shows its button's active-help topic.
    edit.item(editToolbarPosition(7))->trigger(); // reference boxes
    EXPECT_EQ(activeHelpState().lastTopic, GETACTIVEHELPID(6, 0, 7, 0, 0));
    edit.item(editToolbarPosition(7))->trigger();
}

} // namespace
} // namespace relaywright
