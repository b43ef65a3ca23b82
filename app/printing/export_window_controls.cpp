// The export window's controls: building and placing them, the toolbar
// pictures, and the drawing area that shows the vector document.

#include "app/dialogs/form_helpers.h"
#include "app/printing/export_window.h"
#include "platform/cad/renderer.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>

namespace relaywright {

namespace {

// The layout measures are given in twips and turned into pixels here, so the code below works in
// pixels only. kFrameWidth leaves a margin of kFrameLeft on both sides of the info panel.
constexpr int kStripHeight = 555 / kTwipsPerPixel;
constexpr int kInfoWidth = 4035 / kTwipsPerPixel;
constexpr int kZoomBarWidth = 3225 / kTwipsPerPixel;
constexpr int kFrameLeft = 165 / kTwipsPerPixel;
constexpr int kFrameTop = 195 / kTwipsPerPixel;
constexpr int kFrameGap = 60 / kTwipsPerPixel;
constexpr int kButtonGap = 300 / kTwipsPerPixel;
constexpr int kFrameWidth = kInfoWidth - 2 * kFrameLeft;
constexpr int kIconSize = 20;
const QColor kMessagePanelColour(220, 245, 255);
const QColor kShadowColour(64, 64, 64);

// makeToolBar hands out these numbers consecutively, so the order must match the order of the tips
// in each toolbar. The move toolbar starts at kArrowLeft (10) and takes 10 to 13 for left, right,
// up and down; the alignments run from 14 to 22.
enum Picture {
    kZoomIn = 1, kZoomOut, kZoomAll,
    kScaleUp, kScaleDown, kScaleWidth,
    kPageSettings, kSelectAll, kUnselectAll,
    kArrowLeft, kArrowRight, kArrowUp, kArrowDown,
    kAlignFirst // then the nine alignments, row by row
};

// The head is two strokes that go back 4 along the shaft and 3 to either side. For the left arrow
// from (17, 10) to (3, 10) the direction is (-1, 0), and the strokes end at (7, 7) and (7, 13).
void drawArrow(QPainter& p, QPointF from, QPointF to)
{
    p.setPen(QPen(QColor(20, 110, 30), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    // The lower bound of 1 keeps the division defined when both points coincide; for a length of 1
    // or more, d is a unit vector.
    const QPointF d = (to - from) / std::max(1.0, std::hypot(to.x() - from.x(), to.y() - from.y()));
    const QPointF n(-d.y(), d.x());
    p.drawLine(to, to - 4 * d + 3 * n);
    p.drawLine(to, to - 4 * d - 3 * n);
}

// The page's pen and white brush stay set in the painter afterwards, so a caller that draws on top
// sets its own pen first.
void drawPage(QPainter& p, QRectF r)
{
    p.setPen(QPen(QColor(60, 60, 60), 1.2));
    p.setBrush(Qt::white);
    p.drawRect(r);
}

// Coordinates assume a canvas of 20 by 20, the size of kIconSize. A number without a case draws
// nothing.
void drawPicture(QPainter& p, int picture)
{
    // The remainder by 3 gives the column and the quotient the row. Picture 19 has n = 5, so
    // column 2 and row 1: the square sits at (12.5, 8), the right of the middle row.
    if (picture >= kAlignFirst) {
        const int n = picture - kAlignFirst;
        drawPage(p, QRectF(2, 2, 16, 16));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 90, 200));
        p.drawRect(QRectF(3.5 + (n % 3) * 4.5, 3.5 + (n / 3) * 4.5, 4, 4));
        return;
    }
    switch (picture) {
    case kZoomIn:
    case kZoomOut:
    case kZoomAll:
        p.setPen(QPen(QColor(40, 40, 40), 1.8));
        p.setBrush(QColor(220, 235, 250));
        p.drawEllipse(QRectF(2, 2, 11, 11));
        p.setPen(QPen(QColor(40, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12, 12), QPointF(17.5, 17.5));
        p.setPen(QPen(QColor(20, 60, 160), 1.6));
        // The lens and handle are shared. The horizontal bar alone reads as minus, the added
        // vertical bar makes it a plus, and the third picture gets a small frame instead.
        if (picture != kZoomAll) p.drawLine(QPointF(5, 7.5), QPointF(10, 7.5));
        if (picture == kZoomIn) p.drawLine(QPointF(7.5, 5), QPointF(7.5, 10));
        if (picture == kZoomAll) p.drawRect(QRectF(5, 5, 5, 5));
        break;
    case kScaleUp:
    case kScaleDown:
        drawPage(p, QRectF(2, 4, 9, 13));
        // Pixel y grows downward, so going from 15 to 3 points up; reducing swaps the two ends.
        drawArrow(p, QPointF(15, picture == kScaleUp ? 15 : 3), QPointF(15, picture == kScaleUp ? 3 : 15));
        break;
    case kScaleWidth:
        drawPage(p, QRectF(2, 3, 16, 14));
        drawArrow(p, QPointF(5, 10), QPointF(15, 10));
        break;
    case kPageSettings:
        drawPage(p, QRectF(3, 2, 12, 16));
        p.setPen(QPen(QColor(90, 90, 90), 1));
        for (double y : {6.0, 9.0, 12.0}) p.drawLine(QPointF(5.5, y), QPointF(12.5, y));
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
    case kArrowLeft: drawArrow(p, QPointF(17, 10), QPointF(3, 10)); break;
    case kArrowRight: drawArrow(p, QPointF(3, 10), QPointF(17, 10)); break;
    case kArrowUp: drawArrow(p, QPointF(10, 17), QPointF(10, 3)); break;
    case kArrowDown: drawArrow(p, QPointF(10, 3), QPointF(10, 17)); break;
    default: break;
    }
}

// The palette is copied, changed in one role and set back, so the widget's other colours stay. A
// Window colour shows on a plain widget only when it also fills its own background.
void setColour(QWidget& widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget.palette();
    palette.setColor(role, colour);
    widget.setPalette(palette);
}

// Only the size is set here, because stackFrames gives the frame its position and uses this height
// to place the next one. The parent owns the frame.
QGroupBox* frame(const char* title, const char* name, QWidget* parent, int height)
{
    auto* box = new QGroupBox(QString::fromLatin1(title), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->resize(kFrameWidth, height);
    return box;
}

// Both scale frames use this same geometry, to the right of a toolbar that ends at x = 108. The
// percent sign is a separate label, so the field's text need hold only the number. The tip states
// the range, but the field itself limits only the length, to 6 characters.
QLineEdit* scaleField(const char* name, const char* tip, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setGeometry(120, 24, 64, 24);
    field->setAlignment(Qt::AlignRight);
    field->setMaxLength(6);
    field->setToolTip(QString::fromLatin1(tip));
    auto* percent = new QLabel(QStringLiteral("%"), parent);
    percent->setGeometry(188, 28, 16, 16);
    return field;
}

} // namespace

// The drawing: the document through its view, the page tips, the wheel,
// the middle-button pan, and presses handed to the window.
class ExportDrawingArea : public QWidget {
public:
    ExportDrawingArea(frmCreatePDF& form, QWidget* parent) : QWidget(parent), form_(form)
    {
        setObjectName(QStringLiteral("VDPro1"));
        // Qt does not clear the background before painting with this attribute, so paintEvent is
        // responsible for every pixel of the area.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Moves arrive without a pressed button as well, which lets drawingMoved follow a pointer
        // that merely hovers.
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
    }
    // Read at each paint. Changing it does not repaint by itself.
    QColor paper = Qt::white;

protected:
    // The picture is drawn afresh from the window's document and view each time, so after a change
    // to either an update() is enough to show it.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        cad::RenderOptions options;
        options.paper = paper;
        cad::render(painter, size(), form_.document(), form_.document().view, options);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // The middle button belongs to the pan and is not handed to the window; the other buttons
        // go to drawingPressed.
        if (event->button() == Qt::MiddleButton) {
            panFrom_ = event->position().toPoint();
            panning_ = true;
            return;
        }
        form_.drawingPressed(event->position().toPoint(), event->buttons() == Qt::LeftButton ? Qt::LeftButton
                                                                                              : event->button());
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        const QPoint at = event->position().toPoint();
        // Both tests are needed: the flag says the pan began in this area, and the button state
        // ends it even if the release never arrived here.
        if (panning_ && (event->buttons() & Qt::MiddleButton)) {
            const double scale = form_.document().view.scale;
            cad::View& view = form_.view();
            // Dividing by the scale turns pixels into drawing units. The centre moves against the
            // pointer so that the drawing follows it, and y has the opposite sign because drawing
            // y grows upward. At scale 2, a move of 10 right and 6 down changes the centre by -5
            // and +3.
            view.centre.x -= (at.x() - panFrom_.x()) / scale;
            view.centre.y += (at.y() - panFrom_.y()) / scale;
            // The next move is measured from here; with the starting point kept, earlier distances
            // would be added again at every event.
            panFrom_ = at;
            update();
        }
        form_.drawingMoved(at);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::MiddleButton) panning_ = false;
    }
    void wheelEvent(QWheelEvent* event) override
    {
        // Qt reports a positive angle when the wheel turns away from the user, and the window gets
        // the opposite sign: a usual notch of 120 arrives as -120.
        form_.drawingWheel(-event->angleDelta().y());
        event->accept();
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // A DXF drawing is fitted again at every change of size, while a PDF keeps the view the
        // user has set.
        if (form_.ExportType == ExportKind::Dxf) form_.zoomToExtents();
    }

private:
    frmCreatePDF& form_;
    QPoint panFrom_;
    bool panning_ = false;
};

// The tips are copied into Qt strings, so the pointers need to last only for this call. A null tip
// makes a separator and uses up no picture number: the page toolbar gets pictures 7, 8 and 9
// although its list has four entries.
QToolBar* frmCreatePDF::makeToolBar(QWidget* parent, const char* name, const std::vector<const char*>& tips,
                                    int firstPicture)
{
    auto* bar = new QToolBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setIconSize(QSize(kIconSize, kIconSize));
    int picture = firstPicture;
    for (const char* tip : tips) {
        if (tip == nullptr) {
            bar->addSeparator();
            continue;
        }
        // The icon's painter captures its own copy of the number, since picture goes on counting
        // for the items that follow.
        const int id = picture++;
        bar->addAction(drawnIcon(kIconSize, [id](QPainter& p) { drawPicture(p, id); }), QString::fromLatin1(tip));
    }
    return bar;
}

// Walks the actions and counts from 1, passing over separators, so item 2 of the page toolbar is
// "Select All Pages". The result is null for a number outside the bar.
QToolButton* frmCreatePDF::toolbarItem(QToolBar* bar, int32_t item) const
{
    int32_t n = 0;
    for (QAction* action : bar->actions()) {
        if (action->isSeparator()) continue;
        if (++n == item) return qobject_cast<QToolButton*>(bar->widgetForAction(action));
    }
    return nullptr;
}

// Items 1..items repeat while held; the item after them acts once a click.
void frmCreatePDF::repeatOnHold(QToolBar* bar, int32_t items, HoldRepeat& repeat, bool (frmCreatePDF::*step)(int32_t))
{
    for (int32_t item = 1; item <= items; ++item) {
        QToolButton* button = toolbarItem(bar, item);
        // The repeater is captured by reference and must outlive the connection; the callers pass
        // members of this window.
        connect(button, &QToolButton::pressed, this, [this, &repeat, step, item, button] {
            // The button is tested before each step, so a step that disables its own button, or
            // anything else that does, makes the next call return false without running the step.
            repeat.press([this, step, item, button] { return button->isEnabled() && (this->*step)(item); });
        });
        connect(button, &QToolButton::released, this, [&repeat] { repeat.release(); });
    }
    // The move toolbar has four items and all of them repeat, so there is no fifth and nothing is
    // connected. In the zoom bar this is item 3.
    if (QToolButton* once = toolbarItem(bar, items + 1))
        connect(once, &QToolButton::clicked, this, [this, step, items] { (this->*step)(items + 1); });
}

// Sibling widgets created later lie above earlier ones, so the order matters: the mask covers the
// drawing, and the message panel lies above both.
void frmCreatePDF::build()
{
    buildMenus();
    buildToolbarStrip();
    buildInfoPanel();
    VDPro1 = new ExportDrawingArea(*this, this);
    picMask = new QWidget(this);
    picMask->setObjectName(QStringLiteral("picMask"));
    picMask->setAutoFillBackground(true);
    buildMessagePanel();
    // Push buttons in a dialog react to Enter by default, which would start an export when Enter
    // is pressed in a scale field. This comes last because it reaches only buttons that already
    // exist.
    for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(false);
}

// The bar is an ordinary child of the dialog, so placeControls has to give it its place and width.
void frmCreatePDF::buildMenus()
{
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("Menu"));
    menuBar->setFont(makeFont("Microsoft Sans Serif", 10, 0));
}

void frmCreatePDF::buildToolbarStrip()
{
    picToolbar = new QWidget(this);
    picToolbar->setObjectName(QStringLiteral("picToolbar"));
    picToolbar->setAutoFillBackground(true);
    cttbZoom = makeToolBar(picToolbar, "cttbZoom",
                           {"Zoom In (Spin Mouse Wheel)", "Zoom Out (Spin Mouse Wheel)", "Zoom To See All Pages"},
                           kZoomIn);
    repeatOnHold(cttbZoom, 2, zoomRepeat_, &frmCreatePDF::zoomItem);
    auto* line = new QFrame(picToolbar);
    // placeControls finds the line by this name, and leaves it unplaced if the name no longer
    // matches.
    line->setObjectName(QStringLiteral("lineStrip"));
    line->setFrameShape(QFrame::HLine);
    setColour(*line, QPalette::WindowText, QColor(128, 128, 128));
}

// The frames for both kinds of export are built here, whichever kind is wanted later. stackFrames
// then decides which of them show and where, so only positions inside the frames are fixed here.
void frmCreatePDF::buildInfoPanel()
{
    picInfo = new QWidget(this);
    picInfo->setObjectName(QStringLiteral("picInfo"));
    picInfo->setAutoFillBackground(true);

    fraPageSettings = frame("Page Settings", "fraPageSettings", picInfo, 56);
    lblPageSettings = new QLabel(fraPageSettings);
    lblPageSettings->setObjectName(QStringLiteral("lblPageSettings"));
    lblPageSettings->setFrameShape(QFrame::StyledPanel);
    lblPageSettings->setFrameShadow(QFrame::Sunken);
    lblPageSettings->setIndent(4);
    lblPageSettings->setGeometry(10, 22, kFrameWidth - 20, 24);

    fraDiagramScale = frame("Diagram Scale", "fraDiagramScale", picInfo, 60);
    cttbScale = makeToolBar(fraDiagramScale, "cttbScale",
                            {"Increase Diagram Scale", "Reduce Diagram Scale",
                             "Scale The Diagram To Fit The WIdth Of A Single Page"},
                            kScaleUp);
    cttbScale->setGeometry(8, 20, 100, 32);
    repeatOnHold(cttbScale, 2, scaleRepeat_, &frmCreatePDF::scaleItem);
    ctnScaleValue = scaleField("ctnScaleValue", "Set The Diagram Scale (5% - 5000%)", fraDiagramScale);
    // A typed scale is taken over on Enter; typing or leaving the field does not call
    // scaleFieldEntered from here.
    connect(ctnScaleValue, &QLineEdit::returnPressed, this, [this] { scaleFieldEntered(ctnScaleValue, false); });

    fraLegendScale = frame("Legend Scale", "fraLegendScale", picInfo, 60);
    cttbScaleLegend = makeToolBar(fraLegendScale, "cttbScaleLegend",
                                  {"Increase The Legend Scale", "Reduce The Legend Scale",
                                   "Scale The Legend To Fit The Width Of A Single Page"},
                                  kScaleUp);
    cttbScaleLegend->setGeometry(8, 20, 100, 32);
    repeatOnHold(cttbScaleLegend, 2, legendRepeat_, &frmCreatePDF::legendItem);
    ctnScaleLegendValue = scaleField("ctnScaleLegendValue", "Set The Legend Scale (10% - 3000%)", fraLegendScale);
    connect(ctnScaleLegendValue, &QLineEdit::returnPressed, this,
            [this] { scaleFieldEntered(ctnScaleLegendValue, true); });

    fraPageOutput = frame("Page Output", "fraPageOutput", picInfo, 232);
    cttbToolbarPDF = makeToolBar(fraPageOutput, "cttbToolbarPDF",
                                 {"Page Settings", nullptr, "Select All Pages", "Unselect All Pages"}, kPageSettings);
    cttbToolbarPDF->setGeometry(8, 20, 120, 32);
    // Item numbers skip the separator, so 2 and 3 are the select and unselect buttons.
    connect(toolbarItem(cttbToolbarPDF, 1), &QToolButton::clicked, this, [this] { pageSettingsCommand(); });
    connect(toolbarItem(cttbToolbarPDF, 2), &QToolButton::clicked, this, [this] { selectAllPages(true); });
    connect(toolbarItem(cttbToolbarPDF, 3), &QToolButton::clicked, this, [this] { selectAllPages(false); });
    const char* outputs[2] = {"Single Page", "Multiple Pages"};
    for (int i = 0; i < 2; ++i) {
        auto* option = new QRadioButton(QString::fromLatin1(outputs[i]), fraPageOutput);
        option->setObjectName(QStringLiteral("ctradioPageOutputType%1").arg(i));
        option->setGeometry(12 + i * 110, 58, 108, 20);
        // A change of choice signals twice, once for the button going off and once for the one
        // going on, and only the latter counts. While fieldGuard_ is set, the buttons can change
        // without outputTypeChosen running. The type is 0 for a single page and 1 for multiple
        // pages.
        connect(option, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on && !fieldGuard_) outputTypeChosen(i);
        });
        ctradioPageOutputType[static_cast<size_t>(i)] = option;
    }
    lblMovePage = new QLabel(QStringLiteral("Manually Adjust Page Position"), fraPageOutput);
    lblMovePage->setGeometry(12, 86, kFrameWidth - 24, 18);
    cttbMovePage = makeToolBar(fraPageOutput, "cttbMovePage",
                               {"Move Page Left", "Move Page Right", "Move Page Up", "Move Page Down"}, kArrowLeft);
    cttbMovePage->setGeometry(8, 104, 130, 32);
    repeatOnHold(cttbMovePage, 4, moveRepeat_, &frmCreatePDF::moveItem);
    lblAlignPage = new QLabel(QStringLiteral("Align Diagram "), fraPageOutput);
    lblAlignPage->setGeometry(12, 142, kFrameWidth - 24, 18);
    const char* rows[3] = {"Upper", "Middle", "Lower"};
    const char* items[3][3] = {{"Upper/Left", "Upper/Middle", "Upper/Right"},
                               {"Middle/Left", "Center", "Middle/Right"},
                               {"Lower/Left", "Lower/Middle", "Lower/Right"}};
    for (int row = 0; row < 3; ++row) {
        // The pointers in texts refer to these strings, so the array has to live until makeToolBar
        // returns, and no string may change once its pointer is taken.
        std::array<std::string, 3> tips;
        std::vector<const char*> texts;
        for (int item = 0; item < 3; ++item) {
            tips[static_cast<size_t>(item)] = std::string("Align The Diagram To ") + items[row][item] + " Of Page";
            texts.push_back(tips[static_cast<size_t>(item)].c_str());
        }
        QToolBar* bar = makeToolBar(fraPageOutput, rows[row], texts, kAlignFirst + row * 3);
        // Replaces the row's word that makeToolBar used as the name with a numbered one.
        bar->setObjectName(QStringLiteral("cttbAlignPage%1").arg(row));
        // The rows are 22 pixels apart, starting at 160, so the last one ends at 204 + 24 = 228,
        // just inside the frame's height of 232.
        bar->setGeometry(8, 160 + row * 22, 100, 24);
        // Smaller than the 20 pixels makeToolBar sets, to suit these low rows.
        bar->setIconSize(QSize(16, 16));
        for (int item = 1; item <= 3; ++item) {
            // These bars have no separators, so the action's index is simply the item less 1.
            QAction* action = bar->actions()[item - 1];
            action->setCheckable(true);
            // triggered comes from a user's click and not from setChecked, so code can show an
            // alignment without applying it. Rows count from 0 and items from 1: "Lower/Left"
            // calls alignItem(2, 1). No action group joins the nine, so a click does not by itself
            // uncheck the others.
            connect(action, &QAction::triggered, this, [this, row, item] {
                alignItem(static_cast<int16_t>(row), static_cast<int16_t>(item));
            });
        }
        cttbAlignPage[static_cast<size_t>(row)] = bar;
    }

    fraPagesSelected = frame("Pages Selected", "fraPagesSelected", picInfo, 48);
    lblTotalPages = new QLabel(fraPagesSelected);
    lblTotalPages->setObjectName(QStringLiteral("lblTotalPages"));
    lblTotalPages->setGeometry(12, 22, kFrameWidth - 24, 18);

    fraVersion = frame("Version", "fraVersion", picInfo, 60);
    ctcomboVersion = new QComboBox(fraVersion);
    ctcomboVersion->setObjectName(QStringLiteral("ctcomboVersion"));
    ctcomboVersion->setGeometry(12, 24, 120, 24);
    // The index is -1 when the list is cleared, and DxfVersion then keeps its value. Adding the
    // first entry to an empty list moves the index to 0, so filling the list also sets DxfVersion
    // to that entry.
    connect(ctcomboVersion, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (index >= 0) DxfVersion = ctcomboVersion->itemText(index).toStdString();
    });

    cmdExportFile = new QPushButton(picInfo);
    cmdExportFile->setObjectName(QStringLiteral("cmdExportFile"));
    cmdExportFile->resize(160, 30);
    // One button serves both kinds; the kind is read at the click, not when the button is built.
    connect(cmdExportFile, &QPushButton::clicked, this, [this] {
        if (ExportType == ExportKind::Pdf) SavePDFDocument();
        else SaveDXFDocument();
    });
}

void frmCreatePDF::buildMessagePanel()
{
    // Created before the panel so that it lies beneath it. Both have the same size, and
    // placeControls shifts the shadow so that an edge of it shows.
    messagePanelShadow = new QWidget(this);
    messagePanelShadow->setAutoFillBackground(true);
    setColour(*messagePanelShadow, QPalette::Window, kShadowColour);
    MessagePanel = new QFrame(this);
    MessagePanel->setObjectName(QStringLiteral("MessagePanel"));
    static_cast<QFrame*>(MessagePanel)->setFrameShape(QFrame::Box);
    MessagePanel->setAutoFillBackground(true);
    setColour(*MessagePanel, QPalette::Window, kMessagePanelColour);
    MessagePanel->resize(400, 74);
    messagePanelShadow->resize(400, 74);
    lblMessage = new QLabel(MessagePanel);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setFont(makeFont("Microsoft Sans Serif", 12, 0));
    lblMessage->setAlignment(Qt::AlignCenter);
    lblMessage->setGeometry(0, 10, 400, 21);
    setColour(*lblMessage, QPalette::WindowText, Qt::black);
    cmdCancelExport = new QPushButton(QStringLiteral("Cancel"), MessagePanel);
    cmdCancelExport->setObjectName(QStringLiteral("cmdCancelExport"));
    // Centred by its numbers: 160 to the left of an 80 pixel button in a panel of 400.
    cmdCancelExport->setGeometry(160, 40, 80, 26);
    connect(cmdCancelExport, &QPushButton::clicked, this, [this] {
        // cancel_ is null when there is no run to end, and the click then does nothing.
        if (cancel_) cancel_->cancel();
    });
    // Hidden explicitly, because children that are not would appear together with the window.
    MessagePanel->hide();
    messagePanelShadow->hide();
}

// All six frames are hidden first, so a frame left out of the list disappears. The listed ones are
// then stacked from the top in the order given, with the export button below the last.
void frmCreatePDF::stackFrames(const std::vector<QWidget*>& frames)
{
    for (QWidget* f : {static_cast<QWidget*>(fraPageSettings), static_cast<QWidget*>(fraDiagramScale),
                       static_cast<QWidget*>(fraLegendScale), static_cast<QWidget*>(fraPageOutput),
                       static_cast<QWidget*>(fraPagesSelected), static_cast<QWidget*>(fraVersion)})
        f->hide();
    int top = kFrameTop;
    for (QWidget* f : frames) {
        f->move(kFrameLeft, top);
        f->show();
        top += f->height() + kFrameGap;
    }
    // After the loop, top lies one frame gap below the last frame; that gap is taken back and the
    // wider button gap used instead.
    cmdExportFile->move((kInfoWidth - cmdExportFile->width()) / 2, top - kFrameGap + kButtonGap);
}

// Depends on ExportType, so it has to run again when the kind changes as well as when the window's
// size does.
void frmCreatePDF::placeControls()
{
    const int menuHeight = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, width(), menuHeight);
    const bool strip = ExportType == ExportKind::Pdf;
    // For a DXF no height is kept for the strip, and the panel and drawing start directly below
    // the menu.
    const int stripHeight = strip ? kStripHeight : 0;
    picToolbar->setGeometry(0, menuHeight, width(), kStripHeight);
    const int room = width() - kInfoWidth;
    // The zoom bar is centred over the drawing, not over the whole window, and then moved 10
    // pixels left.
    cttbZoom->setGeometry(kInfoWidth + (room - kZoomBarWidth) / 2 - 10, 2, kZoomBarWidth, kStripHeight - 3);
    if (auto* line = picToolbar->findChild<QFrame*>(QStringLiteral("lineStrip")))
        line->setGeometry(0, kStripHeight - 1, width(), 1);
    // With the strip, the panel starts one pixel higher and covers the strip's bottom line, while
    // the drawing starts below it. With a menu of 22 and a strip of 37 pixels, the panel's top is
    // 58 and the drawing's 59.
    const int top = menuHeight + stripHeight - (strip ? 1 : 0);
    picInfo->setGeometry(-1, top, kInfoWidth, std::max(0, height() - top));
    // The panel starts at -1, so its right edge is at kInfoWidth - 1, where the drawing begins;
    // the added pixel in the width brings the drawing to the window's right edge. Sizes stop at 0
    // when the window is smaller than the panel.
    const QRect drawing(kInfoWidth - 1, top + (strip ? 1 : 0), std::max(0, width() - kInfoWidth + 1),
                        std::max(0, height() - top - (strip ? 1 : 0)));
    VDPro1->setGeometry(drawing);
    picMask->setGeometry(drawing);
    CenterControlOnForm(*this, *MessagePanel, 0, -50);
    // Has to follow the centring, since it takes the panel's new position.
    messagePanelShadow->move(MessagePanel->pos() + QPoint(5, 5));
}

// The cast holds because build makes VDPro1 an ExportDrawingArea, so build must have run first.
// The colour appears at the next paint.
void frmCreatePDF::setPaperColour(const QColor& colour) { static_cast<ExportDrawingArea*>(VDPro1)->paper = colour; }

} // namespace relaywright
