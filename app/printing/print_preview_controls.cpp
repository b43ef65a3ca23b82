// The preview window's controls: building and placing them, the toolbar
// pictures and the page canvas.

#include "app/dialogs/form_helpers.h"
#include "app/printing/print_preview_window.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace relaywright {

namespace {

// Fills both the canvas and picOverview0 behind it, so a canvas smaller than its surround shows no
// visible edge.
const QColor kOverviewColour(235, 235, 235);
const QColor kSelectionColour(0, 255, 0);
// This and the next three sizes are given in twips and turned into whole pixels at compile time.
constexpr int kToolbarStripHeight = 555 / kTwipsPerPixel;
constexpr int kInfoWidth = 4035 / kTwipsPerPixel;
constexpr int kToolbarWidth = 2820 / kTwipsPerPixel;
constexpr int kZoomBarWidth = 3225 / kTwipsPerPixel;
// Measured from the zoom bar's right end back to the left edge of lblZoomValue. The label is 60
// pixels wide, so it ends 14 pixels short of that end.
constexpr int kZoomLabelFromRight = 74;
constexpr int kPagesLabelWidth = 150;
constexpr int kIconSize = 20;

// The pictures of the three toolbars, on a 20 x 20 grid.
enum Picture {
    // The order is that of the buttons, because makeToolBar counts up from a first picture.
    // cttbToolbar takes 1 to 4, cttbZoom 5 to 7 and cttbScale 8 to 10, so a picture inserted here
    // shifts the icons after it unless a button is added in the same place.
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

// Leaves its own pen and white brush set in the painter, so a caller that draws a filled shape
// afterwards has to set both again.
void drawPage(QPainter& p, QRectF r)
{
    p.setPen(QPen(QColor(60, 60, 60), 1.2));
    p.setBrush(Qt::white);
    p.drawRect(r);
}

// The first character of sign picks the mark inside the lens: '+' draws two bars, '-' the level
// bar alone and 'x' a small square. Other characters leave the lens empty.
void drawMagnifier(QPainter& p, const char* sign)
{
    p.setPen(QPen(QColor(40, 40, 40), 1.8));
    p.setBrush(QColor(220, 235, 250));
    p.drawEllipse(QRectF(2, 2, 11, 11));
    p.setPen(QPen(QColor(40, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
    // The lens is centred on 7.5 with radius 5.5, so its rim crosses the diagonal near 11.4.
    // Starting the handle at 12 makes it touch the rim without running into the glass.
    p.drawLine(QPointF(12, 12), QPointF(17.5, 17.5));
    p.setPen(QPen(QColor(20, 60, 160), 1.6));
    if (sign[0] == '+' || sign[0] == '-') p.drawLine(QPointF(5, 7.5), QPointF(10, 7.5));
    if (sign[0] == '+') p.drawLine(QPointF(7.5, 5), QPointF(7.5, 10));
    if (sign[0] == 'x') p.drawRect(QRectF(5, 5, 5, 5));
}

// Painter y grows downwards. For up, the shaft runs from 13 to a tip at 3 and the barbs start at
// 6. For down, it runs from 3 to 13 and the barbs start at 10.
void drawArrow(QPainter& p, bool up)
{
    p.setPen(QPen(QColor(20, 110, 30), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const double y0 = up ? 13 : 3, y1 = up ? 3 : 13;
    p.drawLine(QPointF(14, y0), QPointF(14, y1));
    p.drawLine(QPointF(11, up ? 6 : 10), QPointF(14, y1));
    p.drawLine(QPointF(17, up ? 6 : 10), QPointF(14, y1));
}

// Expects a painter scaled to the 20 x 20 grid. A number outside the enum draws nothing, which
// leaves the icon blank.
void drawPicture(QPainter& p, int picture)
{
    switch (picture) {
    case kPrinter:
        p.setPen(QPen(QColor(50, 50, 50), 1.2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 2, 8, 6));
        p.setBrush(QColor(170, 170, 175));
        p.drawRoundedRect(QRectF(2, 8, 16, 7), 1.5, 1.5);
        // The lower sheet spans y 13 to 18 and overlaps the body, which ends at 15, so it has to
        // be drawn after the body to look as if it comes out of it.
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
        // Both pictures share this page and differ in the mark drawn over it: a tick for select, a
        // cross for unselect.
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
        // The page ends at x 11, where the arrow's left barb begins, so the two stand side by
        // side.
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

// palette() is copied, changed in one role for all colour groups and set back, so the widget's
// other colours stay as they were.
void setColour(QWidget& widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget.palette();
    palette.setColor(role, colour);
    widget.setPalette(palette);
}

// The parent owns the label. Name, position and text are left to the caller.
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
        // Qt no longer clears the background under this widget, so paintEvent has to cover the
        // whole exposed area itself. Its fillRect must stay first, or old pixels would remain
        // between the pages.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Without tracking, move events arrive only while a button is held, and the page tips
        // would not follow a free pointer.
        setMouseTracking(true);
        // A click here takes the focus from a range box, and that focus change is what makes the
        // window check and store the box's text.
        setFocusPolicy(Qt::ClickFocus);
    }

protected:
    // Paints from what the form has already prepared: geometry, scroll offset, thumbnails and
    // frame flags. It does not draw the diagram itself, so a page whose thumbnail is not ready yet
    // appears as a blank white sheet.
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        p.fillRect(event->rect(), kOverviewColour);
        const OverviewGeometry& g = form_.pageGeometry();
        const QPoint scroll = form_.scroll();
        // Rows and columns count from 1, as the form's thumbnail() and frameShown() expect.
        for (int32_t row = 1; row <= g.rows; ++row) {
            for (int32_t column = 1; column <= g.columns; ++column) {
                const QRect page = g.pageRect(row, column, scroll.x(), scroll.y());
                if (!page.intersects(event->rect())) continue;
                p.setPen(Qt::black);
                p.setBrush(Qt::white);
                // A one pixel pen draws a rectangle one pixel wider and higher than its size.
                // Taking one off keeps the outline inside the page: a page 100 wide at x 0 is
                // outlined from 0 to 99.
                p.drawRect(page.adjusted(0, 0, -1, -1));
                if (const QImage* picture = form_.thumbnail(row, column))
                    p.drawImage(page.topLeft() + QPoint(1, 1), *picture);
                if (form_.frameShown(row, column)) {
                    // Square caps and mitred joins keep the corners of the thick frame sharp. The
                    // brush is switched off below, or the frame would paint over the thumbnail.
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
    // Not owned. The form has to outlive the canvas, which it does as the canvas's ancestor in the
    // widget tree.
    frmDiagramPrintPreview& form_;
};

// ---------------------------------------------------------------------------
// Building

QToolBar* frmDiagramPrintPreview::makeToolBar(QWidget* parent, const char* name, const std::vector<const char*>& tips,
                                              int32_t firstPicture)
{
    auto* bar = new QToolBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setIconSize(QSize(kIconSize, kIconSize));
    // One button is made for each tip, and the picture number advances with it. The scale bar
    // starts at kScaleUp, so its three tips get pictures 8, 9 and 10.
    int32_t picture = firstPicture;
    for (const char* tip : tips) {
        // Captured by value, so that each icon keeps its own number while picture moves on.
        const int id = picture++;
        bar->addAction(drawnIcon(kIconSize, [id](QPainter& p) { drawPicture(p, id); }), QString::fromLatin1(tip));
    }
    return bar;
}

// Items count from 1, as in the click handlers. An item outside the bar, or one whose widget is
// not a QToolButton, gives nullptr.
QToolButton* frmDiagramPrintPreview::toolbarItem(QToolBar* bar, int32_t item) const
{
    const QList<QAction*> actions = bar->actions();
    if (item < 1 || item > actions.size()) return nullptr;
    return qobject_cast<QToolButton*>(bar->widgetForAction(actions[item - 1]));
}

// Items 1 and 2 repeat while held; item 3 acts once a click.
void frmDiagramPrintPreview::holdToRepeat(QToolBar* bar, HoldRepeat& repeat, void (frmDiagramPrintPreview::*step)(int32_t),
                                          bool (frmDiagramPrintPreview::*enabled)(int32_t) const)
{
    for (int32_t item = 1; item <= 2; ++item) {
        QToolButton* button = toolbarItem(bar, item);
        // Uses pressed and released rather than triggered, since a repeat has to start while the
        // button is still down. repeat is a member of the form and is captured by reference; the
        // other values are locals and must be copied.
        connect(button, &QToolButton::pressed, this, [this, &repeat, step, enabled, item] {
            repeat.press([this, step, enabled, item] {
                // Asked again at each step, because a step can itself lead to the item being
                // disabled. The result false says that no step was taken.
                if (!(this->*enabled)(item)) return false;
                (this->*step)(item);
                return true;
            });
        });
        connect(button, &QToolButton::released, this, [&repeat] { repeat.release(); });
    }
    // The bar must already hold three actions here, so makeToolBar has to come before this call.
    connect(bar->actions()[2], &QAction::triggered, this, [this, step] { (this->*step)(3); });
}

// Runs once from the constructor, before any preview is attached. The parts inside the settings
// panel get fixed positions here, while whatever depends on the window's size is left to
// placeControls.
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
    // The item number is captured by value and matches the cases of ToolbarItem.
    for (int32_t item = 1; item <= 4; ++item)
        connect(cttbToolbar->actions()[item - 1], &QAction::triggered, this, [this, item] { ToolbarItem(item); });

    cttbZoom = makeToolBar(picToolbar, "cttbZoom",
                           {"Zoom In (Control Key + Mouse Wheel)", "Zoom Out (Control Key + Mouse Wheel)",
                            "Zoom To Extents"},
                           kZoomIn);
    holdToRepeat(cttbZoom, zoomRepeat_, &frmDiagramPrintPreview::ZoomItem, &frmDiagramPrintPreview::zoomItemEnabled);
    // A child of the strip and not of the tool bar, because placeToolbarStrip lays it over the
    // bar's right end.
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
    // Leaves 8 pixels on either side of each group box, all of which start at x 8.
    const int frameWidth = kInfoWidth - 16;

    auto* scaleFrame = new QGroupBox(QStringLiteral("Print Scale"), picInfo);
    // The group boxes are stacked by hand with 6 pixels between them: 4 to 66, 72 to 220, 226 to
    // 348 and 354 to 404. Making one higher means moving those below it.
    scaleFrame->setGeometry(8, 4, frameWidth, 62);
    cttbScale = makeToolBar(scaleFrame, "cttbScale",
                            {"Increase Scale (Shift Key + Mouse Wheel)", "Reduce Scale (Shift Key + Mouse Wheel)",
                             "Scale To A Single Page Extents"},
                            kScaleUp);
    cttbScale->setGeometry(8, 20, 96, 32);
    holdToRepeat(cttbScale, scaleRepeat_, &frmDiagramPrintPreview::ScaleItem,
                 &frmDiagramPrintPreview::scaleItemEnabled);
    ctnScaleValue = new QLineEdit(scaleFrame);
    ctnScaleValue->setObjectName(QStringLiteral("ctnScaleValue"));
    ctnScaleValue->setGeometry(132, 25, 56, 22);
    ctnScaleValue->setAlignment(Qt::AlignRight);
    ctnScaleValue->setMaxLength(5);
    ctnScaleValue->setToolTip(QStringLiteral("Set Print Scale (5% - 300%)"));
    InstallNumericKeyFilter(*ctnScaleValue);
    // Fires on Enter and when the focus leaves, so both ways of finishing an entry take the same
    // path.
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
    // The 28 pixels are a margin of 10 at each side and a gap of 8. The second button therefore
    // starts at 10 + buttonWidth + 8.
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
    // Radio buttons with the same parent exclude each other, so these two need rangeFrame to
    // themselves, and the pen widths form a separate group in penFrame.
    optRange[0] = new QRadioButton(QStringLiteral("All Rungs And Columns"), rangeFrame);
    optRange[1] = new QRadioButton(QStringLiteral("Specific"), rangeFrame);
    for (int i = 0; i < 2; ++i) {
        optRange[static_cast<size_t>(i)]->setObjectName(QStringLiteral("optRange%1").arg(i));
        optRange[static_cast<size_t>(i)]->setGeometry(12, 20 + i * 22, 200, 20);
        connect(optRange[static_cast<size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            // A change of choice toggles two buttons, one off and one on. Acting on the one
            // switched on handles the change once.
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
        // Index 0 is the "From" box and 1 the "To" box. rangeBox() relies on this order when it
        // numbers the four boxes 0 to 3.
        auto& boxes = row == 0 ? txtRungs : txtCols;
        for (int i = 0; i < 2; ++i) {
            auto* box = new QLineEdit(rangeFrame);
            box->setObjectName(QStringLiteral("%1%2").arg(row == 0 ? "txtRungs" : "txtCols").arg(i));
            box->setGeometry(i == 0 ? 104 : 182, y, 48, 22);
            box->setAlignment(Qt::AlignRight);
            box->setMaxLength(5);
            InstallNumericKeyFilter(*box);
            // Brings focus changes and the Enter key to the window's eventFilter. Qt asks the
            // filter installed last first, so the window sees a key before any filter installed
            // earlier on the box.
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

    // The two bottom buttons get no position here, since placeControls keeps them at the panel's
    // lower edge.
    cmdPrint = new QPushButton(QStringLiteral("Print Pages"), picInfo);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdClose = new QPushButton(QStringLiteral("Close"), picInfo);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    connect(cmdPrint, &QPushButton::clicked, this, [this] { printPages(); });
    // reject() ends in done(), so this button and Escape share the same clean-up and saving of
    // settings.
    connect(cmdClose, &QPushButton::clicked, this, [this] { reject(); });
}

void frmDiagramPrintPreview::buildOverview()
{
    // picOverview0 is the fixed viewport. The canvas, both scroll bars and the corner are siblings
    // inside it, so their stacking order matters and RedrawOverview sets it.
    picOverview0 = new QWidget(this);
    picOverview0->setObjectName(QStringLiteral("picOverview0"));
    picOverview0->setAutoFillBackground(true);
    setColour(*picOverview0, QPalette::Window, kOverviewColour);
    picOverview1 = new PreviewCanvas(*this, picOverview0);
    HScroll = new QScrollBar(Qt::Horizontal, picOverview0);
    HScroll->setObjectName(QStringLiteral("HScroll"));
    VScroll = new QScrollBar(Qt::Vertical, picOverview0);
    VScroll->setObjectName(QStringLiteral("VScroll"));
    picCorner = new QWidget(picOverview0);
    picCorner->setObjectName(QStringLiteral("picCorner"));
    picCorner->setAutoFillBackground(true);
    // Without a palette of its own the corner would inherit the viewport's grey instead of the
    // usual window colour.
    picCorner->setPalette(QApplication::palette());
    for (QScrollBar* bar : {HScroll, VScroll}) {
        bar->hide();
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            // RedrawOverview changes the bars' limits itself, which can move their values.
            // filling_ keeps that from starting a second redraw inside the first.
            if (!filling_) RedrawOverview();
        });
    }
    picCorner->hide();
    // Wheel turns over any of these four go through the window's wheel(), so the bars do not
    // scroll by their own rules. The canvas also needs the filter for its Leave event.
    for (QWidget* w : {static_cast<QWidget*>(picOverview0), static_cast<QWidget*>(picOverview1),
                       static_cast<QWidget*>(HScroll), static_cast<QWidget*>(VScroll)})
        w->installEventFilter(this);

    // The ToolTip flag makes the label a window of its own, though the form still owns it. Its
    // position is therefore in screen coordinates.
    ctTips1 = new QLabel(this, Qt::ToolTip);
    ctTips1->setObjectName(QStringLiteral("ctTips1"));
    ctTips1->setFont(makeFont("Microsoft Sans Serif", 10, 0));
    ctTips1->setMargin(3);
    ctTips1->setFrameShape(QFrame::Box);
    ctTips1->setAutoFillBackground(true);
    // The automatic background is filled from the Window role, so the tip colours have to be
    // copied into the roles the label really uses.
    setColour(*ctTips1, QPalette::Window, ctTips1->palette().color(QPalette::ToolTipBase));
    setColour(*ctTips1, QPalette::WindowText, ctTips1->palette().color(QPalette::ToolTipText));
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
    // The label and button below are placed for this fixed size: 10 pixels beside the label, and
    // the 80 pixel button centred at (320 - 80) / 2 = 120.
    pnlStatusWindow->resize(320, 96);
    lblStatusWindowText = new QLabel(pnlStatusWindow);
    lblStatusWindowText->setObjectName(QStringLiteral("lblStatusWindowText"));
    lblStatusWindowText->setAlignment(Qt::AlignCenter);
    lblStatusWindowText->setGeometry(10, 14, 300, 30);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), pnlStatusWindow);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(120, 54, 80, 26);
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        // The click can arrive during a print because LetMessagesRun lets events through. preview_
        // is null until Attach has been called.
        if (preview_) preview_->CancelPrinting();
    });
    pnlStatusWindow->hide();
}

// ---------------------------------------------------------------------------
// Placing

void frmDiagramPrintPreview::placeControls()
{
    // Called on each resize and on the first show, so it has to give the same result however often
    // it runs.
    const QSize inner = size();
    picToolbar->setGeometry(0, 0, inner.width(), kToolbarStripHeight);
    // The floor of zero keeps the height from going negative when the window is lower than the
    // toolbar strip.
    picInfo->setGeometry(0, kToolbarStripHeight, kInfoWidth, std::max(0, inner.height() - kToolbarStripHeight));
    // Two equal buttons share the panel with 8 pixels at each side and 8 between them, which makes
    // the 24. A top at 38 above the lower edge leaves 10 pixels under their height of 28.
    cmdPrint->setGeometry(8, picInfo->height() - 38, (kInfoWidth - 24) / 2, 28);
    cmdClose->setGeometry(16 + (kInfoWidth - 24) / 2, picInfo->height() - 38, (kInfoWidth - 24) / 2, 28);
    picOverview0->setGeometry(kInfoWidth, kToolbarStripHeight, std::max(0, inner.width() - kInfoWidth),
                              std::max(0, inner.height() - kToolbarStripHeight));
    // Must follow the setGeometry of picToolbar, whose new width it reads.
    placeToolbarStrip();
    pnlStatusWindow->move((inner.width() - pnlStatusWindow->width()) / 2,
                          (inner.height() - pnlStatusWindow->height()) / 2);
}

void frmDiagramPrintPreview::placeToolbarStrip()
{
    const int height = kToolbarStripHeight;
    cttbToolbar->setGeometry(4, 2, kToolbarWidth, height - 4);
    const int room = picToolbar->width() - kInfoWidth - kPagesLabelWidth;
    // Centres the bar between the settings panel's width and the room kept for the page count,
    // then shifts it 10 to the left. If the room is 100 pixels wider than the bar, the bar starts
    // 50 - 10 = 40 pixels past kInfoWidth.
    const int zoomLeft = kInfoWidth + (room - kZoomBarWidth) / 2 - 10;
    cttbZoom->setGeometry(zoomLeft, 2, kZoomBarWidth, height - 4);
    lblZoomValue->setGeometry(zoomLeft + kZoomBarWidth - kZoomLabelFromRight, twipsToPixels(150), 60, 18);
    // The label overlaps the tool bar and would be hidden if the bar were stacked above it.
    lblZoomValue->raise();
    lblTotalPagesSelected->setGeometry(zoomLeft + kZoomBarWidth, twipsToPixels(150), kPagesLabelWidth, 18);
    // Takes the strip's last two pixels, which the tool bars leave free by ending at height - 2.
    lineDivider->setGeometry(0, height - 2, picToolbar->width(), 2);
}

} // namespace relaywright
