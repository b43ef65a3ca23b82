/*
 * Runs the modal window in which a drawing is scaled, laid out on pages and exported as PDF or
 * DXF. The caller constructs it, calls one of the two set-up methods, and runs exec only if that
 * returns false, since true means there was nothing to export. Set-up creates layout_ over the
 * window's own drawing; the toolbars, fields and mouse then change the layout and refresh the view
 * and labels. exportTo asks for a target and hands the layout to ExportFile, with exporting_
 * blocking any close meanwhile. done stops the repeating buttons and stores the settings once.
 */
#include "app/printing/export_window.h"

#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/dialogs/program_window.h"
#include "app/display/drag_driver.h"
#include "app/display/key_state.h"
#include "app/files/app_folders.h"
#include "app/files/export_file_name.h"
#include "app/files/file_routines.h"
#include "app/files/paths.h"
#include "app/files/temp_files.h"
#include "app/options/file_browser.h"
#include "app/printing/export_page_placement.h"
#include "app/printing/pdf_page_options_dialog.h"
#include "app/printing/vector_build.h"
#include "app/settings/settings.h"
#include "app/settings/settings_ini.h"
#include "engine/rw16.h"
#include "platform/cad/renderer.h"
#include "shared/le_codec.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>

#include <filesystem>

namespace relaywright {

namespace {

constexpr const char* kNothingToExport = "There is nothing to export.";
constexpr int kExtentsMargin = 10;

// Holds the replacement set through SetExportRunPlacesForTests; while it is empty, exportTo uses
// the standard places.
std::function<ExportRunPlaces()>& runPlacesSource()
{
    static std::function<ExportRunPlaces()> source;
    return source;
}

void openInViewer(const std::string& path)
{
    // fromLocalFile encodes the path, so characters such as # or % in a file name are not read as
    // parts of a URL.
    QDesktopServices::openUrl(QUrl::fromLocalFile(toQtPath(path)));
}

std::function<void(const std::string&)>& pdfViewerOpener()
{
    static std::function<void(const std::string&)> opener = openInViewer;
    return opener;
}

void information(const std::string& text, const char* title, QWidget* owner)
{
    ShowMessageBox(text, msgbox::kOk | msgbox::kIconInformation, title, owner, "", 0, nullptr, 0, 0);
}

// Runs `change` under the hourglass pointer.
template <class Change>
void busy(Change change)
{
    // Override pointers form a stack, so each set needs its restore. `change` may return early but
    // must not throw, or the hourglass would stay.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    change();
    QApplication::restoreOverrideCursor();
}

} // namespace

frmCreatePDF::frmCreatePDF(QWidget* parent)
    : FormDialog(parent),
      zoomRepeat_(kExportZoomRepeat.firstMs, kExportZoomRepeat.intervalMs, timerClock(timerZoom)),
      scaleRepeat_(kExportScaleRepeat.firstMs, kExportScaleRepeat.intervalMs, timerClock(timerScale)),
      legendRepeat_(kExportLegendRepeat.firstMs, kExportLegendRepeat.intervalMs, timerClock(timerScaleLegend)),
      moveRepeat_(kExportMoveRepeat.firstMs, kExportMoveRepeat.intervalMs, timerClock(timerMovePage))
{
    setObjectName(QStringLiteral("frmCreatePDF"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    // Qt's minimum size leaves out the window frame, while the constant includes it, so the frame
    // allowances are taken off.
    setMinimumSize(kExportWindowMinimumPixels - kFrameWidthAllowance,
                   kExportWindowMinimumPixels - kFrameHeightAllowance);
    timerZoom.setObjectName(QStringLiteral("timerZoom"));
    timerScale.setObjectName(QStringLiteral("timerScale"));
    timerScaleLegend.setObjectName(QStringLiteral("timerScaleLegend"));
    timerMovePage.setObjectName(QStringLiteral("timerMovePage"));
    bindToTimer(zoomRepeat_, timerZoom);
    bindToTimer(scaleRepeat_, timerScale);
    bindToTimer(legendRepeat_, timerScaleLegend);
    bindToTimer(moveRepeat_, timerMovePage);
    // Single shot, and drawingMoved restarts it, so the tip appears once after the pointer has
    // rested for the whole delay.
    timerToolTip.setSingleShot(true);
    connect(&timerToolTip, &QTimer::timeout, this, [this] { showTip(); });
    build();
    finishLoading();
}

frmCreatePDF::~frmCreatePDF() = default;

// False until setUpWindow has created the layout, so handlers may ask before that.
bool frmCreatePDF::singlePage() const { return layout_ && layout_->singlePageMode; }

// ---------------------------------------------------------------------------
// Setup

void frmCreatePDF::setUpWindow(const char* section)
{
    // ExportType must be set before this point, because the paper colour and the menus below are
    // chosen by it. The section decides where this kind's settings and window placement are kept.
    SettingsSection = section;
    layout_ = std::make_unique<ExportPageLayout>(drawing_.document, SettingsSection);
    setAutoFillBackground(true);
    QPalette mask = picMask->palette();
    mask.setColor(QPalette::Window, InterfaceColor(0));
    picMask->setPalette(mask);
    setPaperColour(ExportType == ExportKind::Pdf ? palette().color(QPalette::Button) : QColor(Qt::white));
    VDPro1->setCursor(Qt::ArrowCursor);

    menuBar->clear();
    QMenu* file = menuBar->addMenu(QStringLiteral("&File"));
    connect(file->addAction(QStringLiteral("&Save As...")), &QAction::triggered, this, [this] {
        // Lets pending events run first, so the menu can close and the window repaint before the
        // file browser opens.
        QApplication::processEvents();
        if (ExportType == ExportKind::Pdf) SavePDFDocument();
        else SaveDXFDocument();
    });
    connect(file->addAction(QStringLiteral("E&xit")), &QAction::triggered, this, [this] { reject(); });
    if (ExportType == ExportKind::Pdf) {
        QMenu* page = menuBar->addMenu(QStringLiteral("&Page"));
        connect(page->addAction(QStringLiteral("Settings...")), &QAction::triggered, this,
                [this] { pageSettingsCommand(); });
        QMenu* options = menuBar->addMenu(QStringLiteral("&Options"));
        openViewerItem = options->addAction(QStringLiteral("Open File In PDF Viewer When Saved"));
        openViewerItem->setCheckable(true);
        // The mark is read again whenever the menu opens, and a click stores the new state at
        // once, so this option does not wait for writeSettings. setChecked does not emit
        // triggered, so refreshing the mark writes nothing.
        connect(options, &QMenu::aboutToShow, this, [this] { openViewerItem->setChecked(ReadOpenPdfViewer()); });
        connect(openViewerItem, &QAction::triggered, this, [](bool checked) { WriteOpenPdfViewer(checked); });
    }

    const ScreenMetrics screen = ScreenMetrics::ofPrimaryScreen();
    // Twips divided by twips per pixel give the screen width in pixels: 28800 at 15 per pixel is
    // 1920, so the limit becomes 1928.
    setMaximumWidth(static_cast<int>(screen.widthTwips / screen.twipsPerPixelX) + 8);
    placement_.restore(ReadExportWindowPlacement(SettingsSection, screen));
    placeControls();
}

void frmCreatePDF::rebuildDrawing()
{
    // The drawing must be built before the layout prepares its selections from it, and hasDiagram
    // is asked after both. Needs the layout_ made by setUpWindow.
    BuildVectorDrawing(drawing_);
    layout_->PrepareSelections();
}

bool frmCreatePDF::SetupPDF(const std::string&, bool)
{
    // Stored values go into the layout first, then the drawing is built, then the scales are
    // applied to it. True tells the caller not to run the window.
    ExportType = ExportKind::Pdf;
    setUpWindow(kPdfExportSettingsSection);
    VDPro1->setEnabled(true);
    picToolbar->show();
    setWindowTitle(QStringLiteral("Export To PDF"));
    layout_->page = LoadPageSettings(SettingsSection);
    pdf_ = ReadPdfWindowSettings();
    layout_->DiagramScale = pdf_.scale;
    layout_->FitScale = 0;
    // Type 0 is the single page and 1 the grid. The same number picks the radio button below, so
    // it must be a valid index there.
    layout_->singlePageMode = pdf_.pageOutputType == 0;
    fieldGuard_ = true;
    ctradioPageOutputType[static_cast<size_t>(pdf_.pageOutputType)]->setChecked(true);
    fieldGuard_ = false;
    layout_->LegendScale = pdf_.legendScale;
    stackFrames({fraPageSettings, fraDiagramScale, fraLegendScale, fraPageOutput, fraPagesSelected});
    cmdExportFile->setText(QStringLiteral("Create PDF File..."));
    // Kept for legendItem, which refuses to act without a legend.
    hasLegend_ = GETUBLEGENDOBJECTS() > 0;
    fraLegendScale->setEnabled(hasLegend_);

    rebuildDrawing();
    if (!layout_->hasDiagram()) {
        // Owned by the parent, because this window has not been shown yet.
        information(kNothingToExport, "Export", parentWidget());
        return true;
    }
    layout_->ApplyDiagramScale(pdf_.scale);
    busy([this] {
        layout_->ApplyLegendScale(pdf_.legendScale);
        showScales();
        showPageDescription();
    });
    enableOutputControls();
    showPageCount();
    showAlignment();
    return false;
}

bool frmCreatePDF::SetupDXF(const std::string&, bool)
{
    // Carries the outcome out of the hourglass block, so the message box below appears with the
    // normal pointer.
    bool nothing = false;
    busy([&] {
        ExportType = ExportKind::Dxf;
        setWindowTitle(QStringLiteral("Export To DXF"));
        setUpWindow(kDxfExportSettingsSection);
        picToolbar->hide();
        stackFrames({fraVersion});
        cmdExportFile->setText(QStringLiteral("Create DXF File..."));
        const std::string stored = ReadDxfVersion();
        ctcomboVersion->clear();
        for (const char* version : kDxfVersions) ctcomboVersion->addItem(QString::fromLatin1(version));
        ctcomboVersion->setCurrentIndex(dxfVersionIndex(stored));
        // Read back from the list and not from the stored text, so the version in use is the entry
        // shown.
        DxfVersion = ctcomboVersion->currentText().toStdString();

        rebuildDrawing();
        layout_->FitScale = 0;
        if (!layout_->hasDiagram()) {
            nothing = true;
            // Leaves just the lambda; busy still restores the pointer.
            return;
        }
        if (layout_->hasLegend()) layout_->PlaceLegend(ExportKind::Dxf);
    });
    if (nothing) information(kNothingToExport, "Export", parentWidget());
    return nothing;
}

void frmCreatePDF::showEvent(QShowEvent* event)
{
    FormDialog::showEvent(event);
    // Later show events must not align and zoom again, as that would undo what the user has since
    // moved or zoomed.
    if (activated_) return;
    activated_ = true;
    // The drawing area needs its size before zoomToExtents, which derives the scale from that
    // size.
    placeControls();
    if (ExportType == ExportKind::Pdf && singlePage()) {
        AlignPage(*layout_, pdf_.alignHorizontal, pdf_.alignVertical);
        showAlignment();
    }
    VDPro1->show();
    zoomToExtents();
    // Gets the drawing painted beneath the mask before the mask is taken away, so no half-built
    // view is seen.
    QApplication::processEvents();
    picMask->hide();
}

// ---------------------------------------------------------------------------
// What the controls show

void frmCreatePDF::showScales()
{
    // While the guard is up scaleFieldEntered returns at once, so text written here is not taken
    // for typed input.
    fieldGuard_ = true;
    ctnScaleValue->setText(QString::fromStdString(scalePercentText(layout_->DiagramScale)));
    ctnScaleLegendValue->setText(QString::fromStdString(scalePercentText(layout_->LegendScale)));
    fieldGuard_ = false;
}

void frmCreatePDF::showPageCount() { lblTotalPages->setText(QString::fromStdString(layout_->PageCountText())); }

void frmCreatePDF::showPageDescription()
{
    lblPageSettings->setText(QString::fromStdString(pageDescriptionText(layout_->page)));
}

void frmCreatePDF::showAlignment()
{
    for (size_t row = 0; row < cttbAlignPage.size(); ++row) {
        // Toolbars stand for the vertical choice, counted from 0, and their items for the
        // horizontal one, counted from 1. With alignVertical 2 and alignHorizontal 3, the third
        // item of the third toolbar is checked and the other marks are cleared.
        const QList<QAction*> items = cttbAlignPage[row]->actions();
        for (int item = 0; item < items.size(); ++item)
            items[item]->setChecked(static_cast<int16_t>(row) == pdf_.alignVertical &&
                                    item + 1 == pdf_.alignHorizontal);
    }
}

void frmCreatePDF::enableOutputControls()
{
    // Moving and aligning apply to the single page, toolbar items 2 and 3 to the grid, so one
    // group is enabled exactly when the other is not.
    const bool single = singlePage();
    toolbarItem(cttbToolbarPDF, 2)->setEnabled(!single);
    toolbarItem(cttbToolbarPDF, 3)->setEnabled(!single);
    for (QWidget* control : std::initializer_list<QWidget*>{cttbMovePage, lblMovePage, lblAlignPage, cttbAlignPage[0],
                                                            cttbAlignPage[1], cttbAlignPage[2]})
        control->setEnabled(single);
}

// ---------------------------------------------------------------------------
// The toolbars

bool frmCreatePDF::zoomItem(int32_t item)
{
    // Item 1 zooms in, 2 zooms out and 3 shows everything. The limit is tested on the scale before
    // the step, and at the limit the view simply stays as it is.
    cad::View& v = view();
    if (item == 3) {
        zoomToExtents();
        return true;
    }
    if (item == 1 && canZoomIn(v.scale)) v.scale *= kZoomButtonFactor;
    if (item == 2 && canZoomOut(v.scale)) v.scale /= kZoomButtonFactor;
    VDPro1->update();
    return true;
}

void frmCreatePDF::zoomToExtents()
{
    const cad::Box extents = drawing_.document.extents();
    // An empty drawing or an area without size gives no usable scale, so the present view is kept.
    if (extents.empty() || VDPro1->width() <= 0 || VDPro1->height() <= 0) return;
    view() = cad::viewOfBox(extents, VDPro1->size(), kExtentsMargin);
    VDPro1->update();
}

void frmCreatePDF::drawingWheel(int32_t delta)
{
    if (ExportType != ExportKind::Pdf) return;
    const std::optional<bool> in = wheelZoomsIn(delta, programSettings().app.ReverseMouseWheel);
    // No value means this wheel movement asks for no zoom.
    if (!in) return;
    cad::View& v = view();
    if (*in && canZoomIn(v.scale)) v.scale *= kZoomWheelFactor;
    if (!*in && canZoomOut(v.scale)) v.scale /= kZoomWheelFactor;
    VDPro1->update();
}

void frmCreatePDF::afterScaleChange()
{
    // The diagram has changed size under the page, so the last chosen alignment is applied again.
    // Steps and drags are not recorded in pdf_, so a position reached that way gives place to the
    // alignment.
    if (singlePage()) AlignPage(*layout_, pdf_.alignHorizontal, pdf_.alignVertical);
    VDPro1->update();
    showScales();
    showPageCount();
}

bool frmCreatePDF::scaleItem(int32_t item)
{
    if (item == 3) {
        layout_->fitDiagramWidth();
    } else {
        const std::optional<float> next = item == 1 ? increasedScale(layout_->DiagramScale, kDiagramScaleRange)
                                                    : reducedScale(layout_->DiagramScale, kDiagramScaleRange);
        // Empty when there is no further step in the range; with the scale unchanged there is
        // nothing to realign or redraw.
        if (!next) return true;
        layout_->changeDiagramScale(*next);
    }
    afterScaleChange();
    return true;
}

bool frmCreatePDF::legendItem(int32_t item)
{
    if (!hasLegend_) return false;
    // Item 3 keeps this value, which puts the legend back to 100 percent; items 1 and 2 replace it
    // with the next step, if there is one.
    std::optional<float> next = 1.0f;
    if (item != 3)
        next = item == 1 ? increasedScale(layout_->LegendScale, kLegendScaleRange)
                         : reducedScale(layout_->LegendScale, kLegendScaleRange);
    if (!next) return true;
    layout_->ApplyLegendScale(*next);
    VDPro1->update();
    showScales();
    return true;
}

void frmCreatePDF::scaleFieldEntered(QLineEdit* field, bool legend)
{
    // Stops the method from entering itself when its own setText below makes the field signal
    // again.
    if (fieldGuard_) return;
    fieldGuard_ = true;
    const ScaleRange& range = legend ? kLegendScaleRange : kDiagramScaleRange;
    const TypedScale typed =
        typedScale(LeadingNumber(field->text().toStdString()), legend ? layout_->LegendScale : layout_->DiagramScale, range);
    field->setText(QString::number(typed.fieldPercent));
    fieldGuard_ = false;
    // Empty when the entry leads to no new scale; the drawing is then left alone.
    if (typed.scale) {
        if (legend) {
            layout_->ApplyLegendScale(*typed.scale);
            VDPro1->update();
        } else {
            layout_->changeDiagramScale(*typed.scale);
            afterScaleChange();
        }
    }
    // Also runs when nothing was applied, so the fields end up showing the scales in force and not
    // what was typed.
    showScales();
    showPageCount();
}

bool frmCreatePDF::moveItem(int32_t item)
{
    if (!singlePage()) return false;
    // 1 / scale is the size of one screen pixel in drawing units: at 4 pixels per unit it is 0.25.
    // Steps therefore depend on the zoom, and zooming in gives finer moves.
    MovePage(*layout_, movePageStep(item, 1.0 / view().scale), true);
    VDPro1->update();
    return true;
}

void frmCreatePDF::alignItem(int16_t vertical, int16_t horizontal)
{
    // Kept because later scale, page and mode changes align the page by these values again, and
    // writeSettings stores them.
    pdf_.alignVertical = vertical;
    pdf_.alignHorizontal = horizontal;
    showAlignment();
    QApplication::processEvents();
    AlignPage(*layout_, horizontal, vertical);
    VDPro1->update();
}

void frmCreatePDF::selectAllPages(bool selected)
{
    layout_->selectAllPages(selected);
    showPageCount();
    VDPro1->update();
}

void frmCreatePDF::outputTypeChosen(int32_t type)
{
    // The radio buttons can signal before set-up has made a layout.
    if (!layout_) return;
    layout_->singlePageMode = type == 0;
    // The scale itself is unchanged; applying it again makes the layout follow the new mode, which
    // must be set first. Alignment and zoom come after, as they work on the resulting page.
    layout_->ApplyDiagramScale(layout_->DiagramScale);
    enableOutputControls();
    showPageCount();
    if (singlePage()) AlignPage(*layout_, pdf_.alignHorizontal, pdf_.alignVertical);
    zoomToExtents();
}

void frmCreatePDF::pageSettingsCommand()
{
    frmCreatePDFPageOptions dialog(this);
    dialog.Setup();
    dialog.exec();
    if (dialog.PRV_Cancel != 0) return;
    // The dialog hands its result over through the stored settings, so they are loaded again here.
    // A cancelled dialog returns above and changes nothing.
    layout_->applyPageSettings(LoadPageSettings(SettingsSection));
    if (singlePage()) AlignPage(*layout_, pdf_.alignHorizontal, pdf_.alignVertical);
    showPageDescription();
    showPageCount();
    zoomToExtents();
}

// ---------------------------------------------------------------------------
// The drawing's mouse

cad::Point frmCreatePDF::toDrawing(QPoint pixel) const
{
    // Pixels count down from the top and drawing units up, hence the minus for y. In an 800 x 600
    // area at scale 2 centred on (100, 50), pixel (500, 200) becomes x = 100 + 100 / 2 = 150 and y
    // = 50 + 100 / 2 = 100.
    const cad::View& v = drawing_.document.view;
    return {v.centre.x + (pixel.x() - VDPro1->width() / 2.0) / v.scale,
            v.centre.y - (pixel.y() - VDPro1->height() / 2.0) / v.scale};
}

QPoint frmCreatePDF::toPixel(cad::Point point) const
{
    const cad::View& v = drawing_.document.view;
    // The inverse of toDrawing, rounded to the nearest pixel: with the same view, (150, 100) gives
    // back (500, 200).
    return QPoint(static_cast<int>(std::lround(VDPro1->width() / 2.0 + (point.x - v.centre.x) * v.scale)),
                  static_cast<int>(std::lround(VDPro1->height() / 2.0 - (point.y - v.centre.y) * v.scale)));
}

void frmCreatePDF::drawingMoved(QPoint at)
{
    const cad::Point point = toDrawing(at);
    // A move event without a change of position must neither hide a visible tip nor restart its
    // delay.
    if (point == tipPoint_) return;
    timerToolTip.start(kExportTipDelayMs);
    tipText_.clear();
    QToolTip::hideText();
    if (ExportType == ExportKind::Pdf && singlePage()) {
        const bool onPage = layout_->PageFromPoint(point).page != 0;
        VDPro1->setCursor(onPage ? Qt::SizeAllCursor : Qt::ArrowCursor);
    }
    tipPoint_ = point;
}

void frmCreatePDF::showTip()
{
    timerToolTip.stop();
    if (!layout_) return;
    // Looks up the point stored by the last move, since the timer brings no position of its own.
    const PageHit hit = layout_->PageFromPoint(tipPoint_);
    const bool selected = hit.page != 0 && layout_->selection().isSelected(hit.row, hit.column);
    tipText_ = drawingTipText(!singlePage(), hit, selected, layout_->PageRows * layout_->PageCols);
    QToolTip::showText(VDPro1->mapToGlobal(toPixel(tipPoint_)), QString::fromStdString(tipText_), VDPro1);
}

void frmCreatePDF::drawingPressed(QPoint at, Qt::MouseButton button)
{
    if (ExportType != ExportKind::Pdf || !layout_) return;
    const cad::Point point = toDrawing(at);
    if (singlePage()) {
        // Page number 0 means the point lies on no page. A press there, or with another button,
        // starts no drag.
        if (button == Qt::LeftButton && layout_->PageFromPoint(point).page != 0) dragPage(point);
    } else if (layout_->clickPage(point)) {
        showPageCount();
    }
    VDPro1->update();
}

void frmCreatePDF::dragPage(cad::Point pressedAt)
{
    ShowPageDragged(*layout_, true);
    VDPro1->repaint();
    // Shift is read once, as the drag begins.
    DragAxisLock lock(pressedAt, IsShiftKeyDown());
    cad::Point last = pressedAt;
    DragDriver::run(VDPro1, [&] {
        cad::Point now = toDrawing(VDPro1->mapFromGlobal(cursorPosition()));
        // Tested before and after the lock: the first test skips a resting pointer, the second a
        // movement that the lock cancels entirely.
        if (now == last) return;
        now = lock.constrain(now, last);
        if (now == last) return;
        // Moves by the difference from the last applied point, so the steps add up to the whole
        // drag: from (10, 5) to (13, 5) the offset is (3, 0).
        MovePage(*layout_, {now.x - last.x, now.y - last.y}, false);
        last = now;
        // repaint draws at once, where update would wait for the event loop and let the page lag
        // behind the pointer.
        VDPro1->repaint();
    });
    ShowPageDragged(*layout_, false);
    VDPro1->update();
}

// ---------------------------------------------------------------------------
// Exporting

void frmCreatePDF::SetExportRunPlacesForTests(std::function<ExportRunPlaces()> places)
{
    runPlacesSource() = std::move(places);
}

std::function<void(const std::string&)> frmCreatePDF::SetPdfViewerOpener(std::function<void(const std::string&)> opener)
{
    std::function<void(const std::string&)> previous = pdfViewerOpener();
    // An empty function brings back the standard opener, and the previous one is returned so that
    // a caller can restore it.
    pdfViewerOpener() = opener ? std::move(opener) : openInViewer;
    return previous;
}

bool frmCreatePDF::SavePDFDocument()
{
    // Asked before the file browser opens, so the user does not choose a name for an export
    // without pages.
    if (layout_->CountSelectedPages() == 0) {
        information("You do not have any pages selected for exporting. Please select at least one page.", "PDF Export",
                    this);
        return false;
    }
    return exportTo(15, kPdfExportFiles, "pdf", "1");
}

bool frmCreatePDF::SaveDXFDocument() { return exportTo(46, kDxfExportFiles, "dxf", DxfVersion); }

bool frmCreatePDF::exportTo(int32_t browserMode, FileKind files, const char* extension, const std::string& version)
{
    const bool pdf = ExportType == ExportKind::Pdf;
    // A reference into the program's settings, so the assignments below change what the next
    // export proposes.
    FileLocation& remembered = programSettings().fileLocations[files];
    std::string proposal = rw::le::trim(remembered.name);
    // Without a remembered name, one is made from the ladder diagram's file name and the
    // remembered folder.
    if (proposal.empty()) {
        const std::string& project = programSettings().fileLocations[kLadderDiagramFiles].name;
        proposal = MakeExportFileName(project, kLadderDiagramPart, remembered.folder, extension, false, false, false);
    }
    frmLoad browser(this);
    browser.Setup(this, browserMode, remembered.folder, proposal, 0, 0);
    if (browser.PRV_Cancel) return false;
    const std::string target = JoinPath(browser.PRV_RetPath, browser.PRV_RetName);
    // Remembered before the run starts, so the choice is kept even if the export fails; a
    // cancelled browser returned earlier and changed nothing.
    remembered.name = browser.PRV_RetName;
    remembered.folder = browser.PRV_RetPath;

    ExportCancel cancel;
    // Points to a local object, so it is valid just while ExportFile runs and is cleared right
    // afterwards.
    cancel_ = &cancel;
    exporting_ = true;
    const auto panel = [this](const std::string& text) {
        const bool shown = !text.empty();
        // Disables these controls and not the whole window, because the message panel must stay
        // usable for its Cancel button.
        for (QWidget* w : std::initializer_list<QWidget*>{menuBar, picToolbar, picInfo, VDPro1}) w->setEnabled(!shown);
        lblMessage->setText(QString::fromStdString(text));
        placeControls();
        messagePanelShadow->setVisible(shown);
        MessagePanel->setVisible(shown);
        MessagePanel->raise();
        // Paints the panel before the document is saved; otherwise it could appear late.
        if (shown) QApplication::processEvents();
    };
    const ExportRunPlaces places = runPlacesSource() ? runPlacesSource()() : standardExportRunPlaces();
    const ExportRunResult result = ExportFile(*layout_, ExportType, target, version, panel, places, &cancel);
    exporting_ = false;
    cancel_ = nullptr;

    if (result.succeeded()) {
        // The viewer is started first, so it does not wait until the user has closed the message.
        if (pdf && ReadOpenPdfViewer()) pdfViewerOpener()(target);
        information(pdf ? "The PDF document was exported successfully." : "The DXF document was exported successfully.",
                    pdf ? "Export PDF Document" : "Export DXF Document", this);
        return true;
    }
    const std::string openNote =
        "\n\nIf the document is currently open in another application, then you will need to close it first before "
        "saving it.";
    information(pdf ? "An error occurred while trying to save the exported document." + openNote
                    : "An error occurred while trying to save the DXF document." + openNote,
                pdf ? "Exported Document Error" : "DXF Document Error", this);
    return false;
}

// ---------------------------------------------------------------------------
// Placement and closing

void frmCreatePDF::resizeEvent(QResizeEvent* event)
{
    FormDialog::resizeEvent(event);
    placeControls();
}

void frmCreatePDF::keyPressEvent(QKeyEvent* event)
{
    // Enter belongs to the scale fields; Escape closes only when no export runs.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
    if (exporting_) return;
    FormDialog::keyPressEvent(event);
}

void frmCreatePDF::closeEvent(QCloseEvent* event)
{
    if (exporting_) {
        // The run is still using the layout and the local cancel object, so the window must
        // outlive it.
        event->ignore();
        return;
    }
    FormDialog::closeEvent(event);
}

void frmCreatePDF::writeSettings()
{
    // Nothing is stored without a completed setUpWindow, and a second call through done has no
    // effect.
    if (closed_ || !layout_) return;
    closed_ = true;
    if (ExportType == ExportKind::Pdf) {
        layout_->DeleteVDPages();
        // Takes the scales from the layout, where buttons and typed fields leave their results;
        // the alignment is already current in pdf_.
        pdf_.legendScale = layout_->LegendScale;
        pdf_.scale = layout_->DiagramScale;
        pdf_.pageOutputType = ctradioPageOutputType[1]->isChecked() ? 1 : 0;
        WritePdfWindowSettings(pdf_);
    } else {
        WriteDxfVersion(ctcomboVersion->currentText().toStdString());
    }
    drawing_.document.removeSelection("Temp");
    drawing_.document.removeSelection("TempLegend");
    // The section differs by kind, so the PDF and DXF windows remember separate placements.
    placement_.write(SettingsSection);
}

void frmCreatePDF::done(int result)
{
    if (exporting_) return;
    // Releases held buttons first, so no repeat timer acts on the drawing while the window is
    // being put away.
    zoomRepeat_.release();
    scaleRepeat_.release();
    legendRepeat_.release();
    moveRepeat_.release();
    writeSettings();
    hide();
    // Lets the windows behind repaint before exec returns to its caller.
    QApplication::processEvents();
    FormDialog::done(result);
}

// ---------------------------------------------------------------------------
// Commands 61 and 17

void ExportLadderDiagram(ExportKind kind)
{
    const bool pdf = kind == ExportKind::Pdf;
    const std::string folder = appFolders().temporary;
    // Clears leftovers of earlier exports before a new name is reserved in the same folder.
    DeleteUnusedTempFiles(folder, pdf ? "pdf" : "dxf");
    const std::string name = GetUniqueTempFileName(folder, pdf ? "pdf" : "dxf", true);
    {
        // The inner block destroys the window before the temporary file is removed. If set-up
        // reports nothing to export, exec is skipped and with it done, so the stored settings stay
        // as they were.
        frmCreatePDF window(programWindow());
        const bool nothing = pdf ? window.SetupPDF(name, true) : window.SetupDXF(name, true);
        if (!nothing) window.exec();
    }
    // The name is empty when no temporary file could be made; there is then nothing to remove.
    if (!name.empty()) {
        std::error_code ignored;
        std::filesystem::remove(toFileSystemPath(name), ignored);
    }
}

} // namespace relaywright
