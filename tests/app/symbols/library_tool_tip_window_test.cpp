/*
 * Drives the real library window with mouse, wheel and dialog events and checks the tool tip over
 * its grid and the animated border on the selected cell. A move over a new cell starts a delay
 * timer, whose end shows the tip; further timers then step its picture and watch the pointer. Most
 * tests call the timer handlers directly instead of waiting, so each step happens at a known
 * moment. The hovered cell is kept between moves, so tests clear it before they return to the same
 * cell. The last test starts the whole program and saves a picture of the results.
 */
#include "app/controls/animated_border.h"
#include "app/controls/persistent_picture.h"
#include "app/dialogs/form_dialog.h"
#include "app/mainwindow/main_window.h"
#include "app/settings/settings.h"
#include "app/symbols/library_tool_tip_window.h"
#include "app/symbols/symbol_library_services.h"
#include "tests/app/editing/library_test_support.h"
#include "tests/app/event_pump.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_window_support.h"
#include "tests/app/symbols/symbol_library_test_support.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace relaywright {
namespace testing {

// The pointer at a pixel of `widget`, and a move without buttons there.
void movePointer(QWidget* widget, QPoint at)
{
    // The real pointer is moved as well as an event sent, because the placement of the tip reads
    // QCursor::pos().
    QCursor::setPos(widget->mapToGlobal(at));
    // The event needs the same point three times: relative to the widget, to its window and to the
    // screen.
    QMouseEvent move(QEvent::MouseMove, at, widget->mapTo(widget->window(), at), widget->mapToGlobal(at),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers at once, so the hover state can be checked as soon as this function
    // returns.
    QApplication::sendEvent(widget, &move);
}

} // namespace testing

namespace {

using event_pump::settle;

// The shown library window over the shipped standard library, the shipped
// class data in the engine (frames of the classes).
class LibraryToolTipWindow : public ::testing::Test {
protected:
    // The order matters: the folder is set before the chooser is filled from it, and a library is
    // chosen before the window is shown. The window is moved away from the screen's edge so the
    // tip gets its normal place.
    void SetUp() override
    {
        library_test::loadShippedClassData();
        testing::resetSymbolLibrary();
        programSettings().fileLocations[kSymbolLibraryFiles].folder =
            QCoreApplication::applicationDirPath().toStdString() + "/Symbol Libraries";
        window_ = &frmSymbolLibrary::instance();
        window_->fillLibraryChooser();
        window_->chooseLibrary("All Symbols");
        ShowSymbolLibraryWindow(-1);
        window_->move(100, 100);
        settle();
    }
    // The window and the library state are shared by all tests of the program, so both are put
    // back for the next one.
    void TearDown() override
    {
        ShowSymbolLibraryWindow(0);
        testing::resetSymbolLibrary();
    }

    SymbolLibraryState& library() { return symbolLibrary(); }
    LibraryToolTip& tip() { return window_->toolTip(); }
    // The tip's window may not exist yet, so the pointer is tested before visibility is asked.
    bool tipShown() { return tip().tip() && tip().tip()->isVisible(); }
    int32_t cellOf(const std::string& name)
    {
        // The name gives the symbol's directory index, which is then turned into its position in
        // the displayed order, the cell number.
        return library().GetLibraryDisplayIndexFromArrayIndex(FindLibrarySymbol(name));
    }
    QPoint centreOf(int32_t cell)
    {
        int32_t x = 0, y = 0;
        // cellOrigin answers false for a cell it cannot place; the failure is recorded and the
        // test goes on.
        EXPECT_TRUE(library().grid.cellOrigin(cell, x, y)) << cell;
        return {x + library().grid.box / 2, y + library().grid.box / 2};
    }
    // The pointer moved to a grid pixel (sent even where the platform would
    // drop a move to the position it reported last).
    void pointAt(QPoint gridPoint) { testing::movePointer(window_->Picture1, gridPoint); }
    // A rest on the cell whose delay has run out.
    void restOn(int32_t cell)
    {
        pointAt(centreOf(cell));
        // Checked before the handler is called by hand, so a move that started no delay fails here
        // instead of being hidden by the direct call.
        ASSERT_TRUE(tip().Timer1.isActive());
        tip().Timer1_Timer();
        ASSERT_TRUE(tipShown());
    }

    frmSymbolLibrary* window_ = nullptr;
    testing::MessageRecorder messages_;
};

TEST_F(LibraryToolTipWindow, ARestStartsTheDelayWhoseEndShowsTheTipAndEveryCellChangeRestartsIt)
{
    const int32_t cell = cellOf("CR COIL");
    window_->Picture1->setFocus();
    // Focus arrives through the event loop. It must be on the grid before the tip appears, or the
    // later check that the tip leaves it alone would prove nothing.
    ASSERT_TRUE(event_pump::waitUntil([&] { return window_->Picture1->hasFocus(); }, event_pump::kGenerousMs));
    pointAt(centreOf(cell));
    EXPECT_TRUE(tip().Timer1.isActive());
    EXPECT_EQ(tip().Timer1.interval(), 500);
    EXPECT_EQ(tip().hoveredCell, cell);
    EXPECT_FALSE(tipShown());
    tip().Timer1_Timer();
    ASSERT_TRUE(tipShown());
    frmSymbolLibraryToolTip& shown = *tip().tip();
    EXPECT_EQ(shown.SSPanel1_2->text(), " CR COIL ");
    EXPECT_TRUE(shown.HiTime1.isActive());
    EXPECT_EQ(shown.HiTime1.interval(), 50);
    // The offset of 5 left and 40 down holds because the window stands clear of the screen's
    // edges; near them the tip would be shifted.
    EXPECT_EQ(shown.pos(), QCursor::pos() + QPoint(-5, 40));
    settle();
    EXPECT_TRUE(window_->Picture1->hasFocus()) << "the tip never takes the focus";
    EXPECT_TRUE(window_->isActiveWindow());

    // Three frames: the step runs 1, 2, 3 and the picture changes with them.
    ASSERT_TRUE(tip().Timer2.isActive());
    // A copy of the image, which keeps these pixels when the tip draws the next frame into its own
    // picture.
    const QImage first = *shown.picDisplay->image();
    std::vector<int32_t> frames;
    for (int i = 0; i < 3; ++i) {
        tip().Timer2_Timer();
        frames.push_back(tip().frames().current());
    }
    // Frame 1 was drawn when the tip appeared and the sequence shows it twice, so the first step
    // gives 1 again and three steps are needed to reach frame 3.
    EXPECT_EQ(frames, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_NE(*shown.picDisplay->image(), first);

    // Moving within the cell changes nothing; the one-pixel gap is a cell of its own.
    pointAt(centreOf(cell) + QPoint(3, 3));
    EXPECT_TRUE(tipShown());
    int32_t x = 0, y = 0;
    library().grid.cellOrigin(cell, x, y);
    // The last pixel column of a cell's box is the gap, at zoom 1 column 37 of 38. It counts as
    // cell 0, and the change from the symbol's cell to 0 hides the tip.
    pointAt(QPoint(x + library().grid.box - 1, y + 5));
    EXPECT_FALSE(tipShown());
    EXPECT_TRUE(tip().Timer1.isActive()) << "restarted";
    EXPECT_EQ(tip().hoveredCell, 0);
    tip().Timer1_Timer();
    EXPECT_FALSE(tipShown()) << "the gap shows nothing";
    EXPECT_FALSE(tip().Timer1.isActive());
    pointAt(centreOf(cell));
    EXPECT_TRUE(tip().Timer1.isActive());

    // With the chooser's list dropped down nothing starts.
    window_->ctcomboLibraries->showPopup();
    settle();
    // The tip is reset and the pointer goes to a different cell, which would normally start the
    // delay, so the open list is the one thing holding it back.
    tip().reset();
    pointAt(centreOf(cell + 1));
    EXPECT_FALSE(tip().Timer1.isActive());
    window_->ctcomboLibraries->hidePopup();
}

TEST_F(LibraryToolTipWindow, PressScrollLibraryChangeHidingDialogsLeavingAndTouchingHideTheTip)
{
    // Each entry is one way to make the tip go away. They run in turn over the same window, so the
    // loop below has to restore the starting state before each of them.
    const std::vector<std::pair<const char*, std::function<void()>>> hiders = {
        {"a press", [&] { QTest::mouseClick(window_->Picture1, Qt::RightButton, {}, centreOf(2)); }},
        {"a wheel scroll",
         [&] {
             const QPoint at = centreOf(2);
             // An angle of -120 is one notch of the wheel downwards.
             QWheelEvent wheel(at, window_->Picture1->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                               Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(window_->Picture1, &wheel);
         }},
        {"another library chosen", [&] { window_->chooseLibrary("All Symbols"); }},
        {"the window hidden", [&] { ShowSymbolLibraryWindow(0); }},
        {"a modal dialog",
         [&] {
             FormDialog dialog(window_);
             // open returns at once, unlike exec, so the test can go on. The change of active
             // window comes through the event loop, hence the wait before the dialog is closed
             // again.
             dialog.open();
             dialog.activateWindow();
             EXPECT_TRUE(event_pump::waitUntil([&] { return !tipShown(); }, event_pump::kGenerousMs));
             dialog.reject();
         }},
        {"the pointer leaving the grid",
         [&] {
             // The pointer goes to a spot of the window outside the grid without any event to the
             // grid, so watch is called to compare the pointer's position itself.
             QCursor::setPos(window_->mapToGlobal(QPoint(5, 5)));
             tip().watch();
         }},
        {"a move over the tip", [&] { testing::movePointer(tip().tip()->SSPanel1_0, QPoint(20, 20)); }},
    };
    for (const auto& [what, hide] : hiders) {
        SCOPED_TRACE(what);
        // One of the entries hides the window, so it is shown again before each round.
        ShowSymbolLibraryWindow(-1);
        settle();
        tip().reset();
        // Without this the move in restOn could land on the cell already noted as hovered, which
        // starts no delay.
        tip().hoveredCell = 0;
        restOn(1);
        hide();
        EXPECT_FALSE(tipShown()) << what;
        // Hiding must stop both timers as well, or they would go on working on a tip nobody sees.
        EXPECT_FALSE(tip().tip()->HiTime1.isActive()) << what;
        EXPECT_FALSE(tip().Timer2.isActive()) << what;
    }
}

TEST_F(LibraryToolTipWindow, TheBorderMarksTheSelectedCellAndHandsItsMouseToTheGrid)
{
    ucAnimatedBorder& border = *window_->ucAnimatedBorderSymbolSelection;
    const int32_t box = library().grid.box;
    QTest::mouseClick(window_->Picture1, Qt::LeftButton, {}, centreOf(5));
    int32_t x = 0, y = 0;
    library().grid.cellOrigin(5, x, y);
    ASSERT_TRUE(border.isVisible());
    // The border is as large as a cell but shifted by one pixel, so its last column and row lie on
    // the first pixels of the neighbouring cells.
    EXPECT_EQ(border.geometry(), QRect(x + 1, y + 1, box, box));
    EXPECT_TRUE(border.timerAnimate.isActive());
    EXPECT_EQ(border.AnimationSpeed(), 72);
    EXPECT_EQ(border.picture()->pixel(box / 2, box / 2), qRgb(0, 0, 255)) << "the highlighted cell shows through";

    // The border's last column lies over the next cell: a press there selects it.
    QTest::mouseClick(border.BackGroundhWnd(), Qt::LeftButton, {}, QPoint(box - 1, box / 2));
    EXPECT_EQ(library().selection.selected(), library().directoryIndexAt(6));
    library().grid.cellOrigin(6, x, y);
    EXPECT_EQ(border.pos(), QPoint(x + 1, y + 1)) << "moved by the selection";
    // Moves over it reach the grid's hover with its offset added.
    tip().reset();
    // Cleared so that the move over the border is seen as entering cell 6.
    tip().hoveredCell = 0;
    testing::movePointer(border.BackGroundhWnd(), QPoint(box / 2, box / 2));
    EXPECT_EQ(tip().hoveredCell, 6);
    tip().Timer1_Timer();
    EXPECT_TRUE(tipShown());
    // The pointer is over the border, not directly over the grid, and the check of its position
    // must not take that for leaving.
    tip().watch();
    EXPECT_TRUE(tipShown()) << "the border counts as the grid";

    // A redraw of the rows hides it until the next selection.
    window_->ZoomLibraryProcedure(2.0F, kZoomAbsolute, 0);
    EXPECT_FALSE(border.isVisible());
    EXPECT_FALSE(border.timerAnimate.isActive());
}

// The program started against a fresh home folder: the tip over a symbol with
// three frames, and the border on the selected cell at zoom 1 and 2.
TEST(LibraryToolTipScreenshot, TheTipOverAThreeFrameSymbolAndTheBorderAtZoomOneAndTwo)
{
    program_test::ProgramInHome program;
    frmmain* main = program.start(1280, 1024);
    ASSERT_NE(main, nullptr);
    // The program's start has to have made the window already; this test does not create it.
    frmSymbolLibrary* window = frmSymbolLibrary::existing();
    ASSERT_NE(window, nullptr);
    ShowSymbolLibraryWindow(-1);
    window->setGeometry(300, 200, 420, 360);
    settle();
    testing::clickLibrarySymbol("CR COIL");
    settle();
    ucAnimatedBorder& border = *window->ucAnimatedBorderSymbolSelection;
    QImage borders[2];
    for (int zoom = 1; zoom <= 2; ++zoom) {
        window->ZoomLibraryProcedure(static_cast<float>(zoom), kZoomAbsolute, 0);
        // Zooming redraws the rows and hides the border, so the symbol is clicked again at each
        // zoom to bring it back.
        testing::clickLibrarySymbol("CR COIL");
        // Three ticks by hand bring the animation forward by a fixed amount instead of depending
        // on elapsed time.
        for (int tick = 0; tick < 3; ++tick) border.timerAnimate_Timer();
        settle();
        ASSERT_TRUE(border.isVisible());
        // Takes in 20 pixels around the border so the neighbouring cells show, then enlarges the
        // result three times to make single pixels visible.
        const QRect around = border.geometry().adjusted(-20, -20, 20, 20);
        borders[zoom - 1] = window->Picture1->grab(around).toImage().scaled(around.size() * 3);
    }

    LibraryToolTip& tip = window->toolTip();
    const int32_t cell = symbolLibrary().GetLibraryDisplayIndexFromArrayIndex(FindLibrarySymbol("CR COIL"));
    int32_t x = 0, y = 0;
    symbolLibrary().grid.cellOrigin(cell, x, y);
    const QPoint at(x + 4, y + 4);
    // The clicks above may have left this cell noted as hovered; clearing it makes the move count
    // as a new cell.
    tip.hoveredCell = 0;
    testing::movePointer(window->Picture1, at);
    tip.Timer1_Timer();
    ASSERT_TRUE(tip.tip() && tip.tip()->isVisible());
    EXPECT_FALSE(tip.tip()->SSPanel1_1->text().trimmed().isEmpty()) << "the class type's name";
    QImage frames[3];
    // Round 0 does nothing; the three steps after it bring up frames 1, 2 and 3, and each grab is
    // stored under its frame number less one.
    for (int step = 0; step < 4; ++step) {
        if (step > 0) tip.Timer2_Timer();
        if (step > 0) frames[tip.frames().current() - 1] = tip.tip()->grab().toImage();
    }
    EXPECT_NE(frames[0], frames[1]);
    EXPECT_NE(frames[1], frames[2]);

    // Three frames with four gaps of 10 need 40 extra pixels, two borders with three gaps need 30;
    // the wider row sets the width.
    const int width = std::max(frames[0].width() * 3 + 40, borders[0].width() + borders[1].width() + 30);
    QImage sheet(width, frames[0].height() + std::max(borders[0].height(), borders[1].height()) + 40,
                 QImage::Format_RGB32);
    sheet.fill(Qt::lightGray);
    {
        // The painter lives in its own block so that it has finished with the sheet before the
        // sheet is saved.
        QPainter painter(&sheet);
        for (int f = 0; f < 3; ++f) painter.drawImage(10 + f * (frames[0].width() + 10), 10, frames[f]);
        painter.drawImage(10, frames[0].height() + 30, borders[0]);
        painter.drawImage(20 + borders[0].width(), frames[0].height() + 30, borders[1]);
    }
    const QString path = QString::fromStdString(::testing::TempDir() + "library_tool_tip_and_border.png");
    EXPECT_TRUE(sheet.save(path));
    program.stop();
}

} // namespace
} // namespace relaywright
