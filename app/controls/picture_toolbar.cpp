/*
 * Keeps two vectors of equal length, the item records and the place widgets that show them, with
 * element 0 unused so that numbers start at 1. Setters of metrics, pictures and visibility change
 * the stored state first, then SetHeight and DrawItems bring the widgets into line with it. Mouse
 * events enter through the places or through an event filter on the background, and leave as calls
 * to the caller's handlers. A move over a place also shows the frame and starts a timer that polls
 * the cursor until it is over no place.
 */
#include "app/controls/picture_toolbar.h"

#include "app/dialogs/form_helpers.h"

#include <QCursor>
#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace relaywright {

namespace {

constexpr int kWatchMs = 100;
constexpr double kTipsFontPoints = 10;

QColor qColour(int32_t rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

int32_t buttonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

// The buttons held during a move, added together.
int32_t heldButtonsCode(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

int32_t shiftCode(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

void paintBackground(QWidget& widget, int32_t colour)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, qColour(colour));
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

} // namespace

const QPixmap* ToolbarImageList::picture(int32_t index) const
{
    return index >= 1 && index <= count() ? &pictures_[static_cast<size_t>(index - 1)] : nullptr;
}

// An item's place: a borderless box showing the item's picture (centred when
// smaller than the place), passing the mouse to the toolbar.
class ToolbarPlace : public QWidget {
public:
    ToolbarPlace(ucToolbar& toolbar, int32_t k, QWidget* parent) : QWidget(parent), toolbar_(toolbar), k_(k)
    {
        // Without tracking, moves arrive only while a button is held, and the hover frame would
        // not follow the bare cursor.
        setMouseTracking(true);
        resize(kToolbarPlaceSize, kToolbarPlaceSize);
    }
    void setPicture(const QPixmap* picture)
    {
        picture_ = picture ? *picture : QPixmap();
        update();
    }
    const QPixmap& shownPicture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (picture_.isNull()) return;
        QPainter painter(this);
        // The logical size, so a high-density pixmap is centred by the room it takes on screen: 16
        // wide in a place 24 wide starts at (24 - 16) / 2 = 4. A larger picture starts at a
        // negative offset and is cut on both sides.
        const QSize size = picture_.deviceIndependentSize().toSize();
        painter.drawPixmap((width() - size.width()) / 2, (height() - size.height()) / 2, picture_);
    }
    // These overrides leave the event accepted, so it does not travel on to the background and a
    // press on an item is not also reported through MouseDown.
    void mouseMoveEvent(QMouseEvent*) override { toolbar_.placeMouseMoved(k_); }
    void mousePressEvent(QMouseEvent* event) override { toolbar_.placeMouseEvent(k_, *event, true); }
    void mouseReleaseEvent(QMouseEvent* event) override { toolbar_.placeMouseEvent(k_, *event, false); }

private:
    ucToolbar& toolbar_;
    // Fixed for the widget's life and equal to its index in places_, which is why DeleteItem
    // removes the last place.
    int32_t k_;
    QPixmap picture_;
};

ucToolbar::ucToolbar(QWidget* parent, int32_t index) : QWidget(parent), index_(index)
{
    picBackground_ = new QWidget(this);
    picBackground_->setObjectName(QStringLiteral("picBackground"));
    picBackground_->setMouseTracking(true);
    picBackground_->installEventFilter(this);
    paintBackground(*picBackground_, background_);
    shapeBorder_ = new QFrame(picBackground_);
    shapeBorder_->setObjectName(QStringLiteral("shapeBorder"));
    shapeBorder_->setFrameShape(QFrame::Box);
    shapeBorder_->setLineWidth(1);
    // The frame lies over the hovered place; without this it would take the mouse events meant for
    // the place.
    shapeBorder_->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette frame = shapeBorder_->palette();
    frame.setColor(QPalette::WindowText, palette().color(QPalette::WindowText));
    shapeBorder_->setPalette(frame);
    shapeBorder_->hide();
    timer_ = new QTimer(this);
    timer_->setInterval(kWatchMs);
    connect(timer_, &QTimer::timeout, this, [this] { timerMouseOverFinished_Timer(); });
    SetTipsFont();
    DrawItems();
}

ucToolbar::~ucToolbar() = default;

void ucToolbar::setBackgroundColor(int32_t colour)
{
    background_ = colour;
    paintBackground(*picBackground_, colour);
}

// The shared body of the metric setters: the member pointer selects the field, and both height and
// positions are worked out again from the clamped value.
void ucToolbar::setMetric(int32_t ToolbarMetrics::*field, int32_t value, int32_t minimum, int32_t maximum)
{
    metrics_.*field = clampToolbarValue(value, minimum, maximum);
    SetHeight();
    DrawItems();
}

void ucToolbar::setXofs(int32_t value) { setMetric(&ToolbarMetrics::xofs, value, 0, toolbarrange::kOffsetMax); }
void ucToolbar::setYofs(int32_t value) { setMetric(&ToolbarMetrics::yofs, value, 0, toolbarrange::kOffsetMax); }
void ucToolbar::setBorderSize(int32_t value)
{
    setMetric(&ToolbarMetrics::borderSize, value, 0, toolbarrange::kOffsetMax);
}
void ucToolbar::setBorderOfs(int32_t value)
{
    setMetric(&ToolbarMetrics::borderOfs, value, 0, toolbarrange::kOffsetMax);
}
void ucToolbar::setItemSpace(int32_t value)
{
    setMetric(&ToolbarMetrics::itemSpace, value, 0, toolbarrange::kItemSpaceMax);
}
void ucToolbar::setItemWidth(int32_t value)
{
    setMetric(&ToolbarMetrics::itemWidth, value, toolbarrange::kItemSizeMin, toolbarrange::kItemSizeMax);
}
void ucToolbar::setItemHeight(int32_t value)
{
    setMetric(&ToolbarMetrics::itemHeight, value, toolbarrange::kItemSizeMin, toolbarrange::kItemSizeMax);
}

void ucToolbar::SetImageList(std::shared_ptr<const ToolbarImageList> list)
{
    // Null is allowed, as showPicture counts it as an empty list. Pictures added to a shared list
    // later appear at the next DrawItems.
    images_ = std::move(list);
    SetHeight();
    DrawItems();
}

bool ucToolbar::ItemVisible(int32_t item) const
{
    return item >= 0 && item <= ItemCount() && items_[static_cast<size_t>(item)].visible;
}

void ucToolbar::setItemVisible(int32_t item, bool visible)
{
    if (item < 0 || item > ItemCount()) return;
    items_[static_cast<size_t>(item)].visible = visible;
    SetHeight();
    DrawItems();
}

void ucToolbar::ItemToolTip(int32_t item, std::string_view tip)
{
    if (isItem(item)) places_[static_cast<size_t>(item)]->setToolTip(QString::fromUtf8(tip.data(), tip.size()));
}

void ucToolbar::setPictureIndex(int32_t item, int32_t ToolbarItem::*field, int32_t picture)
{
    picture = clampPictureIndex(picture);
    if (!isItem(item)) return;
    items_[static_cast<size_t>(item)].*field = picture;
    SetHeight();
    DrawItems();
}

void ucToolbar::ItemNormalPictureIndex(int32_t item, int32_t picture)
{
    setPictureIndex(item, &ToolbarItem::normalPicture, picture);
}

void ucToolbar::ItemDisabledPictureIndex(int32_t item, int32_t picture)
{
    setPictureIndex(item, &ToolbarItem::disabledPicture, picture);
}

void ucToolbar::addPlace(const QString& tip)
{
    // The number is the vector's size before the push, so number and index agree: with two items
    // the size is 3 and the new place is 3.
    auto* place = new ToolbarPlace(*this, static_cast<int32_t>(places_.size()), picBackground_);
    place->setObjectName(QStringLiteral("picItem%1").arg(places_.size()));
    place->setFont(font());
    place->setToolTip(tip);
    place->show();
    places_.push_back(place);
    // A new child is stacked on top, so the frame is lifted above it again.
    shapeBorder_->raise();
}

void ucToolbar::AddItem(std::string_view tip)
{
    // The record goes in before DrawItems runs, which reads items_ and the computed lefts at each
    // index of places_.
    items_.push_back(ToolbarItem{});
    addPlace(QString::fromUtf8(tip.data(), tip.size()));
    DrawItems();
    SetHeight();
}

// Only the records shift; the new place joins at the end and DrawItems hands the pictures out
// afresh. With three items, inserting at 2 turns items 2 and 3 into 3 and 4, and place 4 is
// created.
void ucToolbar::InsertItem(int32_t insertIndex)
{
    if (insertIndex < 1 || insertIndex > ItemCount() + 1) return;
    items_.insert(items_.begin() + insertIndex, ToolbarItem{});
    addPlace(QString());
    DrawItems();
    SetHeight();
}

// Later records move down by one and the last place goes, so place numbers stay without gaps and
// DrawItems can match them up again.
void ucToolbar::DeleteItem(int32_t item)
{
    if (!isItem(item)) return;
    items_.erase(items_.begin() + item);
    ToolbarPlace* last = places_.back();
    places_.pop_back();
    delete last;
    DrawItems();
    SetHeight();
}

void ucToolbar::showPicture(int32_t k, bool enabled)
{
    // No list counts as zero pictures, so toolbarPictureShown returns 0 and a null images_ is not
    // dereferenced.
    const int32_t count = images_ ? images_->count() : 0;
    const int32_t shown = toolbarPictureShown(items_[static_cast<size_t>(k)], enabled, count);
    places_[static_cast<size_t>(k)]->setPicture(shown > 0 ? images_->picture(shown) : nullptr);
}

void ucToolbar::SetItemEnabledPicture(int32_t item, bool enabled)
{
    if (isItem(item)) showPicture(item, enabled);
}

std::string ucToolbar::GetItemPropertyString(int32_t item) const
{
    return isItem(item) ? toolbarItemPropertyString(items_[static_cast<size_t>(item)]) : std::string();
}

// Text that does not parse leaves the item unchanged. Nothing is redrawn here: the new state shows
// at the next DrawItems, where toolbarPictureShown passes over picture numbers outside the list.
void ucToolbar::SetItemPropertyString(int32_t item, std::string_view text)
{
    if (!isItem(item)) return;
    if (const std::optional<ToolbarItem> parsed = parseToolbarItemPropertyString(text))
        items_[static_cast<size_t>(item)] = *parsed;
}

// A changed height on a visible toolbar leads to resizeEvent, which calls DrawItems but not
// SetHeight, so the calls do not loop.
void ucToolbar::SetHeight() { setFixedHeight(toolbarHeight(metrics_)); }

void ucToolbar::DrawItems()
{
    const std::vector<std::optional<int32_t>> lefts = toolbarItemLefts(items_, metrics_);
    for (size_t k = 1; k < places_.size(); ++k) {
        ToolbarPlace* place = places_[k];
        // A hidden item has no left edge, so its place is neither moved nor given a picture until
        // a redraw finds it visible.
        if (lefts[k]) {
            place->move(*lefts[k], metrics_.yofs);
            showPicture(static_cast<int32_t>(k), items_[k].enabled);
        }
        place->setVisible(items_[k].visible);
    }
}

void ucToolbar::SetTipsFont()
{
    const QFont tips = makeFont("Microsoft Sans Serif", kTipsFontPoints, 0);
    setFont(tips);
    for (size_t k = 1; k < places_.size(); ++k) places_[k]->setFont(tips);
}

const QPixmap* ucToolbar::GetImage(int32_t imageIndex) const
{
    return images_ ? images_->picture(imageIndex) : nullptr;
}

QWidget& ucToolbar::picItem(int32_t k) const { return *places_.at(static_cast<size_t>(k)); }

int32_t ucToolbar::GetItemFromCursor() const
{
    const QPoint cursor = QCursor::pos();
    for (size_t k = 1; k < places_.size(); ++k) {
        const ToolbarPlace* place = places_[k];
        if (place->isVisible() && place->rect().contains(place->mapFromGlobal(cursor))) return static_cast<int32_t>(k);
    }
    return 0;
}

void ucToolbar::placeMouseMoved(int32_t k)
{
    const QWidget& place = *places_[static_cast<size_t>(k)];
    const int32_t gap = metrics_.borderOfs;
    // Grows the place by the gap on each side: a place at x 10, 20 wide, with a gap of 2 gives a
    // frame at 8, 24 wide.
    shapeBorder_->setGeometry(place.x() - gap, place.y() - gap, place.width() + 2 * gap, place.height() + 2 * gap);
    shapeBorder_->show();
    timer_->start();
}

void ucToolbar::timerMouseOverFinished_Timer()
{
    // Polls on only while an item is under the cursor; once the frame is hidden the timer rests
    // until the next move over a place.
    timer_->stop();
    if (GetItemFromCursor() != 0) timer_->start();
    else shapeBorder_->hide();
}

void ucToolbar::placeMouseEvent(int32_t k, const QMouseEvent& event, bool down)
{
    const auto& handler = down ? ItemMouseDown : ItemMouseUp;
    if (!handler) return;
    const QPointF at = event.position() * kTwipsPerPixel;
    handler(k, buttonCode(event.button()), shiftCode(event.modifiers()), static_cast<float>(at.x()),
            static_cast<float>(at.y()));
}

// A handler is chosen only for the three mouse types, which makes the cast below valid. The event
// then goes to the base filter, so the strip still handles it as usual.
bool ucToolbar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != picBackground_) return QWidget::eventFilter(watched, event);
    const std::function<void(int32_t, int32_t, float, float)>* handler = nullptr;
    switch (event->type()) {
    case QEvent::MouseButtonPress: handler = &MouseDown; break;
    case QEvent::MouseButtonRelease: handler = &MouseUp; break;
    case QEvent::MouseMove: handler = &MouseMove; break;
    default: break;
    }
    if (handler && *handler) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A move event names no single button, so the held ones are reported instead.
        const int32_t button =
            event->type() == QEvent::MouseMove ? heldButtonsCode(mouse->buttons()) : buttonCode(mouse->button());
        (*handler)(button, shiftCode(mouse->modifiers()), static_cast<float>(mouse->position().x()),
                   static_cast<float>(mouse->position().y()));
    }
    return QWidget::eventFilter(watched, event);
}

void ucToolbar::resizeEvent(QResizeEvent* event)
{
    picBackground_->setGeometry(rect());
    paintBackground(*picBackground_, background_);
    DrawItems();
    QWidget::resizeEvent(event);
}

void ucToolbar::showEvent(QShowEvent* event)
{
    SetHeight();
    DrawItems();
    QWidget::showEvent(event);
}

} // namespace relaywright
