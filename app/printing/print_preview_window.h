#pragma once
// frmDiagramPrintPreview ("Diagram Print"): the window around the diagram
// print preview's logic (print_preview.h). An overview of the page grid as
// thumbnails at the preview zoom, in which a click selects or unselects a
// page; the toolbar, the zoom bar and the scale bar (held items repeat,
// HoldRepeat); the settings panel (scale field, printer panels with "Printer
// Setup..." and "Page Options...", print range, pen width); "Print Pages"
// with its status panel and "Close".
//
// Thumbnails are drawn lazily: a redraw of the overview frames every page at
// once and a 50 ms timer then draws the pages that can be seen, each through
// the logic's page preview into a memory bitmap; a scroll redraws again.
// What the window decides is plain (print_preview_window_rules.h).
//
// Safe forms: while the preview is set up or prints, every control that
// changes the layout (toolbars, pen width and range boxes as well as the
// controls the logic names) is disabled and the window does not close, so
// printing never runs over a page grid that changes under it. The selection
// frames follow every change at once; their timer runs once after the pages
// are drawn, not for as long as the window is open.

#include "app/controls/hold_repeat.h"
#include "app/dialogs/form_dialog.h"
#include "app/display/window_zoom.h"
#include "app/printing/print_preview.h"
#include "app/printing/print_preview_window_rules.h"

#include <QImage>
#include <QTimer>

#include <array>
#include <memory>
#include <vector>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QToolBar;
class QToolButton;

namespace relaywright {


class frmDiagramPrintPreview : public FormDialog, public PrintPreviewView {
public:
    explicit frmDiagramPrintPreview(QWidget* parent = nullptr);
    ~frmDiagramPrintPreview() override;

    // ---- PrintPreviewView
    void Attach(DiagramPrintPreview& preview) override;
    void EnableControls(bool enabled) override;
    void SetBusyPointer(bool busy) override;
    void Show(PreviewShown what) override;
    void ShowStatusPanel(bool visible) override;
    void SetStatusText(std::string_view text) override;
    void EnableCancel(bool enabled) override;
    void LetMessagesRun(int32_t waitMs) override;
    void ShowModal() override;

    // ---- Controls, by the form's names.
    QWidget* picToolbar = nullptr;
    QToolBar* cttbToolbar = nullptr; // 1 Printer Setup, 2 Page Options, 3 Select All, 4 Unselect All
    QToolBar* cttbZoom = nullptr;    // 1 Zoom In, 2 Zoom Out, 3 Zoom To Extents
    QLabel* lblZoomValue = nullptr;
    QLabel* lblTotalPagesSelected = nullptr;
    QFrame* lineDivider = nullptr;
    QWidget* picInfo = nullptr;
    QToolBar* cttbScale = nullptr; // 1 Increase, 2 Reduce, 3 Scale To A Single Page
    QLineEdit* ctnScaleValue = nullptr;
    std::array<QLabel*, 2> sspanelPrinterInfo{};
    QPushButton* cmdPrinterSetup = nullptr;
    QPushButton* cmdPageOptions = nullptr;
    std::array<QRadioButton*, 2> optRange{};
    std::array<QLineEdit*, 2> txtRungs{};
    std::array<QLineEdit*, 2> txtCols{};
    std::array<QRadioButton*, 3> ctoptPenWidth{};
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;
    QWidget* picOverview0 = nullptr; // the overview
    QWidget* picOverview1 = nullptr; // the page canvas
    QScrollBar* HScroll = nullptr;
    QScrollBar* VScroll = nullptr;
    QWidget* picCorner = nullptr;
    QLabel* ctTips1 = nullptr; // the page tip
    QFrame* pnlStatusWindow = nullptr;
    QLabel* lblStatusWindowText = nullptr;
    QPushButton* cmdCancel = nullptr;
    QTimer timerDrawDiagram;
    QTimer timerSelections;
    QTimer timerZoom;
    QTimer timerScale;
    QTimer timerToolTipText;

    // The toolbar items (from 1) as buttons, so a test can press and hold them.
    QToolButton* toolbarItem(QToolBar* bar, int32_t item) const;

    // ---- What the overview shows (tests and the canvas).
    const OverviewGeometry& pageGeometry() const { return geometry_; }
    QPoint scroll() const;
    // The page's thumbnail once drawn (null before).
    const QImage* thumbnail(int32_t row, int32_t column) const;
    bool frameShown(int32_t row, int32_t column) const;
    DiagramPrintPreview* preview() const { return preview_; }

    // The overview's steps.
    void RedrawOverview();
    void DrawVisiblePages();
    void ZoomItem(int32_t item);
    void ScaleItem(int32_t item);
    void ToolbarItem(int32_t item);
    // A press on the canvas (canvas pixels) and the tip's place.
    void CanvasPressed(QPoint point);
    void CanvasMoved(QPoint point);

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void buildToolbarStrip();
    void buildSettingsPanel();
    void buildOverview();
    void buildStatusPanel();
    QToolBar* makeToolBar(QWidget* parent, const char* name, const std::vector<const char*>& tips, int32_t firstPicture);
    void holdToRepeat(QToolBar* bar, HoldRepeat& repeat, void (frmDiagramPrintPreview::*step)(int32_t),
                      bool (frmDiagramPrintPreview::*enabled)(int32_t) const);
    void placeControls();
    void placeToolbarStrip();
    void layOutOverview();
    void showPrinterInfo();
    void showSelectedPages();
    void showZoom();
    void showScale();
    void showPenWidth();
    void showSpecificRange();
    void showRangeBoxes();
    void showRangeOption();
    void refreshFrames();
    void setAllSelected(bool selected);
    void printerSetup();
    void pageOptions();
    void printPages();
    void scaleFieldEntered();
    void penWidthChosen(int32_t option);
    void rangeOptionChosen(int32_t option);
    void rangeBoxFocused(QLineEdit* box);
    void rangeBoxLeft(QLineEdit* box);
    void showPageTip();
    bool wheel(QObject* watched, QWheelEvent& event);
    bool zoomItemEnabled(int32_t item) const;
    bool scaleItemEnabled(int32_t item) const;
    void warnOfWhitePowerFlow();
    QLineEdit* rangeBox(int32_t index) const;

    DiagramPrintPreview* preview_ = nullptr;
    OverviewGeometry geometry_;
    std::vector<QImage> thumbnails_; // page-number order; null until drawn
    std::vector<bool> framesShown_;
    HoldRepeat zoomRepeat_;
    HoldRepeat scaleRepeat_;
    WheelNotches wheelNotches_;
    KeptFormPlacement placement_{*this};
    QString rangeTextOnFocus_;
    QPoint tipPoint_;
    int32_t busyDepth_ = 0;
    bool activatedOnce_ = false;
    bool controlsEnabled_ = true;
    bool printing_ = false;
    bool filling_ = false; // the window sets its own controls (their handlers do nothing)
};

} // namespace relaywright
