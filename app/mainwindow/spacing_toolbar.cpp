/*
 * Shows four buttons that widen or narrow the diagram's columns and rungs, and keeps the percent
 * labels and the size text up to date. A press runs SpacingToolbarCommand, which hands the command
 * to repeat_; that object is given SpacingStep to run and a timer to start and stop, and letting
 * the button go releases it. A successful step refreshes the labels and buttons through
 * UpdateSpacingDisplays and redraws the diagrams. The free functions find the toolbar through
 * toolbarSlot(); without one, a command makes a single step and the display functions change
 * nothing.
 */
#include "app/mainwindow/spacing_toolbar.h"

#include "app/display/diagram_surfaces.h"
#include "app/editing/cell_selection.h"
#include "app/editing/editing_window_steps.h"
#include "app/editing/in_place_text.h"
#include "app/editing/undo_service.h"
#include "app/help/active_help.h"
#include "app/project/diagram_loading.h"
#include "app/project/start_new_diagram.h"
#include "engine/rw16.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QToolButton>

namespace relaywright {

namespace {

constexpr int32_t kSpacingHelpGroup = 8;
constexpr int kButtonWidth = 34, kIconSize = 24;
// Left edges of the buttons (positions 1, 2, 5, 6) and the separator, pixels of the toolbar.
constexpr std::array<int, kSpacingToolbarPositions + 1> kButtonLefts{0, 3, 39, 0, 0, 139, 175, 0};
// The separator falls between the column pair, which ends at 39 + 34 = 73, and the rung pair,
// which starts at 139.
constexpr int kSeparatorX = 80;

SpacingToolbar*& toolbarSlot()
{
    static SpacingToolbar* toolbar = nullptr;
    return toolbar;
}

// Two symbol boxes with the connecting line between them, across for the
// column spacing and down for the rung spacing, and arrows out (wider) or in.
void drawSpacingPicture(QPainter& p, bool columns, bool wider)
{
    if (!columns) {
        // The picture is laid out for columns and turned a quarter clockwise for rungs: a point
        // (x, y) lands at (20 - y, x), so the connecting line at height 10 becomes a vertical one
        // at x = 10.
        p.translate(20, 0);
        p.rotate(90);
    }
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(0.5, 6.5, 5, 7));
    p.drawRect(QRectF(14.5, 6.5, 5, 7));
    p.drawLine(QPointF(5.5, 10), QPointF(14.5, 10));
    p.setPen(QPen(wider ? QColor(30, 130, 40) : QColor(190, 40, 30), 1.4));
    // The arrows sit above the line: pointing outward to widen, inward to narrow.
    const double y = 3;
    if (wider) {
        p.drawLine(QPointF(7, y), QPointF(13, y));
        p.drawLine(QPointF(7, y), QPointF(9, y - 2));
        p.drawLine(QPointF(7, y), QPointF(9, y + 2));
        p.drawLine(QPointF(13, y), QPointF(11, y - 2));
        p.drawLine(QPointF(13, y), QPointF(11, y + 2));
    } else {
        p.drawLine(QPointF(5, y), QPointF(9, y));
        p.drawLine(QPointF(11, y), QPointF(15, y));
        p.drawLine(QPointF(9, y), QPointF(7, y - 2));
        p.drawLine(QPointF(9, y), QPointF(7, y + 2));
        p.drawLine(QPointF(11, y), QPointF(13, y - 2));
        p.drawLine(QPointF(11, y), QPointF(13, y + 2));
    }
}

} // namespace

int32_t spacingCommandAt(int32_t position)
{
    switch (position) {
    case 1: return kWiderColumns;
    case 2: return kNarrowerColumns;
    case 5: return kTallerRungs;
    case 6: return kShorterRungs;
    default: return 0;
    }
}

QIcon spacingToolbarIcon(int32_t position, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The picture is laid out on a 20 by 20 grid, so a 24 pixel icon scales it by 1.2. A position
    // without a command gives a transparent icon.
    p.scale(size / 20.0, size / 20.0);
    const int32_t command = spacingCommandAt(position);
    if (command != 0)
        drawSpacingPicture(p, command == kWiderColumns || command == kNarrowerColumns,
                           command == kWiderColumns || command == kTallerRungs);
    return QIcon(pixmap);
}

// ---------------------------------------------------------------------------
SpacingToolbar::SpacingToolbar(QWidget& frame, QLabel& columnPercent, QLabel& rungPercent, QLabel& sizeText)
    : QWidget(&frame), columnPercent_(columnPercent), rungPercent_(rungPercent), sizeText_(sizeText),
      timer_(new QTimer(this)),
      repeat_(SpacingStep, [this](int32_t ms) { timer_->start(ms); }, [this] { timer_->stop(); })
{
    setObjectName(QStringLiteral("cttoolbarSpacingItems"));
    timer_->setObjectName(QStringLiteral("timerSizeGrid"));
    // Each timeout calls repeat_.due() once; another one needs a new start(ms) from repeat_.
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] { repeat_.due(); });
    for (int32_t position = 1; position <= kSpacingToolbarPositions; ++position) {
        // Positions without a command, such as 3 and 4, get no button.
        if (spacingCommandAt(position) == 0) continue;
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("spacingItem%1").arg(position));
        button->setAutoRaise(true);
        button->setIconSize(QSize(kIconSize, kIconSize));
        button->setIcon(spacingToolbarIcon(position, kIconSize));
        button->installEventFilter(this);
        // Pressed (or double-clicked) it steps and repeats; let go (or left) it stops.
        connect(button, &QToolButton::pressed, this, [position] { SpacingToolbarCommand(position); });
        connect(button, &QToolButton::released, this, [] { StopSpacingRepeat(); });
        items_[static_cast<size_t>(position)] = button;
    }
    setGeometry(frame.rect());
    // No layout ties the toolbar to its frame, so it watches the frame's resizes to follow them
    // and to place its buttons.
    frame.installEventFilter(this);
    toolbarSlot() = this;
}

SpacingToolbar::~SpacingToolbar()
{
    // A toolbar made later may hold the slot by now, and its entry must stay.
    if (toolbarSlot() == this) toolbarSlot() = nullptr;
}

QToolButton* SpacingToolbar::item(int32_t position) const
{
    return position >= 1 && position <= kSpacingToolbarPositions ? items_[static_cast<size_t>(position)] : nullptr;
}

bool SpacingToolbar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        // The toolbar already has its new size here. The buttons leave 2 pixels free above and
        // below, so a toolbar 30 high gives buttons of 26.
        const int high = std::max(0, height() - 4);
        for (int32_t position = 1; position <= kSpacingToolbarPositions; ++position)
            if (QToolButton* button = item(position))
                button->setGeometry(kButtonLefts[static_cast<size_t>(position)], 2, kButtonWidth, high);
        return false;
    }
    for (int32_t position = 1; position <= kSpacingToolbarPositions; ++position) {
        if (watched != item(position)) continue;
        if (event->type() == QEvent::Enter) {
            hoverItem_ = position;
            activeHelpHover().spacingItem = spacingCommandAt(position);
        }
        // If the Enter of another button came first, hoverItem_ already names that one and must
        // not be cleared.
        if (event->type() == QEvent::Leave && hoverItem_ == position) hoverItem_ = 0;
    }
    return false;
}

void SpacingToolbar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(kSeparatorX, 5, kSeparatorX, height() - 6);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(kSeparatorX + 1, 5, kSeparatorX + 1, height() - 6);
}

SpacingToolbar* spacingToolbar() { return toolbarSlot(); }

void InstallSpacingToolbar(QWidget& frame, QLabel& columnPercent, QLabel& rungPercent, QLabel& sizeText)
{
    // The frame is the parent and so owns the toolbar. The constructor enters it in the slot,
    // which has to happen before UpdateSpacingDisplays, as that shows nothing without a toolbar.
    new SpacingToolbar(frame, columnPercent, rungPercent, sizeText);
    UpdateSpacingDisplays();
    editingWindowSteps().showDiagramSizeText = ShowDiagramSizeText;
    ShowDiagramSizeStatus();
    diagramLoadWindowSteps().ShowDiagramSizeStatus = [](int32_t, int32_t) { ShowDiagramSizeStatus(); };
    diagramLoadWindowSteps().UpdateSpacingDisplays = UpdateSpacingDisplays;
    newDiagramWindowSteps().refreshControls = UpdateSpacingDisplays;
}

void SpacingToolbarCommand(int32_t position)
{
    const int32_t command = spacingCommandAt(position);
    if (command == 0) return;
    // An open text edit and the selections are ended before the first step changes the spacing
    // under them.
    EndInPlaceTextEdits();
    ClearAllSelections();
    // With a toolbar the command goes to the repeat, which StopSpacingRepeat releases; without one
    // there is no timer, so one step is made directly.
    if (SpacingToolbar* toolbar = spacingToolbar()) toolbar->repeat().press(command);
    else SpacingStep(command);
    ShowActiveHelpTopic(GETACTIVEHELPID(kSpacingHelpGroup, 0, command, 0, 0));
}

void StopSpacingRepeat()
{
    if (SpacingToolbar* toolbar = spacingToolbar()) toolbar->repeat().release();
}

void ApplySpacingToolbarStates(const ControlStates& states)
{
    SpacingToolbar* toolbar = spacingToolbar();
    if (!toolbar) return;
    for (const ControlState& state : states) {
        if (state.control == control::kSpacingLabelX || state.control == control::kSpacingLabelY) {
            // Caption, tip and enabled are optional: one that is absent leaves the widget as it
            // was.
            if (state.caption)
                toolbar->percentLabel(state.control == control::kSpacingLabelX ? 0 : 1)
                    .setText(QString::fromLatin1(state.caption->c_str()));
            continue;
        }
        if (state.control != control::kSpacingToolbar) continue;
        QToolButton* button = toolbar->item(state.item);
        // A state may name a position that has no button, for which item() gives null.
        if (!button) continue;
        if (state.tip) button->setToolTip(QString::fromLatin1(state.tip->c_str()));
        if (state.enabled) button->setEnabled(*state.enabled);
    }
}

void ShowDiagramSizeText(const std::string& text)
{
    if (SpacingToolbar* toolbar = spacingToolbar()) toolbar->sizeLabel().setText(QString::fromLatin1(text.c_str()));
}

bool SpacingStep(int32_t command)
{
    ResetUndoRedo(); // a spacing change cannot be undone
    const GridSpacing next = steppedSpacing(command, currentDiagramSpacing());
    // A result other than 0 counts as a failed step: the labels and the diagram windows are not
    // refreshed, and the caller gets false.
    if (SetDiagramSpacing(next.column, next.rung) != 0) return false;
    UpdateSpacingDisplays();
    RedrawDiagramWindows();
    return true;
}

void UpdateSpacingDisplays()
{
    const GridSpacing now = currentDiagramSpacing();
    // Axis 0 is the column spacing and axis 1 the rung spacing; the two lists are joined so that
    // one pass applies both.
    ControlStates states = spacingDisplayRules(0, now.column);
    const ControlStates rung = spacingDisplayRules(1, now.rung);
    states.insert(states.end(), rung.begin(), rung.end());
    ApplySpacingToolbarStates(states);
}

} // namespace relaywright
