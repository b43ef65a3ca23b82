// Presses on the cells of the real main window (started as the program
// starts, offscreen): placing, the one-shot pick, dragging a contact with its
// references, the selection band, permissions, and a picture of a new
// diagram with a contact and a coil; the real context menus of a contact, a
// wire stub and a block.

#include "app/display/diagram_surfaces.h"
#include "app/display/drag_driver.h"
#include "app/editing/cell_selection.h"
#include "app/editing/context_menu.h"
#include "app/editing/highlighted_area.h"
#include "app/editing/rubber_band.h"
#include "app/editing/symbol_cells.h"
#include "app/editing/undo_service.h"
#include "app/help/active_help_topics.h"
#include "app/input/poll_state.h"
#include "app/mainwindow/main_window.h"
#include "app/options/file_browser.h"
#include "engine/rw16.h"
#include "platform/user/user.h"
#include "tests/app/cell_planes.h"
#include "tests/app/editing/context_menu_test_support.h"
#include "tests/app/editing/program_press_support.h"
#include "tests/app/event_pump.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_window_support.h"
#include "tests/app/symbols/symbol_library_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <utility>
#include <cstring>
#include <string>
#include <vector>

namespace relaywright {
namespace {

using event_pump::settle;


// Runs `step` on the open popup menu once it is shown (its own loop is running
// then); `previous` is a menu already open, so a popup above it is waited for.
void whenMenuOpens(std::function<void(QMenu&)> step, QWidget* previous = nullptr)
{
    // The timer lives on the heap because this function returns before the menu exists. It must be
    // armed before the click or call that opens the menu, since that call does not return until
    // the menu closes.
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, step = std::move(step), previous] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // No popup yet, the menu already open, or one not yet visible: wait for the next tick, 20
        // ms later.
        if (!menu || menu == previous || !menu->isVisible()) return;
        // Stopped before events are settled, or another tick could find the same menu and run the
        // step twice. The deletion is deferred because this lambda is still running from the
        // timer's own signal.
        timer->stop();
        timer->deleteLater();
        settle(); // laid out and shown
        step(*menu);
    });
    timer->start();
}

// The text must match exactly. A miss records a failure but does not end the test, so the caller
// goes on with a null action.
QAction* actionOf(QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions())
        if (action->text() == text) return action;
    ADD_FAILURE() << "no item " << text.toStdString();
    return nullptr;
}

// The open menus as the screen shows them.
void savePicture(const std::vector<QWidget*>& popups, const std::string& name)
{
    // The bounds start as a null rectangle, so the first popup sets them and later ones widen
    // them. Popups at (100, 50) sized 200x300 and at (290, 80) sized 150x100 give a 340x300
    // picture, with the second drawn at (190, 30).
    QRect bounds;
    for (QWidget* w : popups) bounds |= w->geometry();
    QImage image(bounds.size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and the popups need not cover the whole bounding
    // rectangle.
    image.fill(Qt::white);
    QPainter painter(&image);
    // Later popups are painted over earlier ones, so callers list a parent menu before its
    // submenu.
    for (QWidget* w : popups) painter.drawPixmap(w->geometry().topLeft() - bounds.topLeft(), w->grab());
    painter.end();
    EXPECT_TRUE(image.save(QString::fromStdString(::testing::TempDir() + name)));
}

class EditPresses : public press_test::ProgramWindowPresses {};

TEST_F(EditPresses, AClickOnAnEmptyCellPlacesTheCurrentSymbolAndOnAnOccupiedStubDoesNothing)
{
    pick("NO CONTACT");
    // Both steps are made available first, so finding them gone afterwards shows that the
    // placement dropped them.
    SetUndoAvailable(true, true);
    click(boxCentre(2, kHorizontal, 3));
    EXPECT_GT(symbolAt(2, kHorizontal, 3), 0);
    EXPECT_TRUE(modified());
    EXPECT_FALSE(CurrentUndoHistory().canUndo);
    EXPECT_FALSE(CurrentUndoHistory().canRedo);

    // The whole record is compared byte by byte around the click, so a change to any of its fields
    // shows, not just a different symbol.
    rw::LADINDEX before{};
    GETLADINDEX(2, kHorizontal, 3, before);
    click(pointOfKind(2, kHorizontal, 3, 7));
    rw::LADINDEX after{};
    GETLADINDEX(2, kHorizontal, 3, after);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);

    click(pointOfKind(4, kHorizontal, 3, 7));
    rw::LADINDEX wire{};
    GETLADINDEX(4, kHorizontal, 3, wire);
    EXPECT_EQ(wire.SymbolCode, -1) << "an empty cell's stub draws a wire";
}

TEST_F(EditPresses, ARightClickOnAnEmptyCellWithThePickerShownOnlyResetsThePick)
{
    ShowSymbolLibraryWindow(-1);
    // Beside the main window, not over the cell clicked.
    frmSymbolLibrary::existing()->move(main_->frameGeometry().right() + 20, 0);
    // Showing the picker can take activation away from the main window, which is to receive the
    // next clicks.
    activateMainWindow();
    pick("CR COIL");
    // Without a pick in hand the zero expected after the click would prove nothing.
    ASSERT_GT(symbolLibrary().selection.PickedSymbol, 0);
    click(boxCentre(3, kHorizontal, 4), Qt::RightButton);
    EXPECT_EQ(symbolLibrary().selection.PickedSymbol, 0);
    EXPECT_FALSE(symbolLibrary().PickPending);
    EXPECT_EQ(symbolLibrary().AutoSetRung, 0);
    EXPECT_TRUE(IsSymbolLibraryWindowVisible());
    EXPECT_EQ(symbolAt(3, kHorizontal, 4), 0);

    // Hidden, the same click arms a placement the next pick fills.
    ShowSymbolLibraryWindow(0);
    // This time the click stores its cell (rung 3, column 4) and brings the picker up. Choosing a
    // symbol there fills that cell and hides the picker again.
    click(boxCentre(3, kHorizontal, 4), Qt::RightButton);
    EXPECT_TRUE(symbolLibrary().PickPending);
    EXPECT_TRUE(IsSymbolLibraryWindowVisible());
    EXPECT_EQ((std::vector<int32_t>{symbolLibrary().AutoSetRung, symbolLibrary().AutoSetHorzVert,
                                    symbolLibrary().AutoSetCol}),
              (std::vector<int32_t>{3, kHorizontal, 4}));
    testing::clickLibrarySymbol("CR COIL");
    EXPECT_GT(symbolAt(3, kHorizontal, 4), 0);
    EXPECT_FALSE(IsSymbolLibraryWindowVisible());
}

TEST_F(EditPresses, AContactDraggedPastAnOccupiedCellKeepsItsPlaceWithProbesAndClips)
{
    // The coil is the parent of the assignment built below and the contacts on rungs 3 and 4 are
    // its children, so all three are placed before any assignment is made.
    pick("CR COIL");
    ASSERT_GT(PlaceSymbolInCell(2, kHorizontal, 8, 0, true), 0);
    pick("NO CONTACT");
    for (int32_t rung : {3, 4}) PlaceSymbolInCell(rung, kHorizontal, 2, 0, true);
    PlaceSymbolInCell(3, kHorizontal, 3, 0, true); // in the way
    // The class is read from the symbol in the cell, so this may be called only once the contact
    // is there.
    const auto child = [](int32_t rung) {
        rw::LADASSIGNMENT record{};
        record.ChildRung = rung, record.ChildPlane = kHorizontal, record.ChildColumn = 2;
        record.ChildClass = GETLADSYMBOLCLASS(GETLADINDEXSYMBOLPTR(rung, kHorizontal, 2));
        return record;
    };
    ASSERT_EQ(CREATEFIRSTASSIGNMENT(2, kHorizontal, 8, child(3)), 1);
    APPENDASSIGNMENT(child(4));
    // The dragged contact is the first of two children. Expecting this same index after the move
    // shows that its entry was updated in place, not removed and appended behind the contact of
    // rung 4.
    const int32_t place = GETASSIGNMENTINDEXFROMCHILDPOSITION(3, kHorizontal, 2);
    ASSERT_GT(place, 0);
    // A first argument of 1 stores these values and 2 reads them back into the same variables.
    // Probe and clip get different sides and connections (1 and 5, 0 and 6), so a mix-up between
    // them would show.
    int32_t r = 3, p = kHorizontal, c = 2, side = 1, connection = 5;
    ACCESSPROBE(1, 0, r, p, c, side, connection);
    r = 3, p = kHorizontal, c = 2, side = 0, connection = 6;
    ACCESSJUMPER(1, 1, r, p, c, side, connection);
    SetUndoAvailable(true, false);

    // The path crosses the occupied cell in column 3 and ends on the empty one in column 4; only
    // the end cell may receive the contact.
    gesture({boxCentre(3, kHorizontal, 2), boxCentre(3, kHorizontal, 3), boxCentre(3, kHorizontal, 4)});
    EXPECT_EQ(symbolAt(3, kHorizontal, 2), 0);
    EXPECT_GT(symbolAt(3, kHorizontal, 3), 0) << "the cell in the way keeps its symbol";
    ASSERT_GT(symbolAt(3, kHorizontal, 4), 0);
    rw::LADINDEX moved{};
    GETLADINDEX(3, kHorizontal, 4, moved);
    EXPECT_EQ(moved.Enabled, 1);
    EXPECT_EQ(GETASSIGNMENTINDEXFROMCHILDPOSITION(3, kHorizontal, 4), place);
    EXPECT_EQ(GETASSIGNMENTINDEXFROMCHILDPOSITION(3, kHorizontal, 2), 0);
    // The variables were last set to column 2, side 0 and connection 6 for the clip, so 4, 1 and 5
    // have to come from this read.
    ACCESSPROBE(2, 0, r, p, c, side, connection);
    EXPECT_EQ((std::vector<int32_t>{r, p, c, side, connection}), (std::vector<int32_t>{3, kHorizontal, 4, 1, 5}));
    ACCESSJUMPER(2, 1, r, p, c, side, connection);
    EXPECT_EQ((std::vector<int32_t>{r, p, c, side, connection}), (std::vector<int32_t>{3, kHorizontal, 4, 0, 6}));
    EXPECT_TRUE(modified());
    EXPECT_FALSE(CurrentUndoHistory().canUndo);
}

TEST_F(EditPresses, ARightClickErasesAWireAtOnceAndForgetsTheUndoSteps)
{
    // Set up before the click so that a menu, if one were asked for, would be recorded here
    // instead of opening and waiting for input.
    menu_test::ScriptedMenuHost menus;
    rw::LADINDEX wire{};
    // A symbol code of -1 marks a wire. The record is written straight into the cell, with no
    // press involved.
    wire.SymbolCode = -1;
    wire.Enabled = 1;
    SETLADINDEX(2, kHorizontal, 4, wire);
    SetUndoAvailable(true, true);
    click(boxCentre(2, kHorizontal, 4), Qt::RightButton);
    EXPECT_EQ(symbolAt(2, kHorizontal, 4), 0);
    EXPECT_TRUE(modified());
    EXPECT_FALSE(CurrentUndoHistory().canUndo);
    EXPECT_FALSE(CurrentUndoHistory().canRedo);
    EXPECT_TRUE(menus.shown.empty()) << "no menu, no question";
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(EditPresses, ABandFromAnEmptyPlaceSelectsABlock)
{
    pick("NO CONTACT");
    PlaceSymbolInCell(5, kHorizontal, 2, 0, true);
    PlaceSymbolInCell(5, kHorizontal, 3, 0, true);
    // The band has to begin on a free spot: a press on the contact itself would start dragging it.
    const QPoint from = emptyPlaceNear(boxCentre(5, kHorizontal, 2) - QPoint(20, 20));
    const QPoint to = boxCentre(5, kHorizontal, 3) + QPoint(5, 5);
    gesture({from, from + QPoint(10, 10), to});
    const rw::HighlightedArea& area = highlightedArea();
    ASSERT_NE(area.Present, 0);
    EXPECT_EQ(area.FirstRung, 5);
    EXPECT_EQ(area.FirstPlane, kHorizontal);
    EXPECT_EQ(area.FirstColumn, 2);
    EXPECT_EQ(area.Plane1Cells, 2);
    // The highlighted area is shared state, so a selection left here would still be present for
    // code that runs later.
    ClearAllSelections();
}

TEST_F(EditPresses, WithDiagramChangesForbiddenNoPressChangesAnything)
{
    pick("NO CONTACT");
    PlaceSymbolInCell(2, kHorizontal, 2, 0, true);
    rw::LADINDEX wire{};
    wire.SymbolCode = -1;
    wire.Enabled = 1;
    SETLADINDEX(2, kHorizontal, 4, wire);
    // Cleared after the set-up, so that the last check speaks only of the presses that follow.
    ACCESSDIAGRAMMODIFIEDFLAG(0);
    ACCESSPERMISSIONFLAG(1, 1, 1);
    // Permitted, these three presses would place a contact, erase the wire and drag the contact
    // one column over, as the other tests show.
    click(boxCentre(3, kHorizontal, 3));
    click(boxCentre(2, kHorizontal, 4), Qt::RightButton);
    gesture({boxCentre(2, kHorizontal, 2), boxCentre(2, kHorizontal, 3)});
    // Lifted as soon as the presses are done, so the ban does not outlast this test.
    ACCESSPERMISSIONFLAG(1, 1, 0);
    EXPECT_EQ(symbolAt(3, kHorizontal, 3), 0);
    EXPECT_EQ(symbolAt(2, kHorizontal, 4), -1);
    EXPECT_GT(symbolAt(2, kHorizontal, 2), 0);
    EXPECT_EQ(symbolAt(2, kHorizontal, 3), 0);
    EXPECT_FALSE(modified());
}

TEST_F(EditPresses, ABandReleasedWhereItBeganGivesThePressPointAsBothCorners)
{
    // The button goes down outside the diagram windows, so no press handler runs.
    const QPoint start = emptyPlaceNear(QPoint(40, 40));
    // The same screen point in the main window's coordinates, because the button events go to that
    // window and not to the surface.
    const QPoint atStart = main_->mapFromGlobal(surface().mapToGlobal(start));
    // The corners come back with the scroll position added. With a start x of 40 and a scroll
    // value of 100, the first corner's x is 140, and after the 30-pixel move below the second
    // one's is 170.
    const int32_t hs = main_->HScrollWindow(0).value(), vs = main_->VScrollWindow(0).value();
    send(surface(), QEvent::MouseMove, start, Qt::NoButton, Qt::NoButton);
    send(*main_, QEvent::MouseButtonPress, atStart, Qt::LeftButton, Qt::LeftButton);
    // Tracking does not return until the button is up, so the release has to be scheduled
    // beforehand.
    QTimer::singleShot(30, [&] { send(*main_, QEvent::MouseButtonRelease, atStart, Qt::LeftButton, Qt::NoButton); });
    // Starting values that no result here should equal, so a corner left unwritten is noticed.
    gdi::POINT corner1{-7, -7}, corner2{-7, -7};
    EXPECT_EQ(TrackRubberBand(0, false, {start.x(), start.y()}, true, RubberBandBounds{}, corner1, corner2, 2, 1, 0),
              kRubberBandUnmoved);
    EXPECT_EQ(corner1.x, start.x() + hs);
    EXPECT_EQ(corner1.y, start.y() + vs);
    EXPECT_EQ(corner2.x, corner1.x);
    EXPECT_EQ(corner2.y, corner1.y);

    send(*main_, QEvent::MouseButtonPress, atStart, Qt::LeftButton, Qt::LeftButton);
    // The move once the band's drag loop runs (a move sent before it, on a
    // busy machine, would be lost and the band left unmoved), the release on
    // a later tick, after the loop has stepped to the move.
    QTimer pointer;
    pointer.setInterval(5);
    bool moved = false;
    // One tick sends the move and a later one the release. The captured locals stay valid because
    // the tracking call below returns before they go out of scope.
    QObject::connect(&pointer, &QTimer::timeout, [&] {
        if (!DragDriver::underWay()) return;
        if (!moved) {
            send(surface(), QEvent::MouseMove, start + QPoint(30, 20), Qt::NoButton, Qt::LeftButton);
            moved = true;
            return;
        }
        // Stopped before the release is sent, so no further tick can send a second one.
        pointer.stop();
        send(surface(), QEvent::MouseButtonRelease, start + QPoint(30, 20), Qt::LeftButton, Qt::NoButton);
    });
    pointer.start();
    ASSERT_EQ(TrackRubberBand(0, false, {start.x(), start.y()}, true, RubberBandBounds{}, corner1, corner2, 2, 1, 0),
              kRubberBandDone);
    EXPECT_EQ(corner1.x, start.x() + hs);
    EXPECT_EQ(corner1.y, start.y() + vs);
    EXPECT_EQ(corner2.x, start.x() + 30 + hs);
    EXPECT_EQ(corner2.y, start.y() + 20 + vs);
}

TEST_F(EditPresses, ANewDiagramWithAContactAndACoil)
{
    pick("NO CONTACT");
    click(boxCentre(2, kHorizontal, 2));
    pick("CR COIL");
    click(boxCentre(2, kHorizontal, 6));
    // Checked before the picture is taken, so an image lacking either symbol is never saved as a
    // good one.
    ASSERT_GT(symbolAt(2, kHorizontal, 2), 0);
    ASSERT_GT(symbolAt(2, kHorizontal, 6), 0);
    RedrawDiagramWindows();
    settle();
    const std::string path = ::testing::TempDir() + "edit_press_contact_and_coil.png";
    ASSERT_TRUE(main_->grab().save(QString::fromStdString(path)));

    ShowSymbolLibraryWindow(-1);
    settle();
    frmSymbolLibrary* picker = frmSymbolLibrary::existing();
    ASSERT_NE(picker, nullptr);
    // The picker's grid has to offer as many entries as the library holds symbols.
    EXPECT_EQ(symbolLibrary().grid.displayTotal, symbolLibrary().symbolCount);
    ASSERT_TRUE(picker->grab().save(QString::fromStdString(::testing::TempDir() + "edit_press_symbol_library.png")));
}

TEST_F(EditPresses, TheRealMenusOfAContactAStubAndABlock)
{
    pick("NO CONTACT");
    ASSERT_GT(PlaceSymbolInCell(2, kHorizontal, 3, 0, true), 0);
    rw::LADINDEX wire{};
    wire.SymbolCode = -1;
    wire.Enabled = 1;
    wire.LTLine = 1;
    // Both styles start at 1, which lets the colour check near the end (a choice above 1) prove
    // that the style really changed.
    wire.WireStyle1 = wire.WireStyle2 = 1;
    SETLADINDEX(4, kHorizontal, 3, wire);
    RedrawDiagramWindows();
    settle();

    // A right click on the contact; "Rotate 180 Degrees" is highlighted and chosen.
    whenMenuOpens([](QMenu& menu) {
        savePicture({&menu}, "context_menu_contact.png");
        menu.setActiveAction(actionOf(menu, "Rotate 180 Degrees"));
        QTest::keyClick(&menu, Qt::Key_Return);
    });
    click(boxCentre(2, kHorizontal, 3), Qt::RightButton);
    // The click returns only after the menu has closed, so the cell already holds the outcome of
    // the choice.
    rw::LADINDEX contact{};
    GETLADINDEX(2, kHorizontal, 3, contact);
    EXPECT_EQ(contact.Rotated, 1);
    EXPECT_EQ(contextMenuState().ContextMenuChoice, 2);
    EXPECT_EQ(activeHelpHover().popupMenu.lastId, 49);
    EXPECT_EQ(activeHelpHover().popupMenu.windows.size(), 1u);
    EXPECT_TRUE(modified());

    // The wire's left stub; dismissed.
    whenMenuOpens([](QMenu& menu) {
        savePicture({&menu}, "context_menu_stub.png");
        menu.hide();
    });
    click(pointOfKind(4, kHorizontal, 3, 7), Qt::RightButton);
    // Dismissing the menu leaves a choice of 0, and the wire stays in its cell.
    EXPECT_EQ(contextMenuState().ContextMenuChoice, 0);
    EXPECT_EQ(GETLADINDEXSYMBOLPTR(4, kHorizontal, 3), -1);

    // The block's menu with its wire colour popup open; a colour is chosen.
    rw::HighlightedArea& area = highlightedArea();
    // The selection is written by hand as a block of one cell, the wire on rung 4, instead of
    // being drawn with a band.
    area = {};
    area.Present = 1;
    area.FirstRung = 4;
    area.FirstColumn = 3;
    area.FirstPlane = kHorizontal;
    area.Plane1Cells = 1;
    area.Rows = 1;
    whenMenuOpens([](QMenu& menu) {
        menu.setActiveAction(actionOf(menu, "Change The Wire Colors"));
        // The right arrow opens the submenu of the highlighted row. The parent stays open
        // meanwhile, so it is passed as the menu to skip, and the reference to it remains valid in
        // the inner step.
        QTest::keyClick(&menu, Qt::Key_Right);
        whenMenuOpens(
            [&menu](QMenu& colours) {
                savePicture({&menu, &colours}, "context_menu_block.png");
                colours.setActiveAction(colours.actions().at(1));
                QTest::keyClick(&colours, Qt::Key_Return);
            },
            &menu);
    });
    SetUndoAvailable(false, false);
    BuildContextMenu(141, currentCellContext(), MenuCell{0});
    GETLADINDEX(4, kHorizontal, 3, wire);
    // The number of the chosen colour is itself the style stored in the wire.
    EXPECT_EQ(wire.WireStyle1, contextMenuState().ContextMenuChoice);
    EXPECT_GT(contextMenuState().ContextMenuChoice, 1);
    EXPECT_EQ(LastUndoKind(), 17);
    // Emptied again, because the commands below are to run with nothing selected.
    area = {};

    // Cut, copy, delete, paste and the templates run the Edit menu's rows
    // (with nothing selected they change nothing and say nothing; the
    // templates open the browser in their modes, here cancelled).
    messages_.shown.clear();
    EXPECT_TRUE(RunContextMenuCommand(144, 144, MenuCell{0, 4, kHorizontal, 3}));
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_EQ(GETLADINDEXSYMBOLPTR(4, kHorizontal, 3), -1);
    std::vector<int32_t> browserModes;
    const FileBrowserHandler before = SetFileBrowserHandler([&browserModes](const FileBrowserRequest& request) {
        browserModes.push_back(request.mode);
        return FileBrowserAnswer{};
    });
    for (const int32_t id : {142, 191, 143, 192, 155, 148, 156}) {
        // Cleared on each pass so that a message is blamed on the command that raised it. The text
        // is streamed only when the check fails, that is when the list has a first entry.
        messages_.shown.clear();
        EXPECT_TRUE(RunContextMenuCommand(id, id, MenuCell{0, 4, kHorizontal, 3}));
        EXPECT_TRUE(messages_.shown.empty()) << id << ": " << messages_.shown.front().text;
    }
    SetFileBrowserHandler(before);
    // Seven commands ran but just two modes were noted, saving before loading, so the other five
    // opened no browser.
    EXPECT_EQ(browserModes, (std::vector<int32_t>{browsermode::kSaveTemplate, browsermode::kLoadTemplate}));
    EXPECT_EQ(GETLADINDEXSYMBOLPTR(4, kHorizontal, 3), -1);
}

} // namespace
} // namespace relaywright
