/*
 * Draws the meter and turns pointer positions into element events by name. One table of
 * rectangles, kept in large-skin pixels, serves drawing, hit testing and elementRect, with scale_
 * applied at each use. The shown_ flags decide which of the lead buttons sharing a place are
 * painted and hit. The mouse handlers look the element up and pass its name to the MeterElement
 * routines. The indicator is a child widget over a surface that placeIndicator replaces, so
 * applySkin has to run before the rectangle for that surface is asked for.
 */
#include "app/circuit/test_probe_window.h"

#include "app/circuit/test_probe.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>

namespace relaywright {

namespace {

// The large skin's places (pixels); the small skin scales them by 0.68.
constexpr int kWidth = 200, kHeight = 360;
// The small window comes to 136 x 245 pixels: 360 * 0.68 is 244.8, which applySkin rounds.
constexpr double kSmallScale = 0.68;

struct ElementPlace {
    std::string_view name;
    QRect rect;
};
// The three buttons of one lead share a rectangle, so one of them should be shown at a time. With
// several shown, elementAt answers the earliest entry while paintEvent draws the latest on top.
const std::array<ElementPlace, 13> kPlaces{{
    {meter::kIndicator, QRect(74, 44, 52, 51)},
    {meter::kAudioLeft, QRect(36, 128, 40, 24)},
    {meter::kAudioMiddle, QRect(80, 128, 40, 24)},
    {meter::kAudioRight, QRect(124, 128, 40, 24)},
    {meter::kModeTop, QRect(130, 172, 34, 40)},
    {meter::kModeBottom, QRect(130, 216, 34, 40)},
    {meter::kAttachRed, QRect(28, 282, 64, 44)},
    {meter::kAttachRedActive, QRect(28, 282, 64, 44)},
    {meter::kZoomRed, QRect(28, 282, 64, 44)},
    {meter::kAttachGreen, QRect(108, 282, 64, 44)},
    {meter::kAttachGreenActive, QRect(108, 282, 64, 44)},
    {meter::kZoomGreen, QRect(108, 282, 64, 44)},
    {meter::kClose, QRect(174, 8, 18, 18)},
}};

const ElementPlace* placeOf(std::string_view name)
{
    for (const ElementPlace& place : kPlaces)
        if (place.name == name) return &place;
    return nullptr;
}

// Rounds position and size separately. The close button (174, 8, 18, 18) becomes (118, 5, 12, 12)
// in the small skin.
QRect scaled(const QRect& r, double scale)
{
    return QRect(qRound(r.x() * scale), qRound(r.y() * scale), qRound(r.width() * scale), qRound(r.height() * scale));
}

const QColor kBody(232, 186, 32), kFace(40, 44, 48), kTrack(18, 20, 22), kKnob(200, 204, 210), kLabel(235, 235, 235);
const QColor kRed(210, 40, 40), kGreen(40, 160, 60);

// The indicator's pixels: a changed pixel asks the picture to repaint.
class IndicatorPicture : public QWidget {
public:
    // pixels is a reference to the window's own pointer, so a surface swapped in by placeIndicator
    // is painted without telling this widget.
    IndicatorPicture(QWidget* parent, std::shared_ptr<gdi::ImageSurface>& pixels) : QWidget(parent), pixels_(pixels)
    {
        setObjectName(QStringLiteral("picIndicator"));
        // Qt does not erase the background for this widget, so paintEvent must cover its whole
        // area itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // There is no surface until the first placeIndicator call; black fills the area meanwhile.
        if (!pixels_) {
            painter.fillRect(rect(), Qt::black);
            return;
        }
        painter.drawImage(0, 0, *pixels_->image());
    }

private:
    std::shared_ptr<gdi::ImageSurface>& pixels_;
};

void drawLabel(QPainter& p, const QRectF& r, const QString& text, double scale, const QColor& colour = kLabel)
{
    QFont font = p.font();
    // The large skin gives 9 pixels and the small one 6 (6.12 rounded); the floor keeps a smaller
    // scale from making the text unreadable.
    font.setPixelSize(std::max(6, qRound(9 * scale)));
    font.setBold(true);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, text);
}

} // namespace

frmTestProbe::frmTestProbe(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frmTestProbe"));
    setWindowTitle(QStringLiteral("Test Probe"));
    // Without tracking, Qt reports moves only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    indicator_ = new IndicatorPicture(this, indicatorPixels_);
    // This fixes the set of known names; setElementShown ignores a name that is not in the map.
    for (const ElementPlace& place : kPlaces) shown_.emplace(std::string(place.name), true);
    applySkin(0);
}

frmTestProbe::~frmTestProbe() { releaseIndicatorDc(); }

// Any size other than 1 gives the large skin. The indicator keeps its old geometry until
// placeIndicator is called with the new rectangle.
void frmTestProbe::applySkin(int32_t size)
{
    scale_ = size == 1 ? kSmallScale : 1.0;
    setFixedSize(qRound(kWidth * scale_), qRound(kHeight * scale_));
    update();
}

std::optional<QRect> frmTestProbe::elementRect(std::string_view element) const
{
    const ElementPlace* place = placeOf(element);
    if (place == nullptr) return std::nullopt;
    return scaled(place->rect, scale_);
}

void frmTestProbe::setElementShown(std::string_view element, bool shown)
{
    const auto found = shown_.find(element);
    if (found == shown_.end() || found->second == shown) return;
    found->second = shown;
    update();
}

bool frmTestProbe::elementShown(std::string_view element) const
{
    const auto found = shown_.find(element);
    return found != shown_.end() && found->second;
}

std::string frmTestProbe::elementAt(QPoint point) const
{
    // Hidden elements are passed over, so a shown button is found even when a hidden one with the
    // same rectangle comes first in the table.
    for (const ElementPlace& place : kPlaces)
        if (elementShown(place.name) && scaled(place.rect, scale_).contains(point)) return std::string(place.name);
    return {};
}

// Each call ends the device context returned by the previous one, so the caller must hand the new
// value on to whoever paints.
int32_t frmTestProbe::placeIndicator(const QRect& rect)
{
    // The old context goes first, while the surface it was made for is still held.
    releaseIndicatorDc();
    indicator_->setGeometry(rect);
    indicatorPixels_ = std::make_shared<gdi::ImageSurface>(rect.width(), rect.height());
    indicatorPixels_->image()->fill(Qt::black);
    indicatorPixels_->onChanged = [this](const QRect&) { indicator_->update(); };
    indicatorDc_ = static_cast<int32_t>(gdi::CreateSurfaceDC(indicatorPixels_));
    indicator_->update();
    return indicatorDc_;
}

void frmTestProbe::releaseIndicatorDc()
{
    // 0 stands for no context, which lets the first placeIndicator call and the destructor come
    // here without a check.
    if (indicatorDc_ != 0) gdi::DeleteDC(static_cast<gdi::HDC>(indicatorDc_));
    indicatorDc_ = 0;
}

void frmTestProbe::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = scale_;
    // Unlike scaled, this keeps fractions, and antialiasing smooths the edges: the face's left
    // edge, 16, lies at 10.88 in the small skin.
    const auto at = [s](double x, double y, double w, double h) { return QRectF(x * s, y * s, w * s, h * s); };
    // The case and its face.
    p.setPen(QPen(kBody.darker(160), 2 * s));
    p.setBrush(kBody);
    p.drawRoundedRect(at(2, 2, 196, 356), 22 * s, 22 * s);
    p.setPen(Qt::NoPen);
    p.setBrush(kFace);
    p.drawRoundedRect(at(16, 30, 168, 240), 12 * s, 12 * s);
    drawLabel(p, at(16, 8, 150, 18), QStringLiteral("CIRCUIT TESTER"), s, kFace);
    // The surround leaves 4 pixels on each side of the indicator's rectangle: 74 - 4 = 70 and 52 +
    // 8 = 60. Moving the indicator in kPlaces means moving this too.
    p.setBrush(kTrack);
    p.drawRoundedRect(at(70, 40, 60, 59), 6 * s, 6 * s);
    drawLabel(p, at(20, 100, 160, 14), QStringLiteral("AUDIO"), s);
    drawLabel(p, at(36, 152, 40, 12), QStringLiteral("OFF"), s);
    drawLabel(p, at(80, 152, 40, 12), QStringLiteral("LOW"), s);
    drawLabel(p, at(124, 152, 40, 12), QStringLiteral("HIGH"), s);
    p.setBrush(kTrack);
    // The tracks are centred on the knobs in kPlaces: 133 + 7 and 128 + 12 both give 140.
    p.drawRoundedRect(at(34, 133, 132, 14), 7 * s, 7 * s);
    p.drawRoundedRect(at(140, 172, 14, 84), 7 * s, 7 * s);
    drawLabel(p, at(24, 180, 100, 24), QStringLiteral("POWER"), s);
    drawLabel(p, at(24, 224, 100, 24), QStringLiteral("CONTINUITY"), s);
    drawLabel(p, at(16, 272, 168, 10), QStringLiteral("RED LEAD          GREEN LEAD"), s, kFace);

    for (const ElementPlace& place : kPlaces) {
        // The indicator is left out because its child widget paints it.
        if (place.name == meter::kIndicator || !elementShown(place.name)) continue;
        const QRectF r = scaled(place.rect, s);
        const bool hovered = hovered_ == place.name;
        const std::string_view n = place.name;
        if (n == meter::kAudioLeft || n == meter::kAudioMiddle || n == meter::kAudioRight || n == meter::kModeTop ||
            n == meter::kModeBottom) {
            // The knob is drawn smaller than its clickable rectangle: 24 x 16.8 inside 40 x 24 for
            // an audio position.
            const QRectF knob = r.adjusted(r.width() * 0.2, r.height() * 0.15, -r.width() * 0.2, -r.height() * 0.15);
            p.setPen(QPen(kKnob.darker(170), 1));
            p.setBrush(hovered ? kKnob.lighter(115) : kKnob);
            p.drawRoundedRect(knob, 3 * s, 3 * s);
            continue;
        }
        if (n == meter::kClose) {
            p.setPen(QPen(kFace, 2 * s));
            p.setBrush(hovered ? kRed : kBody.darker(115));
            p.drawEllipse(r);
            p.drawLine(r.topLeft() + QPointF(5 * s, 5 * s), r.bottomRight() - QPointF(5 * s, 5 * s));
            p.drawLine(r.topRight() + QPointF(-5 * s, 5 * s), r.bottomLeft() + QPointF(5 * s, -5 * s));
            continue;
        }
        // Whatever reaches this point is drawn as a lead button, green unless named red here. A
        // new kind of element needs its own branch above.
        const bool red = n == meter::kAttachRed || n == meter::kAttachRedActive || n == meter::kZoomRed;
        const bool active = n == meter::kAttachRedActive || n == meter::kAttachGreenActive;
        const bool zoom = n == meter::kZoomRed || n == meter::kZoomGreen;
        const QColor colour = red ? kRed : kGreen;
        p.setPen(QPen(colour.darker(170), 1.5 * s));
        p.setBrush(active ? colour.lighter(140) : (hovered ? colour.lighter(115) : colour));
        p.drawRoundedRect(r, 8 * s, 8 * s);
        drawLabel(p, r, zoom ? QStringLiteral("ZOOM") : (active ? QStringLiteral("PLACING") : QStringLiteral("ATTACH")),
                  s, Qt::white);
    }
}

// Keeps the events paired: the old element's out comes before the new one's in, and moves within
// one element raise nothing. Going from the left audio knob to the gap at x = 78 in the large skin
// raises an out and leaves hovered_ empty.
void frmTestProbe::hoverAt(const std::string& element)
{
    if (element == hovered_) return;
    if (!hovered_.empty()) MeterElementMouseOut(hovered_);
    hovered_ = element;
    if (!hovered_.empty()) MeterElementMouseIn(hovered_);
    update();
}

void frmTestProbe::mouseMoveEvent(QMouseEvent* event) { hoverAt(elementAt(event->position().toPoint())); }

void frmTestProbe::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    // The click is raised on the press, not on the release.
    const std::string element = elementAt(event->position().toPoint());
    if (!element.empty()) MeterElementClick(element);
}

void frmTestProbe::leaveEvent(QEvent*) { hoverAt({}); }

void frmTestProbe::closeEvent(QCloseEvent* event)
{
    // The frame's close box closes the meter as its own close button does.
    event->ignore();
    // Ignoring the event stops Qt from hiding the window itself, so a call to close() also ends up
    // in the click routine.
    MeterElementClick(meter::kClose);
}

} // namespace relaywright
