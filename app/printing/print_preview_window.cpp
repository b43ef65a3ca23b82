#include "app/printing/print_preview_window.h"

#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/files/paths.h"
#include "app/printing/print_options_dialog.h"
#include "app/printing/printer_selection.h"
#include "app/settings/settings_ini.h"
#include "app/startup/startup.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"
#include "shared/cp1252.h"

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

const QColor kOverviewColour(235, 235, 235);
const QColor kSelectionColour(0, 255, 0);
constexpr int kToolbarStripHeight = 555 / kTwipsPerPixel;
constexpr int kInfoWidth = 4035 / kTwipsPerPixel;
constexpr int kToolbarWidth = 2820 / kTwipsPerPixel;
constexpr int kZoomBarWidth = 3225 / kTwipsPerPixel;
constexpr int kZoomLabelFromRight = 74;
constexpr int kPagesLabelWidth = 150;
constexpr int kMinimumWidth = 718;
constexpr int kMinimumHeight = 572;
constexpr int kDrawDelayMs = 50;
constexpr int kSelectionDelayMs = 350;
constexpr int kTipDelayMs = 250;
constexpr int32_t kMessageSliceMs = 50;
constexpr int kIconSize = 20;
constexpr int32_t kPowerOn = 1, kPowerTripped = 2;
constexpr int32_t kWhiteFlow = 15;
constexpr const char* kWhiteFlowKey = "Transformer White Color";

QString toQt(std::string_view text) { return QString::fromStdString(rw::cp1252::toUtf8(std::string(text))); }

// The pictures of the three toolbars, on a 20 x 20 grid.
enum Picture {
    kPrinter = 1,
    kPageOptions,
    kSelectAll,
    kUnselectAll,
    kZoomIn,
    kZoomOut,
    kZoomExtents,
    kScaleUp,
    kScaleDown,
    kScaleToPage
};

void drawPage(QPainter& p, QRectF r)
{
    p.setPen(QPen(QColor(60, 60, 60), 1.2));
    p.setBrush(Qt::white);
    p.drawRect(r);
}

void drawMagnifier(QPainter& p, const char* sign)
{
    p.setPen(QPen(QColor(40, 40, 40), 1.8));
    p.setBrush(QColor(220, 235, 250));
    p.drawEllipse(QRectF(2, 2, 11, 11));
    p.setPen(QPen(QColor(40, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 12), QPointF(17.5, 17.5));
    p.setPen(QPen(QColor(20, 60, 160), 1.6));
    if (sign[0] == '+' || sign[0] == '-') p.drawLine(QPointF(5, 7.5), QPointF(10, 7.5));
    if (sign[0] == '+') p.drawLine(QPointF(7.5, 5), QPointF(7.5, 10));
    if (sign[0] == 'x') p.drawRect(QRectF(5, 5, 5, 5));
}

void drawArrow(QPainter& p, bool up)
{
    p.setPen(QPen(QColor(20, 110, 30), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const double y0 = up ? 13 : 3, y1 = up ? 3 : 13;
    p.drawLine(QPointF(14, y0), QPointF(14, y1));
    p.drawLine(QPointF(11, up ? 6 : 10), QPointF(14, y1));
    p.drawLine(QPointF(17, up ? 6 : 10), QPointF(14, y1));
}

void drawPicture(QPainter& p, int picture)
{
    switch (picture) {
    case kPrinter:
        p.setPen(QPen(QColor(50, 50, 50), 1.2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 2, 8, 6));
        p.setBrush(QColor(170, 170, 175));
        p.drawRoundedRect(QRectF(2, 8, 16, 7), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 13, 8, 5));
        break;
    case kPageOptions:
        drawPage(p, QRectF(3, 2, 12, 16));
        p.setPen(QPen(QColor(90, 90, 90), 1));
        for (double y : {6.0, 9.0, 12.0}) p.drawLine(QPointF(5.5, y), QPointF(12.5, y));
        p.setPen(QPen(QColor(20, 60, 160), 2));
        p.setBrush(QColor(120, 160, 230));
        p.drawEllipse(QRectF(12, 12, 6, 6));
        break;
    case kSelectAll:
    case kUnselectAll:
        drawPage(p, QRectF(4, 2, 12, 16));
        if (picture == kSelectAll) {
            p.setPen(QPen(QColor(0, 160, 0), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF({QPointF(6.5, 10), QPointF(9, 13), QPointF(14, 6)}));
        } else {
            p.setPen(QPen(QColor(190, 30, 30), 2.2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(7, 7), QPointF(13, 13));
            p.drawLine(QPointF(13, 7), QPointF(7, 13));
        }
        break;
    case kZoomIn: drawMagnifier(p, "+"); break;
    case kZoomOut: drawMagnifier(p, "-"); break;
    case kZoomExtents: drawMagnifier(p, "x"); break;
    case kScaleUp:
    case kScaleDown:
        drawPage(p, QRectF(2, 4, 9, 13));
        drawArrow(p, picture == kScaleUp);
        break;
    case kScaleToPage:
        drawPage(p, QRectF(3, 2, 14, 16));
        p.setPen(QPen(QColor(20, 110, 30), 1.6));
        p.setBrush(QColor(200, 235, 200));
        p.drawRect(QRectF(6, 5, 8, 10));
        break;
    default: break;
    }
}

QLabel* panelLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setIndent(3);
    return label;
}

} // namespace

// The page canvas: the thumbnails with their frames, clicks and tips.
class PreviewCanvas : public QWidget {
public:
    PreviewCanvas(frmDiagramPrintPreview& form, QWidget* parent) : QWidget(parent), form_(form)
    {
        setObjectName(QStringLiteral("picOverview1"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);
        setFocusPolicy(Qt::ClickFocus);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        p.fillRect(event->rect(), kOverviewColour);
        const OverviewGeometry& g = form_.pageGeometry();
        const QPoint scroll = form_.scroll();
        for (int32_t row = 1; row <= g.rows; ++row) {
            for (int32_t column = 1; column <= g.columns; ++column) {
                const QRect page = g.pageRect(row, column, scroll.x(), scroll.y());
                if (!page.intersects(event->rect())) continue;
                p.setPen(Qt::black);
                p.setBrush(Qt::white);
                p.drawRect(page.adjusted(0, 0, -1, -1));
                if (const QImage* picture = form_.thumbnail(row, column))
                    p.drawImage(page.topLeft() + QPoint(1, 1), *picture);
                if (form_.frameShown(row, column)) {
                    p.setPen(QPen(kSelectionColour, selectionFrameWidth(page), Qt::SolidLine, Qt::SquareCap,
                                  Qt::MiterJoin));
                    p.setBrush(Qt::NoBrush);
                    p.drawRect(selectionFrameRect(page));
                }
            }
        }
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton) form_.CanvasPressed(event->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* event) override { form_.CanvasMoved(event->position().toPoint()); }

private:
    frmDiagramPrintPreview& form_;
};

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
    for (QTimer* t : {&timerDrawDiagram, &timerSelections, &timerToolTipText}) t->setSingleShot(true);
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
    setMaximumWidth(static_cast<int>(screen.widthTwips / screen.twipsPerPixelX) + 8);
    placement_ = ReadPrintPreviewPlacement(screen);
    setGeometry(placement_.left / kTwipsPerPixel, placement_.top / kTwipsPerPixel, placement_.width / kTwipsPerPixel,
                placement_.height / kTwipsPerPixel);
    if (!QGuiApplication::screenAt(geometry().center())) CenterFormOnScreen(*this);
    if (placement_.state == 2) setWindowState(Qt::WindowMaximized);
    placed_ = true;
    warnOfWhitePowerFlow();
}

frmDiagramPrintPreview::~frmDiagramPrintPreview()
{
    while (busyDepth_ > 0) SetBusyPointer(false);
}

// ---------------------------------------------------------------------------
// Building

QToolBar* frmDiagramPrintPreview::makeToolBar(QWidget* parent, const char* name, const std::vector<const char*>& tips,
                                              int32_t firstPicture)
{
    auto* bar = new QToolBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setIconSize(QSize(kIconSize, kIconSize));
    int32_t picture = firstPicture;
    for (const char* tip : tips) {
        const int id = picture++;
        bar->addAction(drawnIcon(kIconSize, [id](QPainter& p) { drawPicture(p, id); }), QString::fromLatin1(tip));
    }
    return bar;
}

QToolButton* frmDiagramPrintPreview::toolbarItem(QToolBar* bar, int32_t item) const
{
    const QList<QAction*> actions = bar->actions();
    if (item < 1 || item > actions.size()) return nullptr;
    return qobject_cast<QToolButton*>(bar->widgetForAction(actions[item - 1]));
}

void frmDiagramPrintPreview::build()
{
    buildToolbarStrip();
    buildSettingsPanel();
    buildOverview();
    buildStatusPanel();
    // Enter belongs to the fields (the scale, the range boxes), never to a default button.
    for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(false);
}

void frmDiagramPrintPreview::buildToolbarStrip()
{
    picToolbar = new QWidget(this);
    picToolbar->setObjectName(QStringLiteral("picToolbar"));
    picToolbar->setAutoFillBackground(true);
    cttbToolbar = makeToolBar(picToolbar, "cttbToolbar",
                              {"Printer Setup", "Page Options", "Select All Pages", "Unselect All Pages"}, kPrinter);
    for (int32_t item = 1; item <= 4; ++item)
        connect(cttbToolbar->actions()[item - 1], &QAction::triggered, this, [this, item] { ToolbarItem(item); });

    cttbZoom = makeToolBar(picToolbar, "cttbZoom",
                           {"Zoom In (Control Key + Mouse Wheel)", "Zoom Out (Control Key + Mouse Wheel)",
                            "Zoom To Extents"},
                           kZoomIn);
    for (int32_t item = 1; item <= 2; ++item) {
        QToolButton* button = toolbarItem(cttbZoom, item);
        connect(button, &QToolButton::pressed, this, [this, item] {
            zoomRepeat_.press([this, item] {
                if (!zoomItemEnabled(item)) return false;
                ZoomItem(item);
                return true;
            });
        });
        connect(button, &QToolButton::released, this, [this] { zoomRepeat_.release(); });
    }
    connect(cttbZoom->actions()[2], &QAction::triggered, this, [this] { ZoomItem(3); });
    lblZoomValue = new QLabel(picToolbar);
    lblZoomValue->setObjectName(QStringLiteral("lblZoomValue"));
    lblTotalPagesSelected = new QLabel(picToolbar);
    lblTotalPagesSelected->setObjectName(QStringLiteral("lblTotalPagesSelected"));
    lineDivider = new QFrame(picToolbar);
    lineDivider->setObjectName(QStringLiteral("lineDivider"));
    lineDivider->setFrameShape(QFrame::HLine);
    lineDivider->setFrameShadow(QFrame::Sunken);
}

void frmDiagramPrintPreview::buildSettingsPanel()
{
    picInfo = new QWidget(this);
    picInfo->setObjectName(QStringLiteral("picInfo"));
    picInfo->setAutoFillBackground(true);
    const int frameWidth = kInfoWidth - 16;

    auto* scaleFrame = new QGroupBox(QStringLiteral("Print Scale"), picInfo);
    scaleFrame->setGeometry(8, 4, frameWidth, 62);
    cttbScale = makeToolBar(scaleFrame, "cttbScale",
                            {"Increase Scale (Shift Key + Mouse Wheel)", "Reduce Scale (Shift Key + Mouse Wheel)",
                             "Scale To A Single Page Extents"},
                            kScaleUp);
    cttbScale->setGeometry(8, 20, 96, 32);
    for (int32_t item = 1; item <= 2; ++item) {
        QToolButton* button = toolbarItem(cttbScale, item);
        connect(button, &QToolButton::pressed, this, [this, item] {
            scaleRepeat_.press([this, item] {
                if (!scaleItemEnabled(item)) return false;
                ScaleItem(item);
                return true;
            });
        });
        connect(button, &QToolButton::released, this, [this] { scaleRepeat_.release(); });
    }
    connect(cttbScale->actions()[2], &QAction::triggered, this, [this] { ScaleItem(3); });
    ctnScaleValue = new QLineEdit(scaleFrame);
    ctnScaleValue->setObjectName(QStringLiteral("ctnScaleValue"));
    ctnScaleValue->setGeometry(132, 25, 56, 22);
    ctnScaleValue->setAlignment(Qt::AlignRight);
    ctnScaleValue->setMaxLength(5);
    ctnScaleValue->setToolTip(QStringLiteral("Set Print Scale (5% - 300%)"));
    InstallNumericKeyFilter(*ctnScaleValue);
    connect(ctnScaleValue, &QLineEdit::editingFinished, this, [this] { scaleFieldEntered(); });
    auto* percent = new QLabel(QStringLiteral("%"), scaleFrame);
    percent->setGeometry(193, 28, 16, 16);

    auto* printerFrame = new QGroupBox(QStringLiteral("Printer Settings"), picInfo);
    printerFrame->setGeometry(8, 72, frameWidth, 148);
    const char* titles[2] = {"Printer:", "Paper:"};
    for (int i = 0; i < 2; ++i) {
        auto* title = new QLabel(QString::fromLatin1(titles[i]), printerFrame);
        title->setGeometry(10, 20 + i * 44, 100, 16);
        QLabel* panel = panelLabel(printerFrame);
        panel->setObjectName(QStringLiteral("sspanelPrinterInfo%1").arg(i));
        panel->setGeometry(10, 37 + i * 44, frameWidth - 20, 22);
        sspanelPrinterInfo[static_cast<size_t>(i)] = panel;
    }
    const int buttonWidth = (frameWidth - 28) / 2;
    cmdPrinterSetup = new QPushButton(QStringLiteral("Printer Setup..."), printerFrame);
    cmdPrinterSetup->setObjectName(QStringLiteral("cmdPrinterSetup"));
    cmdPrinterSetup->setGeometry(10, 112, buttonWidth, 26);
    cmdPageOptions = new QPushButton(QStringLiteral("Page Options..."), printerFrame);
    cmdPageOptions->setObjectName(QStringLiteral("cmdPageOptions"));
    cmdPageOptions->setGeometry(18 + buttonWidth, 112, buttonWidth, 26);
    connect(cmdPrinterSetup, &QPushButton::clicked, this, [this] { printerSetup(); });
    connect(cmdPageOptions, &QPushButton::clicked, this, [this] { pageOptions(); });

    auto* rangeFrame = new QGroupBox(QStringLiteral("Print Range"), picInfo);
    rangeFrame->setGeometry(8, 226, frameWidth, 122);
    optRange[0] = new QRadioButton(QStringLiteral("All Rungs And Columns"), rangeFrame);
    optRange[1] = new QRadioButton(QStringLiteral("Specific"), rangeFrame);
    for (int i = 0; i < 2; ++i) {
        optRange[static_cast<size_t>(i)]->setObjectName(QStringLiteral("optRange%1").arg(i));
        optRange[static_cast<size_t>(i)]->setGeometry(12, 20 + i * 22, 200, 20);
        connect(optRange[static_cast<size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) rangeOptionChosen(i);
        });
    }
    const char* rows[2] = {"Rungs:", "Columns:"};
    for (int row = 0; row < 2; ++row) {
        const int y = 68 + row * 26;
        auto* caption = new QLabel(QString::fromLatin1(rows[row]), rangeFrame);
        caption->setGeometry(12, y + 2, 56, 18);
        auto* from = new QLabel(QStringLiteral("From"), rangeFrame);
        from->setGeometry(70, y + 2, 32, 18);
        auto* to = new QLabel(QStringLiteral("To"), rangeFrame);
        to->setGeometry(160, y + 2, 20, 18);
        auto& boxes = row == 0 ? txtRungs : txtCols;
        for (int i = 0; i < 2; ++i) {
            auto* box = new QLineEdit(rangeFrame);
            box->setObjectName(QStringLiteral("%1%2").arg(row == 0 ? "txtRungs" : "txtCols").arg(i));
            box->setGeometry(i == 0 ? 104 : 182, y, 48, 22);
            box->setAlignment(Qt::AlignRight);
            box->setMaxLength(5);
            InstallNumericKeyFilter(*box);
            box->installEventFilter(this);
            boxes[static_cast<size_t>(i)] = box;
        }
    }

    auto* penFrame = new QGroupBox(QStringLiteral("Print Pen Width"), picInfo);
    penFrame->setGeometry(8, 354, frameWidth, 50);
    const char* pens[3] = {"Fine", "Normal", "Heavy"};
    for (int i = 0; i < 3; ++i) {
        auto* option = new QRadioButton(QString::fromLatin1(pens[i]), penFrame);
        option->setObjectName(QStringLiteral("ctoptPenWidth%1").arg(i));
        option->setGeometry(12 + i * 80, 22, 76, 20);
        connect(option, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) penWidthChosen(i);
        });
        ctoptPenWidth[static_cast<size_t>(i)] = option;
    }

    cmdPrint = new QPushButton(QStringLiteral("Print Pages"), picInfo);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdClose = new QPushButton(QStringLiteral("Close"), picInfo);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    connect(cmdPrint, &QPushButton::clicked, this, [this] { printPages(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { reject(); });
}

void frmDiagramPrintPreview::buildOverview()
{
    picOverview0 = new QWidget(this);
    picOverview0->setObjectName(QStringLiteral("picOverview0"));
    picOverview0->setAutoFillBackground(true);
    QPalette palette = picOverview0->palette();
    palette.setColor(QPalette::Window, kOverviewColour);
    picOverview0->setPalette(palette);
    picOverview1 = new PreviewCanvas(*this, picOverview0);
    HScroll = new QScrollBar(Qt::Horizontal, picOverview0);
    HScroll->setObjectName(QStringLiteral("HScroll"));
    VScroll = new QScrollBar(Qt::Vertical, picOverview0);
    VScroll->setObjectName(QStringLiteral("VScroll"));
    picCorner = new QWidget(picOverview0);
    picCorner->setObjectName(QStringLiteral("picCorner"));
    picCorner->setAutoFillBackground(true);
    picCorner->setPalette(QApplication::palette());
    for (QScrollBar* bar : {HScroll, VScroll}) {
        bar->hide();
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            if (!filling_) RedrawOverview();
        });
    }
    picCorner->hide();
    for (QWidget* w : {static_cast<QWidget*>(picOverview0), static_cast<QWidget*>(picOverview1),
                       static_cast<QWidget*>(HScroll), static_cast<QWidget*>(VScroll)})
        w->installEventFilter(this);

    ctTips1 = new QLabel(this, Qt::ToolTip);
    ctTips1->setObjectName(QStringLiteral("ctTips1"));
    ctTips1->setFont(makeFont("Microsoft Sans Serif", 10, 0));
    ctTips1->setMargin(3);
    ctTips1->setFrameShape(QFrame::Box);
    ctTips1->setAutoFillBackground(true);
    QPalette tips = ctTips1->palette();
    tips.setColor(QPalette::Window, tips.color(QPalette::ToolTipBase));
    tips.setColor(QPalette::WindowText, tips.color(QPalette::ToolTipText));
    ctTips1->setPalette(tips);
    ctTips1->hide();
}

void frmDiagramPrintPreview::buildStatusPanel()
{
    pnlStatusWindow = new QFrame(this);
    pnlStatusWindow->setObjectName(QStringLiteral("pnlStatusWindow"));
    pnlStatusWindow->setFrameShape(QFrame::Panel);
    pnlStatusWindow->setFrameShadow(QFrame::Raised);
    pnlStatusWindow->setLineWidth(2);
    pnlStatusWindow->setAutoFillBackground(true);
    pnlStatusWindow->resize(320, 96);
    lblStatusWindowText = new QLabel(pnlStatusWindow);
    lblStatusWindowText->setObjectName(QStringLiteral("lblStatusWindowText"));
    lblStatusWindowText->setAlignment(Qt::AlignCenter);
    lblStatusWindowText->setGeometry(10, 14, 300, 30);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), pnlStatusWindow);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(120, 54, 80, 26);
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        if (preview_) preview_->CancelPrinting();
    });
    pnlStatusWindow->hide();
}

// ---------------------------------------------------------------------------
// Placing

void frmDiagramPrintPreview::placeControls()
{
    const QSize inner = size();
    picToolbar->setGeometry(0, 0, inner.width(), kToolbarStripHeight);
    picInfo->setGeometry(0, kToolbarStripHeight, kInfoWidth, std::max(0, inner.height() - kToolbarStripHeight));
    cmdPrint->setGeometry(8, picInfo->height() - 38, (kInfoWidth - 24) / 2, 28);
    cmdClose->setGeometry(16 + (kInfoWidth - 24) / 2, picInfo->height() - 38, (kInfoWidth - 24) / 2, 28);
    picOverview0->setGeometry(kInfoWidth, kToolbarStripHeight, std::max(0, inner.width() - kInfoWidth),
                              std::max(0, inner.height() - kToolbarStripHeight));
    placeToolbarStrip();
    pnlStatusWindow->move((inner.width() - pnlStatusWindow->width()) / 2,
                          (inner.height() - pnlStatusWindow->height()) / 2);
}

void frmDiagramPrintPreview::placeToolbarStrip()
{
    const int height = kToolbarStripHeight;
    cttbToolbar->setGeometry(4, 2, kToolbarWidth, height - 4);
    const int room = picToolbar->width() - kInfoWidth - kPagesLabelWidth;
    const int zoomLeft = kInfoWidth + (room - kZoomBarWidth) / 2 - 10;
    cttbZoom->setGeometry(zoomLeft, 2, kZoomBarWidth, height - 4);
    lblZoomValue->setGeometry(zoomLeft + kZoomBarWidth - kZoomLabelFromRight, twipsToPixels(150), 60, 18);
    lblZoomValue->raise();
    lblTotalPagesSelected->setGeometry(zoomLeft + kZoomBarWidth, twipsToPixels(150), kPagesLabelWidth, 18);
    lineDivider->setGeometry(0, height - 2, picToolbar->width(), 2);
}

void frmDiagramPrintPreview::resizeEvent(QResizeEvent* event)
{
    FormDialog::resizeEvent(event);
    placeControls();
    rememberPlacement();
    if (isVisible()) RedrawOverview();
}

void frmDiagramPrintPreview::moveEvent(QMoveEvent* event)
{
    FormDialog::moveEvent(event);
    rememberPlacement();
}

void frmDiagramPrintPreview::showEvent(QShowEvent* event)
{
    FormDialog::showEvent(event);
    if (activatedOnce_) return;
    activatedOnce_ = true;
    placeControls();
    RedrawOverview();
}

void frmDiagramPrintPreview::rememberPlacement()
{
    if (!placed_) return;
    const Qt::WindowStates state = windowState();
    placement_.state = (state & Qt::WindowMaximized) ? 2 : (state & Qt::WindowMinimized) ? 1 : 0;
    if (placement_.state != 0) return;
    const QRect frame = geometry();
    placement_.left = frame.x() * kTwipsPerPixel;
    placement_.top = frame.y() * kTwipsPerPixel;
    placement_.width = frame.width() * kTwipsPerPixel;
    placement_.height = frame.height() * kTwipsPerPixel;
}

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
    controlsEnabled_ = enabled;
    for (QWidget* w : std::initializer_list<QWidget*>{ctnScaleValue, cmdPrint, cmdClose, cmdPageOptions, optRange[0],
                                                      optRange[1], picOverview0, cmdPrinterSetup, cttbToolbar,
                                                      cttbZoom, cttbScale, ctoptPenWidth[0], ctoptPenWidth[1],
                                                      ctoptPenWidth[2]})
        w->setEnabled(enabled);
    if (!enabled) {
        zoomRepeat_.release();
        scaleRepeat_.release();
    }
    showRangeBoxes();
}

void frmDiagramPrintPreview::SetBusyPointer(bool busy)
{
    if (busy) {
        if (busyDepth_++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (busyDepth_ > 0 && --busyDepth_ == 0) {
        QApplication::restoreOverrideCursor();
    }
}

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
    pnlStatusWindow->raise();
    cmdCancel->setFocus(Qt::OtherFocusReason);
}

void frmDiagramPrintPreview::SetStatusText(std::string_view text)
{
    lblStatusWindowText->setText(toQt(text));
    lblStatusWindowText->repaint();
}

void frmDiagramPrintPreview::EnableCancel(bool enabled) { cmdCancel->setEnabled(enabled); }

void frmDiagramPrintPreview::LetMessagesRun(int32_t waitMs)
{
    if (waitMs <= 0) {
        QCoreApplication::processEvents();
        return;
    }
    // In slices, so the caller sees "Cancel" and its clock soon.
    QEventLoop loop;
    QTimer::singleShot(std::min(waitMs, kMessageSliceMs), &loop, &QEventLoop::quit);
    loop.exec();
}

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
    filling_ = true;
    ctnScaleValue->setText(QString::number(percentOf(preview_->state.options.scale)));
    filling_ = false;
}

void frmDiagramPrintPreview::showPenWidth()
{
    if (!preview_) return;
    filling_ = true;
    ctoptPenWidth[static_cast<size_t>(std::clamp(preview_->state.options.penWidth, 0, 2))]->setChecked(true);
    filling_ = false;
}

void frmDiagramPrintPreview::showSpecificRange()
{
    if (!preview_) return;
    for (int32_t i = 0; i < 4; ++i)
        rangeBox(i)->setText(QString::number(rangeBoxValue(preview_->state.specific, static_cast<RangeBox>(i))));
}

void frmDiagramPrintPreview::showRangeBoxes()
{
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

QLineEdit* frmDiagramPrintPreview::rangeBox(int32_t index) const
{
    return index < 2 ? txtRungs[static_cast<size_t>(index)] : txtCols[static_cast<size_t>(index - 2)];
}

// ---------------------------------------------------------------------------
// The overview

QPoint frmDiagramPrintPreview::scroll() const
{
    return {HScroll->isVisible() ? HScroll->value() : 0, VScroll->isVisible() ? VScroll->value() : 0};
}

const QImage* frmDiagramPrintPreview::thumbnail(int32_t row, int32_t column) const
{
    const auto index = static_cast<size_t>((row - 1) * geometry_.columns + (column - 1));
    return index < thumbnails_.size() && !thumbnails_[index].isNull() ? &thumbnails_[index] : nullptr;
}

bool frmDiagramPrintPreview::frameShown(int32_t row, int32_t column) const
{
    const auto index = static_cast<size_t>((row - 1) * geometry_.columns + (column - 1));
    return index < framesShown_.size() && framesShown_[index];
}

void frmDiagramPrintPreview::layOutOverview()
{
    if (!preview_) return;
    const PreviewState& s = preview_->state;
    geometry_ = overviewGeometry(s.pageWidth, s.pageHeight, s.options.zoom, s.totalRows, s.totalCols,
                                 s.options.pageUsage == 1);
    if (isVisible()) RedrawOverview();
}

void frmDiagramPrintPreview::RedrawOverview()
{
    timerDrawDiagram.stop();
    timerSelections.stop();
    const auto pages = static_cast<size_t>(std::max(0, geometry_.rows * geometry_.columns));
    thumbnails_.assign(pages, QImage());
    framesShown_.assign(pages, false);

    const QSize overview = picOverview0->size();
    const int thickness = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const OverviewScrollBars bars = overviewScrollBars(overview, geometry_.canvas, thickness);
    filling_ = true;
    const auto setBar = [](QScrollBar* bar, const OverviewScrollBar& b) {
        bar->setVisible(b.shown);
        bar->setPageStep(b.largeChange);
        bar->setSingleStep(b.smallChange);
        bar->setMaximum(b.shown ? b.maximum : 0);
    };
    setBar(HScroll, bars.horizontal);
    setBar(VScroll, bars.vertical);
    filling_ = false;
    HScroll->setGeometry(0, overview.height() - thickness, bars.horizontal.length, thickness);
    VScroll->setGeometry(overview.width() - thickness, 0, thickness, bars.vertical.length);
    picCorner->setGeometry(overview.width() - thickness, overview.height() - thickness, thickness, thickness);
    picCorner->setVisible(bars.horizontal.shown && bars.vertical.shown);

    picOverview1->setGeometry(canvasOffset(overview.width(), geometry_.canvas.width()),
                              canvasOffset(overview.height(), geometry_.canvas.height()),
                              std::min(geometry_.canvas.width(), bars.visible.width()),
                              std::min(geometry_.canvas.height(), bars.visible.height()));
    for (QWidget* w : {static_cast<QWidget*>(HScroll), static_cast<QWidget*>(VScroll), picCorner}) w->raise();
    picOverview1->update();
    if (pages > 0) timerDrawDiagram.start(kDrawDelayMs);
}

void frmDiagramPrintPreview::DrawVisiblePages()
{
    if (!preview_) return;
    PreviewState& s = preview_->state;
    const int width = geometry_.thumbWidth - 1;
    const int height = geometry_.thumbHeight - 1;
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
            const gdi::HGDIOBJ previous = gdi::SelectObject(dc, bitmap);
            if (s.options.pageUsage == 1)
                preview_->DrawCombinedPagePreview(dc, row, column, s.pageWidth, s.pageHeight, 0, 0, s.options.scale,
                                                  s.options.zoom, 0xFFFFFF);
            else
                preview_->DrawIndividualPagePreview(dc, row, column, s.pageWidth, s.pageHeight, 0, 0,
                                                    s.options.scale, s.options.zoom);
            if (const QImage* picture = gdi::BitmapImage(bitmap)) thumbnails_[index] = picture->copy(1, 1, width - 1, height - 1);
            gdi::SelectObject(dc, previous);
            gdi::DeleteDC(dc);
            gdi::DeleteObject(bitmap);
        }
    }
}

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
    const std::optional<PageIndex> page = geometry_.pageAt(tipPoint_, at.x(), at.y());
    if (!page) return;
    ctTips1->setFont(makeFont("Microsoft Sans Serif", 10, 0));
    ctTips1->setText(toQt(
        pageTipText(page->row, page->column, preview_->state.selection.isSelected(page->row, page->column))));
    ctTips1->adjustSize();
    ctTips1->move(picOverview1->mapToGlobal(tipPoint_ + QPoint(12, 20)));
    ctTips1->show();
}

// ---------------------------------------------------------------------------
// Zoom, scale, wheel

bool frmDiagramPrintPreview::zoomItemEnabled(int32_t item) const
{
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
    s.options.zoom = item == 3 ? FitZoomToView(s.pageWidth, s.pageHeight, s.totalRows, s.totalCols,
                                               s.options.pageUsage == 1, picOverview0->size())
                               : zoomStep(s.options.zoom, item);
    showZoom();
    geometry_ = overviewGeometry(s.pageWidth, s.pageHeight, s.options.zoom, s.totalRows, s.totalCols,
                                 s.options.pageUsage == 1);
    RedrawOverview();
}

void frmDiagramPrintPreview::ScaleItem(int32_t item)
{
    if (!preview_ || !scaleItemEnabled(item)) return;
    const float scale = preview_->state.options.scale;
    const float next = item == 3 ? preview_->FitScaleToOnePage() : scaleStep(scale, item);
    if (next != scale) preview_->SetScale(next);
}

void frmDiagramPrintPreview::scaleFieldEntered()
{
    if (filling_ || !preview_ || !ctnScaleValue->isVisible()) return;
    const double typed = LeadingNumber(ctnScaleValue->text().toStdString());
    const int32_t percent = static_cast<int32_t>(std::clamp(typed, 0.0, 100000.0));
    if (const std::optional<float> scale = typedScale(percent, preview_->state.options.scale))
        preview_->SetScale(*scale);
    showScale();
}

bool frmDiagramPrintPreview::wheel(QObject* watched, QWheelEvent& event)
{
    if (!picOverview0->isEnabled()) return true;
    if (watched == VScroll && !VScroll->rect().contains(VScroll->mapFromGlobal(event.globalPosition().toPoint()))) {
        picOverview1->setFocus(Qt::OtherFocusReason);
        return true;
    }
    const QPoint delta = event.angleDelta();
    const int notches = wheelNotches_.add(delta.y() != 0 ? delta.y() : delta.x());
    const bool reverse = startupState().settings.app.ReverseMouseWheel;
    for (int i = 0; i < std::abs(notches); ++i) {
        if (event.modifiers() & Qt::ControlModifier) {
            ZoomItem(wheelItem(notches, reverse));
        } else if (event.modifiers() & Qt::ShiftModifier) {
            ScaleItem(wheelItem(notches, reverse));
        } else {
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
    if (filling_ || !preview_ || preview_->state.options.penWidth == option) return;
    preview_->SetPenWidth(option);
}

void frmDiagramPrintPreview::rangeOptionChosen(int32_t option)
{
    if (filling_ || !preview_) return;
    preview_->SetPrintRange(option, preview_->state.specific);
    showRangeBoxes();
}

void frmDiagramPrintPreview::rangeBoxFocused(QLineEdit* box)
{
    rangeTextOnFocus_ = box->text().trimmed();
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
    CellRange range = s.specific;
    filling_ = true;
    if (!setRangeBox(range, which, value)) {
        box->setText(QString::number(rangeBoxValue(s.specific, which)));
        ShowMessageBoxSimple(rangeOrderMessage(which), msgbox::kOk, msgbox::kIconInformation, 0, kProgramTitle, this);
        filling_ = false;
        QTimer::singleShot(0, box, [box] {
            box->setFocus(Qt::OtherFocusReason);
            box->selectAll();
        });
        return;
    }
    box->setText(QString::number(value));
    filling_ = false;
    if (text == rangeTextOnFocus_) {
        s.specific = range;
        return;
    }
    rangeTextOnFocus_ = box->text();
    preview_->SetPrintRange(s.printRangeMode, range);
}

void frmDiagramPrintPreview::ToolbarItem(int32_t item)
{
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
    if (dialog.PRV_OptionsCanceled != 0) return;
    preview_->ApplyPageOptions(dialog.chosenOptions(o));
}

void frmDiagramPrintPreview::printPages()
{
    if (!preview_ || printing_) return;
    printing_ = true;
    preview_->PrintPages();
    printing_ = false;
}

// ---------------------------------------------------------------------------
// Events

bool frmDiagramPrintPreview::eventFilter(QObject* watched, QEvent* event)
{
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
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) rangeBoxLeft(box);
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            int32_t index = 0;
            while (index < 3 && rangeBox(index) != box) ++index;
            QWidget* next = index < 3 ? static_cast<QWidget*>(rangeBox(index + 1)) : optRange[1];
            next->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return FormDialog::eventFilter(watched, event);
}

void frmDiagramPrintPreview::closeEvent(QCloseEvent* event)
{
    if (printing_) {
        event->ignore();
        return;
    }
    FormDialog::closeEvent(event);
}

void frmDiagramPrintPreview::done(int result)
{
    if (printing_) return;
    zoomRepeat_.release();
    scaleRepeat_.release();
    timerDrawDiagram.stop();
    timerSelections.stop();
    timerToolTipText.stop();
    ctTips1->hide();
    rememberPlacement();
    hide();
    QCoreApplication::processEvents();
    if (preview_) WritePrintPreviewSettings(preview_->state.options, placement_);
    FormDialog::done(result);
}

} // namespace relaywright
