/*
 * Draws small timing charts with QPainter. chartFor holds the data as traces and intervals on a
 * time axis from 0 to 1, timeX maps that axis to pixels, and DelayTimingChart picks the image
 * height, then paints the interval marks, the traces and the outline in that order. Nothing is
 * cached, so each call paints anew.
 */
#include "app/circuit/delay_timing_charts.h"

#include <QPainter>

#include <string>
#include <utility>
#include <vector>

namespace relaywright {

namespace {

constexpr int kWidth = 478, kShortHeight = 60, kTallHeight = 100;
constexpr int kLabelColumn = 112, kRightMargin = 8, kIntervalRow = 15;

// Positions along the time axis run from 0 to 1.
struct Trace {
    const char* name;
    const char* high;
    const char* low;
    // Must be in ascending order without overlap, since drawTrace walks them once from left to
    // right; outside them the trace is low.
    std::vector<std::pair<double, double>> highSpans;
};
struct Interval {
    const char* label;
    double from, to;
};
struct Chart {
    std::vector<Trace> traces;
    std::vector<Interval> intervals;
};

Chart chartFor(int32_t picture)
{
    const auto relay = [](std::vector<std::pair<double, double>> input, std::vector<std::pair<double, double>> coil,
                          std::vector<Interval> intervals) {
        return Chart{{{"Input Voltage", "On", "Off", std::move(input)}, {"Relay Coil", "On", "Off", std::move(coil)}},
                     std::move(intervals)};
    };
    switch (picture) {
    case 23:
        // The interval ends repeat the edges of the traces: the ON delay runs from the input's
        // rise at 0.1 to the coil's at 0.38, the OFF delay from the input's fall at 0.55 to the
        // coil's at 0.83. An edge and its interval have to be moved together.
        return relay({{0.1, 0.55}}, {{0.38, 0.83}}, {{"Delay ON Interval", 0.1, 0.38}, {"Delay OFF Interval", 0.55, 0.83}});
    case 24: return relay({{0.12, 0.8}}, {{0.36, 0.6}}, {{"Delay ON Interval", 0.12, 0.36}, {"Interval", 0.36, 0.6}});
    case 25:
        return relay({{0.05, 0.97}}, {{0.3, 0.47}, {0.72, 0.89}},
                     {{"Off Cycle", 0.05, 0.3}, {"On Cycle", 0.3, 0.47}, {"Off Cycle", 0.47, 0.72}});
    case 26:
        return relay({{0.05, 0.97}}, {{0.05, 0.3}, {0.47, 0.72}},
                     {{"On Cycle", 0.05, 0.3}, {"Off Cycle", 0.3, 0.47}, {"On Cycle", 0.47, 0.72}});
    case 27: return relay({{0.12, 0.5}}, {{0.36, 1.0}}, {{"Delay ON Interval", 0.12, 0.36}});
    case 39:
        return {{{"Input Voltage", "On", "Off", {{0.08, 0.95}}},
                 {"Dry Contact", "Closed", "Open", {{0.25, 0.55}}},
                 {"Output", "On", "Off", {{0.25, 0.78}}}},
                {{"Delay", 0.55, 0.78}}};
    case 49:
    case 50: {
        // Pictures 49 and 50 share their input and contact traces. When the contact closes at 0.2
        // the coil stays low in 49 and goes high in 50, and the first two labels swap to match.
        const bool onFirst = picture == 50;
        std::vector<std::pair<double, double>> coil =
            onFirst ? std::vector<std::pair<double, double>>{{0.2, 0.38}, {0.55, 0.7}}
                    : std::vector<std::pair<double, double>>{{0.38, 0.55}};
        return {{{"Input Voltage", "On", "Off", {{0.05, 0.7}}},
                 {"Dry Contact", "Closed", "Open", {{0.2, 0.97}}},
                 {"Relay Coil", "On", "Off", std::move(coil)}},
                {{onFirst ? "On Cycle" : "Off Cycle", 0.2, 0.38},
                 {onFirst ? "Off Cycle" : "On Cycle", 0.38, 0.55},
                 {"No Cycle", 0.7, 0.97}}};
    }
    case 57:
        return {{{"Load Voltage", "On", "Off", {{0.05, 0.5}}}, {"Switch Status", "On", "Off", {{0.27, 0.74}}}},
                {{"Activate Delay", 0.05, 0.27},
                 {"Activated", 0.27, 0.5},
                 {"Deactivate Delay", 0.5, 0.74},
                 {"Deactivated", 0.74, 0.98}}};
    default: return {};
    }
}

// The axis is 478 - 112 - 8 = 358 pixels long, so 0 falls on 112, 0.5 on 291 and 1 on 470;
// fractions of a pixel are cut off.
int timeX(double t) { return kLabelColumn + static_cast<int>(t * (kWidth - kLabelColumn - kRightMargin)); }

void drawTrace(QPainter& p, const Trace& trace, int top, int height)
{
    const int highY = top + 2, lowY = top + height - 2;
    QFont small = p.font();
    p.setPen(Qt::black);
    p.drawText(QRect(2, top, kLabelColumn - 40, height), Qt::AlignLeft | Qt::AlignVCenter, trace.name);
    small.setPointSizeF(p.font().pointSizeF() - 1);
    const QFont saved = p.font();
    p.setFont(small);
    p.setPen(Qt::darkGray);
    p.drawText(QRect(kLabelColumn - 40, highY - 3, 36, 10), Qt::AlignRight | Qt::AlignVCenter, trace.high);
    p.drawText(QRect(kLabelColumn - 40, lowY - 7, 36, 10), Qt::AlignRight | Qt::AlignVCenter, trace.low);
    p.setFont(saved);
    p.setPen(QPen(QColor(0, 0, 160), 2));
    // x and y hold where the line has got to, so each span first draws the level stretch up to its
    // start. With no spans, the last call draws a low line across the whole axis.
    int x = timeX(0.0), y = lowY;
    for (const auto& [from, to] : trace.highSpans) {
        const int x1 = timeX(from), x2 = timeX(to);
        p.drawLine(x, y, x1, y);
        p.drawLine(x1, lowY, x1, highY);
        p.drawLine(x1, highY, x2, highY);
        // A span reaching 1, as in picture 27, gets no falling edge: the trace leaves the chart
        // still high.
        const bool endsAtEdge = to >= 1.0;
        if (!endsAtEdge) p.drawLine(x2, highY, x2, lowY);
        x = x2;
        y = endsAtEdge ? highY : lowY;
    }
    p.drawLine(x, y, timeX(1.0), y);
}

void drawInterval(QPainter& p, const Interval& interval, int bottom)
{
    const int x1 = timeX(interval.from), x2 = timeX(interval.to);
    p.setPen(QPen(QColor(160, 0, 0), 1, Qt::DotLine));
    p.drawLine(x1, 2, x1, bottom);
    p.drawLine(x2, 2, x2, bottom);
    p.setPen(QColor(160, 0, 0));
    // Labels wider than their interval run over the dotted marks rather than being cut.
    const int middle = (x1 + x2) / 2, half = 60;
    p.drawText(QRect(middle - half, 0, 2 * half, kIntervalRow), Qt::AlignCenter | Qt::TextDontClip, interval.label);
}

} // namespace

QImage DelayTimingChart(int32_t picture)
{
    const Chart chart = chartFor(picture);
    // An unknown picture has no traces; returning here also keeps the division by their count
    // below from dividing by zero.
    if (chart.traces.empty()) return {};
    const int height = chart.traces.size() > 2 ? kTallHeight : kShortHeight;
    QImage image(kWidth, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font("Microsoft Sans Serif");
    font.setPixelSize(10);
    p.setFont(font);
    // Two traces get (60 - 15 - 2) / 2 = 21 pixels each, three get (100 - 15 - 2) / 3 = 27.
    const int traceHeight = (height - kIntervalRow - 2) / static_cast<int>(chart.traces.size());
    // The marks go first so that the traces are painted over the dotted lines.
    for (const Interval& interval : chart.intervals) drawInterval(p, interval, height - 1);
    int top = kIntervalRow + 1;
    for (const Trace& trace : chart.traces) {
        drawTrace(p, trace, top, traceHeight - 2);
        top += traceHeight;
    }
    p.setPen(Qt::lightGray);
    p.drawRect(0, 0, kWidth - 1, height - 1);
    return image;
}

} // namespace relaywright
