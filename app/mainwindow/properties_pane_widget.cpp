/*
 * Builds the pane's controls once, group by group, and from then on shows a face by hiding groups
 * and setting values, without making controls anew. Clicks, list choices and typed text go to the
 * Properties... handlers, which write the change and may come back into showFace while the click
 * is still being handled. Fills are marked by filling_, so that setting a control is not taken for
 * a user's edit. Typed text waits for a pause or for the loss of focus, and held step buttons
 * repeat by a timer. A second face, the assignment panel, covers all of this in assignment mode.
 */
#include "app/mainwindow/properties_pane_widget.h"

#include "app/circuit/assignment_panel.h"
#include "app/dialogs/form_helpers.h"
#include "app/dialogs/typed_text_refusal.h"
#include "app/editing/fonts.h"
#include "app/input/interface_modes.h"
#include "app/mainwindow/event_watcher.h"
#include "app/mainwindow/main_window.h"
#include "app/text/engine_text.h"
#include "app/text/qt_text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace relaywright {

namespace {

constexpr int kTitleTop = 10;     // 150 twips
constexpr int kTitleHeight = 24;  // 360 twips
// A held button waits this long before its second step, so a short click moves an object once.
constexpr int kFirstRepeatMs = 350;
constexpr int kRepeatMs = 10;
// Typing must rest this long before the text goes into the selected objects. Without the pause
// every key would rewrite them and clear undo.
constexpr int kTextRestMs = 500;
constexpr int kBorderSizes = 20;
// Two pads of eight: 0 to 7 are the edge buttons and 8 to 15 the corner buttons. Within each eight
// the first four belong to the first pad and the last four to the second.
constexpr int kResizeButtons = 16;

// A check that shows grey for a mixed value but, clicked, only turns on or off.
class PaneCheck : public QCheckBox {
public:
    PaneCheck(const QString& text, QWidget* parent) : QCheckBox(text, parent) {}
    void showValue(int32_t value)
    {
        // Takes the face's values: 2 is grey, 0 is off, anything else is on. Setting the grey
        // state also makes Qt treat the box as having three states, which nextCheckState undoes on
        // a click.
        setCheckState(value == 2 ? Qt::PartiallyChecked : value != 0 ? Qt::Checked : Qt::Unchecked);
    }

protected:
    // Qt calls this for a click. Its own version would step through grey as well; here grey goes
    // to on, then on and off take turns, so a handler receives a plain yes or no.
    void nextCheckState() override
    {
        setTristate(false);
        setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
};

// The pictures in the middle of the size buttons.
enum ResizePicture { kShapePicture = 1, kDisabledPicture = 2, kFirstPointPicture = 3, kSecondPointPicture = 4,
                     kProportionalPicture = 5 };

QPixmap resizePicture(int picture)
{
    QPixmap pixmap(28, 28);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(picture == kDisabledPicture ? Qt::gray : Qt::black, 2));
    switch (picture) {
    case kFirstPointPicture:
    case kSecondPointPicture: {
        // Points are in pixels with y growing downwards, so the first point is the lower left end
        // and the second the upper right. The dot marks the end that the pad moves.
        const QPointF a(5, 23), b(23, 5);
        p.drawLine(a, b);
        p.setBrush(Qt::black);
        p.drawEllipse(picture == kFirstPointPicture ? a : b, 3, 3);
        break;
    }
    case kProportionalPicture: p.drawEllipse(QRectF(5, 5, 18, 18)); break;
    // The plain and the disabled picture share this box and differ in the colour of the pen.
    default: p.drawRect(QRectF(5, 8, 18, 12)); break;
    }
    return pixmap;
}

QIcon lineStyleSample(Qt::PenStyle style)
{
    QPixmap pixmap(48, 10);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::black, 1, style));
    p.drawLine(0, 5, 47, 5);
    return QIcon(pixmap);
}

// Indexed by button number. The first four of each eight point outwards and the next four inwards,
// so entries 0 and 4, for the top edge, are up and down. The tips below keep the same order and
// must be changed together with it.
constexpr const char* kSizeArrows[kResizeButtons] = {"\u2191", "\u2193", "\u2190", "\u2192", "\u2193", "\u2191",
                                                     "\u2192", "\u2190", "\u2196", "\u2197", "\u2198", "\u2199",
                                                     "\u2198", "\u2199", "\u2196", "\u2197"};
constexpr const char* kLineTips[8] = {"Move First Point Up",    "Move First Point Down", "Move First Point Left",
                                      "Move First Point Right", "Move Second Point Down", "Move Second Point Up",
                                      "Move Second Point Right", "Move Second Point Left"};
constexpr const char* kShapeTips[8] = {"Move Top Up",   "Move Bottom Down", "Move Left Side Out", "Move Right Side Out",
                                       "Move Top Down", "Move Bottom Up",   "Move Left Side In",  "Move Right Side In"};
// Indexed by the button number less 8, in the corner order of kCornerCells: upper left, upper
// right, lower right, lower left.
constexpr const char* kCornerTips[8] = {"Move Upper Left Corner Out", "Move Upper Right Corner Out",
                                        "Move Lower Right Corner Out", "Move Lower Left Corner Out",
                                        "Move Upper Left Corner In",  "Move Upper Right Corner In",
                                        "Move Lower Right Corner In",  "Move Lower Left Corner In"};
// Cells of a 3 x 3 grid around a picture: the edge buttons (top, bottom,
// left, right) and the corner buttons (upper left, upper right, lower right,
// lower left).
constexpr int kEdgeCells[4][2] = {{0, 1}, {2, 1}, {1, 0}, {1, 2}};
constexpr int kCornerCells[4][2] = {{0, 0}, {0, 2}, {2, 2}, {2, 0}};

QLabel* wrappedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

// ---------------------------------------------------------------------------
// ---------------------------------------------------------------------------
PropertiesPaneWidget::PropertiesPaneWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picProperties0"));
    // Made before the controls because the text field's handlers start and stop it. The timeout
    // reads text_, which exists by the time anything can start the timer.
    textTimer_ = new QTimer(this);
    textTimer_->setObjectName(QStringLiteral("tmrTextEnter"));
    textTimer_->setSingleShot(true);
    textTimer_->setInterval(kTextRestMs);
    connect(textTimer_, &QTimer::timeout, this, [this] { PropertiesTextCommitted(engineTextOf(text_->toPlainText())); });
    repeatTimer_ = new QTimer(this);
    repeatTimer_->setObjectName(QStringLiteral("TimerDOResizeMove"));
    connect(repeatTimer_, &QTimer::timeout, this, [this] { repeatTick(); });

    auto* pane = new QVBoxLayout(this);
    pane->setContentsMargins(0, kTitleTop, 0, 0);
    pane->setSpacing(0);
    auto* titleBar = titleBar_ = new QFrame(this);
    titleBar->setObjectName(QStringLiteral("picProperties13"));
    titleBar->setFrameShape(QFrame::StyledPanel);
    titleBar->setFixedHeight(kTitleHeight);
    title_ = new QLabel(titleBar);
    title_->setObjectName(QStringLiteral("lblProperties11"));
    title_->setAlignment(Qt::AlignCenter);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    // The title is kept under number 11 among the labels, though no group has that number.
    labels_[11] = title_;
    auto* titleRow = new QHBoxLayout(titleBar);
    titleRow->setContentsMargins(2, 0, 2, 0);
    titleRow->addWidget(title_);
    pane->addWidget(titleBar);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("vscrollProperties"));
    scroll_->setFrameShape(QFrame::NoFrame);
    // Lets the container follow the width of the scroll area, so the groups use the whole pane and
    // no sideways scrolling is needed.
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    container_ = new QWidget(scroll_);
    container_->setObjectName(QStringLiteral("picProperties1"));
    stack_ = new QVBoxLayout(container_);
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->setSpacing(0);
    // The order of these calls is the order of the groups on screen. A face lists its groups too,
    // but showFace looks up membership alone, so a new group has to be built at its right place
    // here.
    buildOrderGroup();
    buildSizeGroup();
    buildPositionGroup();
    buildCheckGroups();
    buildColourGroups();
    buildTextGroup();
    buildLineGroups();
    // Takes up the spare height, so the visible groups stay together at the top when others are
    // hidden.
    stack_->addStretch();
    scroll_->setWidget(container_);
    pane->addWidget(scroll_);

    // From here on a fill from outside reaches this widget. It comes after the builders because
    // showFace touches the controls of every group without testing whether they exist.
    propertiesPaneView() = this;
    showFace(emptyPropertiesFace());
    buildAssignmentFace();
}

PropertiesPaneWidget::~PropertiesPaneWidget()
{
    // Takes itself out only if it is still the registered view, so a pane made later is not cut
    // off by the end of this one.
    if (propertiesPaneView() == this) propertiesPaneView() = nullptr;
    DisconnectAssignmentPanel();
    InterfaceModeServices& modes = interfaceModeServices();
    // These callbacks hold a pointer to this widget. They must be empty before it goes, or the
    // next change of mode would call into a destroyed object.
    modes.showAssignmentPanels = nullptr;
    modes.setAssignmentPanelCaption = nullptr;
    modes.rebuildAssignmentPanel = nullptr;
}

// The assignment face covers the pane in place of the drawing face; the
// interface modes show it in assignment mode alone.
void PropertiesPaneWidget::buildAssignmentFace()
{
    assignment_ = new AssignmentPanel(this);
    // Rebuilding is limited to assignment mode and held back while the diagram windows are being
    // resized, so a hidden panel is not rebuilt for nothing.
    assignment_->rebuildsOnResize = [] {
        return InterfaceModeState().Mode == kAssignmentMode && !DiagramWindowsResizing();
    };
    ConnectAssignmentPanel(*assignment_);
    InterfaceModeServices& modes = interfaceModeServices();
    modes.showAssignmentPanels = [this](bool visible) { showAssignmentFace(visible); };
    modes.setAssignmentPanelCaption = [this](const std::string& caption) { assignment_->setTitle(toQt(caption)); };
    modes.rebuildAssignmentPanel = [this](bool) { assignment_->Rebuild(); };
    // The mode may already be set when the pane is made, so the first state is taken from it
    // without waiting for a change.
    showAssignmentFace(InterfaceModeState().Mode == kAssignmentMode);
}

void PropertiesPaneWidget::showAssignmentFace(bool visible)
{
    titleBar_->setVisible(!visible);
    scroll_->setVisible(!visible);
    // The assignment panel is not in the pane's layout, so its size is set by hand here and in
    // resizeEvent. The title bar and the scroll area are hidden as a whole, and the groups inside
    // keep their own visibility for the return.
    assignment_->setGeometry(rect());
    assignment_->setVisible(visible);
    if (visible) assignment_->raise();
}

void PropertiesPaneWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Keeps the panel over the whole pane, whether shown or not. It relies on assignment_, which
    // the constructor creates.
    assignment_->setGeometry(rect());
}

// Makes one framed group and appends it to the stack. The frame is filed under its number in
// groups_, where showFace finds it. A caption becomes a label filed under the same number; with an
// empty caption no label is stored, so labels_[n] must not be used for such a group.
QFrame* PropertiesPaneWidget::addGroup(int32_t n, const QString& caption)
{
    auto* frame = new QFrame(container_);
    frame->setObjectName(QStringLiteral("picProperties%1").arg(n));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(6, 4, 6, 4);
    if (!caption.isEmpty()) {
        auto* label = new QLabel(caption, frame);
        column->addWidget(label);
        labels_[n] = label;
    }
    stack_->addWidget(frame);
    groups_[n] = frame;
    return frame;
}

QRadioButton* PropertiesPaneWidget::option(QWidget* parent, QButtonGroup* group, int id, const QString& text)
{
    auto* button = new QRadioButton(text, parent);
    group->addButton(button, id);
    return button;
}

void PropertiesPaneWidget::buildOrderGroup()
{
    QFrame* frame = addGroup(kOrderGroup, QStringLiteral("Set Display Order:"));
    auto* row = new QHBoxLayout();
    for (int item : {1, 2}) {
        auto* button = new QToolButton(frame);
        button->setObjectName(QStringLiteral("cttoolbarPropertiesOrder%1").arg(item));
        button->setText(item == 1 ? QStringLiteral("Move To Top") : QStringLiteral("Move To Bottom"));
        connect(button, &QToolButton::clicked, this, [item] { PropertiesOrderClicked(item); });
        row->addWidget(button);
    }
    row->addStretch();
    static_cast<QVBoxLayout*>(frame->layout())->addLayout(row);
}

// Runs the step at once and then keeps it for the repeat. It has to be called straight from the
// button's signal, because sender() tells which button is held and knows that only during the
// signal's call.
void PropertiesPaneWidget::stepButtonPressed(std::function<void()> step)
{
    heldButton_ = qobject_cast<QToolButton*>(sender());
    repeatStep_ = std::move(step);
    repeatStep_();
    // The first wait is the long one; repeatTick shortens it. With 350 and 10 ms the steps fall at
    // about 0, 350, 360 and 370 ms.
    repeatTimer_->start(kFirstRepeatMs);
}

void PropertiesPaneWidget::repeatTick()
{
    // Asks the button itself whether it is still down, so repeating ends even if the release did
    // not stop the timer.
    if (!heldButton_ || !heldButton_->isDown() || !repeatStep_) {
        repeatTimer_->stop();
        heldButton_ = nullptr;
        return;
    }
    // Has an effect on the first tick; after that the interval is already the short one.
    repeatTimer_->setInterval(kRepeatMs);
    repeatStep_();
}

void PropertiesPaneWidget::buildSizeGroup()
{
    QFrame* frame = addGroup(kSizeGroup, QStringLiteral("Size:"));
    auto* row = new QHBoxLayout();
    row->addStretch();
    for (int picture = 0; picture <= 1; ++picture) {
        auto* grid = new QGridLayout();
        grid->setSpacing(1);
        imgMainResize_[static_cast<size_t>(picture)] = new QLabel(frame);
        imgMainResize_[static_cast<size_t>(picture)]->setObjectName(QStringLiteral("imgMainResize%1").arg(picture));
        grid->addWidget(imgMainResize_[static_cast<size_t>(picture)], 1, 1, Qt::AlignCenter);
        for (int k = 0; k < 4; ++k) {
            // Numbers the buttons of one place on both pads. For picture 1 and k 2 the edge button
            // is 6 and the corner button 14.
            const int edge = picture * 4 + k, corner = 8 + picture * 4 + k;
            for (const int n : {edge, corner}) {
                auto* button = new QToolButton(frame);
                button->setObjectName(QStringLiteral("ribSize%1").arg(n));
                button->setText(QString::fromUtf8(kSizeArrows[n]));
                button->setFixedSize(22, 22);
                // Uses the press, not the click, so that holding can repeat. The direction is the
                // number within its eight plus 1, so buttons 6 and 14 both send 7; the kind of
                // object decides which of the two is visible.
                connect(button, &QToolButton::pressed, this,
                        [this, direction = (n % 8) + 1] { stepButtonPressed([direction] { PropertiesResizeStep(direction); }); });
                connect(button, &QToolButton::released, repeatTimer_, [this] { repeatTimer_->stop(); });
                ribSize_[static_cast<size_t>(n)] = button;
            }
            // Edge and corner buttons take different cells around the picture. Both sets are in
            // the grid all the time, and ShowResizeButtonSet hides one of them.
            grid->addWidget(ribSize_[static_cast<size_t>(edge)], kEdgeCells[k][0], kEdgeCells[k][1]);
            grid->addWidget(ribSize_[static_cast<size_t>(corner)], kCornerCells[k][0], kCornerCells[k][1]);
        }
        row->addLayout(grid);
        row->addSpacing(12);
    }
    row->addStretch();
    auto* column = static_cast<QVBoxLayout*>(frame->layout());
    column->addLayout(row);
    column->addWidget(wrappedLabel(QStringLiteral("Also Use <Shift> + The Keyboard Arrow Keys For Resizing"), frame));
}

void PropertiesPaneWidget::buildPositionGroup()
{
    QFrame* frame = addGroup(kPositionGroup, QStringLiteral("Position:"));
    auto* grid = new QGridLayout();
    grid->setSpacing(1);
    constexpr const char* kTips[4] = {"Move Up", "Move Down", "Move Left", "Move Right"};
    constexpr const char* kArrows[4] = {"\u2191", "\u2193", "\u2190", "\u2192"};
    for (int n = 0; n < 4; ++n) {
        auto* button = new QToolButton(frame);
        button->setObjectName(QStringLiteral("ribMove%1").arg(n));
        button->setText(QString::fromUtf8(kArrows[n]));
        button->setToolTip(QString::fromLatin1(kTips[n]));
        button->setFixedSize(22, 22);
        // Directions 1 to 4 are up, down, left and right, in the order of the arrows, the tips and
        // the first four grid cells.
        connect(button, &QToolButton::pressed, this,
                [this, direction = n + 1] { stepButtonPressed([direction] { PropertiesMoveStep(direction); }); });
        connect(button, &QToolButton::released, repeatTimer_, [this] { repeatTimer_->stop(); });
        ribMove_[static_cast<size_t>(n)] = button;
        grid->addWidget(button, kEdgeCells[n][0], kEdgeCells[n][1]);
    }
    auto* row = new QHBoxLayout();
    row->addStretch();
    row->addLayout(grid);
    row->addStretch();
    auto* column = static_cast<QVBoxLayout*>(frame->layout());
    column->addLayout(row);
    column->addWidget(wrappedLabel(
        QStringLiteral("Also Use The Keyboard Arrow Keys And <CTRL> + Arrow Keys For Positioning"), frame));
}

QCheckBox* PropertiesPaneWidget::checkGroup(int32_t n, const QString& name, const QString& caption,
                                            void (*handler)(bool))
{
    // No caption, since the check carries its own text.
    QFrame* frame = addGroup(n, {});
    auto* check = new PaneCheck(caption, frame);
    check->setObjectName(name);
    frame->layout()->addWidget(check);
    // The clicked signal comes from the user and not from setCheckState, so showing a value does
    // not write it back. The guard also keeps out what arrives during a fill.
    connect(check, &QCheckBox::clicked, this, [this, handler](bool on) {
        if (!guarded()) handler(on);
    });
    return check;
}

void PropertiesPaneWidget::buildCheckGroups()
{
    locked_ = checkGroup(kLockedGroup, QStringLiteral("ctcheckPropertiesLocked"), QStringLiteral("Locked"),
                         PropertiesLockedChanged);
    grouped_ = checkGroup(kGroupedGroup, QStringLiteral("ctcheckPropertiesGrouped"), QStringLiteral("Grouped"),
                          PropertiesGroupedChanged);

    QFrame* anchorGroup = addGroup(kAnchorGroup, {});
    const QString captions[2] = {QStringLiteral("Anchor To The Diagram Cells"),
                                 QStringLiteral("Stretch With The Diagram Cells")};
    for (int n = 0; n <= 1; ++n) {
        auto* check = new PaneCheck(captions[n], anchorGroup);
        check->setObjectName(QStringLiteral("ctcheckPropertiesAnchor%1").arg(n));
        anchorGroup->layout()->addWidget(check);
        anchors_[static_cast<size_t>(n)] = check;
        connect(check, &QCheckBox::clicked, this, [this] {
            if (guarded()) return;
            // Either check reports both states, because the engine call writes the two anchors
            // together. A grey check counts as 0.
            PropertiesAnchorsChanged(anchors_[0]->checkState() == Qt::Checked ? 1 : 0,
                                     anchors_[1]->checkState() == Qt::Checked ? 1 : 0);
        });
    }
}

void PropertiesPaneWidget::buildColourGroups()
{
    for (int32_t n : {0, 1}) {
        QFrame* frame = addGroup(n == 0 ? kColourGroup : kFillGroup, n == 0 ? QStringLiteral("Color:")
                                                                           : QStringLiteral("Fill Color:"));
        auto* swatch = new ColourSwatch(n, frame);
        swatch->onPressed = [this, n, swatch] {
            if (guarded()) return;
            // The dialog starts from the swatch's present colour. A negative answer means no
            // colour was chosen and leaves everything as it is.
            const int32_t chosen = ShowColorDialog(swatch->colour());
            if (chosen >= 0) PropertiesColourChosen(n, chosen);
        };
        frame->layout()->addWidget(swatch);
        swatches_[static_cast<size_t>(n)] = swatch;
    }
    // The colour group's label is filed under 2 as well as under its group number. Both entries
    // are the same label, so showFace may set its text through either.
    labels_[2] = labels_[kColourGroup];
    labels_[2]->setObjectName(QStringLiteral("lblProperties2"));

    QFrame* frame = addGroup(kBackgroundGroup, QStringLiteral("Background Style:"));
    auto* buttons = new QButtonGroup(frame);
    for (int n = 0; n <= 1; ++n) {
        // The button's id is the option number that both the handler and the face use: 0 outline,
        // 1 filled.
        QRadioButton* button = option(frame, buttons, n, n == 0 ? QStringLiteral("Outline") : QStringLiteral("Filled"));
        button->setObjectName(QStringLiteral("ctoptPropertiesBackground%1").arg(n));
        frame->layout()->addWidget(button);
        background_[static_cast<size_t>(n)] = button;
    }
    connect(buttons, &QButtonGroup::idClicked, this, [this](int id) {
        if (!guarded()) PropertiesBackgroundChosen(id);
    });
}

void PropertiesPaneWidget::buildTextGroup()
{
    QFrame* frame = addGroup(kTextGroup, {});
    auto* grid = new QGridLayout();
    grid->setColumnStretch(1, 1);
    int row = 0;
    // Holds row by reference and puts the label into the current row. It must be called before the
    // control of that row is added, because that call moves row on.
    const auto caption = [&](const QString& text) { grid->addWidget(new QLabel(text, frame), row, 0, Qt::AlignTop); };
    caption(QStringLiteral("Text:"));
    text_ = new CodePagePlainTextEdit(frame);
    text_->setObjectName(QStringLiteral("txtPropertiesText"));
    text_->setFixedHeight(60);
    grid->addWidget(text_, row++, 1);
    // Leaving the field commits what was typed at once, before a click elsewhere acts.
    text_->installEventFilter(new EventWatcher(
        [this](QObject*, QEvent* event) {
            // A stopped timer means nothing is waiting, so leaving an unchanged field does not
            // mark the diagram modified. The event itself is passed on.
            if (event->type() == QEvent::FocusOut && textTimer_->isActive()) {
                textTimer_->stop();
                PropertiesTextCommitted(engineTextOf(text_->toPlainText()));
            }
            return false;
        },
        text_));
    connect(text_, &QPlainTextEdit::textChanged, this, [this] {
        if (guarded()) return;
        // Starting a running timer begins its wait anew, so the commit comes 500 ms after the last
        // change. While a tool is current the handler has stored the text already, and the timer
        // stays off.
        if (PropertiesTextChanged(engineTextOf(text_->toPlainText()))) textTimer_->start();
    });

    caption(QStringLiteral("Font:"));
    fontName_ = new QComboBox(frame);
    fontName_->setObjectName(QStringLiteral("ctcomboPropertiesFontName"));
    FillFontNameList(*fontName_);
    grid->addWidget(fontName_, row++, 1);
    connect(fontName_, &QComboBox::activated, this, [this](int k) {
        // The size list goes along because the handler may have to move the size to the closest
        // one the list offers.
        if (!guarded() && k >= 0) PropertiesFontNameChosen(fromQt(fontName_->itemText(k)), ReadFontSizeList(*fontSize_));
    });
    caption(QStringLiteral("Size:"));
    fontSize_ = new QComboBox(frame);
    fontSize_->setObjectName(QStringLiteral("ctcomboPropertiesFontSize"));
    FillFontSizeList(*fontSize_);
    grid->addWidget(fontSize_, row++, 1);
    connect(fontSize_, &QComboBox::activated, this, [this](int k) {
        // Text that is not a number becomes 0, which the handler ignores.
        if (!guarded() && k >= 0) PropertiesFontSizeChosen(fontSize_->itemText(k).toInt());
    });
    // Filling a list selects its first entry; without this the pane would name a font and a size
    // before any object has been read.
    for (QComboBox* list : {fontName_, fontSize_}) list->setCurrentIndex(-1);

    caption(QStringLiteral("Options:"));
    auto* styles = new QHBoxLayout();
    const QString styleNames[3] = {QStringLiteral("Bold"), QStringLiteral("Italic"), QStringLiteral("Underline")};
    const QString styleControls[3] = {QStringLiteral("ctcheckPropertiesFontBold"),
                                      QStringLiteral("ctcheckPropertiesFontItalic"),
                                      QStringLiteral("ctcheckPropertiesFontUnderline")};
    for (int n = 0; n < 3; ++n) {
        // A plain check is enough: the face gives the styles as 0 or 1 and has no grey state for
        // them.
        auto* check = new QCheckBox(styleNames[n], frame);
        check->setObjectName(styleControls[n]);
        styles->addWidget(check);
        fontStyles_[static_cast<size_t>(n)] = check;
        connect(check, &QCheckBox::clicked, this, [this, n](bool on) {
            if (!guarded()) PropertiesFontStyleChanged(n, on);
        });
    }
    styles->addStretch();
    grid->addLayout(styles, row++, 1);

    auto* alignmentBox = new QWidget(frame);
    alignmentBox->setObjectName(QStringLiteral("picProperties11"));
    auto* alignGrid = new QGridLayout(alignmentBox);
    alignGrid->setContentsMargins(0, 0, 0, 0);
    const QString axisNames[2] = {QStringLiteral("Horizontal Alignment:"), QStringLiteral("Vertical Alignment:")};
    const QString optionNames[2][3] = {{QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")},
                                       {QStringLiteral("Top"), QStringLiteral("Middle"), QStringLiteral("Bottom")}};
    for (int axis = 0; axis <= 1; ++axis) {
        alignGrid->addWidget(new QLabel(axisNames[axis], alignmentBox), axis * 2, 0, 1, 3);
        // Each axis has its own button group. The six options share one parent, and without the
        // groups Qt would let just one of them be on, so choosing "Top" would clear "Left".
        auto* buttons = new QButtonGroup(alignmentBox);
        for (int n = 0; n < 3; ++n) {
            QRadioButton* button = option(alignmentBox, buttons, n, optionNames[axis][n]);
            button->setObjectName(QStringLiteral("ctopt%1Align%2")
                                      .arg(axis == 0 ? QStringLiteral("PropertiesHorizontal")
                                                     : QStringLiteral("PropertiesVertical"))
                                      .arg(n));
            // Each axis takes two rows, the caption and then its options: rows 0 and 1 for
            // horizontal, 2 and 3 for vertical.
            alignGrid->addWidget(button, axis * 2 + 1, n);
            alignments_[static_cast<size_t>(axis)][static_cast<size_t>(n)] = button;
        }
        connect(buttons, &QButtonGroup::idClicked, this, [this, axis](int id) {
            if (!guarded()) PropertiesAlignmentChosen(axis, id);
        });
    }
    grid->addWidget(alignmentBox, row++, 0, 1, 2);
    static_cast<QVBoxLayout*>(frame->layout())->addLayout(grid);
}

void PropertiesPaneWidget::buildLineGroups()
{
    QFrame* border = addGroup(kBorderSizeGroup, QStringLiteral("Border Size:"));
    labels_[kBorderSizeGroup]->setObjectName(QStringLiteral("lblProperties18"));
    borderSize_ = new QComboBox(border);
    borderSize_->setObjectName(QStringLiteral("ctcomboPropertiesBorderSize"));
    // Entry k stands for width k + 1, which is why the handler gets the index and adds 1.
    for (int n = 1; n <= kBorderSizes; ++n) borderSize_->addItem(QString::number(n));
    borderSize_->setCurrentIndex(-1);
    border->layout()->addWidget(borderSize_);
    borderNote_ = wrappedLabel(QStringLiteral("Only solid lines can have a border size that is greater than 1"), border);
    border->layout()->addWidget(borderNote_);
    connect(borderSize_, &QComboBox::activated, this, [this](int k) {
        if (!guarded()) PropertiesBorderSizeChosen(k);
    });

    QFrame* styles = addGroup(kLineStyleGroup, QStringLiteral("Line Style:"));
    auto* buttons = new QButtonGroup(styles);
    // The place in this table is the line style number, with solid as 0. borderSizeChoice relies
    // on that when it disables the border size for styles above 0.
    constexpr Qt::PenStyle kPens[5] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};
    for (int n = 0; n < 5; ++n) {
        QRadioButton* button = option(styles, buttons, n, {});
        button->setObjectName(QStringLiteral("ctoptPropertiesLineStyle%1").arg(n));
        button->setIcon(lineStyleSample(kPens[n]));
        button->setIconSize(QSize(48, 10));
        styles->layout()->addWidget(button);
        lineStyles_[static_cast<size_t>(n)] = button;
    }
    connect(buttons, &QButtonGroup::idClicked, this, [this](int id) {
        if (!guarded()) PropertiesLineStyleChosen(id);
    });
}

// ---------------------------------------------------------------------------
void PropertiesPaneWidget::SetResizeButtonTips(int32_t type, bool enabled, int32_t kind)
{
    int pictures[2] = {kShapePicture, kShapePicture};
    for (int n = 0; n < 8; ++n) {
        const char* tip = type == kLineObject ? kLineTips[n] : kShapeTips[n];
        ribSize_[static_cast<size_t>(n)]->setToolTip(enabled ? QString::fromLatin1(tip) : QString());
        ribSize_[static_cast<size_t>(n + 8)]->setToolTip(QString::fromLatin1(kCornerTips[n]));
    }
    // A line is tested before the proportional kind, as its two ends need different pictures. The
    // disabled picture comes last and overrides both.
    if (type == kLineObject) pictures[0] = kFirstPointPicture, pictures[1] = kSecondPointPicture;
    else if (kind == 2) pictures[0] = pictures[1] = kProportionalPicture;
    if (!enabled) pictures[0] = pictures[1] = kDisabledPicture;
    for (int n = 0; n <= 1; ++n) imgMainResize_[static_cast<size_t>(n)]->setPixmap(resizePicture(pictures[n]));
}

void PropertiesPaneWidget::ShowResizeButtonSet(int32_t kind)
{
    // A button is shown when "is a corner" agrees with "is proportional". For kind 1 button 3 is
    // visible and button 9 hidden; for kind 2 it is the other way round.
    for (int n = 0; n < kResizeButtons; ++n) ribSize_[static_cast<size_t>(n)]->setVisible((n >= 8) == (kind == 2));
}

void PropertiesPaneWidget::applyTextGroup(const PropertiesFace& f)
{
    QFont font(toQt(f.textFontName));
    font.setPointSize(f.textFontSize);
    font.setBold(f.textFontBold);
    font.setItalic(f.textFontItalic);
    font.setUnderline(f.textFontUnderline);
    text_->setFont(font);
    // Written only when it differs, because setPlainText puts the cursor back to the start and
    // drops the field's own undo. A refill after another edit so leaves the field alone.
    if (engineTextOf(text_->toPlainText()) != f.text) text_->setPlainText(editorTextOf(f.text));
    for (QComboBox* list : {fontName_, fontSize_}) list->setEnabled(false);
    // An empty name or a size under 1 clears the choice, so fonts or sizes that differ are not
    // shown as one.
    fontName_->setCurrentIndex(f.fontListName.empty() ? -1 : FindListIndexByText(*fontName_, f.fontListName));
    fontSize_->setCurrentIndex(f.fontListSize < 1 ? -1 : FindListIndexByText(*fontSize_, std::to_string(f.fontListSize)));
    for (QComboBox* list : {fontName_, fontSize_}) list->setEnabled(true);
    for (size_t n = 0; n < 3; ++n) fontStyles_[n]->setChecked(f.styleChecks[n] == 1);
    for (size_t axis = 0; axis <= 1; ++axis) {
        QButtonGroup* group = alignments_[axis][0]->group();
        // An exclusive group does not let its checked button be switched off. It is opened for the
        // moment so that option -1 can leave all three off, and closed again for the user's
        // clicks.
        group->setExclusive(false);
        for (size_t n = 0; n < 3; ++n) alignments_[axis][n]->setChecked(static_cast<int32_t>(n) == f.alignment[axis]);
        group->setExclusive(true);
    }
}

void PropertiesPaneWidget::applyLineGroups(const PropertiesFace& f)
{
    borderSize_->setCurrentIndex(f.borderSizeIndex);
    borderSize_->setEnabled(f.borderSizeEnabled);
    // The caption is greyed with its list, so the two read as one disabled item.
    labels_[kBorderSizeGroup]->setEnabled(f.borderSizeEnabled);
    QButtonGroup* group = lineStyles_[0]->group();
    // As with the alignment, the group is opened so that a mixed line style, -1, can show no
    // choice.
    group->setExclusive(false);
    for (size_t n = 0; n < lineStyles_.size(); ++n) lineStyles_[n]->setChecked(static_cast<int32_t>(n) == f.lineStyleOption);
    group->setExclusive(true);
}

// Puts a face on the controls. A face with groups is applied even when it equals the last one,
// since a click may have changed a control while the value behind it stayed the same; the fill
// brings the control back to the value.
void PropertiesPaneWidget::showFace(const PropertiesFace& f)
{
    // A face with no groups holds nothing to edit: shown again (every edit
    // command clears the selection) it is left as it stands, not laid out anew.
    if (f.groups.empty() && f == face_) return;
    // Must be set before the first control changes and cleared after the last: setPlainText, for
    // one, reports a text change that would otherwise start a commit to the objects just selected.
    filling_ = true;
    // Typing not yet committed belonged to the objects shown before.
    textTimer_->stop();
    face_ = f;
    title_->setText(toQt(f.title));
    // Hidden while groups come and go, so the stack is not seen being laid out step by step.
    container_->hide();
    for (auto& [n, frame] : groups_)
        frame->setVisible(std::find(f.groups.begin(), f.groups.end(), n) != f.groups.end());
    // The casts hold because checkGroup and the anchor loop create these boxes as PaneCheck. A
    // plain QCheckBox put in their place would break them.
    static_cast<PaneCheck*>(locked_)->showValue(f.lockedCheck);
    static_cast<PaneCheck*>(grouped_)->showValue(f.groupedCheck);
    for (size_t n = 0; n <= 1; ++n) static_cast<PaneCheck*>(anchors_[n])->showValue(f.anchorChecks[n]);
    // The second anchor is hidden by itself inside its group, which stays visible for the first.
    anchors_[1]->setVisible(f.secondAnchorVisible);
    SetResizeButtonTips(f.type, true, f.resizeKind);
    ShowResizeButtonSet(f.resizeKind);
    labels_[kColourGroup]->setText(toQt(f.colourLabel));
    swatches_[0]->showColour(f.lineColour);
    swatches_[1]->showColour(f.fillColour);
    QButtonGroup* backgrounds = background_[0]->group();
    // Opened for the same reason as the other option groups: a partly filled selection gives -1,
    // and both options must be off.
    backgrounds->setExclusive(false);
    for (size_t n = 0; n <= 1; ++n) background_[n]->setChecked(static_cast<int32_t>(n) == f.background);
    backgrounds->setExclusive(true);
    applyTextGroup(f);
    applyLineGroups(f);
    container_->show();
    filling_ = false;
}

} // namespace relaywright
