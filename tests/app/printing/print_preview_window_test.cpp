// The diagram print preview window in the real program (offscreen) on the
// PDF file printer: opened from the File menu, pages chosen on the overview
// and printed, the wheel, the range boxes, the pages-selected label, the
// page options dialog and what Close writes; and the pictures of the window
// and of the options dialog.

#include "app/dialogs/message_box.h"
#include "app/printing/print_options_dialog.h"
#include "app/printing/print_preview_window.h"
#include "app/printing/printers.h"
#include "app/settings/settings.h"
#include "app/settings/settings_ini.h"
#include "bench/large_diagram.h"
#include "engine/rw16.h"
#include "shared/vbmath.h"
#include "tests/app/circuit/run_test_clock.h"
#include "tests/app/event_pump.h"
#include "tests/app/modal_windows.h"
#include "tests/app/message_recorder.h"
#include "tests/app/printing/print_preview_test_support.h"
#include "tests/app/printing/printing_test_support.h"
#include "tests/app/program_window_support.h"
#include "tests/full_file_system.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

namespace relaywright {
namespace {

using event_pump::kGenerousMs;

using modal_windows::whenModal;

// Starts the whole program in a home folder of its own, opens the preview from its menu and works
// it by clicks, keys and wheel events. A test calls openFixture first, since the preview reads the
// settings as it opens, then hands printTheDiagram a function that runs while the modal window is
// up. What is left afterwards is checked in the settings file, in the job folder and in the
// recorded messages. The environment variable, the printer collection and the engine's legend
// outlive the window, so the fixture puts them back.
class PrintPreviewWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* variable = std::getenv(kPdfPrinterFolderVariable);
        // Copied into a string at once, because the pointer from getenv may not survive the setenv
        // that follows.
        savedVariable_ = variable ? std::optional<std::string>(variable) : std::nullopt;
        setenv(kPdfPrinterFolderVariable, jobs_.path().toLocal8Bit().constData(), 1);
        // The collection is swapped before the program starts, so start-up already meets the PDF
        // printer with this test's job folder.
        previousPrinters_ = SetPrinterCollection(makeSystemPrinterCollection());
        main_ = program_.start();
        ASSERT_NE(main_, nullptr);
        program_test::ProgramInHome::showSingleWindow(*main_, 1000, 700);
        // Recording starts after the start-up, so the messages that tests count come from the
        // preview.
        messages_.emplace();
        savedReverse_ = programSettings().app.ReverseMouseWheel;
    }
    void TearDown() override
    {
        programSettings().app.ReverseMouseWheel = savedReverse_;
        // The legend lies in the engine's global arrays and would show up in the next test's print
        // if it were left.
        SIZELEGENDOBJECTARRAY(0);
        for (int32_t which = 1; which <= 4; ++which) ACCESSLEGENDSIZE(1, which, 0);
        // The recorder goes before the program is stopped, the reverse of the order in SetUp.
        messages_.reset();
        program_.stop();
        SetPrinterCollection(std::move(previousPrinters_));
        // A variable that was not set is removed again instead of being left empty, as the two are
        // different to getenv.
        if (savedVariable_) {
            setenv(kPdfPrinterFolderVariable, savedVariable_->c_str(), 1);
        } else {
            unsetenv(kPdfPrinterFolderVariable);
        }
    }

    // The generated diagram with a page-number legend; the PDF file printer
    // at Letter, 300 dpi, and these print options.
    void openFixture(const std::string& printOptions, int32_t rungs = 40, int32_t columns = 8)
    {
        // Diagram and legend go straight into the engine and not through a file, so the program
        // must be running by now.
        bench::buildLargeDiagram(rungs, columns);
        testing::addPageNumberLegendObject(0, 0, 150, 20);
        // Appended, so what the file already holds stays, and the leading line break keeps the
        // section header on a line of its own. The caller's options come last and so fall under
        // [Print Options].
        std::ofstream(MainSettingsFile(), std::ios::binary | std::ios::app)
            << "\n[Diagram Printer]\nName=PDF File Printer\nPaper Index=1\nPrint Quality=300\nOrientation=1\n"
               "Copies=1\nColorMode=2\n[Print Options]\n"
            << printOptions;
    }

    // Runs File > Print The Diagram...; `inWindow` acts in the window, which it leaves open or closes.
    void printTheDiagram(const std::function<void(frmDiagramPrintPreview&)>& inWindow)
    {
        bool ran = false;
        // Set up before the menu item is triggered, because trigger() does not return until the
        // modal window has closed.
        whenModal<frmDiagramPrintPreview>([&](frmDiagramPrintPreview& window) {
            ran = true;
            // Qt gives keyboard focus to widgets of the active window, which the tests of the text
            // boxes and the Tab key depend on.
            QApplication::setActiveWindow(&window);
            // The thumbnails are drawn after the window has opened, so the test's actions wait for
            // the first of them.
            ASSERT_TRUE(event_pump::waitUntil([&] { return window.thumbnail(1, 1) != nullptr; }, kGenerousMs));
            inWindow(window);
            // A window left open would keep the trigger() call below from returning.
            if (window.isVisible()) window.cmdClose->click();
        });
        // The item is found by the start of its text and must be enabled; if several match, the
        // last one is taken.
        QAction* item = nullptr;
        for (QAction* action : main_->findChildren<QAction*>())
            if (action->text().startsWith(QStringLiteral("Print The Diagram...")) && action->isEnabled()) item = action;
        ASSERT_NE(item, nullptr);
        item->trigger();
        event_pump::settle();
        // Without this a preview that failed to open would pass, as the checks inside the function
        // would not have run.
        EXPECT_TRUE(ran);
    }

    std::string setting(const char* key) const
    {
        return iniText(GetIniValue("", kPrintOptionsSection, key, std::string("<none>"), kIniText));
    }
    // Whether the settings file holds this line as it stands.
    static bool settingsLine(const std::string& line)
    {
        std::ifstream in(MainSettingsFile(), std::ios::binary);
        // The file is read as bytes, so the carriage return of a CRLF line end is taken off before
        // comparing.
        for (std::string read; std::getline(in, read);) {
            if (!read.empty() && read.back() == '\r') read.pop_back();
            if (read == line) return true;
        }
        return false;
    }
    int32_t jobCount() const { return static_cast<int32_t>(QDir(jobs_.path()).entryList({"*.pdf"}).size()); }

    // Sends the event straight to the widget, aimed at its middle. 120 is one notch; a negative
    // delta turns towards the user.
    static void wheel(QWidget* target, int delta, Qt::KeyboardModifiers modifiers)
    {
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    }
    // The page's place comes from the window's own geometry and scroll position, so the click
    // still hits after a zoom or a scroll. The middle of the page must be in view.
    static void clickPage(frmDiagramPrintPreview& window, int32_t row, int32_t column)
    {
        const QPoint scroll = window.scroll();
        QTest::mouseClick(window.picOverview1, Qt::LeftButton, {},
                          window.pageGeometry().pageRect(row, column, scroll.x(), scroll.y()).center());
    }

    program_test::ProgramInHome program_;
    frmmain* main_ = nullptr;
    std::optional<testing::MessageRecorder> messages_;
    QTemporaryDir jobs_;
    std::unique_ptr<PrinterCollection> previousPrinters_;
    std::optional<std::string> savedVariable_;
    bool savedReverse_ = false;
};

TEST_F(PrintPreviewWindow, TwoPagesClickedOffAreLeftOutOfThePrintAndCloseWritesItsKeys)
{
    // At scale 0.8 the 18 rungs and 14 columns need two pages each way, the smallest grid in which
    // whole rows and columns can be told apart.
    openFixture("Page Usage=1\nBorder=1\nLegend=1\nScale=0.8\nZoom=0.25\n", 18, 14);
    const QString out = QString::fromStdString(::testing::TempDir());
    printTheDiagram([&](frmDiagramPrintPreview& window) {
        // A reference, so it shows the state as it stands after each action.
        const PreviewState& s = window.preview()->state;
        ASSERT_EQ(s.totalRows, 2);
        ASSERT_EQ(s.totalCols, 2);
        EXPECT_EQ(window.lblTotalPagesSelected->text(), QStringLiteral("( 4 Pages Selected )"));
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Diagram Print"));
        // The last page's thumbnail is awaited so that the picture saved below shows four finished
        // pages.
        ASSERT_TRUE(event_pump::waitUntil([&] { return window.thumbnail(2, 2) != nullptr; }, kGenerousMs));
        // Pages are numbered along the rows: (1, 2) is page 2 and (1, 1) page 1, which leaves
        // pages 3 and 4.
        clickPage(window, 1, 2);
        EXPECT_EQ(window.lblTotalPagesSelected->text(), QStringLiteral("( 3 Pages Selected )"));
        EXPECT_TRUE(window.frameShown(1, 1));
        EXPECT_FALSE(window.frameShown(1, 2));
        window.grab().save(out + "print_preview_window.png");
        clickPage(window, 1, 1);
        EXPECT_EQ(window.lblTotalPagesSelected->text(), QStringLiteral("( 2 Pages Selected )"));
        // The second between pages passes on the held engine clock.
        testing::EngineTestClock clock;
        QTimer pause;
        // The held clock moves on by 250 at every tick, so four ticks of 5 ms stand for the second
        // between two pages.
        QObject::connect(&pause, &QTimer::timeout, [&clock] { clock.advance(250); });
        pause.start(5);
        window.cmdPrint->click();
        // A size unlike the opening one, so the form width and height checked below must come from
        // Close.
        window.resize(760, 560);
    });
    // Each printed page is a job of its own, so job-2 holds the second selected page, which is
    // page 4.
    EXPECT_EQ(jobCount(), 2) << "pages 3 and 4";
    // The result is empty where the tool is not available, and the text check is then left out.
    if (const std::optional<QString> text = testing::runPdfTool("pdftotext", {jobs_.filePath("job-2.pdf"), "-"})) {
        // The legend counts the pages of the whole grid, not the two that were selected.
        EXPECT_TRUE(text->contains(QStringLiteral("Page 4 of 4"))) << "the legend of the last page";
    }
    EXPECT_TRUE(messages_->shown.empty());
    EXPECT_EQ(setting("Scale"), "0.8");
    EXPECT_EQ(setting("Zoom"), "0.25");
    // The fixture did not set a pen width; Close writes the options it holds, defaults included.
    EXPECT_EQ(setting("Pen Width"), "1");
    // The form's size is stored as fifteen times its pixels: 760 becomes 11400 and 560 becomes
    // 8400.
    EXPECT_EQ(setting("Form Width"), std::to_string(760 * 15));
    EXPECT_EQ(setting("Form Height"), std::to_string(560 * 15));
    EXPECT_NE(setting("Form State"), "<none>");
}

// Qt's PDF output reports no failed write: a job printed onto a full disk
// is told as the printer's error and leaves no file; the same job onto a
// good folder is a PDF pdfinfo reads.
TEST_F(PrintPreviewWindow, AJobOntoAFullDiskIsToldAndLeavesNoFile)
{
    testing_support::FullFileSystem full;
    if (!full.mounted()) GTEST_SKIP() << "mounting a small tmpfs needs root";
    openFixture("Zoom=0.5\n", 10, 6);
    const auto print = [&](const QString& folder) {
        // Points the same printer at another folder after SetUp has made the collection, so the
        // folder must be looked up later than that. TearDown puts the variable back.
        setenv(kPdfPrinterFolderVariable, folder.toLocal8Bit().constData(), 1);
        printTheDiagram([&](frmDiagramPrintPreview& window) {
            testing::EngineTestClock clock; // the pause between pages passes on the held clock
            QTimer pause;
            QObject::connect(&pause, &QTimer::timeout, [&clock] { clock.advance(250); });
            pause.start(5);
            window.cmdPrint->click();
            // The failed job must release the controls just as a good one does, or the user could
            // not try again.
            EXPECT_TRUE(window.cmdPrint->isEnabled()) << "the controls come back";
        });
    };
    print(full.path());
    ASSERT_EQ(messages_->shown.size(), 1u);
    EXPECT_EQ(messages_->shown[0].text,
              "An error has occurred while accessing the printer. Check to make sure the printer is ready.");
    // Apart from the file that fills the disk nothing may remain, not even a PDF begun and broken
    // off.
    EXPECT_EQ(full.leftBesideFiller(), QStringList{});

    print(jobs_.path());
    // The count stays at the one message of the first job, so the good job added none; a failure
    // prints the text of the last one.
    EXPECT_EQ(messages_->shown.size(), 1u) << messages_->shown.back().text;
    ASSERT_GE(jobCount(), 1);
    if (const std::optional<QString> info = testing::runPdfTool("pdfinfo", {jobs_.filePath("job-1.pdf")})) {
        EXPECT_TRUE(info->contains(QStringLiteral("Pages:"))) << info->toStdString();
    }
}

TEST_F(PrintPreviewWindow, CtrlWheelZoomsShiftWheelRescalesAndTheGridFollows)
{
    // No scale is given, so it starts at the default of 1, from which the wheel steps below count.
    openFixture("Zoom=0.5\n");
    // Kept outside the function because the window and its state are gone when the settings are
    // checked.
    float zoomAtClose = 0;
    printTheDiagram([&](frmDiagramPrintPreview& window) {
        PreviewState& s = window.preview()->state;
        // A page's tip, a quarter second after the mouse came to rest on it.
        const QPointF onPage = window.pageGeometry().pageRect(1, 1, 0, 0).center();
        QMouseEvent move(QEvent::MouseMove, onPage, window.picOverview1->mapToGlobal(onPage), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        // The move is sent directly and no further one follows, so the mouse counts as resting on
        // the page.
        QApplication::sendEvent(window.picOverview1, &move);
        ASSERT_TRUE(event_pump::waitUntil([&] { return window.ctTips1->isVisible(); }, kGenerousMs));
        EXPECT_EQ(window.ctTips1->text().toStdString(), pageTipText(1, 1, true));

        wheel(window.picOverview1, -120, Qt::ControlModifier); // towards the user
        EXPECT_FLOAT_EQ(s.options.zoom, 0.51f);
        EXPECT_EQ(window.lblZoomValue->text(), QStringLiteral("51%"));
        // The setting is looked up at each wheel event, so the change takes effect while the
        // window is open: two turns the same way as before now go from 0.51 to 0.49.
        programSettings().app.ReverseMouseWheel = true;
        wheel(window.picOverview1, -120, Qt::ControlModifier);
        wheel(window.picOverview1, -120, Qt::ControlModifier);
        EXPECT_FLOAT_EQ(s.options.zoom, 0.49f);
        // The thumbnail is rounded with halves to even, so the expectation has to use the same
        // rounding.
        EXPECT_EQ(window.pageGeometry().thumbWidth, rw::roundHalfEven(s.pageWidth * 0.49));

        // Zoom Out held: a step at the press, more while held, none after the release.
        QToolButton* zoomOut = window.toolbarItem(window.cttbZoom, 2);
        QTest::mousePress(zoomOut, Qt::LeftButton);
        EXPECT_FLOAT_EQ(s.options.zoom, 0.48f);
        // The release comes after at least three more repeats; how many follow before it depends
        // on timing, which is why the limit is an inequality.
        ASSERT_TRUE(event_pump::waitUntil([&] { return s.options.zoom <= 0.45f; }, kGenerousMs));
        QTest::mouseRelease(zoomOut, Qt::LeftButton);
        EXPECT_FALSE(window.timerZoom.isActive());
        // The exact value at the release is not known beforehand, so it is noted here for the
        // check of what Close wrote.
        zoomAtClose = s.options.zoom;

        programSettings().app.ReverseMouseWheel = false;
        const int32_t rowsBefore = s.totalRows;
        // One event carrying fifty notches makes fifty steps of 0.01, from 1 down to 0.5, and not
        // a single one.
        wheel(window.picOverview1, 50 * 120, Qt::ShiftModifier); // 50 notches away: scale 0.5
        EXPECT_FLOAT_EQ(s.options.scale, 0.5f);
        EXPECT_EQ(window.ctnScaleValue->text(), QStringLiteral("50"));
        // At half scale a page holds more rungs, so fewer page rows are needed, and the overview's
        // geometry must show the same count.
        EXPECT_LT(s.totalRows, rowsBefore);
        EXPECT_EQ(window.pageGeometry().rows, s.totalRows);

        // A typed 450 % becomes 300 %.
        window.ctnScaleValue->setText(QStringLiteral("450"));
        // The text alone changes nothing; Return makes the box take it, and the box then shows the
        // limited value.
        QTest::keyClick(window.ctnScaleValue, Qt::Key_Return);
        EXPECT_FLOAT_EQ(s.options.scale, 3.0f);
        EXPECT_EQ(window.ctnScaleValue->text(), QStringLiteral("300"));
        EXPECT_EQ(window.pageGeometry().rows, s.totalRows);

        // Typed and left by Tab: the scale is taken as on a click elsewhere.
        window.ctnScaleValue->setFocus(Qt::MouseFocusReason);
        // Selected so that the typed digits replace the 300 instead of being added to it.
        window.ctnScaleValue->selectAll();
        QTest::keyClicks(window.ctnScaleValue, QStringLiteral("150"));
        QTest::keyClick(window.ctnScaleValue, Qt::Key_Tab);
        EXPECT_FALSE(window.ctnScaleValue->hasFocus());
        EXPECT_FLOAT_EQ(s.options.scale, 1.5f);
    });
    EXPECT_TRUE(messages_->shown.empty());
    EXPECT_EQ(setting("Zoom"), iniSingleText(zoomAtClose));
    // The scale taken last, by leaving the box with Tab, is the one Close writes.
    EXPECT_EQ(setting("Scale"), "1.5");
}

TEST_F(PrintPreviewWindow, ARungsFromAboveRungsToIsRefusedAndNoSelectedPagePrintsNothing)
{
    openFixture("");
    printTheDiagram([&](frmDiagramPrintPreview& window) {
        PreviewState& s = window.preview()->state;
        // The rung and column boxes can be typed into once the specific range is chosen.
        window.optRange[1]->click();
        ASSERT_TRUE(window.txtRungs[0]->isEnabled());
        const auto enter = [](QLineEdit* box, const char* text) {
            box->setFocus(Qt::MouseFocusReason);
            box->setText(QString::fromLatin1(text));
            QTest::keyClick(box, Qt::Key_Return);
            // Lets queued events run, so that a message and the return of the focus are done
            // before the checks.
            event_pump::settle();
        };
        // The end is lowered first, so that the 20 entered below lies past it though it is within
        // the diagram's 40 rungs.
        enter(window.txtRungs[1], "12");
        EXPECT_EQ(s.specific.lastRung, 12);
        // While the specific range is chosen, an accepted value goes into the effective range as
        // well, from which the pages are laid out.
        EXPECT_EQ(s.effective.lastRung, 12);
        enter(window.txtRungs[0], "20");
        ASSERT_EQ(messages_->shown.size(), 1u);
        EXPECT_EQ(messages_->shown[0].text,
                  "The starting rung number must be equal to or smaller then the ending rung number.");
        // The refused value is replaced by the one still in force, so box and state agree again.
        EXPECT_EQ(window.txtRungs[0]->text(), QStringLiteral("1"));
        EXPECT_EQ(s.specific.firstRung, 1);
        EXPECT_TRUE(window.txtRungs[0]->hasFocus()) << "the box is focused again";
        messages_->shown.clear();
        // Tab leaves the box as a click elsewhere does: the same check runs.
        window.txtRungs[0]->selectAll();
        // The box holds the focus from the refusal, so the keys go to it without another click.
        QTest::keyClicks(window.txtRungs[0], QStringLiteral("20"));
        QTest::keyClick(window.txtRungs[0], Qt::Key_Tab);
        event_pump::settle();
        ASSERT_EQ(messages_->shown.size(), 1u);
        EXPECT_EQ(window.txtRungs[0]->text(), QStringLiteral("1"));
        messages_->shown.clear();

        window.toolbarItem(window.cttbToolbar, 4)->click(); // Unselect All Pages
        EXPECT_EQ(window.lblTotalPagesSelected->text(), QStringLiteral("( 0 Pages Selected )"));
        window.cmdPrint->click();
        // Print with no page selected tells the user and starts no job, as the empty job folder
        // confirms after closing.
        ASSERT_EQ(messages_->shown.size(), 1u);
        EXPECT_EQ(messages_->shown[0].text, "You don't have any pages selected for printing.");
    });
    EXPECT_EQ(jobCount(), 0);
}

TEST_F(PrintPreviewWindow, PageOptionsCancelWritesNothingAndOkUnchangedWritesWithoutRecomputing)
{
    openFixture("Legend=0\n");
    const QString out = QString::fromStdString(::testing::TempDir());
    printTheDiagram([&](frmDiagramPrintPreview& window) {
        // The answer to the dialog is set up before the click that opens it, because the click
        // does not return while the dialog is up.
        whenModal<frmDiagramPrintOptions>([](frmDiagramPrintOptions& dialog) { dialog.cmdCancel->click(); });
        window.cmdPageOptions->click();
        // The fixture wrote no such key, so its absence shows that Cancel stored nothing.
        EXPECT_EQ(setting("Page Usage"), "<none>");

        // The thumbnail must be there before the dialog opens, or its presence afterwards would
        // prove nothing.
        ASSERT_TRUE(event_pump::waitUntil([&] { return window.thumbnail(1, 1) != nullptr; }, kGenerousMs));
        whenModal<frmDiagramPrintOptions>([&](frmDiagramPrintOptions& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("  Print Options"));
            EXPECT_EQ(dialog.frameLegend->title(), QStringLiteral("Legend"));
            EXPECT_TRUE(dialog.ctchkClipDrawingObjects->isEnabled());
            EXPECT_FALSE(dialog.ctoptBorder[1]->isEnabled());
            // Page usage 1 turns clipping off and makes the border choices available, which the
            // next clicks need.
            dialog.ctoptPageUsage[1]->click();
            EXPECT_FALSE(dialog.ctchkClipDrawingObjects->isEnabled());
            EXPECT_TRUE(dialog.ctoptLegend[1]->isEnabled());
            dialog.ctoptBorder[1]->click();
            dialog.ctoptBorderStyle[3]->click();
            dialog.grab().save(out + "print_options_dialog.png");
            // The choices are put back to what they were at the opening, so OK finds the same
            // options although the buttons were used.
            dialog.ctoptPageUsage[0]->click();
            dialog.ctoptBorder[0]->click();
            dialog.ctoptBorderStyle[1]->click();
            dialog.cmdOk->click();
        });
        window.toolbarItem(window.cttbToolbar, 2)->click(); // Page Options
        // Checked right after the dialog closes and without waiting, since pages laid out again
        // would lose their thumbnails until redrawn.
        EXPECT_NE(window.thumbnail(1, 1), nullptr) << "nothing changed: the pages are not laid out again";
    });
    // OK writes its keys even when nothing changed. Whole lines are compared because the blank
    // after the equals sign is part of what is stored.
    for (const char* line : {"Page Usage= 0", "Clip Drawing= 0", "Legend= 0", "Border= 0", "Border Type= 1"})
        EXPECT_TRUE(settingsLine(line)) << line;
}

// Opening while powered with a white power flow warns, until its box is ticked.
class PrintPreviewWindowLoad : public testing::PrintPreviewTest { };

// Uses the engine fixture without the running program, as the warning comes from creating the
// window and not from printing.
TEST_F(PrintPreviewWindowLoad, AWhitePowerFlowWarnsUntilTheBoxIsTicked)
{
    SIZEPOWERPOINTARRAY(1);
    rw::POWERPOINT white{};
    white.Active = 1;
    white.FlowColour = 15;
    // The point must be active and white and the power switch on before the window is created,
    // since the check runs at that moment.
    SETPOWERPOINTSTRUCTURE(1, white);
    SETGLBPOWERSWITCH(1);
    // Answers the message with OK and its box ticked; the tick is what gets stored.
    messages.answer(msgbox::kResultOk, 1);
    { frmDiagramPrintPreview window; }
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].checkText, "Don't show this message in the future.");
    EXPECT_EQ(messages.shown[0].title, "The Relaywright");
    // The tick is kept in the settings file, not in the window, so the second window, a new
    // object, finds it and stays silent.
    EXPECT_EQ(iniInt(GetIniValue("", "Messages", "Transformer White Color", 0.0, kIniNumber)), 1);
    { frmDiagramPrintPreview window; }
    EXPECT_EQ(messages.shown.size(), 1u) << "not again";
    // The switch belongs to the engine and outlives both windows.
    SETGLBPOWERSWITCH(0);
}

} // namespace
} // namespace relaywright
