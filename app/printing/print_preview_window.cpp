/*
 * Runs the print preview window: it shows the state held by the attached DiagramPrintPreview and
 * passes the user's choices back to it. Attach has to come first, since until then the handlers
 * find no preview and do nothing. A change of layout goes through RedrawOverview, which empties
 * the thumbnails and starts a timer; DrawVisiblePages then fills in the pages in view, and a
 * second timer brings the selection frames. filling_ marks changes made by the program, so that
 * control signals are not taken for user input, and printing_ keeps the window open during a
 * print.
 */
#include "app/printing/print_preview_window.h"

#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/display/change_rules.h"
#include "app/files/paths.h"
#include "app/printing/print_options_dialog.h"
#include "app/printing/printer_selection.h"
#include "app/settings/settings.h"
#include "app/settings/settings_ini.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"
#include "shared/code_page.h"

#include <QApplication>
#include <QEventLoop>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>

namespace relaywright {

namespace {

// The minimum size includes the window frame. The constructor subtracts the frame allowances,
// because Qt's minimum applies to the inside.
constexpr int kMinimumWidth = 718;
constexpr int kMinimumHeight = 572;
// Redraw waits this long after the last layout change, so a held zoom button or a dragged scroll
// bar does not draw pages at each step.
constexpr int kDrawDelayMs = 50;
constexpr int kSelectionDelayMs = 350;
constexpr int kTipDelayMs = 250;
// The longest single wait in LetMessagesRun.
constexpr int32_t kMessageSliceMs = 50;
constexpr int32_t kWhiteFlow = 15;
constexpr const char* kWhiteFlowKey = "Transformer White Color";

} // namespace

// The order matters: the timers are wired first, build() creates the controls, and only then are
// loading finished and the placement restored. No preview is attached yet, so nothing here may
// depend on preview_.
frmDiagramPrintPreview::frmDiagramPrintPreview(QWidget* parent)
    : FormDialog(parent),
      zoomRepeat_(kZoomRepeatFirstMs, kZoomRepeatMs, timerClock(timerZoom)),
      scaleRepeat_(kScaleRepeatFirstMs, kScaleRepeatMs, timerClock(timerScale))
{
    setObjectName(QStringLiteral("frmDiagramPrintPreview"));
    setWindowTitle(QStringLiteral("Diagram Print"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setMinimumSize(kMinimumWidth - kFrameWidthAllowance, kMinimumHeight - kFrameHeightAllowance);
    timerZoom.setObjectName(QStringLiteral("timerZoom"));
    timerScale.setObjectName(QStringLiteral("timerScale"));
    bindToTimer(zoomRepeat_, timerZoom);
    bindToTimer(scaleRepeat_, timerScale);
    // Starting a running timer again restarts its wait, so a burst of requests ends in one
    // timeout.
    for (QTimer* t : {&timerDrawDiagram, &timerSelections, &timerToolTipText}) t->setSingleShot(true);
    // The first half of a redraw. The thumbnails appear at once, and the selection frames follow
    // after kSelectionDelayMs.
    connect(&timerDrawDiagram, &QTimer::timeout, this, [this] {
        DrawVisiblePages();
        picOverview1->update();
        timerSelections.start(kSelectionDelayMs);
    });
    connect(&timerSelections, &QTimer::timeout, this, [this] { refreshFrames(); });
    connect(&timerToolTipText, &QTimer::timeout, this, [this] { showPageTip(); });
    build();
    finishLoading();

    const ScreenMetrics screen = ScreenMetrics::ofPrimaryScreen();
    // Twips divided by twips per pixel give the screen's width in pixels: 28800 / 15 = 1920, so
    // the window may be up to 1928 wide.
    setMaximumWidth(static_cast<int>(screen.widthTwips / screen.twipsPerPixelX) + 8);
    // Comes after build(), because restoring a size can lead to a resizeEvent, which places the
    // controls.
    placement_.restore(ReadPrintPreviewPlacement(screen));
    warnOfWhitePowerFlow();
}

// The wait cursor belongs to the whole application. Destroying the window while it is busy would
// otherwise leave that cursor on for the rest of the program.
frmDiagramPrintPreview::~frmDiagramPrintPreview()
{
    while (busyDepth_ > 0) SetBusyPointer(false);
}

void frmDiagramPrintPreview::resizeEvent(QResizeEvent* event)
{
    FormDialog::resizeEvent(event);
    placeControls();
    // Before the window is shown only the positions are updated; showEvent does the first drawing.
    if (isVisible()) RedrawOverview();
}

void frmDiagramPrintPreview::showEvent(QShowEvent* event)
{
    FormDialog::showEvent(event);
    // Show events also come when a minimised window returns. The flag keeps those from throwing
    // away the thumbnails.
    if (activatedOnce_) return;
    activatedOnce_ = true;
    placeControls();
    RedrawOverview();
}

// Warns only if the power is on or tripped, the user has not turned the message off and white is
// in use as a flow colour. Ticking the box writes 1 to the settings file, which stops the warning
// at the second test from then on.
void frmDiagramPrintPreview::warnOfWhitePowerFlow()
{
    const int32_t power = GETGLBPOWERSWITCH();
    if (power != kPowerOn && power != kPowerTripped) return;
    if (iniInt(GetIniValue("", "Messages", kWhiteFlowKey, 0.0, kIniNumber)) != 0) return;
    if (TESTFORPOWERFLOWCOLOR(kWhiteFlow) == 0) return;
    int32_t dontShow = 0;
    ShowMessageBox("One or more transformers or power points are using white as the power flow color. White will not "
                   "be visible when printed. In order to see the power flow in the print you will need to change it "
                   "to a color other than white.",
                   msgbox::kOk | msgbox::kIconInformation, kProgramTitle, parentWidget(),
                   "Don't show this message in the future.",
                   0, &dontShow, 0, kMessageMaxWidth);
    if (dontShow != 0) WriteIniValue(MainSettingsFile(), "Messages", kWhiteFlowKey, "1");
}

// ---------------------------------------------------------------------------
// PrintPreviewView

void frmDiagramPrintPreview::Attach(DiagramPrintPreview& preview) { preview_ = &preview; }

void frmDiagramPrintPreview::EnableControls(bool enabled)
{
    // Kept because the range boxes depend on two things, this flag and the range mode.
    // showRangeBoxes combines them at the end, which is why the boxes are not in the list below.
    controlsEnabled_ = enabled;
    for (QWidget* w : std::initializer_list<QWidget*>{ctnScaleValue, cmdPrint, cmdClose, cmdPageOptions, optRange[0],
                                                      optRange[1], picOverview0, cmdPrinterSetup, cttbToolbar,
                                                      cttbZoom, cttbScale, ctoptPenWidth[0], ctoptPenWidth[1],
                                                      ctoptPenWidth[2]})
        w->setEnabled(enabled);
    // Ends a repeat still in progress, so that it does not rely on a disabled button reporting its
    // release.
    if (!enabled) {
        zoomRepeat_.release();
        scaleRepeat_.release();
    }
    showRangeBoxes();
}

// Calls may nest. Only the first true sets the cursor and only the matching last false restores
// it: after two true and one false the pointer is still busy. A surplus false is ignored, so the
// count stays at zero or above.
void frmDiagramPrintPreview::SetBusyPointer(bool busy)
{
    if (busy) {
        if (busyDepth_++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (busyDepth_ > 0 && --busyDepth_ == 0) {
        QApplication::restoreOverrideCursor();
    }
}

// The logic names what has changed and the window reads the new value from the shared state.
// PageGrid goes further than the others: it works out the geometry afresh and may start a redraw.
void frmDiagramPrintPreview::Show(PreviewShown what)
{
    switch (what) {
    case PreviewShown::PrinterInfo: showPrinterInfo(); return;
    case PreviewShown::PenWidth: showPenWidth(); return;
    case PreviewShown::SpecificRange: showSpecificRange(); return;
    case PreviewShown::RangeBoxes: showRangeBoxes(); return;
    case PreviewShown::RangeOption: showRangeOption(); return;
    case PreviewShown::Zoom: showZoom(); return;
    case PreviewShown::Scale: showScale(); return;
    case PreviewShown::SelectedPages: showSelectedPages(); return;
    case PreviewShown::PageGrid: layOutOverview(); return;
    }
}

void frmDiagramPrintPreview::ShowStatusPanel(bool visible)
{
    pnlStatusWindow->setVisible(visible);
    if (!visible) return;
    // The panel is a sibling of the other areas and has to be lifted above them to be seen.
    pnlStatusWindow->raise();
    cmdCancel->setFocus(Qt::OtherFocusReason);
}

void frmDiagramPrintPreview::SetStatusText(std::string_view text)
{
    lblStatusWindowText->setText(toQt(text));
    // Paints immediately instead of waiting for the event loop, which may not run again until the
    // caller's next step is over.
    lblStatusWindowText->repaint();
}

void frmDiagramPrintPreview::EnableCancel(bool enabled) { cmdCancel->setEnabled(enabled); }

void frmDiagramPrintPreview::LetMessagesRun(int32_t waitMs)
{
    // With no wait asked for, pending events are handled and the call returns at once.
    if (waitMs <= 0) {
        QCoreApplication::processEvents();
        return;
    }
    // In slices, so the caller sees "Cancel" and its clock soon.
    QEventLoop loop;
    // A wait of 1000 returns after 50 ms, a wait of 10 after 10. A caller that needs the whole
    // time has to call again until its own clock says so.
    QTimer::singleShot(std::min(waitMs, kMessageSliceMs), &loop, &QEventLoop::quit);
    loop.exec();
}

// Blocks until done() ends the dialog. Other handlers run inside this call.
void frmDiagramPrintPreview::ShowModal() { exec(); }

// ---------------------------------------------------------------------------
// What the controls show

void frmDiagramPrintPreview::showPrinterInfo()
{
    if (!preview_) return;
    const PrinterSettingsRecord& r = preview_->state.printer;
    sspanelPrinterInfo[0]->setText(toQt(CompactPathToLength(r.deviceName, 26)));
    sspanelPrinterInfo[1]->setText(
        toQt(GetPaperName(r.deviceName, r.port, r.paperIndex) + (r.orientation == 2 ? ", Landscape" : ", Portrait")));
}

void frmDiagramPrintPreview::showSelectedPages()
{
    if (preview_) lblTotalPagesSelected->setText(toQt(selectedPagesText(preview_->state.selection.selectedCount())));
}

void frmDiagramPrintPreview::showZoom()
{
    if (preview_) lblZoomValue->setText(QString::number(percentOf(preview_->state.options.zoom)) + QLatin1Char('%'));
}

void frmDiagramPrintPreview::showScale()
{
    if (!preview_) return;
    // scaleFieldEntered ignores the field while this is set, so the program's own text is not read
    // back as an entry.
    filling_ = true;
    ctnScaleValue->setText(QString::number(percentOf(preview_->state.options.scale)));
    filling_ = false;
}

void frmDiagramPrintPreview::showPenWidth()
{
    if (!preview_) return;
    filling_ = true;
    // The clamp keeps the index inside the three buttons: a stored 5 selects the last, a stored -1
    // the first. setChecked emits toggled, and filling_ makes penWidthChosen ignore it.
    ctoptPenWidth[static_cast<size_t>(std::clamp(preview_->state.options.penWidth, 0, 2))]->setChecked(true);
    filling_ = false;
}

void frmDiagramPrintPreview::showSpecificRange()
{
    if (!preview_) return;
    // The loop index serves both as RangeBox and as rangeBox() number, so the two orders must
    // agree.
    for (int32_t i = 0; i < 4; ++i)
        rangeBox(i)->setText(QString::number(rangeBoxValue(preview_->state.specific, static_cast<RangeBox>(i))));
}

void frmDiagramPrintPreview::showRangeBoxes()
{
    // Without a preview, or in any mode other than 1, the boxes stay disabled.
    const bool specific = preview_ && preview_->state.printRangeMode == 1;
    for (int32_t i = 0; i < 4; ++i) rangeBox(i)->setEnabled(controlsEnabled_ && specific);
}

void frmDiagramPrintPreview::showRangeOption()
{
    if (!preview_) return;
    filling_ = true;
    optRange[preview_->state.printRangeMode == 1 ? 1 : 0]->setChecked(true);
    filling_ = false;
}

// Numbers the four boxes in one row: 0 and 1 are the rungs from and to, 2 and 3 the columns from
// and to.
QLineEdit* frmDiagramPrintPreview::rangeBox(int32_t index) const
{
    return index < 2 ? txtRungs[static_cast<size_t>(index)] : txtCols[static_cast<size_t>(index - 2)];
}

// ---------------------------------------------------------------------------
// The overview

QPoint frmDiagramPrintPreview::scroll() const
{
    // A hidden bar counts as zero, so a page grid that fits is drawn from its start.
    return {HScroll->isVisible() ? HScroll->value() : 0, VScroll->isVisible() ? VScroll->value() : 0};
}

const QImage* frmDiagramPrintPreview::thumbnail(int32_t row, int32_t column) const
{
    // Pages are stored row by row. With 4 columns, row 2 and column 3 give 1 * 4 + 2 = 6. Null
    // means that the page has not been drawn yet or lies outside the list.
    const auto index = static_cast<size_t>((row - 1) * geometry_.columns + (column - 1));
    return index < thumbnails_.size() && !thumbnails_[index].isNull() ? &thumbnails_[index] : nullptr;
}

bool frmDiagramPrintPreview::frameShown(int32_t row, int32_t column) const
{
    // Reads the copy made by refreshFrames, not the live selection, so the frames stay hidden from
    // a redraw until the selection timer runs.
    const auto index = static_cast<size_t>((row - 1) * geometry_.columns + (column - 1));
    return index < framesShown_.size() && framesShown_[index];
}

void frmDiagramPrintPreview::layOutOverview()
{
    if (!preview_) return;
    const PreviewState& s = preview_->state;
    // The geometry is updated even while the window is hidden. Drawing can wait, because the first
    // showEvent redraws from it.
    geometry_ = overviewGeometry(s.pageWidth, s.pageHeight, s.options.zoom, s.totalRows, s.totalCols,
                                 s.options.pageUsage == 1);
    if (isVisible()) RedrawOverview();
}

void frmDiagramPrintPreview::RedrawOverview()
{
    // Waiting timers belong to the old layout, so both are stopped before the lists are emptied.
    timerDrawDiagram.stop();
    timerSelections.stop();
    const auto pages = static_cast<size_t>(std::max(0, geometry_.rows * geometry_.columns));
    // Thumbnails are not kept across a redraw, and scrolling counts as one. Both lists get one
    // entry per page of geometry_, which is the size the other methods index by.
    thumbnails_.assign(pages, QImage());
    framesShown_.assign(pages, false);

    const QSize overview = picOverview0->size();
    const int thickness = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const OverviewScrollBars bars = overviewScrollBars(overview, geometry_.canvas, thickness);
    // Lowering a maximum can move the bar's value and emit valueChanged, which would call this
    // method again.
    filling_ = true;
    const auto setBar = [](QScrollBar* bar, const OverviewScrollBar& b) {
        bar->setVisible(b.shown);
        bar->setPageStep(b.largeChange);
        bar->setSingleStep(b.smallChange);
        // A bar that is not needed falls back to 0, so it starts at the beginning when it returns.
        bar->setMaximum(b.shown ? b.maximum : 0);
    };
    setBar(HScroll, bars.horizontal);
    setBar(VScroll, bars.vertical);
    filling_ = false;
    HScroll->setGeometry(0, overview.height() - thickness, bars.horizontal.length, thickness);
    VScroll->setGeometry(overview.width() - thickness, 0, thickness, bars.vertical.length);
    picCorner->setGeometry(overview.width() - thickness, overview.height() - thickness, thickness, thickness);
    // The corner covers the square where the bars meet, so it is needed only when both are shown.
    picCorner->setVisible(bars.horizontal.shown && bars.vertical.shown);

    // The canvas is cut to the visible area and does not move when scrolled. The scroll offset is
    // applied when page positions are worked out, for painting and clicks alike.
    picOverview1->setGeometry(canvasOffset(overview.width(), geometry_.canvas.width()),
                              canvasOffset(overview.height(), geometry_.canvas.height()),
                              std::min(geometry_.canvas.width(), bars.visible.width()),
                              std::min(geometry_.canvas.height(), bars.visible.height()));
    for (QWidget* w : {static_cast<QWidget*>(HScroll), static_cast<QWidget*>(VScroll), picCorner}) w->raise();
    picOverview1->update();
    if (pages > 0) timerDrawDiagram.start(kDrawDelayMs);
}

// Fills the thumbnails that are still empty and in view. Pages outside stay null until scrolling
// to them starts another redraw. The list has to be sized for the current geometry_, as
// RedrawOverview does.
void frmDiagramPrintPreview::DrawVisiblePages()
{
    if (!preview_) return;
    PreviewState& s = preview_->state;
    const int width = geometry_.thumbWidth - 1;
    const int height = geometry_.thumbHeight - 1;
    // Pages this small are left as blank sheets.
    if (width < 3 || height < 3) return;
    const QPoint at = scroll();
    const QRect visible(QPoint(0, 0), picOverview1->size());
    for (int32_t row = 1; row <= geometry_.rows; ++row) {
        for (int32_t column = 1; column <= geometry_.columns; ++column) {
            const auto index = static_cast<size_t>((row - 1) * geometry_.columns + (column - 1));
            if (!thumbnails_[index].isNull()) continue;
            if (!geometry_.pageRect(row, column, at.x(), at.y()).intersects(visible)) continue;
            const gdi::HDC dc = gdi::CreateCompatibleDC(0);
            const gdi::HBITMAP bitmap = gdi::CreateCompatibleBitmap(dc, width, height);
            // The former object is kept so that it can be put back, since GDI does not delete a
            // bitmap while it is selected into a device context.
            const gdi::HGDIOBJ previous = gdi::SelectObject(dc, bitmap);
            if (s.options.pageUsage == 1)
                preview_->DrawCombinedPagePreview(dc, row, column, s.pageWidth, s.pageHeight, 0, 0, s.options.scale,
                                                  s.options.zoom, 0xFFFFFF);
            else
                preview_->DrawIndividualPagePreview(dc, row, column, s.pageWidth, s.pageHeight, 0, 0,
                                                    s.options.scale, s.options.zoom);
            // copy() leaves out the first pixel row and column and makes an image with its own
            // pixels, which is needed because the bitmap is deleted just below.
            if (const QImage* picture = gdi::BitmapImage(bitmap)) thumbnails_[index] = picture->copy(1, 1, width - 1, height - 1);
            gdi::SelectObject(dc, previous);
            gdi::DeleteDC(dc);
            gdi::DeleteObject(bitmap);
        }
    }
}

// Takes the whole selection over into framesShown_. Clicks call it directly, so their frames
// change without the delay that follows a redraw.
void frmDiagramPrintPreview::refreshFrames()
{
    if (!preview_) return;
    framesShown_.assign(static_cast<size_t>(std::max(0, geometry_.rows * geometry_.columns)), false);
    for (int32_t row = 1; row <= geometry_.rows; ++row)
        for (int32_t column = 1; column <= geometry_.columns; ++column)
            framesShown_[static_cast<size_t>((row - 1) * geometry_.columns + (column - 1))] =
                preview_->state.selection.isSelected(row, column);
    picOverview1->update();
}

void frmDiagramPrintPreview::CanvasPressed(QPoint point)
{
    if (!preview_) return;
    const QPoint at = scroll();
    // The point is in canvas coordinates, so the scroll offset is needed to find the page. A click
    // that hits no page changes nothing.
    const std::optional<PageIndex> page = geometry_.pageAt(point, at.x(), at.y());
    if (!page) return;
    PageSelection& selection = preview_->state.selection;
    selection.setSelected(page->row, page->column, !selection.isSelected(page->row, page->column));
    showSelectedPages();
    refreshFrames();
}

void frmDiagramPrintPreview::setAllSelected(bool selected)
{
    if (!preview_) return;
    preview_->state.selection.SetAllPagesSelected(selected);
    showSelectedPages();
    refreshFrames();
}

// ---------------------------------------------------------------------------
// Tips

void frmDiagramPrintPreview::CanvasMoved(QPoint point)
{
    // A repeated event at the same point must not restart the wait, or the tip might not appear. A
    // real move hides the old tip and starts the delay again.
    if (point == tipPoint_ && timerToolTipText.isActive()) return;
    tipPoint_ = point;
    ctTips1->hide();
    ctTips1->clear();
    timerToolTipText.start(kTipDelayMs);
}

void frmDiagramPrintPreview::showPageTip()
{
    if (!preview_) return;
    const QPoint at = scroll();
    // The page is looked up when the timer fires, with the scroll offset of that moment, so the
    // tip matches what is then under the pointer.
    const std::optional<PageIndex> page = geometry_.pageAt(tipPoint_, at.x(), at.y());
    if (!page) return;
    ctTips1->setFont(makeFont("Microsoft Sans Serif", 10, 0));
    ctTips1->setText(toQt(
        pageTipText(page->row, page->column, preview_->state.selection.isSelected(page->row, page->column))));
    ctTips1->adjustSize();
    // The offset keeps the tip clear of the pointer. A tip opening under it would send the canvas
    // a Leave event, which hides the tip again.
    ctTips1->move(picOverview1->mapToGlobal(tipPoint_ + QPoint(12, 20)));
    ctTips1->show();
}

// ---------------------------------------------------------------------------
// Zoom, scale, wheel

bool frmDiagramPrintPreview::zoomItemEnabled(int32_t item) const
{
    // Items count from 1 and actions from 0. HoldRepeat asks this before each step.
    return cttbZoom->isEnabled() && cttbZoom->actions()[item - 1]->isEnabled();
}

bool frmDiagramPrintPreview::scaleItemEnabled(int32_t item) const
{
    return cttbScale->isEnabled() && cttbScale->actions()[item - 1]->isEnabled();
}

void frmDiagramPrintPreview::ZoomItem(int32_t item)
{
    if (!preview_ || !zoomItemEnabled(item)) return;
    PreviewState& s = preview_->state;
    // Item 3 fits the grid to the viewport. It measures picOverview0 and not the canvas, whose own
    // size depends on the zoom.
    s.options.zoom = item == 3 ? FitZoomToView(s.pageWidth, s.pageHeight, s.totalRows, s.totalCols,
                                               s.options.pageUsage == 1, picOverview0->size())
                               : zoomStep(s.options.zoom, item);
    showZoom();
    // RedrawOverview works from geometry_, so the new geometry has to be in place before it is
    // called.
    geometry_ = overviewGeometry(s.pageWidth, s.pageHeight, s.options.zoom, s.totalRows, s.totalCols,
                                 s.options.pageUsage == 1);
    RedrawOverview();
}

void frmDiagramPrintPreview::ScaleItem(int32_t item)
{
    if (!preview_ || !scaleItemEnabled(item)) return;
    const float scale = preview_->state.options.scale;
    const float next = item == 3 ? preview_->FitScaleToOnePage() : scaleStep(scale, item);
    // A step or fit that gives the same scale is dropped here, which spares SetScale needless
    // calls while a button is held.
    if (next != scale) preview_->SetScale(next);
}

void frmDiagramPrintPreview::scaleFieldEntered()
{
    // Hiding the window takes the focus from the field and would count as a finished entry, hence
    // the visibility test.
    if (filling_ || !preview_ || !ctnScaleValue->isVisible()) return;
    const double typed = LeadingNumber(ctnScaleValue->text().toStdString());
    // Clamped while still a double, because converting a value too large for int32_t is undefined.
    // The fraction is cut off: 75.9 gives 75.
    const int32_t percent = static_cast<int32_t>(std::clamp(typed, 0.0, 100000.0));
    if (const std::optional<float> scale = typedScale(percent, preview_->state.options.scale))
        preview_->SetScale(*scale);
    // Runs whether or not the entry was accepted, so the field goes back to the scale in force.
    showScale();
}

bool frmDiagramPrintPreview::wheel(QObject* watched, QWheelEvent& event)
{
    // Returning true swallows the event, so the wheel does nothing while the controls are
    // disabled.
    if (!picOverview0->isEnabled()) return true;
    if (watched == VScroll && !VScroll->rect().contains(VScroll->mapFromGlobal(event.globalPosition().toPoint()))) {
        picOverview1->setFocus(Qt::OtherFocusReason);
        return true;
    }
    const QPoint delta = event.angleDelta();
    // Vertical movement comes first, and horizontal movement counts only when there is none.
    const int notches = wheelNotches_.add(delta.y() != 0 ? delta.y() : delta.x());
    const bool reverse = programSettings().app.ReverseMouseWheel;
    // One step per notch. Control zooms, Shift scales, and with both held Control wins, because it
    // is tested first.
    for (int i = 0; i < std::abs(notches); ++i) {
        if (event.modifiers() & Qt::ControlModifier) {
            ZoomItem(wheelItem(notches, reverse));
        } else if (event.modifiers() & Qt::ShiftModifier) {
            ScaleItem(wheelItem(notches, reverse));
        } else {
            // The vertical bar is preferred. The horizontal one takes over when the vertical bar
            // is hidden or disabled.
            QScrollBar* bar = VScroll->isVisible() && VScroll->isEnabled() ? VScroll
                              : HScroll->isVisible()                       ? HScroll
                                                                           : nullptr;
            // Turning the wheel towards the user scrolls down.
            if (bar) bar->setValue(std::clamp(bar->value() - (notches > 0 ? 1 : -1) * bar->singleStep(), 0,
                                              bar->maximum()));
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// The settings panel

void frmDiagramPrintPreview::penWidthChosen(int32_t option)
{
    // Choosing the width already in force does not reach the logic.
    if (filling_ || !preview_ || preview_->state.options.penWidth == option) return;
    preview_->SetPenWidth(option);
}

void frmDiagramPrintPreview::rangeOptionChosen(int32_t option)
{
    if (filling_ || !preview_) return;
    preview_->SetPrintRange(option, preview_->state.specific);
    // Reads the mode from the state, so it has to follow SetPrintRange.
    showRangeBoxes();
}

void frmDiagramPrintPreview::rangeBoxFocused(QLineEdit* box)
{
    // Kept so that rangeBoxLeft can tell an edited box from one that was merely passed through.
    rangeTextOnFocus_ = box->text().trimmed();
    // Delayed until the current event is finished, because the mouse press that brought the focus
    // would clear the selection again.
    QTimer::singleShot(0, box, [box] { box->selectAll(); });
}

void frmDiagramPrintPreview::rangeBoxLeft(QLineEdit* box)
{
    if (!preview_ || filling_) return;
    int32_t index = 0;
    while (index < 3 && rangeBox(index) != box) ++index;
    const auto which = static_cast<RangeBox>(index);
    PreviewState& s = preview_->state;
    const int32_t lastUsed = index < 2 ? s.lastUsedRung : s.lastUsedColumn;
    const QString text = box->text().trimmed();
    const int32_t value = heldRangeValue(text.toStdString(), lastUsed);
    // The value is tried on a copy, so a refused one leaves the stored range untouched.
    CellRange range = s.specific;
    // Set before the message box opens, because its own focus changes would otherwise bring a
    // nested call of this method.
    filling_ = true;
    if (!setRangeBox(range, which, value)) {
        box->setText(QString::number(rangeBoxValue(s.specific, which)));
        ShowMessageBoxSimple(rangeOrderMessage(which), msgbox::kOk, msgbox::kIconInformation, 0, kProgramTitle, this);
        filling_ = false;
        // The focus is still on its way to another control at this point, so it is brought back
        // once that change is complete.
        QTimer::singleShot(0, box, [box] {
            box->setFocus(Qt::OtherFocusReason);
            box->selectAll();
        });
        return;
    }
    box->setText(QString::number(value));
    filling_ = false;
    // Unchanged text stores the range but does not call SetPrintRange.
    if (text == rangeTextOnFocus_) {
        s.specific = range;
        return;
    }
    rangeTextOnFocus_ = box->text();
    preview_->SetPrintRange(s.printRangeMode, range);
}

void frmDiagramPrintPreview::ToolbarItem(int32_t item)
{
    // Guards calls that arrive while EnableControls has the tool bar switched off.
    if (!cttbToolbar->isEnabled()) return;
    switch (item) {
    case 1: printerSetup(); return;
    case 2: pageOptions(); return;
    case 3: setAllSelected(true); return;
    case 4: setAllSelected(false); return;
    default: return;
    }
}

void frmDiagramPrintPreview::printerSetup()
{
    if (!preview_) return;
    preview_->ChangeDiagramPrinter([this](PrinterSettingsRecord& record) { return ShowPrinterSetupDialog(this, record); });
}

void frmDiagramPrintPreview::pageOptions()
{
    if (!preview_) return;
    const PrintOptions& o = preview_->state.options;
    frmDiagramPrintOptions dialog(this);
    dialog.Setup(o.pageUsage, o.clipDrawing, o.legend, o.border, o.borderType);
    dialog.exec();
    // A cancelled dialog leaves the options as they were. Otherwise chosenOptions builds the new
    // set from the old one.
    if (dialog.PRV_OptionsCanceled != 0) return;
    preview_->ApplyPageOptions(dialog.chosenOptions(o));
}

void frmDiagramPrintPreview::printPages()
{
    // Events can run during a print, so a second click could arrive here. printing_ rejects it,
    // and closeEvent and done() test the same flag.
    if (!preview_ || printing_) return;
    printing_ = true;
    preview_->PrintPages();
    printing_ = false;
}

// ---------------------------------------------------------------------------
// Events

bool frmDiagramPrintPreview::eventFilter(QObject* watched, QEvent* event)
{
    // Comes first, so a wheel turn over a range box also acts on the overview.
    if (event->type() == QEvent::Wheel) return wheel(watched, *static_cast<QWheelEvent*>(event));
    if (watched == picOverview1 && event->type() == QEvent::Leave) {
        timerToolTipText.stop();
        ctTips1->hide();
    }
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box) return FormDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        rangeBoxFocused(box);
    } else if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another program or opening a popup menu is not leaving the box, so an
        // unfinished entry is not checked then.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) rangeBoxLeft(box);
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            int32_t index = 0;
            while (index < 3 && rangeBox(index) != box) ++index;
            // Enter walks through the four boxes in order and from the last one to the "Specific"
            // button.
            QWidget* next = index < 3 ? static_cast<QWidget*>(rangeBox(index + 1)) : optRange[1];
            next->setFocus(Qt::TabFocusReason);
            // Consuming the key keeps Enter from reaching the dialog. The focus change above has
            // already had the entry checked.
            return true;
        }
    }
    return FormDialog::eventFilter(watched, event);
}

void frmDiagramPrintPreview::closeEvent(QCloseEvent* event)
{
    // Closing in the middle of a print would take the window away from under PrintPages, which is
    // still running.
    if (printing_) {
        event->ignore();
        return;
    }
    FormDialog::closeEvent(event);
}

void frmDiagramPrintPreview::done(int result)
{
    // Covers Close and Escape, which arrive through reject() and not through closeEvent.
    if (printing_) return;
    // Repeats and timers are stopped before hiding, because the events processed below could
    // otherwise still fire them.
    zoomRepeat_.release();
    scaleRepeat_.release();
    timerDrawDiagram.stop();
    timerSelections.stop();
    timerToolTipText.stop();
    ctTips1->hide();
    // Read while the window is still on the screen and before hide() can affect it.
    const FormPlacement placement = placement_.current();
    hide();
    // Lets the window disappear before the settings are written.
    QCoreApplication::processEvents();
    // Options and placement are saved whatever the result is, so closing without printing keeps
    // them too.
    if (preview_) WritePrintPreviewSettings(preview_->state.options, placement);
    FormDialog::done(result);
}

} // namespace relaywright
