/*
 * Drives the symbol library window with real mouse, key and wheel events and checks the result in
 * the shared library state, in the drawn pixels and in the library files. The fixture tests open
 * the window straight over the shipped library, while the later ones start the whole program in a
 * home folder and test the window beside the main window. The library state, the settings, the
 * clipboard flag and the placement hook are shared by the whole process, so tests reset them
 * before or after use. Events are let through with settle() or a bounded wait before a check that
 * depends on showing, closing or activating a window.
 */
#include "app/circuit/test_probe.h"
#include "app/circuit/test_probe_window.h"
#include "app/controls/animated_border.h"
#include "app/dialogs/value_prompt.h"
#include "app/editing/library_edits.h"
#include "app/files/paths.h"
#include "app/mainwindow/find_panel.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/window_furniture.h"
#include "app/settings/settings.h"
#include "app/startup/shut_down.h"
#include "app/symbols/create_library_dialog.h"
#include "app/symbols/library_commands.h"
#include "app/symbols/library_menu_rules.h"
#include "app/symbols/symbol_library_loading.h"
#include "app/symbols/symbol_library_services.h"
#include "engine/rw16.h"
#include "platform/user/user.h"
#include "shared/le_codec.h"
#include "tests/app/event_pump.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_window_support.h"
#include "tests/app/symbols/symbol_library_test_support.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace relaywright {
namespace {

using event_pump::settle;

// The arguments of one placement call. The defaulted comparison lets a test compare the whole list
// of calls at once.
struct Placement {
    int32_t rung, plane, column;
    bool operator==(const Placement&) const = default;
};

// The window over the shipped standard library, without the start-up.
class SymbolLibraryWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Destroys a window left by an earlier test, so that instance() below makes a new, empty
        // one. The folder has to be set before the chooser is filled and a library is loaded from
        // it.
        testing::resetSymbolLibrary();
        programSettings().fileLocations[kSymbolLibraryFiles].folder =
            QCoreApplication::applicationDirPath().toStdString() + "/Symbol Libraries";
        window_ = &frmSymbolLibrary::instance();
        window_->fillLibraryChooser();
        window_->chooseLibrary("All Symbols");
        savedPlacement_ = pickPlacement();
        // Stands in for the real placement, so a pick is only recorded and no circuit is needed.
        // The lambda holds `this`, so it must not outlive the fixture.
        pickPlacement() = [this](int32_t rung, int32_t plane, int32_t column) {
            placed.push_back({rung, plane, column});
        };
        settle();
    }
    void TearDown() override
    {
        // Puts the real hook back while the fixture still exists; a later pick would otherwise
        // call into a destroyed object.
        pickPlacement() = savedPlacement_;
        testing::resetSymbolLibrary();
    }

    SymbolLibraryState& library() { return symbolLibrary(); }
    // The cell's middle in Picture1's coordinates, for the current scroll position and zoom. A
    // cell that cellOrigin cannot place fails the test here, but the caller goes on.
    QPoint centreOf(int32_t cell)
    {
        int32_t x = 0, y = 0;
        EXPECT_TRUE(library().grid.cellOrigin(cell, x, y)) << cell;
        return {x + library().grid.box / 2, y + library().grid.box / 2};
    }
    void clickCell(int32_t cell, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        QTest::mouseClick(window_->Picture1, Qt::LeftButton, keys, centreOf(cell));
    }
    // Samples a point 3 pixels in from the cell's corner, where the highlight colour shows.
    // Without an image it gives 0, which differs from every qRgb colour because those have full
    // alpha.
    QRgb pixelOf(int32_t cell)
    {
        int32_t x = 0, y = 0;
        library().grid.cellOrigin(cell, x, y);
        const QImage* image = window_->Picture1->image();
        return image ? image->pixel(x + 3, y + 3) : 0;
    }

    frmSymbolLibrary* window_ = nullptr;
    std::vector<Placement> placed;
    std::function<void(int32_t, int32_t, int32_t)> savedPlacement_;
    testing::MessageRecorder messages_;
};

// The fill of a highlighted cell. Comparisons cover all four channels, alpha included.
const QRgb kBlue = qRgb(0, 0, 255);

TEST_F(SymbolLibraryWindow, LoadsTheChosenLibraryWithTheFirstSymbolSelected)
{
    EXPECT_TRUE(messages_.shown.empty());
    ASSERT_GT(library().symbolCount, 12);
    EXPECT_EQ(library().grid.displayTotal, library().symbolCount);
    // The display list counts from 1 and maps a cell to its directory index, so entry 1 is the
    // first cell.
    EXPECT_EQ(library().selection.selected(), library().displayList[1]);
    EXPECT_EQ(window_->selectionLabel->text().trimmed().toStdString(),
              rw::le::trim(library().directory[static_cast<size_t>(library().displayList[1])].name));
    EXPECT_TRUE(window_->windowTitle().startsWith("Symbol Library - All Symbols, "));
    EXPECT_TRUE(window_->windowTitle().endsWith("% Full"));
    EXPECT_EQ(window_->lblSymbolsSearchResults->text(),
              QString("%1 symbols found").arg(library().symbolCount));
    EXPECT_EQ(pixelOf(1), kBlue);
    EXPECT_NE(pixelOf(2), kBlue);

    // setText signals the change before it returns, so the filter has already run at the next line
    // and no settle() is needed. The words are also kept with the first tab.
    window_->txtSymbolsSearchWords->setText("coil");
    EXPECT_LT(library().grid.displayTotal, library().symbolCount);
    EXPECT_GT(library().grid.displayTotal, 0);
    EXPECT_EQ(library().tabs[0].words, "coil");

    // An unknown name does not leave the window empty: it falls back to the last library in the
    // chooser, which is this one in the shipped folder.
    window_->chooseLibrary("no such library");
    EXPECT_EQ(library().fileName, "All Symbols.SLB") << "the last listed library";
}

// The selected cell's border, tick after tick once its objects have gone
// round once: only black and white pixels change, and only inside the band
// (4 pixels wide, stopping a pixel short of the right and bottom edges); the
// ink an object leaves beside a corner, beyond the band, stays.
TEST_F(SymbolLibraryWindow, TheSelectedCellsBorderChangesOnlyBlackAndWhitePixelsInItsBand)
{
    window_->show();
    clickCell(2);
    settle();
    ucAnimatedBorder& border = *window_->ucAnimatedBorderSymbolSelection;
    ASSERT_TRUE(border.isVisible());
    border.timerAnimate.stop(); // the test's ticks alone
    const int w = border.width(), h = border.height();
    // Four strips that do not overlap. With w = h = 40 the top one covers x 0 to 38 and y 0 to 3,
    // the right one x 35 to 38 and y 4 to 34, the bottom one y 35 to 38, so column 39 and row 39
    // stay outside.
    QRegion band;
    band += QRect(0, 0, w - 1, 4);
    band += QRect(w - 5, 4, 4, h - 9);
    band += QRect(0, h - 5, w - 1, 4);
    band += QRect(0, 4, 4, h - 9);
    const auto blackOrWhite = [](QRgb c) { return c == qRgb(0, 0, 0) || c == qRgb(255, 255, 255); };
    // Four rounds of ticks, of which the first is only run and the other three are compared. With
    // an offset of 10 that makes 40 ticks, and ticks 10 to 39 are checked.
    for (int tick = 0; tick < 4 * border.BorderObjectOffset(); ++tick) {
        ASSERT_NE(border.picture(), nullptr);
        // A deep copy, so that drawing the next tick cannot alter the picture it is compared with.
        const QImage before = border.picture()->copy();
        border.timerAnimate_Timer();
        const QImage& after = *border.picture();
        if (tick < border.BorderObjectOffset()) continue; // the first round inks the corners
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Only changed pixels are judged; ink that stays put outside the band is allowed.
                if (before.pixel(x, y) == after.pixel(x, y)) continue;
                ASSERT_TRUE(band.contains(QPoint(x, y))) << x << "," << y << " at tick " << tick;
                ASSERT_TRUE(blackOrWhite(before.pixel(x, y)) && blackOrWhite(after.pixel(x, y)))
                    << x << "," << y << " at tick " << tick;
            }
    }
}

TEST_F(SymbolLibraryWindow, SelectionByClicksShiftAndCtrlAndEscape)
{
    clickCell(9);
    EXPECT_EQ(library().selection.selected(), library().directoryIndexAt(9));
    EXPECT_EQ(pixelOf(9), kBlue);
    EXPECT_NE(pixelOf(1), kBlue) << "the previous selection is drawn plain again";
    // Shift extends from the selected cell 9 back to 4, so a range may run backwards. The selected
    // symbol stays 9, the end the range started from.
    clickCell(4, Qt::ShiftModifier);
    // Runs one cell past the range and down to the first, so it also catches a highlight that
    // spreads too far: 4 to 9 must be blue, 1 to 3 and 10 must not.
    for (int32_t cell = 1; cell <= 10; ++cell)
        EXPECT_EQ(pixelOf(cell) == kBlue, cell >= 4 && cell <= 9) << cell;
    EXPECT_EQ(library().selection.selected(), library().directoryIndexAt(9));

    QTest::keyClick(window_, Qt::Key_Escape);
    for (int32_t cell = 4; cell <= 8; ++cell) EXPECT_NE(pixelOf(cell), kBlue) << cell;
    EXPECT_EQ(pixelOf(9), kBlue) << "the selected symbol stays highlighted";

    // Ctrl toggles one cell's highlight. It leaves the selected symbol alone, which is why cell 9
    // is still expected at the end.
    clickCell(2, Qt::ControlModifier);
    EXPECT_EQ(pixelOf(2), kBlue);
    clickCell(2, Qt::ControlModifier);
    EXPECT_NE(pixelOf(2), kBlue);

    // The gap between cells selects nothing.
    int32_t x = 0, y = 0;
    // A box includes the gap to its neighbour, so its last pixel column lies beside the drawn
    // cell. The 5 pixels down keep the click within the row.
    library().grid.cellOrigin(3, x, y);
    QTest::mouseClick(window_->Picture1, Qt::LeftButton, Qt::NoModifier, QPoint(x + library().grid.box - 1, y + 5));
    EXPECT_EQ(library().selection.selected(), library().directoryIndexAt(9));
}

TEST_F(SymbolLibraryWindow, APickForACellPlacesAPlainClickAndHidesTheWindow)
{
    ArmPickForCell(3, 1, 4);
    settle();
    EXPECT_TRUE(window_->isVisible());
    // A Ctrl-click ends the pick without placing anything: the window hides and the pending flag
    // is cleared, so the next pick starts afresh.
    clickCell(5, Qt::ControlModifier);
    EXPECT_TRUE(placed.empty()) << "Ctrl-clicks only";
    EXPECT_FALSE(window_->isVisible());
    EXPECT_FALSE(IsSymbolLibraryWindowVisible());
    EXPECT_FALSE(library().PickPending);

    // Rung, plane and column come back in this order in the recorded placement. Comparing the
    // whole list also proves that the abandoned pick at 3, 1, 4 left no entry.
    ArmPickForCell(6, 0, 2);
    settle();
    clickCell(5);
    EXPECT_EQ(placed, (std::vector<Placement>{{6, 0, 2}}));
    EXPECT_EQ(library().selection.selected(), library().directoryIndexAt(5));
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(library().AutoSetRung, 0);

    // Shown already, a pick is not armed; a click only selects.
    ShowSymbolLibraryWindow(-1);
    // The window is already open here, so this call must not turn the next click into a placement.
    // The count stays at the 1 from the pick before.
    ArmPickForCell(7, 1, 1);
    clickCell(6);
    EXPECT_EQ(placed.size(), 1u);
    EXPECT_TRUE(window_->isVisible());
    ShowSymbolLibraryWindow(0);
}

TEST_F(SymbolLibraryWindow, TheCloseBoxHidesAndTheWindowComesBackAsItWas)
{
    ShowSymbolLibraryWindow(-1);
    // At this zoom the cells no longer fit the window, which enables the scroll bar the test
    // needs.
    window_->ZoomLibraryProcedure(2.0F, kZoomAbsolute, 0);
    settle();
    ASSERT_TRUE(window_->VScroll1->isEnabled());
    window_->VScroll1->setValue(2);
    // The first cell in view. It must be past 1, or the comparison after reopening would also hold
    // for a window that forgot its scroll position.
    const int32_t first = library().grid.first;
    ASSERT_GT(first, 1);
    window_->close();
    settle();
    EXPECT_FALSE(window_->isVisible());
    EXPECT_FALSE(IsSymbolLibraryWindowVisible());
    // The same pointer shows that closing only hid the window; its library, zoom and scroll
    // position live on with it.
    EXPECT_EQ(frmSymbolLibrary::existing(), window_) << "never destroyed";

    ShowSymbolLibraryWindow(-1);
    settle();
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(library().fileName, "All Symbols.SLB");
    EXPECT_EQ(library().grid.first, first);
    EXPECT_EQ(window_->VScroll1->value(), 2);
    ShowSymbolLibraryWindow(0);
}

TEST_F(SymbolLibraryWindow, ZoomWidensTheWindowForOneCellAndTheWheelScrollsAndZooms)
{
    // The call returns 1 when the zoom was applied and 0 when it was refused. At 8 the upper limit
    // is reached, so the button is off and one more step gives 0.
    EXPECT_EQ(window_->ZoomLibraryProcedure(8.0F, kZoomAbsolute, 0), 1.0F);
    EXPECT_EQ(library().grid.box, 304);
    // The window has to grow until one whole cell of 304 pixels fits beside the scroll bar.
    EXPECT_GE(window_->width(), 304 + frmSymbolLibrary::kScrollBarWidth + 16);
    EXPECT_FALSE(window_->zoomInButton->isEnabled());
    EXPECT_EQ(window_->ZoomLibraryProcedure(kLibraryZoomStep, kZoomByStep, 0), 0.0F);

    window_->ZoomLibraryProcedure(2.0F, kZoomAbsolute, 0);
    settle();
    ASSERT_TRUE(window_->VScroll1->isEnabled());
    const QPoint at = centreOf(library().grid.first);
    // Qt counts a wheel turn in eighths of a degree, so -120 is one usual notch towards the user.
    // It moves the scroll bar by one.
    QWheelEvent down(at, window_->Picture1->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(window_->Picture1, &down);
    EXPECT_EQ(window_->VScroll1->value(), 1);
    // The same notch the other way with Ctrl held zooms instead of scrolling, by one step from 2.0
    // to 2.1.
    QWheelEvent zoomIn(at, window_->Picture1->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                       Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window_->Picture1, &zoomIn);
    EXPECT_EQ(library().grid.zoom, 2.1F);
}

// The program started against a fresh home folder: the window as the
// start-up sets it up, beside the main window's current-symbol picture.
TEST(SymbolLibraryScreenshot, TheStandardLibraryAtZoomOneAndTwo)
{
    program_test::ProgramInHome program;
    frmmain* main = program.start(1280, 1024);
    ASSERT_NE(main, nullptr);
    main->resize(1000, 700);
    // existing() and not instance(), which would make the window itself and hide a start-up that
    // failed to.
    frmSymbolLibrary* window = frmSymbolLibrary::existing();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(symbolLibrary().fileName, "All Symbols.SLB");
    ShowSymbolLibraryWindow(-1);
    window->resize(520, 460);
    settle();

    testing::clickLibrarySymbol("CR COIL");
    settle();
    QImage shots[2];
    for (int zoom = 1; zoom <= 2; ++zoom) {
        window->ZoomLibraryProcedure(static_cast<float>(zoom), kZoomAbsolute, 0);
        // A new zoom lays the grid out afresh and may move the selected cell out of view. The
        // current symbol is a directory index, so it is turned into a cell number first.
        window->EnsureCellVisible(symbolLibrary().GetLibraryDisplayIndexFromArrayIndex(CurrentLibrarySymbol()));
        settle();
        shots[zoom - 1] = window->grab().toImage();
    }
    QWidget* picture = main->furniture().panel("picSymbol0");
    const QImage symbol = picture->grab().toImage();
    // Both zooms side by side, the current-symbol picture below at twice its size.
    QImage sheet(shots[0].width() + shots[1].width() + 30, std::max(shots[0].height(), shots[1].height()) + 180,
                 QImage::Format_RGB32);
    sheet.fill(Qt::lightGray);
    {
        // The inner scope ends the painter before the sheet is saved. The extra 30 pixels of width
        // are three margins of 10; the symbol starts 20 pixels below the taller shot's end, less
        // its top margin of 10.
        QPainter painter(&sheet);
        painter.drawImage(10, 10, shots[0]);
        painter.drawImage(20 + shots[0].width(), 10, shots[1]);
        painter.drawImage(10, sheet.height() - 160, symbol.scaled(symbol.size() * 2));
    }
    const QString path = QString::fromStdString(::testing::TempDir() + "symbol_library_zoom_1_and_2.png");
    EXPECT_TRUE(sheet.save(path));

    EXPECT_EQ(window->selectionLabel->text().trimmed(), "CR COIL");
    // The current-symbol picture holds the coil: more than the background.
    const QImage inner = symbol.copy(picture->contentsRect());
    // Counts the pixels that differ from the one at (1, 1), which is taken as background. The
    // threshold of 50 keeps a few stray pixels from passing for a drawn symbol.
    int32_t inked = 0;
    for (int y = 0; y < inner.height(); ++y)
        for (int x = 0; x < inner.width(); ++x) inked += inner.pixel(x, y) != inner.pixel(1, 1) ? 1 : 0;
    EXPECT_GT(inked, 50);

    // At the end the tab bar goes to the tabs file; separators typed become blanks.
    window->txtSymbolsSearchWords->setText("coil,relay");
    // Called directly, so that the tabs file can be read back before the program is stopped. The
    // comma separates entries in that text, so a typed one kept as it is would read as a further
    // entry.
    MainWindowUnload();
    EXPECT_EQ(LoadSymbolLibraryTabs(symbolLibraryTabsPath()), "All,coil relay");

    program.stop();
}

// The program started, its main window and the library window shown.
struct ProgramWithLibrary {
    // Has to be declared, because the constructor below suppresses the implicit one.
    ProgramWithLibrary() = default;
    // In a home folder `homeName` (say "josé").
    explicit ProgramWithLibrary(const QString& homeName) : program(homeName) {}

    program_test::ProgramInHome program;
    frmmain* main = nullptr;
    frmSymbolLibrary* window = nullptr;

    // Must succeed before `main` or `window` is used: false means that one of them was not made.
    // The fixed sizes keep the layout the same from run to run.
    bool start()
    {
        main = program.start(1280, 1024);
        if (!main) return false;
        main->resize(1000, 700);
        ShowSymbolLibraryWindow(-1);
        window = frmSymbolLibrary::existing();
        if (window) window->resize(520, 460);
        return window != nullptr;
    }
    void stop() { program.stop(); }
};

// Makes `shown` the active window; false when it did not become it in time.
bool activate(QWidget* shown)
{
    // activateWindow() only asks the window system, which may answer late or not at all.
    // setActiveWindow() tells Qt directly, and the wait covers the time until it has taken effect.
    shown->activateWindow();
    QApplication::setActiveWindow(shown);
    return event_pump::waitUntil([shown] { return QApplication::activeWindow() == shown; }, event_pump::kGenerousMs);
}

// The menu Alt and `letter` pressed on `target` opens (closed again), or nullptr.
QWidget* menuOpenedByAlt(QWidget* target, Qt::Key letter)
{
    QTest::keyClick(target, letter, Qt::AltModifier);
    event_pump::waitUntil([] { return QApplication::activePopupWidget() != nullptr; }, event_pump::kGenerousMs);
    // Taken before the popups are closed, as the result is meant for comparing pointers. An open
    // popup grabs the keyboard, so all of them must go before the next key is sent.
    QWidget* opened = QApplication::activePopupWidget();
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    settle();
    return opened;
}

// Qt keeps a window's shortcuts working while one of its tool windows is
// active: a key both windows bind did nothing at all. Each window's keys act
// while it is the active one.
TEST(SymbolLibraryInTheProgram, EachWindowsKeysActWhileItIsTheActiveWindow)
{
    ProgramWithLibrary program;
    ASSERT_TRUE(program.start());
    frmmain* main = program.main;
    frmSymbolLibrary* window = program.window;
    testing::MessageRecorder messages;
    FindTextPanel* findPanel = findTextPanel();
    ASSERT_NE(findPanel, nullptr);
    const auto press = [window](Qt::Key key) { QTest::keyClick(window->Picture1, key, Qt::ControlModifier); };

    testing::clickLibrarySymbol("CR COIL");
    ASSERT_TRUE(activate(window));
    const int32_t count = symbolLibrary().symbolCount;
    // Cleared first, so that a filled clipboard afterwards can only come from the key press.
    SetLibraryClipboardFilled(false);
    press(Qt::Key_C);
    EXPECT_TRUE(LibraryClipboardFilled()) << "Ctrl+C copied the symbol";
    press(Qt::Key_X);
    EXPECT_EQ(symbolLibrary().symbolCount, count - 1) << "Ctrl+X cut it";
    press(Qt::Key_V);
    EXPECT_EQ(symbolLibrary().symbolCount, count) << "Ctrl+V pasted it back";
    press(Qt::Key_A);
    // Entry 0 of the selection list is not a symbol, so its size is one more than the number
    // selected: 40 shown symbols give a size of 41.
    EXPECT_EQ(static_cast<int32_t>(symbolLibrary().selection.list.size()) - 1, symbolLibrary().grid.displayTotal)
        << "Ctrl+A selected every shown symbol";
    bool prompted = false;
    // Must be queued before the key press. Ctrl+F opens a modal prompt whose own event loop runs
    // until it is closed, so press() would not return; the timer fires inside that loop and clicks
    // the button that ends it.
    QTimer::singleShot(0, [&prompted] {
        if (auto* prompt = dynamic_cast<frmGetValues*>(QApplication::activeModalWidget())) {
            prompted = true;
            prompt->Command1(1).click();
        }
    });
    press(Qt::Key_F);
    EXPECT_TRUE(prompted) << "Ctrl+F asked for the symbol's name";
    EXPECT_FALSE(findPanel->isVisible()) << "the main window's Find Text did not run";

    // The main window active: its own keys, none of the library window's.
    ASSERT_TRUE(activate(main));
    // The copy and cut above filled it; without clearing it the check below could not tell whether
    // Ctrl+C reached the library window.
    SetLibraryClipboardFilled(false);
    main->picwindow(0).setFocus();
    QTest::keyClick(&main->picwindow(0), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(event_pump::waitUntil([findPanel] { return findPanel->isVisible(); }, event_pump::kGenerousMs))
        << "Ctrl+F showed the find panel";
    QTest::keyClick(&main->picwindow(0), Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(LibraryClipboardFilled()) << "no symbol copied";

    // A tool window without keys of its own: the main window's do nothing there.
    findPanel->hide();
    frmTestProbe* probe = testProbeWindow();
    ASSERT_NE(probe, nullptr);
    probe->show();
    ASSERT_TRUE(activate(probe));
    QTest::keyClick(probe, Qt::Key_F, Qt::ControlModifier);
    // There is no event to wait for when nothing should happen, so all pending ones are run before
    // checking that the panel stayed hidden.
    settle();
    EXPECT_FALSE(findPanel->isVisible());
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text;
    SetLibraryClipboardFilled(false);
    program.stop();
}

// Both windows have a File, an Edit and a View menu: Alt and the letter open
// the active window's own.
TEST(SymbolLibraryInTheProgram, AltAndAMenusLetterOpenTheActiveWindowsOwnMenu)
{
    ProgramWithLibrary program;
    ASSERT_TRUE(program.start());
    frmmain* main = program.main;
    frmSymbolLibrary* window = program.window;
    testing::MessageRecorder messages;
    // Finds a menu by its caption with the ampersand included, since that is how an action stores
    // it. Gives nullptr when the bar has no such menu.
    const auto mainMenu = [main](const QString& caption) -> QWidget* {
        for (QAction* action : main->menuBar()->actions())
            if (action->text() == caption) return action->menu();
        return nullptr;
    };
    const struct {
        Qt::Key letter;
        int32_t libraryMenu;
        QString caption;
    } menus[] = {{Qt::Key_F, librarymenu::kFileMenu, "&File"},
                 {Qt::Key_E, librarymenu::kEditMenu, "&Edit"},
                 {Qt::Key_V, librarymenu::kViewMenu, "&View"}};

    for (const auto& m : menus) {
        // Checked first because a missing menu and a key that opens nothing are both nullptr, and
        // would compare equal in the second loop.
        ASSERT_NE(mainMenu(m.caption), nullptr) << m.caption.toStdString();
        ASSERT_TRUE(activate(window));
        EXPECT_EQ(menuOpenedByAlt(window->Picture1, m.letter), window->menu(m.libraryMenu)) << m.caption.toStdString();
    }
    for (const auto& m : menus) {
        // Activated again on each pass, since opening and closing a popup may change which window
        // is active.
        ASSERT_TRUE(activate(main));
        main->picwindow(0).setFocus();
        EXPECT_EQ(menuOpenedByAlt(&main->picwindow(0), m.letter), mainMenu(m.caption)) << m.caption.toStdString();
    }
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text;
    program.stop();
}

// The symbol names of the library file the window has loaded, read from the file.
std::vector<std::string> namesInLoadedLibrary()
{
    // Reads the file and not the window's state, so a change counts only once it has reached the
    // disk.
    const std::string folder = programSettings().fileLocations[kSymbolLibraryFiles].folder;
    const auto image = ReadLibraryImage(JoinPath(folder, symbolLibrary().fileName));
    // One odd name instead of an empty list, so that a failed read does not look like an empty
    // library.
    if (!image) return {"(unreadable)"};
    std::vector<std::string> names;
    // The entries count from 1. Names are trimmed so they compare equal to names typed in a test
    // or shown in the window.
    for (int32_t i = 1; i <= image->count(); ++i) names.push_back(rw::le::trim(image->entries[i].name));
    return names;
}

bool holds(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The library folder of a home whose name holds a letter outside ASCII: the
// library's write check takes the path as the file system names it.
TEST(SymbolLibraryInTheProgram, NewLibraryPasteAndDeleteWorkUnderAnAccentedHome)
{
    ProgramWithLibrary program(QStringLiteral("jos\u00e9"));
    ASSERT_TRUE(program.start());
    frmSymbolLibrary* window = program.window;
    testing::MessageRecorder messages;
    // The settings hold the path with one byte per letter: the accented e is the single byte E9,
    // not the two bytes C3 A9 of UTF-8.
    ASSERT_NE(programSettings().fileLocations[kSymbolLibraryFiles].folder.find("jos\xE9"), std::string::npos)
        << "the library folder lies in the home";
    // Kept now, because making a library also loads it, and the shipped one has to be chosen again
    // by this name.
    const std::string shipped = rw::le::trim(libraryName());
    const std::vector<std::string> shippedNames = namesInLoadedLibrary();

    // Queued ahead of the command for the same reason as a prompt's answer: the dialog blocks
    // until it is closed. A failing ASSERT leaves only this lambda, not the test.
    QTimer::singleShot(0, [] {
        auto* dialog = dynamic_cast<frmCreateLibrary*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "no dialog to answer";
        dialog->txtDescription->setText(QStringLiteral("Test Lib"));
        dialog->txtFileName->setText(QStringLiteral("TESTLIB"));
        dialog->Command1[0]->click();
    });
    RunLibraryMenuCommand(*window, librarymenu::kNewLibrary);
    ASSERT_TRUE(messages.shown.empty()) << messages.shown.front().text;
    ASSERT_EQ(symbolLibrary().fileName, "TESTLIB.SLB");
    const std::vector<std::string> created = namesInLoadedLibrary();
    // A symbol the new library does not hold yet, so the paste adds an entry and does not meet one
    // of the same name.
    const auto notCreated = std::find_if(shippedNames.begin(), shippedNames.end(),
                                         [&](const std::string& name) { return !holds(created, name); });
    ASSERT_NE(notCreated, shippedNames.end()) << "a symbol the new library lacks";
    const std::string symbol = *notCreated;

    // Copied from the shipped library, pasted into the new one.
    window->chooseLibrary(shipped);
    testing::clickLibrarySymbol(symbol);
    ASSERT_TRUE(activate(window));
    SetLibraryClipboardFilled(false);
    QTest::keyClick(window->Picture1, Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(LibraryClipboardFilled());
    // Chosen by its description, while the state reports the file name with its extension. The
    // clipboard has to survive this change of library.
    window->chooseLibrary("Test Lib");
    ASSERT_EQ(symbolLibrary().fileName, "TESTLIB.SLB");
    ASSERT_TRUE(activate(window));
    QTest::keyClick(window->Picture1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text;
    const std::vector<std::string> pasted = namesInLoadedLibrary();
    EXPECT_TRUE(holds(pasted, symbol));
    // Exactly one entry more, so nothing was lost or written twice.
    EXPECT_EQ(pasted.size(), created.size() + 1);

    testing::clickLibrarySymbol(symbol);
    ASSERT_TRUE(activate(window));
    // The answer is set before the key press, because Delete asks for confirmation at once.
    messages.answer(msgbox::kResultYes);
    QTest::keyClick(window->Picture1, Qt::Key_Delete);
    ASSERT_EQ(messages.shown.size(), 1u) << messages.shown.back().text;
    EXPECT_EQ(messages.shown[0].text, "Send " + symbol + " to trash bin?");
    // Compares names and order, so the delete must undo the paste completely.
    EXPECT_EQ(namesInLoadedLibrary(), created);
    // The flag outlives this program run, so it is left empty for the tests that follow.
    SetLibraryClipboardFilled(false);
    program.stop();
}

} // namespace
} // namespace relaywright
