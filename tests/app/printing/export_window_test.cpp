// The export window in the real program (offscreen): commands 61 and 70
// open it over the generated diagram; pages are chosen, a single page is
// aligned and dragged, and the PDF and the DXF are written by the built
// exporter (read back by pdfinfo and ezdxf); a missing or hung exporter,
// the nothing-to-export message, the temporary files and what close writes.
// Pictures: export_window_pdf.png, export_window_dxf.png and
// pdf_document_settings_mm.png in the test temporary folder.

#include "app/files/app_folders.h"
#include "app/options/file_browser.h"
#include "app/printing/export_window.h"
#include "app/printing/pdf_page_options_dialog.h"
#include "app/settings/settings.h"
#include "app/settings/settings_ini.h"
#include "bench/large_diagram.h"
#include "engine/rw16.h"
#include "platform/user/user.h"
#include "tests/app/event_pump.h"
#include "tests/app/modal_windows.h"
#include "tests/app/message_recorder.h"
#include "tests/app/printing/print_preview_test_support.h"
#include "tests/app/program_window_support.h"
#include "tests/full_file_system.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <fstream>
#include <iostream>
#include <functional>
#include <optional>

namespace relaywright {
namespace {

using event_pump::kGenerousMs;

using modal_windows::whenModal;

// Delivers the event at once, before returning. `button` is the one that changed and `buttons`
// those still held afterwards, so a release passes no held button and a move passes NoButton with
// the held one.
void sendMouse(QWidget& widget, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, QPointF(local), QPointF(widget.mapToGlobal(local)), button, buttons, modifiers);
    QApplication::sendEvent(&widget, &event);
}

// One text for a missing exporter, a cancelled export and a full disk, so the tests compare
// against this single copy.
const char* const kExportedDocumentError =
    "An error occurred while trying to save the exported document.\n\nIf the document is currently open in another "
    "application, then you will need to close it first before saving it.";

// Arguments go as a list without a shell, so paths with spaces need no quoting. A program that
// can't start gives an empty text, on which the callers' checks then fail.
std::string programOutput(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(kGenerousMs);
    return process.readAllStandardOutput().toStdString();
}

// Runs the program with its outside contacts replaced: the file browser answers from
// `targetFolder_` and `targetName_`, the PDF viewer only records paths, and the exporter is the
// one named by `exporter_`. The replacements read these members at each call, so a test can change
// the answer or the exporter while the window is open.
class ExportWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        main_ = program_.start();
        ASSERT_NE(main_, nullptr);
        program_test::ProgramInHome::showSingleWindow(*main_, 1000, 700);
        messages_.emplace();
        previousBrowser_ = SetFileBrowserHandler([this](const FileBrowserRequest& request) {
            browserModes_.push_back(request.mode);
            proposals_.push_back(request.name);
            return FileBrowserAnswer{false, targetFolder_.toStdString(), targetName_};
        });
        previousViewer_ = frmCreatePDF::SetPdfViewerOpener([this](const std::string& path) { viewed_.push_back(path); });
        // The temporary folder given here is the one `leftInTemp` lists. Were they to differ, the
        // checks for left-over files would pass without looking in the right place.
        frmCreatePDF::SetExportRunPlacesForTests([this] {
            return ExportRunPlaces{exporter_, appFolders().temporary};
        });
    }
    void TearDown() override
    {
        // The three hooks capture this fixture, so they must be gone before it is destroyed.
        frmCreatePDF::SetExportRunPlacesForTests(nullptr);
        frmCreatePDF::SetPdfViewerOpener(previousViewer_);
        SetFileBrowserHandler(previousBrowser_);
        // Legend objects added by a test live in global engine state. Emptying the array and
        // setting the four sizes to 0 keeps them from the next test's diagram.
        SIZELEGENDOBJECTARRAY(0);
        for (int32_t which = 1; which <= 4; ++which) ACCESSLEGENDSIZE(1, which, 0);
        messages_.reset();
        program_.stop();
    }

    // Appends, with a line break first, so the section header starts its own line whatever the
    // file ended with. Call it before `runExport`, as the window takes its settings when it opens.
    void settings(const std::string& text)
    {
        std::ofstream(MainSettingsFile(), std::ios::binary | std::ios::app) << "\n" << text;
    }

    // Runs the menu item; `inWindow` acts in the export window and leaves it open or closes it.
    void runExport(const char* item, const std::function<void(frmCreatePDF&)>& inWindow)
    {
        bool ran = false;
        // Has to be armed before the action is triggered, because the modal window holds `trigger`
        // until it closes.
        whenModal<frmCreatePDF>([&](frmCreatePDF& window) {
            ran = true;
            inWindow(window);
            // Closing here lets `trigger` return when the test left the window open. It also makes
            // the window write its settings, which tests read after `runExport`.
            if (window.isVisible()) window.reject();
        });
        QAction* action = nullptr;
        for (QMenu* menu : main_->findChildren<QMenu*>())
            if (menu->title() == QStringLiteral("&Export The Ladder Diagram"))
                for (QAction* a : menu->actions())
                    if (a->text().startsWith(QString::fromLatin1(item)) && a->isEnabled()) action = a;
        // Reached with null when no enabled entry of that menu begins with `item`, so a disabled
        // entry fails here and is not triggered.
        ASSERT_NE(action, nullptr) << item;
        action->trigger();
        event_pump::settle();
        // If the window never opened, the first message shown usually tells why, so it is added to
        // the failure text.
        EXPECT_TRUE(ran) << item << " " << shownText(0);
    }

    std::string shownText(size_t n) const { return messages_->shown.size() > n ? messages_->shown[n].text : "<none>"; }
    std::string setting(const char* section, const char* key) const
    {
        return iniText(GetIniValue("", section, key, std::string("<none>"), kIniText));
    }
    // Only these four extensions count as left over; other files in the folder are ignored.
    QStringList leftInTemp() const
    {
        return QDir(QString::fromStdString(appFolders().temporary)).entryList({"*.pdf", "*.dxf", "*.vdf", "*.dat"});
    }
    static void savePicture(QWidget& window, const char* name)
    {
        window.grab().save(QString::fromStdString(::testing::TempDir()) + name);
    }

    program_test::ProgramInHome program_;
    frmmain* main_ = nullptr;
    std::optional<testing::MessageRecorder> messages_;
    QTemporaryDir targets_;
    // Initialised from `targets_`, so it must stay declared after it.
    QString targetFolder_ = targets_.path();
    std::string targetName_ = "plant.pdf";
    std::string exporter_ = RW_EXPORTER_PROGRAM;
    std::vector<int32_t> browserModes_;
    std::vector<std::string> proposals_;
    std::vector<std::string> viewed_;
    FileBrowserHandler previousBrowser_;
    std::function<void(const std::string&)> previousViewer_;
};

TEST_F(ExportWindow, PdfOfTheSelectedPagesTwiceInOneOpening)
{
    bench::buildLargeDiagram(40, 8);
    testing::addPageNumberLegendObject(0, 0, 150, 20);
    settings("[PDF Export Settings]\nScale=2.5\nForm State=0\nForm Width=13500\nForm Height=9000\n");
    int32_t pages = 0;
    runExport("Portable Document Format (.pdf)...", [&](frmCreatePDF& window) {
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Export To PDF"));
        EXPECT_EQ(window.cmdExportFile->text(), QStringLiteral("Create PDF File..."));
        EXPECT_EQ(window.ctnScaleValue->text(), QStringLiteral("250%"));
        EXPECT_EQ(window.lblPageSettings->text(), QStringLiteral("8.5 x 11, Portrait"));
        ExportPageLayout& layout = *window.layout();
        pages = layout.PageRows * layout.PageCols;
        ASSERT_GT(pages, 2);
        // A click in the middle of page 2 unselects it.
        const int32_t row = 1 + 1 / layout.PageCols, column = 1 + 1 % layout.PageCols; // page 2
        // Pages count along the rows from 1, so page 2 has the zero-based index 1: with three
        // columns that is row 1, column 2, and with a single column row 2, column 1.
        const cad::Box second = layout.pageBox(row, column);
        const QPoint at = window.toPixel({(second.left + second.right) / 2, (second.bottom + second.top) / 2});
        // Press and release at the same pixel make a click, which toggles the page.
        sendMouse(*window.VDPro1, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        sendMouse(*window.VDPro1, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        EXPECT_FALSE(layout.selection().isSelected(row, column));
        EXPECT_EQ(window.lblTotalPages->text().toStdString(),
                  "Total Pages: " + std::to_string(pages) + ",   Selected: " + std::to_string(pages - 1));
        window.drawingMoved(at);
        window.showTip();
        // 47 characters are the first line with its line break. The wheel text after it is left to
        // the tests of the tip rules.
        EXPECT_EQ(window.tipText().substr(0, 47), "Page 2, click to select the page for printing.\n");
        window.VDPro1->repaint();
        savePicture(window, "export_window_pdf.png");

        // The export is over when the click returns, so its message and the window's state can be
        // checked right away.
        window.cmdExportFile->click();
        EXPECT_EQ(shownText(0), "The PDF document was exported successfully.");
        EXPECT_TRUE(window.isEnabled());
        EXPECT_FALSE(window.MessagePanel->isVisible());
        // Changes what the file browser answers next. The second export in the same opening shows
        // that the first left the window able to run again.
        targetName_ = "plant again.pdf";
        window.SavePDFDocument();
        EXPECT_EQ(shownText(1), "The PDF document was exported successfully.");
    });
    EXPECT_EQ(browserModes_, (std::vector<int32_t>{15, 15}));
    EXPECT_EQ(proposals_.at(0), "New Project(Ladder Diagram).pdf");
    // The name proposed the second time comes from the first answer. The browser's new answer,
    // "plant again.pdf", is given only after the proposal is recorded.
    EXPECT_EQ(proposals_.at(1), "plant.pdf") << "the remembered name, unchanged";
    EXPECT_EQ(viewed_.size(), 2u);
    const std::string info = programOutput("pdfinfo", {targets_.filePath("plant.pdf")});
    const QRegularExpressionMatch count = QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromStdString(info));
    // Page 2 was unselected, so the file holds one page less than the layout. Without output from
    // pdfinfo the count is 0 and fails, as more than two pages were required above.
    EXPECT_EQ(count.captured(1).toInt(), pages - 1) << info;
    EXPECT_TRUE(QFile::exists(targets_.filePath("plant again.pdf")));
    EXPECT_TRUE(leftInTemp().isEmpty()) << leftInTemp().join(" ").toStdString();
    EXPECT_EQ(setting("PDF Export Settings", "Scale"), "2.5");
    EXPECT_EQ(setting("PDF Export Settings", "Form State"), "0");
    // Was not in the stored text, so this is the default mode, several pages, written at close.
    EXPECT_EQ(setting("PDF Export Settings", "Page Output Type"), "1");
}

TEST_F(ExportWindow, NoPageSelectedAndTheViewerSetting)
{
    bench::buildLargeDiagram(20, 6);
    settings("[PDF Export Settings]\nScale=2\nOpen PDF Viewer=0\n");
    runExport("Portable Document Format (.pdf)...", [&](frmCreatePDF& window) {
        window.selectAllPages(false);
        EXPECT_FALSE(window.SavePDFDocument());
        EXPECT_EQ(shownText(0), "You do not have any pages selected for exporting. Please select at least one page.");
        // The refusal comes before the file browser is asked.
        EXPECT_TRUE(browserModes_.empty());
        // Single-page mode always counts one page.
        window.ctradioPageOutputType[0]->setChecked(true);
        EXPECT_TRUE(window.SavePDFDocument());
        EXPECT_EQ(shownText(1), "The PDF document was exported successfully.");
        // Triggered after the export, so the export ran with the viewer setting still 0. The entry
        // then turns the stored 0 into 1.
        window.openViewerItem->trigger();
    });
    EXPECT_TRUE(viewed_.empty()) << "viewer setting 0 opens nothing";
    EXPECT_EQ(setting("PDF Export Settings", "Open PDF Viewer"), "1") << "the menu entry toggled";
    EXPECT_EQ(setting("PDF Export Settings", "Page Output Type"), "0");
}

TEST_F(ExportWindow, SinglePageAlignmentsStepsAndDrags)
{
    bench::buildLargeDiagram(40, 8);
    settings("[PDF Export Settings]\nScale=3\nPage Output Type=0\nPage Align Horizontal=1\nPage Align Vertical=0\n");
    runExport("Portable Document Format (.pdf)...", [&](frmCreatePDF& window) {
        ExportPageLayout& layout = *window.layout();
        // The selection "Temp" holds the diagram's entities, so its box is what the page is
        // aligned to.
        const cad::Box diagram = layout.document().boundingBox(layout.document().selection("Temp")->entities);
        cad::Box page = layout.pageBox(1, 1);
        EXPECT_NEAR(page.left, diagram.left, 1e-9) << "upper/left at the first activation";
        EXPECT_NEAR(page.top, diagram.top, 1e-9);
        // The toolbar's index is the vertical setting, and the action's index is the horizontal
        // setting less one: vertical 0 and horizontal 1 are toolbar 0, action 0.
        EXPECT_TRUE(window.cttbAlignPage[0]->actions()[0]->isChecked());

        window.cttbAlignPage[2]->actions()[2]->trigger(); // lower/right
        page = layout.pageBox(1, 1);
        EXPECT_NEAR(page.right, diagram.right, 1e-9);
        // The bottoms meet exactly because this diagram has no legend; a legend would put the
        // page's bottom lower by its height.
        EXPECT_NEAR(page.bottom, diagram.bottom, 1e-9);
        EXPECT_FALSE(window.cttbAlignPage[0]->actions()[0]->isChecked());

        // One pixel in drawing units, the distance a single move step covers.
        const double step = 1.0 / window.document().view.scale;
        window.moveItem(2);
        EXPECT_NEAR(layout.pageBox(1, 1).left, page.left + step, 1e-9);

        // A Shift drag that starts downwards stays vertical.
        page = layout.pageBox(1, 1);
        const QPoint start = window.toPixel({(page.left + page.right) / 2, (page.bottom + page.top) / 2});
        // The events carry Shift only in their modifiers. The program's own key state is a
        // separate matter, so it is told as well, and told again after the drag.
        user::NotifyKeyDown(user::VK_SHIFT);
        // Each move once the one before has moved the page.
        const std::vector<QPoint> moves{start + QPoint(3, 20), start + QPoint(60, 25)};
        size_t sent = 0;
        double lastTop = page.top;
        // Sends one move, then polls every 5 ms until the page's top has changed before sending
        // the next, and releases the button after the last. Any move added to the list must
        // therefore change the height, since a purely sideways one would never be noticed.
        std::function<void()> next = [&] {
            const double top = layout.pageBox(1, 1).top;
            if (sent > 0 && top == lastTop) {
                QTimer::singleShot(5, next);
                return;
            }
            lastTop = top;
            if (sent == moves.size()) {
                sendMouse(*window.VDPro1, QEvent::MouseButtonRelease, moves.back(), Qt::LeftButton, Qt::NoButton,
                          Qt::ShiftModifier);
                return;
            }
            sendMouse(*window.VDPro1, QEvent::MouseMove, moves[sent++], Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
            QTimer::singleShot(5, next);
        };
        // The press returns only when the drag is over, so the moves and the release must be
        // queued before it. That also keeps the locals captured by reference alive while they are
        // used.
        QTimer::singleShot(0, next);
        sendMouse(*window.VDPro1, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
        user::NotifyKeyUp(user::VK_SHIFT);
        const cad::Box dragged = layout.pageBox(1, 1);
        EXPECT_NEAR(dragged.left, page.left, 1e-9) << "no sideways move";
        // Pixels count downwards and drawing units upwards, so ending 25 pixels lower takes 25
        // steps off the top.
        EXPECT_NEAR(dragged.top, page.top - 25 * step, 1e-6);

        // A right-button drag moves nothing.
        QTimer::singleShot(0, [&] {
            sendMouse(*window.VDPro1, QEvent::MouseMove, start + QPoint(40, 40), Qt::NoButton, Qt::RightButton);
            sendMouse(*window.VDPro1, QEvent::MouseButtonRelease, start + QPoint(40, 40), Qt::RightButton,
                      Qt::NoButton);
        });
        sendMouse(*window.VDPro1, QEvent::MouseButtonPress, start, Qt::RightButton, Qt::RightButton);
        // Lets the queued move and release run even if the press returned at once, before `start`
        // goes out of scope.
        event_pump::settle();
        EXPECT_NEAR(layout.pageBox(1, 1).left, dragged.left, 1e-9);
        EXPECT_NEAR(layout.pageBox(1, 1).top, dragged.top, 1e-9);
    });
    // Lower/right from the toolbar is stored as 3 and 2; the step and the drags afterwards do not
    // change it.
    EXPECT_EQ(setting("PDF Export Settings", "Page Align Horizontal"), "3");
    EXPECT_EQ(setting("PDF Export Settings", "Page Align Vertical"), "2");
}

TEST_F(ExportWindow, ScaleFieldsZoomAndThePageSettings)
{
    bench::buildLargeDiagram(20, 6);
    settings("[PDF Export Settings]\nPage Output Type=0\n"); // one page at any scale
    AppSettings& app = programSettings().app;
    // These settings are global to the process, so what the test changes is put back from this
    // copy.
    const AppSettings saved = app;
    app.MeasurementScale = 1;
    runExport("Portable Document Format (.pdf)...", [&](frmCreatePDF& window) {
        // A held "Increase Diagram Scale" repeats until it is released.
        QToolButton* increase = window.toolbarItem(window.cttbScale, 1);
        // Emits the pressed signal without a release, as a held button does; a click would give
        // both at once.
        emit increase->pressed();
        EXPECT_NEAR(window.layout()->DiagramScale, 1.05f, 1e-5) << "one step at the press";
        // Each step adds 0.05, so passing 1.16 takes three repeats after the press: 1.10, 1.15,
        // 1.20.
        EXPECT_TRUE(event_pump::waitUntil([&] { return window.layout()->DiagramScale > 1.16f; }, kGenerousMs));
        emit increase->released();
        EXPECT_FALSE(window.timerScale.isActive());
        EXPECT_EQ(window.ctnScaleValue->text().toStdString(), scalePercentText(window.layout()->DiagramScale));

        window.ctnScaleValue->setText(QStringLiteral("7000"));
        // Setting the text does not apply it; Enter does. 7000% is a scale of 70, held to 50, and
        // the field is rewritten to match.
        emit window.ctnScaleValue->returnPressed();
        EXPECT_EQ(window.layout()->DiagramScale, 50.0f);
        EXPECT_EQ(window.ctnScaleValue->text(), QStringLiteral("5000%"));
        window.scaleItem(1);
        EXPECT_EQ(window.layout()->DiagramScale, 50.0f) << "at its limit";
        window.scaleItem(2);
        EXPECT_NEAR(window.layout()->DiagramScale, 49.95f, 1e-4);

        // About 476, just under the limit of 500. The limit is tested before the step, so one step
        // of 1.15 still goes through and ends near 548, and the next is refused.
        window.view().scale = 1.0 / 0.0021;
        window.drawingWheel(-120);
        EXPECT_NEAR(window.document().view.scale, 1.15 / 0.0021, 1e-6);
        window.drawingWheel(-120);
        EXPECT_NEAR(window.document().view.scale, 1.15 / 0.0021, 1e-6) << "at the highest magnification";
        app.ReverseMouseWheel = true;
        // The same wheel direction now divides by 1.15, which returns to the starting scale.
        window.drawingWheel(-120);
        app.ReverseMouseWheel = saved.ReverseMouseWheel;
        EXPECT_NEAR(window.document().view.scale, 1 / 0.0021, 1e-6) << "reversed: out";

        // Armed before the command below, which stays in the dialog until it is closed.
        whenModal<frmCreatePDFPageOptions>([](frmCreatePDFPageOptions& dialog) {
            dialog.ctcomboPaperStyles->setCurrentIndex(8); // A4
            dialog.ctoptOrientation[1]->setChecked(true);
            dialog.show();
            savePicture(dialog, "pdf_document_settings_mm.png");
            dialog.okClicked();
        });
        window.pageSettingsCommand();
        EXPECT_EQ(window.lblPageSettings->text(), QStringLiteral("8.267716 x 11.69291, Landscape"));
        // In landscape the long side is the width: 297 mm is 11.693 inches, less two margins of
        // 0.5, so 10.693. The diagram scale does not enter into it.
        EXPECT_NEAR(window.layout()->pageBox(1, 1).width(), 297 / 25.4 - 1, 1e-4);
    });
    app.MeasurementScale = saved.MeasurementScale;
}

TEST_F(ExportWindow, DxfOfVersion2013)
{
    bench::buildLargeDiagram(20, 6);
    testing::addPageNumberLegendObject(0, 0, 150, 20);
    // Not an offered version, so the list falls back to its last entry, 2013, and that is what
    // closing stores.
    settings("[DXF Export Settings]\nDXF Version=13\n");
    targetName_ = "plant.dxf";
    runExport("DXF Format (.dxf)...", [&](frmCreatePDF& window) {
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Export To DXF"));
        EXPECT_EQ(window.ctcomboVersion->currentText(), QStringLiteral("2013"));
        EXPECT_FALSE(window.picToolbar->isVisible());
        savePicture(window, "export_window_dxf.png");
        window.cmdExportFile->click();
        EXPECT_EQ(shownText(0), "The DXF document was exported successfully.");
    });
    EXPECT_EQ(browserModes_, std::vector<int32_t>{46});
    EXPECT_EQ(proposals_.at(0), "New Project(Ladder Diagram).dxf");
    EXPECT_TRUE(viewed_.empty());
    const std::string read = programOutput("/usr/bin/python3", {RW_EXPORTER_TEST_DIR "/read_dxf.py", targets_.filePath("plant.dxf")});
    const QJsonObject dxf = QJsonDocument::fromJson(QByteArray::fromStdString(read)).object();
    // AC1027 is the version mark of DXF 2013. If the script prints no valid JSON the object is
    // empty, and the start of its output appears in the failure.
    EXPECT_EQ(dxf["acadver"].toString(), QStringLiteral("AC1027")) << read.substr(0, 300);
    EXPECT_TRUE(dxf["layers"].toObject().contains("Legend"));
    EXPECT_EQ(setting("DXF Export Settings", "DXF Version"), "2013");
    EXPECT_TRUE(leftInTemp().isEmpty());
}

TEST_F(ExportWindow, AMissingOrHungExporterFails)
{
    bench::buildLargeDiagram(20, 6);
    exporter_ = targets_.filePath("no exporter here").toStdString();
    const QString hung = targets_.filePath("hung exporter");
    {
        // The inner block closes the file before it is run: its text has to be on disk, and Linux
        // refuses to execute a file still open for writing.
        QFile script(hung);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The marker file "started" tells the test that the script really runs. `exec` replaces
        // the shell with `sleep`, so ending the process leaves no child behind.
        script.write("#!/bin/sh\ntouch \"$(dirname \"$0\")/started\"\nexec sleep 600\n");
    }
    QFile::setPermissions(hung, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const std::string failure = kExportedDocumentError;
    runExport("Portable Document Format (.pdf)...", [&](frmCreatePDF& window) {
        EXPECT_FALSE(window.SavePDFDocument());
        EXPECT_EQ(shownText(0), failure);
        EXPECT_EQ(messages_->shown.at(0).title, "Exported Document Error");

        exporter_ = hung.toStdString();
        bool cancelled = false;
        std::function<void()> cancelWhenRunning = [&] {
            // Cancels only when the export is under way, the script has started and the button can
            // be seen. An earlier click would not test the end of a running exporter.
            if (window.exporting() && QFile::exists(targets_.filePath("started")) && window.cmdCancelExport->isVisible()) {
                EXPECT_FALSE(window.picInfo->isEnabled());
                cancelled = true;
                window.cmdCancelExport->click();
                return;
            }
            QTimer::singleShot(10, cancelWhenRunning);
        };
        QTimer::singleShot(0, cancelWhenRunning);
        EXPECT_FALSE(window.SavePDFDocument());
        EXPECT_TRUE(cancelled);
        // A cancelled export is told with the same text as one whose exporter is missing.
        EXPECT_EQ(shownText(1), failure);
        EXPECT_TRUE(window.picInfo->isEnabled());
    });
    EXPECT_TRUE(leftInTemp().isEmpty());
}

// A small PDF fails only at its last write: onto a full disk the export
// says it failed and leaves no file there.
TEST_F(ExportWindow, APdfOntoAFullDiskIsToldAndLeavesNoFile)
{
    testing_support::FullFileSystem full;
    if (!full.mounted()) GTEST_SKIP() << "mounting a small tmpfs needs root";
    bench::buildLargeDiagram(20, 6);
    targetFolder_ = full.path();
    runExport("Portable Document Format (.pdf)...", [&](frmCreatePDF& window) {
        EXPECT_FALSE(window.SavePDFDocument());
        EXPECT_EQ(shownText(0), kExportedDocumentError);
        EXPECT_EQ(messages_->shown.at(0).title, "Exported Document Error");
    });
    EXPECT_EQ(full.leftBesideFiller(), QStringList{});
    // The viewer setting is on by default, so an empty list shows that a failed export opens
    // nothing.
    EXPECT_TRUE(viewed_.empty());
    EXPECT_TRUE(leftInTemp().isEmpty());
}

TEST_F(ExportWindow, NothingToExport)
{
    const int32_t grid = GETGLBDISPLAYGRIDLAYER();
    // With the grid layer off nothing is left to export. The value is global, so it is put back
    // before the checks.
    SETGLBDISPLAYGRIDLAYER(0);
    bool opened = false;
    // Would fire inside the export window's own loop if one opened; otherwise it runs in `settle`
    // and finds no such window.
    QTimer::singleShot(0, [&] { opened = dynamic_cast<frmCreatePDF*>(QApplication::activeModalWidget()) != nullptr; });
    ExportLadderDiagram(ExportKind::Pdf);
    ExportLadderDiagram(ExportKind::Dxf);
    SETGLBDISPLAYGRIDLAYER(grid);
    event_pump::settle();
    EXPECT_FALSE(opened);
    ASSERT_EQ(messages_->shown.size(), 2u);
    EXPECT_EQ(messages_->shown[0].text, "There is nothing to export.");
    EXPECT_EQ(messages_->shown[0].title, "Export");
    EXPECT_EQ(messages_->shown[1].text, "There is nothing to export.");
    EXPECT_TRUE(leftInTemp().isEmpty());
}

} // namespace
} // namespace relaywright
