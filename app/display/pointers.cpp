/*
 * Chooses, draws and sets the mouse pointers of the two diagram windows. SetWindowCursor turns a
 * pointer kind into a standard Qt shape or a picture number; pictures are painted in code on a
 * transparent 32 x 32 image, and the same number selects the hot spot. DiagramPointers remembers
 * for each window its surface, the pointer shown and the last custom cursor made, so a repeated
 * request does no work. A surface must be attached before a pointer can be shown on it. The kind,
 * image and hot spot functions share the number ranges below, so these have to change together.
 */
#include "app/display/pointers.h"

#include "app/settings/settings.h"
#include "engine/rw16.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace relaywright {

namespace {

constexpr int kSize = 32;
// Low on the left, which leaves the upper right of the picture free for the symbol that tells the
// pointers apart.
constexpr QPoint kCrossHairHotSpot(8, 23);

constexpr int32_t kFirstImage = 1, kLastImage = 7;
constexpr int32_t kGreenProbe = 101, kGreenProbeOff = 102, kRedProbe = 103, kRedProbeOff = 104;
// Sixteen pictures: eight clips, each with a plain picture followed by its crossed one.
constexpr int32_t kFirstClip = 105, kLastClip = 120;
// 122, between these two, is the minus arrow.
constexpr int32_t kPlusArrow = 121, kNoEntryArrow = 123;

const QColor kOutline(255, 255, 255);
const QColor kInk(0, 0, 0);

QImage blankPicture()
{
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A shape drawn twice: a white halo so it shows on any background, then ink.
void strokeWithHalo(QPainter& p, const QPainterPath& path, const QColor& ink, qreal width)
{
    // Two pixels wider than the ink, so one pixel of white shows on either side; it has to be
    // stroked first or it would cover the ink.
    p.strokePath(path, QPen(kOutline, width + 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.strokePath(path, QPen(ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void drawCrossHair(QPainter& p)
{
    QPainterPath cross;
    const QPoint c = kCrossHairHotSpot;
    // The four arms run from 2 to 6 pixels away from the hot spot, leaving a gap around the pixel
    // aimed at, which gets its own dot below.
    cross.moveTo(c.x() - 6, c.y());
    cross.lineTo(c.x() - 2, c.y());
    cross.moveTo(c.x() + 2, c.y());
    cross.lineTo(c.x() + 6, c.y());
    cross.moveTo(c.x(), c.y() - 6);
    cross.lineTo(c.x(), c.y() - 2);
    cross.moveTo(c.x(), c.y() + 2);
    cross.lineTo(c.x(), c.y() + 6);
    strokeWithHalo(p, cross, kInk, 1);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawRect(c.x(), c.y(), 1, 1);
}

void drawLetter(QPainter& p, const QString& letter)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(17);
    font.setBold(true);
    QPainterPath path;
    // The point is the left end of the baseline, not the top-left corner, so the letter stands
    // above y = 16.
    path.addText(17, 16, font, letter);
    // The pen is centred on the letter's outline; the fill that follows covers its inner half and
    // leaves about 1.5 pixels of white outside.
    p.strokePath(path, QPen(kOutline, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(path, kInk);
}

void drawArrowBox(QPainter& p, bool right)
{
    const QRect box(15, 2, 15, 13);
    p.setPen(QPen(kInk, 1));
    p.setBrush(kOutline);
    p.drawRect(box);
    QPainterPath arrow;
    const int y = box.center().y() + 1;
    // The box spans x 15 to 29, so the right arrow runs from 18 to 27 and the left one from 27 to
    // 18. The head's offset has the opposite sign to the direction, which puts the barbs behind
    // the point, at x = 24 or 21.
    const int from = right ? box.left() + 3 : box.right() - 2;
    const int to = right ? box.right() - 2 : box.left() + 3;
    const int head = right ? -3 : 3;
    arrow.moveTo(from, y);
    arrow.lineTo(to, y);
    arrow.moveTo(to + head, y - 3);
    arrow.lineTo(to, y);
    arrow.lineTo(to + head, y + 3);
    p.strokePath(arrow, QPen(kInk, 1.6, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
}

// The grab pointer's picture: a dashed frame with its top-left corner marked.
void drawClipFrame(QPainter& p)
{
    const QRect frame(14, 2, 16, 12);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kOutline, 3));
    p.drawRect(frame);
    p.setPen(QPen(kInk, 1, Qt::DashLine));
    p.drawRect(frame);
    p.setPen(QPen(kInk, 2));
    p.drawLine(frame.left(), frame.top(), frame.left() + 5, frame.top());
    p.drawLine(frame.left(), frame.top(), frame.left(), frame.top() + 5);
}

void drawMagnifier(QPainter& p)
{
    QPainterPath handle;
    handle.moveTo(18, 13);
    handle.lineTo(14, 17);
    // Drawn before the lens, whose white ring then covers the end where the two meet.
    strokeWithHalo(p, handle, kInk, 3);
    p.setPen(QPen(kOutline, 4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(23, 8), 6, 6);
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(200, 230, 255));
    p.drawEllipse(QPointF(23, 8), 6, 6);
}

QImage crossHairImage(int32_t number)
{
    QImage image = blankPicture();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    switch (number) {
    case 1: drawClipFrame(p); break;
    case 2: drawArrowBox(p, true); break;
    case 3: drawArrowBox(p, false); break;
    case 4: drawLetter(p, QStringLiteral("S")); break;
    case 5: {
        QPainterPath line;
        line.moveTo(16, 9);
        line.lineTo(29, 9);
        strokeWithHalo(p, line, kInk, 2);
        break;
    }
    case 6: drawMagnifier(p); break;
    case 7: drawLetter(p, QStringLiteral("T")); break;
    default: break;
    }
    // The cross-hair goes on last, over the symbol, and without antialiasing so that its one-pixel
    // lines stay sharp.
    p.setRenderHint(QPainter::Antialiasing, false);
    drawCrossHair(p);
    return image;
}

// A red ring with a bar: "not here".
void drawNoEntry(QPainter& p, QPointF centre, qreal radius)
{
    p.setPen(QPen(QColor(200, 0, 0), 2.2));
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawEllipse(centre, radius, radius);
    // 0.7 is just under the sine of 45 degrees, so the bar ends on the ring's line: for radius 7
    // it reaches 4.9 each way, about 6.9 from the centre.
    const qreal d = radius * 0.7;
    p.drawLine(QPointF(centre.x() - d, centre.y() + d), QPointF(centre.x() + d, centre.y() - d));
}

QImage probeImage(int32_t number)
{
    const bool green = number == kGreenProbe || number == kGreenProbeOff;
    const bool crossed = number == kGreenProbeOff || number == kRedProbeOff;
    const QColor body = green ? QColor(0, 160, 0) : QColor(210, 0, 0);
    QImage image = blankPicture();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath cable;
    cable.moveTo(17, 17);
    cable.cubicTo(22, 22, 20, 28, 30, 30);
    strokeWithHalo(p, cable, kInk, 1.5);
    QPainterPath tip;
    // The tip starts at the top-left pixel, where pointerHotSpot puts the probes' hot spot; moving
    // one means moving the other.
    tip.moveTo(0.5, 0.5);
    tip.lineTo(6, 6);
    strokeWithHalo(p, tip, QColor(110, 110, 110), 1.5);
    QPainterPath handle;
    handle.moveTo(6, 6);
    handle.lineTo(17, 17);
    strokeWithHalo(p, handle, body, 5);
    if (crossed) drawNoEntry(p, QPointF(23, 9), 7);
    // The body is stroked after the cable and the tip, so it covers both joints, and the no-entry
    // sign lies over everything.
    return image;
}

// Clip j (1..8): 1, 2 red, 3, 4 green, 5, 6 blue, 7, 8 yellow; odd clips carry
// the number 1, even ones 2.
QImage clipImage(int32_t number)
{
    // Picture 112 has offset 7: clip 4, crossed, colour index 1 (green) and digit 2. The number
    // must lie in 105..120, as pointerImage ensures, or the colour index would leave the table.
    const int32_t offset = number - kFirstClip;
    const int32_t clip = offset / 2 + 1;
    const bool crossed = offset % 2 == 1;
    static const QColor colours[4] = {QColor(210, 0, 0), QColor(0, 160, 0), QColor(0, 70, 230),
                                      QColor(235, 200, 0)};
    const QColor body = colours[(clip - 1) / 2];
    QImage image = blankPicture();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath wire;
    wire.moveTo(15, 16);
    wire.cubicTo(20, 11, 24, 18, 30, 12);
    strokeWithHalo(p, wire, kInk, 1.5);
    // Jaws open towards the hot spot in the lower left corner.
    QPainterPath jaws;
    // The jaws meet at the lower left corner pixel, matching the hot spot (0, 31).
    jaws.moveTo(0.5, 31.5);
    jaws.lineTo(5, 24);
    jaws.moveTo(0.5, 31.5);
    jaws.lineTo(8, 27);
    strokeWithHalo(p, jaws, QColor(90, 90, 90), 1.5);
    QPainterPath handle;
    handle.moveTo(6, 25);
    handle.lineTo(15, 16);
    strokeWithHalo(p, handle, body, 5);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    font.setBold(true);
    QPainterPath digit;
    digit.addText(2, 12, font, QString::number(clip % 2 == 1 ? 1 : 2));
    p.strokePath(digit, QPen(kOutline, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(digit, body.darker(130));
    if (crossed) drawNoEntry(p, QPointF(23, 24), 7);
    return image;
}

QImage assignmentArrowImage(int32_t number)
{
    QImage image = blankPicture();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The same point as the hot spot that pointerHotSpot gives for these pictures.
    const QPointF tip(4, 9);
    QPainterPath arrow;
    arrow.moveTo(tip);
    arrow.lineTo(tip.x(), tip.y() + 16);
    arrow.lineTo(tip.x() + 4, tip.y() + 12);
    arrow.lineTo(tip.x() + 7, tip.y() + 19);
    arrow.lineTo(tip.x() + 9.5, tip.y() + 18);
    arrow.lineTo(tip.x() + 6.5, tip.y() + 11);
    arrow.lineTo(tip.x() + 11.5, tip.y() + 11);
    arrow.closeSubpath();
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kInk);
    p.drawPath(arrow);
    const QPointF badge(23, 8);
    // The no-entry sign replaces the plus or minus, so this picture is finished here.
    if (number == kNoEntryArrow) {
        drawNoEntry(p, badge, 7);
        return image;
    }
    const QColor ink = number == kPlusArrow ? QColor(0, 160, 0) : QColor(210, 0, 0);
    QPainterPath sign;
    sign.moveTo(badge.x() - 6, badge.y());
    sign.lineTo(badge.x() + 6, badge.y());
    // The horizontal bar alone is the minus; the plus adds the vertical one.
    if (number == kPlusArrow) {
        sign.moveTo(badge.x(), badge.y() - 6);
        sign.lineTo(badge.x(), badge.y() + 6);
    }
    p.strokePath(sign, QPen(kOutline, 5.5, Qt::SolidLine, Qt::FlatCap));
    p.strokePath(sign, QPen(ink, 3, Qt::SolidLine, Qt::FlatCap));
    return image;
}

} // namespace

PointerPicture pointerPictureOf(int32_t kind, bool activePointers)
{
    // With active pointers off, the "S", line and "T" pictures give way to the plain arrow. The
    // other kinds, the magnifier (16) among them, are not affected.
    if (!activePointers && (kind == 14 || kind == 15 || kind == 17)) return {Qt::ArrowCursor, 0};
    switch (kind) {
    case 0: return {Qt::CrossCursor, 0};
    case 1:
    case 3: return {Qt::SizeFDiagCursor, 0};
    case 2:
    case 4: return {Qt::SizeBDiagCursor, 0};
    case 5:
    case 7: return {Qt::SizeVerCursor, 0};
    case 6:
    case 8: return {Qt::SizeHorCursor, 0};
    case 9: return {Qt::SizeAllCursor, 0};
    case 10:
    case 11: return {Qt::ArrowCursor, 0};
    default: break;
    }
    // Kinds 12..17 become pictures 2..7. Picture 1, the grab frame, is reached by no kind here.
    if (kind >= 12 && kind <= 17) return {Qt::BitmapCursor, kind - 10};
    // The two probe colours interleave: each probe's on-connection and
    // elsewhere pictures sit side by side.
    if (kind == 18) return {Qt::BitmapCursor, kGreenProbe};
    // Kind 19 gives 103 and kind 20 gives 102, so the probe kinds cannot be mapped by adding an
    // offset as the clips are.
    if (kind == 19) return {Qt::BitmapCursor, kRedProbe};
    if (kind == 20) return {Qt::BitmapCursor, kGreenProbeOff};
    if (kind == 21) return {Qt::BitmapCursor, kRedProbeOff};
    // Clip kinds follow the picture order: kind 29 gives picture 112.
    if (kind >= 22 && kind <= kLastWindowCursorKind) return {Qt::BitmapCursor, kFirstClip + kind - 22};
    return {Qt::CrossCursor, 0};
}

QImage pointerImage(int32_t number)
{
    if (number >= kFirstImage && number <= kLastImage) return crossHairImage(number);
    if (number >= kGreenProbe && number <= kRedProbeOff) return probeImage(number);
    if (number >= kFirstClip && number <= kLastClip) return clipImage(number);
    if (number >= kPlusArrow && number <= kNoEntryArrow) return assignmentArrowImage(number);
    // A number outside the four ranges gives a null image.
    return {};
}

QPoint pointerHotSpot(int32_t number)
{
    if (number >= kFirstImage && number <= kLastImage) return kCrossHairHotSpot;
    if (number >= kFirstClip && number <= kLastClip) return QPoint(0, 31);
    if (number >= kPlusArrow && number <= kNoEntryArrow) return QPoint(4, 9);
    return QPoint(0, 0);
}

// ---------------------------------------------------------------------------
DiagramPointers::Slot* DiagramPointers::slot(int32_t window)
{
    // Only windows 0 and 1 have a slot; callers must check for nullptr.
    if (window < 0 || window > 1) return nullptr;
    return &slots_[static_cast<size_t>(window)];
}

// Starts the window's slot afresh, dropping the remembered pointer and the custom cursor, and
// gives the surface the cross. Attaching to a window already in use replaces its surface.
void DiagramPointers::attach(int32_t window, QWidget* surface)
{
    if (Slot* s = slot(window)) {
        *s = Slot{};
        s->surface = surface;
        if (surface) surface->setCursor(Qt::CrossCursor);
    }
}

// Finds the slot by its surface, so the caller need not know the window number.
void DiagramPointers::detach(QWidget* surface)
{
    for (Slot& s : slots_)
        if (s.surface == surface) s = Slot{};
}

void DiagramPointers::show(int32_t window, const PointerPicture& picture)
{
    Slot* s = slot(window);
    // The comparison is with what was last set through this class. A cursor put on the surface by
    // other code goes unnoticed, and asking for the remembered picture again would not restore it.
    if (!s || !s->surface || s->shown == picture) return;
    if (picture.custom != 0) {
        // One custom cursor is kept per window, and a standard shape does not discard it: 101,
        // arrow, 101 draws one picture, while 101, 102, 101 draws three.
        if (s->customId != picture.custom) {
            const QPixmap pixmap = QPixmap::fromImage(pointerImage(picture.custom));
            const QPoint hot = pointerHotSpot(picture.custom);
            s->custom = QCursor(pixmap, hot.x(), hot.y());
            s->customId = picture.custom;
            ++s->made;
        }
        s->surface->setCursor(s->custom);
    } else {
        s->surface->setCursor(picture.shape);
    }
    s->shown = picture;
}

PointerPicture DiagramPointers::shown(int32_t window) const
{
    return window >= 0 && window <= 1 ? slots_[static_cast<size_t>(window)].shown : PointerPicture{};
}

int32_t DiagramPointers::customCursorId(int32_t window) const
{
    // The picture of the cached cursor, which may differ from the one on screen after a change to
    // a standard shape.
    return window >= 0 && window <= 1 ? slots_[static_cast<size_t>(window)].customId : 0;
}

int32_t DiagramPointers::picturesMade(int32_t window) const
{
    return window >= 0 && window <= 1 ? slots_[static_cast<size_t>(window)].made : 0;
}

void DiagramPointers::reset()
{
    // The surface pointer is passed by value, so it survives attach clearing the slot it came
    // from.
    for (int32_t n = 0; n <= 1; ++n) attach(n, slots_[static_cast<size_t>(n)].surface);
}

DiagramPointers& diagramPointers()
{
    static DiagramPointers instance;
    return instance;
}

bool activePointersShown()
{
    constexpr int32_t kGetPermission = 0, kAccessModePermission = 10, kTroubleshooting = 1;
    // The engine is asked only when the setting is on.
    return programSettings().app.ActiveMouseCursor &&
           ACCESSPERMISSIONFLAG(kGetPermission, kAccessModePermission, 0) != kTroubleshooting;
}

void SetWindowCursor(int32_t window, int32_t kind)
{
    // A kind out of range leaves the pointer as it is, although pointerPictureOf would answer with
    // the cross. The setting and the permission are read on each call, so a change in them shows
    // at the next call.
    if (kind < 0 || kind > kLastWindowCursorKind) return;
    diagramPointers().show(window, pointerPictureOf(kind, activePointersShown()));
}

void ResetDiagramCursors()
{
    // Goes through show, so unlike DiagramPointers::reset it keeps the cached custom cursors.
    for (int32_t n = 0; n <= 1; ++n) diagramPointers().show(n, PointerPicture{Qt::CrossCursor, 0});
}

void ShowDefaultDiagramPointers()
{
    for (int32_t n = 0; n <= 1; ++n) diagramPointers().show(n, PointerPicture{Qt::ArrowCursor, 0});
}

void ShowClipGrabPointers()
{
    for (int32_t n = 0; n <= 1; ++n) diagramPointers().show(n, PointerPicture{Qt::BitmapCursor, kClipGrabPicture});
}

} // namespace relaywright
