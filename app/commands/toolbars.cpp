/*
 * Draws the edit toolbar's button pictures with painter calls and runs the toolbar itself. The
 * pictures come from two switchboards, one by command id and one by clip image index, which share
 * a few helper shapes and leave the picture blank for a number they do not know. PositionToolBar
 * turns Qt's hover and leave events into 1-based positions, with 0 for none. EditToolbar fills
 * itself once from the command table, hands each click's position to the callback it was given,
 * and afterwards lets callers set a button's state, tip or clip picture by position. Positions run
 * through both classes, so the order in which items are added matters.
 */
#include "app/commands/toolbars.h"

#include "app/dialogs/form_helpers.h"
#include "app/help/active_help_topics.h"

#include <QAction>
#include <QActionEvent>
#include <QPainter>
#include <QPainterPath>

namespace relaywright {

namespace {

// Pictures are drawn on a 20 x 20 grid and scaled (drawnIcon).
const QColor kInk(40, 40, 40);
const QColor kPaper(255, 255, 255);

// Traces the outline clockwise with the top right corner cut off, then adds the two fold lines.
// For r = (4.5, 2.5, 11, 15) the cut runs from (11.5, 2.5) to (15.5, 6.5). The fill is opaque, so
// a page drawn later hides what lies under it.
void page(QPainter& p, QRectF r)
{
    const qreal fold = 4;
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

// Only the top, left and right of r are used; its height does not limit the lines. Callers pass
// the page's rectangle moved down by 2 so that the text clears the fold: a page at 2.5 has its
// fold end at 6.5, and with r.top() = 4.5 the lines fall at 7 and 10.
void textLines(QPainter& p, QRectF r, int lines)
{
    p.setPen(QPen(QColor(110, 110, 110), 1));
    for (int i = 0; i < lines; ++i) {
        const qreal y = r.top() + 2.5 + i * 3;
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
    }
}

// The jaw narrows towards the left and the wire leaves at the right, with the number underneath.
// Pen, brush and font stay changed on return, so whatever is drawn next must set its own.
void jumperClip(QPainter& p, const QColor& colour, int number)
{
    p.setPen(QPen(colour.darker(150), 1));
    p.setBrush(colour);
    QPainterPath jaw;
    jaw.moveTo(3, 7);
    jaw.lineTo(13, 4);
    jaw.lineTo(13, 12);
    jaw.lineTo(3, 9);
    jaw.closeSubpath();
    p.drawPath(jaw);
    p.setPen(QPen(QColor(160, 160, 160), 1.5));
    p.drawLine(QPointF(13, 8), QPointF(18, 8));
    p.setPen(kInk);
    QFont font = p.font();
    font.setPixelSize(8);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(4, 11, 10, 9), Qt::AlignCenter, QString::number(number));
}

// A clip whose jaws bite a terminal.
void attachedClip(QPainter& p, const QColor& colour, int number)
{
    jumperClip(p, colour, number);
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(230, 190, 60));
    // Centred on the jaw's narrow edge, which runs from y = 7 to 9 at x = 3, and drawn after the
    // clip so that the terminal lies over its tip.
    p.drawEllipse(QPointF(3, 8), 2.2, 2.2);
}

// The handle starts at 0.7 of the radius along both axes, which is just about on the rim (0.7 is
// close to the cosine of 45 degrees), and runs down to the right.
void magnifier(QPainter& p, QPointF centre, qreal radius)
{
    p.setPen(QPen(kInk, 1.4));
    p.setBrush(QColor(220, 235, 250, 200));
    p.drawEllipse(centre, radius, radius);
    p.drawLine(centre + QPointF(radius * 0.7, radius * 0.7), centre + QPointF(radius * 1.8, radius * 1.8));
}

// Fills the lower right corner of the grid; call it last, or the picture will cover it.
void crossMark(QPainter& p)
{
    p.setPen(QPen(QColor(200, 0, 0), 2));
    p.drawLine(QPointF(12, 12), QPointF(18, 18));
    p.drawLine(QPointF(18, 12), QPointF(12, 18));
}

// The clip buttons' pictures by image index: 34..41 a clip loose and
// attached (red #1, #2, green #1, #2), 54..57 attached while tripped (to be
// disconnected), 50..53 the hot pictures (set, zoom; #1, #2).
void drawClipPicture(QPainter& p, int32_t index)
{
    const QColor red(215, 40, 40), green(40, 170, 60), grey(150, 150, 150);
    if (index >= 34 && index <= 41) {
        // Indices go in pairs, loose then attached, one pair per clip. Index 37 gives (37 - 34) /
        // 2 = 1, the second red clip; the odd remainder picks the attached form and 1 % 2 + 1 the
        // number 2.
        const int clip = (index - 34) / 2; // 0..3
        const QColor& colour = clip < 2 ? red : green;
        if ((index - 34) % 2 == 0)
            jumperClip(p, colour, clip % 2 + 1);
        else
            attachedClip(p, colour, clip % 2 + 1);
        return;
    }
    if (index >= 54 && index <= 57) {
        // One index per clip here, not a pair: 56 gives clip 2, which is green number 1.
        const int clip = index - 54;
        attachedClip(p, clip < 2 ? red : green, clip % 2 + 1);
        crossMark(p);
        return;
    }
    if (index >= 50 && index <= 53) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 240, 170));
        p.drawRoundedRect(QRectF(0.5, 0.5, 19, 19), 3, 3);
        // The hot pictures carry no clip colour, so one pair serves the red and the green clip of
        // the same number: 50 and 51 are number 1, 52 and 53 number 2. Even is the loose clip, odd
        // the attached one with the magnifier.
        const int number = index <= 51 ? 1 : 2;
        if (index % 2 == 0) {
            jumperClip(p, grey, number);
        } else {
            attachedClip(p, grey, number);
            magnifier(p, QPointF(14, 13), 3.2);
        }
    }
}

// Each case sets the pen and brush it needs, since the helpers leave theirs behind. Within a case
// the order is back to front.
void drawPicture(QPainter& p, int32_t id)
{
    switch (id) {
    case 4: // new default project
        page(p, QRectF(4.5, 2.5, 11, 15));
        break;
    case 13: // new project wizard
        page(p, QRectF(3.5, 3.5, 10, 14));
        p.setPen(QPen(QColor(200, 140, 0), 1.5));
        // Four strokes crossing at (16, 5) make the star, clear of the page, which ends at x =
        // 13.5.
        p.drawLine(QPointF(16, 1), QPointF(16, 9));
        p.drawLine(QPointF(12, 5), QPointF(20, 5));
        p.drawLine(QPointF(13.5, 2.5), QPointF(18.5, 7.5));
        p.drawLine(QPointF(13.5, 7.5), QPointF(18.5, 2.5));
        break;
    case 5: { // open project
        p.setPen(QPen(QColor(150, 110, 20), 1));
        p.setBrush(QColor(240, 200, 80));
        p.drawRect(QRectF(2.5, 5.5, 15, 11));
        p.drawRect(QRectF(2.5, 3.5, 6, 2));
        p.setBrush(QColor(250, 220, 120));
        QPainterPath flap;
        flap.moveTo(5.5, 8.5);
        flap.lineTo(19.5, 8.5);
        flap.lineTo(17.5, 16.5);
        flap.lineTo(2.5, 16.5);
        flap.closeSubpath();
        p.drawPath(flap);
        break;
    }
    case 6: // save project
        p.setPen(QPen(QColor(20, 50, 110), 1));
        p.setBrush(QColor(50, 100, 190));
        p.drawRect(QRectF(2.5, 2.5, 15, 15));
        p.setBrush(kPaper);
        p.drawRect(QRectF(5.5, 2.5, 9, 6));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(5.5, 11.5, 9, 6));
        break;
    case 2: // print
        page(p, QRectF(5.5, 1.5, 9, 7));
        p.setPen(QPen(kInk, 1));
        // The body overlaps the foot of the upper sheet, and the lower sheet then overlaps the
        // body, so the paper seems to pass through.
        p.setBrush(QColor(170, 170, 170));
        p.drawRoundedRect(QRectF(1.5, 7.5, 17, 7), 1.5, 1.5);
        p.setBrush(kPaper);
        p.drawRect(QRectF(5.5, 12.5, 9, 5));
        p.setPen(QColor(40, 160, 40));
        p.drawPoint(QPointF(16, 10));
        break;
    case 10: // cut
        p.setPen(QPen(kInk, 1.5));
        p.drawLine(QPointF(6, 2), QPointF(12.5, 13));
        p.drawLine(QPointF(14, 2), QPointF(7.5, 13));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(180, 30, 30), 1.5));
        p.drawEllipse(QPointF(6, 15.5), 2.6, 2.6);
        p.drawEllipse(QPointF(14, 15.5), 2.6, 2.6);
        break;
    case 14: // copy
        page(p, QRectF(2.5, 2.5, 9, 11));
        textLines(p, QRectF(2.5, 4.5, 9, 11), 2);
        page(p, QRectF(8.5, 6.5, 9, 11));
        textLines(p, QRectF(8.5, 8.5, 9, 11), 2);
        break;
    case 11: // paste
        p.setPen(QPen(QColor(110, 70, 20), 1));
        p.setBrush(QColor(190, 140, 70));
        p.drawRoundedRect(QRectF(2.5, 3.5, 12, 15), 1.5, 1.5);
        p.setBrush(QColor(170, 170, 170));
        p.drawRect(QRectF(5.5, 1.5, 6, 3));
        page(p, QRectF(8.5, 7.5, 9, 11));
        textLines(p, QRectF(8.5, 9.5, 9, 11), 2);
        break;
    case 3: // symbol library: a book with a contact on its cover
        p.setPen(QPen(QColor(20, 60, 120), 1));
        p.setBrush(QColor(60, 120, 200));
        p.drawRect(QRectF(4.5, 2.5, 12, 15));
        p.setBrush(QColor(30, 80, 150));
        p.drawRect(QRectF(2.5, 2.5, 3, 15));
        p.setPen(QPen(kPaper, 1));
        p.drawLine(QPointF(7, 10), QPointF(9.5, 10));
        p.drawLine(QPointF(9.5, 7), QPointF(9.5, 13));
        p.drawLine(QPointF(12.5, 7), QPointF(12.5, 13));
        p.drawLine(QPointF(12.5, 10), QPointF(15, 10));
        break;
    case 1: // panel buttons
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(1.5, 3.5, 17, 13));
        p.setBrush(QColor(40, 170, 60));
        p.drawEllipse(QPointF(6.5, 10), 3.2, 3.2);
        p.setBrush(QColor(210, 40, 40));
        p.drawEllipse(QPointF(13.5, 10), 3.2, 3.2);
        break;
    case 16: // legend
        page(p, QRectF(3.5, 2.5, 13, 15));
        p.setPen(QPen(kInk, 1));
        for (int i = 0; i < 3; ++i) {
            const qreal y = 7 + i * 3.5;
            p.drawRect(QRectF(5.5, y - 1, 2, 2));
            p.drawLine(QPointF(9, y), QPointF(14, y));
        }
        break;
    case 12: { // sound effects controller
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(90, 90, 90));
        QPainterPath speaker;
        speaker.moveTo(2.5, 7.5);
        speaker.lineTo(6.5, 7.5);
        speaker.lineTo(10.5, 3.5);
        speaker.lineTo(10.5, 16.5);
        speaker.lineTo(6.5, 12.5);
        speaker.lineTo(2.5, 12.5);
        speaker.closeSubpath();
        p.drawPath(speaker);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(40, 110, 200), 1.3));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock: start
        // at -50 and span 100 degrees, so the wave is centred on the speaker's axis.
        p.drawArc(QRectF(8, 6, 6, 8), -50 * 16, 100 * 16);
        p.drawArc(QRectF(7, 3, 11, 14), -50 * 16, 100 * 16);
        break;
    }
    case 7: // symbol reference boxes: a contact inside a dotted box
        p.setPen(QPen(QColor(30, 110, 200), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(2.5, 3.5, 15, 13));
        p.setPen(QPen(kInk, 1.3));
        p.drawLine(QPointF(0, 10), QPointF(7.5, 10));
        p.drawLine(QPointF(7.5, 6), QPointF(7.5, 14));
        p.drawLine(QPointF(12.5, 6), QPointF(12.5, 14));
        p.drawLine(QPointF(12.5, 10), QPointF(20, 10));
        break;
    case 17: // test probe
        p.setPen(QPen(QColor(120, 120, 120), 1.5));
        p.drawLine(QPointF(2, 18), QPointF(7, 13));
        p.setPen(QPen(QColor(120, 20, 20), 1));
        p.setBrush(QColor(210, 40, 40));
        p.save();
        // The barrel is drawn level about its own centre and turned 45 degrees anticlockwise
        // around (12, 8). Its ends land near (7, 13) and (17, 3), where the lead stops and the tip
        // begins. The restore is needed because the tip is given in grid coordinates again.
        p.translate(12, 8);
        p.rotate(-45);
        p.drawRoundedRect(QRectF(-7, -2.5, 14, 5), 2, 2);
        p.restore();
        p.setPen(QPen(kInk, 1.3));
        p.drawLine(QPointF(17, 3), QPointF(19, 1));
        break;
    // These four look the same as indices 34, 36, 38 and 40 of drawClipPicture, the loose clips.
    case 18: jumperClip(p, QColor(215, 40, 40), 1); break;
    case 19: jumperClip(p, QColor(215, 40, 40), 2); break;
    case 20: jumperClip(p, QColor(40, 170, 60), 1); break;
    case 21: jumperClip(p, QColor(40, 170, 60), 2); break;
    default: break;
    }
}

} // namespace

QIcon editToolbarIcon(int32_t id, int size)
{
    return drawnIcon(size, [id](QPainter& painter) { drawPicture(painter, id); });
}

QIcon clipButtonIcon(int32_t imageIndex, int32_t hotImageIndex, int size)
{
    QIcon icon = drawnIcon(size, [imageIndex](QPainter& painter) { drawClipPicture(painter, imageIndex); });
    const QIcon hot = drawnIcon(size, [hotImageIndex](QPainter& painter) { drawClipPicture(painter, hotImageIndex); });
    // Qt picks the Active pixmap for a button under the pointer, so the hot picture needs no hover
    // handling here.
    icon.addPixmap(hot.pixmap(size, size), QIcon::Active);
    return icon;
}

PositionToolBar::PositionToolBar(QWidget* parent) : QToolBar(parent) {}

// Separators are actions too, so they take up positions and can be returned here, unlike in
// EditToolbar::item.
QAction* PositionToolBar::itemAt(int32_t position) const
{
    const QList<QAction*> items = actions();
    return position >= 1 && position <= items.size() ? items.at(position - 1) : nullptr;
}

int32_t PositionToolBar::positionOf(const QAction* action) const
{
    // indexOf answers -1 for an action that is not on the bar, which becomes 0, the value for
    // none.
    return static_cast<int32_t>(actions().indexOf(action)) + 1;
}

void PositionToolBar::actionEvent(QActionEvent* event)
{
    QToolBar::actionEvent(event);
    if (event->type() != QEvent::ActionAdded) return;
    QAction* action = event->action();
    // The position is worked out at each hover, not stored at connection time, so it stays right
    // when items are added or removed before this one.
    connect(action, &QAction::hovered, this, [this, action] { setHoverItem(positionOf(action)); });
}

void PositionToolBar::setHoverItem(int32_t position)
{
    // Stored before the callback runs, so a handler that asks hoverItem() gets the new position.
    hoverItem_ = position;
    if (onHover) onHover(position);
}

void PositionToolBar::leaveEvent(QEvent* event)
{
    setHoverItem(0);
    QToolBar::leaveEvent(event);
}

EditToolbar::EditToolbar(QWidget* parent, std::function<void(int32_t position)> click) : PositionToolBar(parent)
{
    setObjectName(QStringLiteral("cttoolbarEdit"));
    // The help state keeps the command id, not the position, so the position is translated on the
    // way.
    onHover = [](int32_t position) { activeHelpHover().editItem = editToolbarIdAt(position); };
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(20, 20));
    // Each pass adds exactly one action, a separator or a button. That keeps the table's positions
    // equal to those PositionToolBar counts; an extra or skipped action would shift every later
    // hover position.
    for (int32_t position = 1; position <= kEditToolbarPositions; ++position) {
        const int32_t id = editToolbarIdAt(position);
        // The slot in items_ stays nullptr, which is how the setters below come to ignore
        // separators.
        if (id == 0) {
            addSeparator();
            continue;
        }
        const CommandRow* row = findCommand(CommandBar::EditToolbar, id);
        const QString tip = QString::fromLatin1(row->caption.data(), static_cast<qsizetype>(row->caption.size()));
        QAction* action = addAction(editToolbarIcon(id, 20), tip);
        action->setToolTip(tip);
        action->setCheckable(true);
        action->setChecked((row->initial & kStartsChecked) != 0);
        action->setData(id);
        // A click runs the command; the button's pressed state is the command's
        // to set, so the click's own toggle is undone first.
        connect(action, &QAction::triggered, this, [action, position, click](bool checked) {
            // Qt has already flipped the check mark when triggered arrives: a raised button comes
            // with checked = true and is set back to false. The blocker lives until click returns,
            // so a pressed state the command sets on this same button emits no toggled signal
            // either.
            const QSignalBlocker blocker(action);
            action->setChecked(!checked);
            click(position);
        });
        items_[position] = action;
    }
}

// Slot 0 of items_ is never filled, as positions start at 1; the range test keeps any other number
// out of the array.
QAction* EditToolbar::item(int32_t position) const
{
    if (position < 1 || position > kEditToolbarPositions) return nullptr;
    return items_[position];
}

void EditToolbar::setItemEnabled(int32_t position, bool enabled)
{
    if (QAction* action = item(position)) action->setEnabled(enabled);
}

void EditToolbar::setItemPressed(int32_t position, bool pressed)
{
    // setChecked does not emit triggered, so setting the state from code never runs the command.
    if (QAction* action = item(position)) action->setChecked(pressed);
}

bool EditToolbar::itemPressed(int32_t position) const
{
    const QAction* action = item(position);
    return action != nullptr && action->isChecked();
}

void EditToolbar::setItemClipPicture(int32_t position, int32_t imageIndex, int32_t hotImageIndex, int size)
{
    QAction* action = item(position);
    if (!action) return;
    // try_emplace leaves an empty icon under a new key, and added tells that it still has to be
    // drawn. The size is part of the key, so the same clip at two sizes is kept twice.
    const auto [kept, added] = clipPictures_.try_emplace({imageIndex, hotImageIndex, size});
    if (added) kept->second = clipButtonIcon(imageIndex, hotImageIndex, size);
    // Copies of a QIcon share their cache key, so equal keys mean that the button already shows
    // this picture and need not be changed and repainted.
    if (action->icon().cacheKey() != kept->second.cacheKey()) action->setIcon(kept->second);
}

void EditToolbar::setItemTip(int32_t position, const std::string& tip)
{
    if (QAction* action = item(position)) action->setToolTip(QString::fromLatin1(tip.data(), static_cast<qsizetype>(tip.size())));
}

} // namespace relaywright
