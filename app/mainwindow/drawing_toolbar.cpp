/*
 * Builds the drawing tool buttons and keeps each action's checked state, the look drawn for it and
 * the tool code in step. A user's click goes from the action's triggered signal to the look and
 * then to DrawingToolbarStatusChange, while setItemPressed changes state and look without a
 * report. The look is separate state in DrawingToolbarLook, which mouse events update and
 * paintEvent reads. InstallDrawingToolbar gives the tools their handlers for reading and pressing
 * buttons, and the destructor takes them back.
 */
#include "app/mainwindow/drawing_toolbar.h"

#include "app/dialogs/form_helpers.h"
#include "app/editing/drawing_tools.h"
#include "app/help/active_help_topics.h"
#include "app/mainwindow/second_window.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>

namespace relaywright {

namespace {

constexpr int kIconSize = 24;

// Index 0 is a filler, so that a tip can be read by its item number from 1.
constexpr std::array<const char*, kDrawingToolbarItems + 1> kTips{
    "",         "Draw A Line",  "Draw A Circle", "Draw An Ellipse", "Draw A Box", "Draw A Rectangle",
    "Draw A Rounded Corner Box", "Draw A Rounded Corner Rectangle", "Draw A Text Box"};

DrawingToolbar*& toolbarSlot()
{
    static DrawingToolbar* toolbar = nullptr;
    return toolbar;
}

bool validItem(int32_t item) { return item >= 1 && item <= kDrawingToolbarItems; }

// A tool button that draws itself released while its pressed look is off.
class DrawingToolButton : public QToolButton {
public:
    DrawingToolButton(DrawingToolbar& bar, int32_t item) : QToolButton(&bar), bar_(bar), item_(item)
    {
        setAutoRaise(true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        // Only the drawing option is altered; the action stays checked, which lets a pressed item
        // look released while it is held down.
        if (!bar_.look().looksPressed(item_)) {
            option.state &= ~(QStyle::State_On | QStyle::State_Sunken);
            option.state |= QStyle::State_Raised;
        }
        painter.drawComplexControl(QStyle::CC_ToolButton, option);
    }
    void enterEvent(QEnterEvent* event) override
    {
        hoverTo(item_);
        QToolButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override
    {
        hoverTo(0);
        QToolButton::leaveEvent(event);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // For a pressed item the look turns to released here and back to pressed in the release
        // handler. The base class then toggles the action on a completed click, and its triggered
        // signal sets the final look through statusChanged.
        bar_.look().mouseDown(bar_.itemPressed(bar_.look().hoverItem()));
        QToolButton::mousePressEvent(event);
        update();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        bar_.look().mouseUp(bar_.itemPressed(bar_.look().hoverItem()));
        QToolButton::mouseReleaseEvent(event);
        update();
    }

private:
    void hoverTo(int32_t item)
    {
        // The pressed state passed is that of the item being left, because the arguments are
        // evaluated before hover replaces the hover item.
        bar_.look().hover(item, bar_.itemPressed(bar_.look().hoverItem()));
        // Leaving does not clear the help item, so the last tool pointed at stays recorded.
        if (item != 0) activeHelpHover().drawingItem = item;
        bar_.update();
        for (QToolButton* button : bar_.findChildren<QToolButton*>()) button->update();
    }

    DrawingToolbar& bar_;
    int32_t item_;
};

} // namespace

// ---------------------------------------------------------------------------
bool DrawingToolbarLook::looksPressed(int32_t item) const
{
    // True does not mean the item is pressed. The flags start cleared, so an unpressed item can
    // also give true; paintEvent acts only on false, to strip the pressed state.
    return validItem(item) && !looksReleased_[static_cast<size_t>(item)];
}

// Restores the pressed look only on leaving, when item is 0. With pressed item 4 held down,
// hover(0, true) clears its flag and forgets the item, so a later mouseUp does nothing.
void DrawingToolbarLook::hover(int32_t item, bool previousPressed)
{
    if (item == 0 && validItem(hoverItem_) && previousPressed) looksReleased_[static_cast<size_t>(hoverItem_)] = false;
    hoverItem_ = validItem(item) ? item : 0;
}

void DrawingToolbarLook::mouseDown(bool hoverItemPressed)
{
    if (validItem(hoverItem_) && hoverItemPressed) looksReleased_[static_cast<size_t>(hoverItem_)] = true;
}

void DrawingToolbarLook::mouseUp(bool hoverItemPressed)
{
    if (validItem(hoverItem_) && hoverItemPressed) looksReleased_[static_cast<size_t>(hoverItem_)] = false;
}

void DrawingToolbarLook::statusChanged(int32_t item, bool pressed)
{
    if (validItem(item)) looksReleased_[static_cast<size_t>(item)] = !pressed;
}

// ---------------------------------------------------------------------------
DrawingToolbar::DrawingToolbar(QWidget& frame) : QToolBar(&frame)
{
    setObjectName(QStringLiteral("drawingToolbar"));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(kIconSize, kIconSize));
    for (int32_t n = 1; n <= kDrawingToolbarItems; ++n) {
        auto* action = new QAction(drawingToolIcon(n, kIconSize), QString::fromLatin1(kTips[static_cast<size_t>(n)]), this);
        action->setObjectName(QStringLiteral("drawingTool%1").arg(n));
        action->setToolTip(QString::fromLatin1(kTips[static_cast<size_t>(n)]));
        action->setCheckable(true);
        auto* button = new DrawingToolButton(*this, n);
        button->setDefaultAction(action);
        addWidget(button);
        // Qt emits triggered for a user's activation and not for setChecked, which keeps the
        // program's own changes from being reported here.
        connect(action, &QAction::triggered, this, [this, n](bool pressed) {
            look_.statusChanged(n, pressed);
            DrawingToolbarStatusChange(n, pressed);
        });
        items_[static_cast<size_t>(n)] = action;
        buttons_[static_cast<size_t>(n)] = button;
    }
    addSeparator();
    // Item 10 opens the second window on the properties pane.
    properties_ = addAction(QStringLiteral("Properties"));
    properties_->setObjectName(QStringLiteral("drawingToolProperties"));
    properties_->setToolTip(QStringLiteral("Display The Properties"));
    connect(properties_, &QAction::triggered, this, [] { ShowPropertiesPaneCommand(); });
    auto* fill = new QHBoxLayout(&frame);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(this);
    toolbarSlot() = this;
}

DrawingToolbar::~DrawingToolbar()
{
    // The handlers capture the toolbar's address and must not outlive it. The check leaves them
    // alone when a newer toolbar holds the slot.
    if (toolbarSlot() == this) {
        toolbarSlot() = nullptr;
        drawingToolButtons() = DrawingToolButtons{};
    }
}

QAction* DrawingToolbar::item(int32_t n) const { return validItem(n) ? items_[static_cast<size_t>(n)] : nullptr; }

QToolButton* DrawingToolbar::button(int32_t n) const
{
    return validItem(n) ? buttons_[static_cast<size_t>(n)] : nullptr;
}

// A number outside 1..8 has no action and counts as not pressed; the hover code relies on this
// when no item is under the pointer.
bool DrawingToolbar::itemPressed(int32_t n) const
{
    const QAction* action = item(n);
    return action != nullptr && action->isChecked();
}

// The look is updated by hand because setChecked does not run the triggered handler that does it
// for clicks.
void DrawingToolbar::setItemPressed(int32_t n, bool pressed)
{
    QAction* action = item(n);
    if (!action) return;
    action->setChecked(pressed);
    look_.statusChanged(n, pressed);
    button(n)->update();
}

// ---------------------------------------------------------------------------
DrawingToolbar* drawingToolbar() { return toolbarSlot(); }

void InstallDrawingToolbar(QWidget& frame)
{
    auto* toolbar = new DrawingToolbar(frame);
    DrawingToolButtons& buttons = drawingToolButtons();
    buttons.pressed = [toolbar](int32_t n) { return toolbar->itemPressed(n); };
    buttons.setPressed = [toolbar](int32_t n, bool pressed) { toolbar->setItemPressed(n, pressed); };
}

void ApplyDrawingToolbarState(const ControlState& state)
{
    DrawingToolbar* toolbar = drawingToolbar();
    if (state.control != control::kDrawingToolbar || !toolbar) return;
    if (state.item == 0) {
        if (state.enabled) toolbar->setEnabled(*state.enabled);
        return;
    }
    QAction* action = toolbar->item(state.item);
    if (!action) return;
    // A pressed button the rules release ends its tool, as a click would.
    if (state.checked && !*state.checked && toolbar->itemPressed(state.item)) {
        // setItemPressed reports nothing, so the release is passed on explicitly, once the button
        // is already up.
        toolbar->setItemPressed(state.item, false);
        DrawingToolbarStatusChange(state.item, false);
    } else if (state.checked) {
        // Reached when the rules press an item or release one that is already up; neither is
        // reported to the tools.
        toolbar->setItemPressed(state.item, *state.checked);
    }
    if (state.enabled) action->setEnabled(*state.enabled);
}

} // namespace relaywright
