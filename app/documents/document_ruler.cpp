/*
 * Works out and paints the rulers beside a document pane. rulerView turns the pane's canvas, scale
 * and scroll into a RulerView in viewport pixels; showView shifts that into the ruler's own
 * pixels, keeps it and asks for a repaint; paintEvent then draws the paper and text strips and the
 * marks that rulerTicks returns. Ticks are measured from the start of the text, so those in the
 * leading margin are negative. The unit is read from the shared DocumentRulerUnits while painting,
 * so a changed unit shows at the next repaint.
 */
#include "app/documents/document_ruler.h"

#include "app/documents/document_pane.h"

#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace relaywright {

std::array<int32_t, 2>& DocumentRulerUnits()
{
    static std::array<int32_t, 2> units{kRulerInches, kRulerInches};
    return units;
}

// Positions are canvas pixels less the scroll offset, so parts scrolled out above or to the left
// come out negative.
RulerView rulerView(const DocumentPane& pane, Qt::Orientation orientation)
{
    const DocumentCanvas& canvas = pane.canvas();
    const QPointF scroll = pane.scrollOffset();
    const bool across = orientation == Qt::Horizontal;
    const double s = canvas.scale;
    RulerView view;
    view.shown = true;
    view.pixelsPerInch = kLayoutUnitsPerInch * s;
    if (canvas.paged()) {
        const PageFrame& f = canvas.frame;
        // The caret's page while it is in the window, else the page in the middle of the window.
        int32_t page = pane.caretPage();
        if (!canvas.paperRect(page).intersects(QRectF(scroll, canvas.viewport)))
            page = canvas.pageAt(scroll.y() + canvas.viewport.height() / 2);
        const QRectF paper = canvas.paperRect(page).translated(-scroll);
        view.paperStart = across ? paper.left() : paper.top();
        view.paperEnd = across ? paper.right() : paper.bottom();
        // The paper edges are in pixels already; the margins are in layout units, so they alone
        // are scaled.
        view.textStart = view.paperStart + (across ? f.left : f.bodyTop) * s;
        view.textEnd = view.paperEnd - (across ? f.right : f.bodyBottom) * s;
    } else {
        view.paperStart = view.textStart = kTextPad - (across ? scroll.x() : scroll.y());
        // Without pages the paper and the text coincide. The height has a floor of 1e5 layout
        // units, so the vertical ruler runs on below a short or empty text.
        view.paperEnd = view.textEnd =
            view.textStart + (across ? canvas.textSize.width() : std::max(canvas.textSize.height(), 1e5)) * s;
    }
    view.zero = view.textStart;
    return view;
}

// Marks stand at whole multiples of one step, counted from zero. With 96 pixels per inch, from -20
// to 100 in inches, the step is 96 / 8 = 12 and n runs from -1 to 8: n = 4 is the half-inch mark
// and n = 8 is numbered 1.
std::vector<RulerTick> rulerTicks(double from, double to, double pixelsPerInch, int32_t units)
{
    std::vector<RulerTick> ticks;
    const bool metric = units == kRulerMetric;
    const double major = metric ? pixelsPerInch / 2.54 : pixelsPerInch; // a centimetre or an inch
    // A major of zero would give a zero step, and the divisions by it below would have no usable
    // result.
    if (major <= 0 || to <= from) return ticks;
    constexpr double kLeastSpacing = 4, kLeastLabelSpacing = 22;
    int32_t divisions = 1;
    // Tries the finest division first. At 96 pixels per inch a centimetre is 37.8 pixels: tenths
    // would be 3.78 apart, under 4, so it is halved instead.
    for (int32_t d : metric ? std::vector<int32_t>{10, 2} : std::vector<int32_t>{8, 4, 2})
        if (major / d >= kLeastSpacing) {
            divisions = d;
            break;
        }
    int32_t labelEvery = 1;
    // At 9.6 pixels per inch, 2 inches make 19.2 pixels and 5 make 48, so every fifth inch is
    // numbered.
    for (int32_t k : {1, 2, 5, 10, 20, 50})
        if (major * k >= kLeastLabelSpacing) {
            labelEvery = k;
            break;
        }
    const double step = major / divisions;
    const auto first = static_cast<int64_t>(std::ceil(from / step)), last = static_cast<int64_t>(std::floor(to / step));
    for (int64_t n = first; n <= last; ++n) {
        RulerTick tick;
        tick.at = n * step;
        // Counted outwards from zero on both sides.
        const int64_t away = std::llabs(n), part = away % divisions, whole = away / divisions;
        if (part == 0) {
            tick.size = whole % labelEvery == 0 ? 2 : 1;
            tick.label = static_cast<int32_t>(whole);
        } else {
            tick.size = part * 2 == divisions ? 1 : 0;
        }
        ticks.push_back(tick);
    }
    return ticks;
}

DocumentRuler::DocumentRuler(Qt::Orientation orientation, int32_t item, QWidget* parent)
    : QWidget(parent), orientation_(orientation), item_(item)
{
    setObjectName(QStringLiteral("TXRuler1_%1").arg(item));
    setAutoFillBackground(true);
}

void DocumentRuler::showView(RulerView view, const QWidget& viewport)
{
    // From the pane's viewport into the ruler's own pixels along its length.
    const QPoint shift = mapFromGlobal(viewport.mapToGlobal(QPoint(0, 0)));
    const double by = orientation_ == Qt::Horizontal ? shift.x() : shift.y();
    // pixelsPerInch is a length, not a position, so it is left out of the shift.
    for (double* at : {&view.zero, &view.paperStart, &view.paperEnd, &view.textStart, &view.textEnd}) *at += by;
    view_ = view;
    update();
}

void DocumentRuler::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool across = orientation_ == Qt::Horizontal;
    const double length = across ? width() : height(), depth = across ? height() : width();
    painter.fillRect(rect(), palette().window());
    if (!view_.shown) return;
    // A strip along the middle: grey paper margins, the text part white.
    const double stripFrom = depth * 0.2, stripDepth = depth * 0.6;
    const auto strip = [&](double start, double end) {
        return across ? QRectF(start, stripFrom, end - start, stripDepth) : QRectF(stripFrom, start, stripDepth, end - start);
    };
    painter.fillRect(strip(view_.paperStart, view_.paperEnd), QColor(200, 200, 200));
    painter.fillRect(strip(view_.textStart, view_.textEnd), Qt::white);
    painter.setPen(QColor(120, 120, 120));
    painter.drawRect(strip(view_.paperStart, view_.paperEnd));
    QFont font = this->font();
    font.setPointSizeF(7);
    painter.setFont(font);
    painter.setPen(QColor(40, 40, 40));
    const int32_t units = DocumentRulerUnits()[static_cast<size_t>(item_)];
    // Clipped to the ruler's own length first, so a long strip costs no ticks outside the widget.
    const double lo = std::max(0.0, view_.paperStart) - view_.zero, hi = std::min(length, view_.paperEnd) - view_.zero;
    for (const RulerTick& tick : rulerTicks(lo, hi, view_.pixelsPerInch, units)) {
        const double at = view_.zero + tick.at;
        // The mark at zero has size 2 but no number drawn; it falls through to a line over the
        // strip's full depth.
        if (tick.size == 2 && tick.label != 0) {
            const QRectF box = across ? QRectF(at - 12, stripFrom, 24, stripDepth) : QRectF(stripFrom, at - 8, stripDepth, 16);
            painter.drawText(box, Qt::AlignCenter, QString::number(tick.label));
            continue;
        }
        const double mark = tick.size == 0 ? stripDepth * 0.2 : tick.size == 1 ? stripDepth * 0.4 : stripDepth;
        const double middle = stripFrom + stripDepth / 2;
        if (across) painter.drawLine(QPointF(at, middle - mark / 2), QPointF(at, middle + mark / 2));
        else painter.drawLine(QPointF(middle - mark / 2, at), QPointF(middle + mark / 2, at));
    }
}

} // namespace relaywright
