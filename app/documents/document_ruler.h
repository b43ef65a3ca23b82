#pragma once
// The rulers of the shown document (TXRuler1(0) across, TXRuler1(1) down):
// inches or centimetres from the start of the text, the paper and the text
// between the margins marked, following the pane's zoom and scroll. In page
// layout the vertical ruler measures the page the caret is on (the page in
// the middle of the window while the caret's page is out of sight).
//
// The measurement unit is the rulers' value the settings and the View menu
// set (`DocumentRulerUnits`): 2 US standard (inches), 0 metric.

#include <QWidget>

#include <array>
#include <cstdint>

namespace relaywright {

class DocumentPane;

inline constexpr int32_t kRulerInches = 2, kRulerMetric = 0;
// The unit of TXRuler1 items 0 and 1.
std::array<int32_t, 2>& DocumentRulerUnits();

// What a ruler shows, in its own pixels along its length.
struct RulerView {
    bool shown = false;
    double zero = 0;           // where the measure starts (the text's start)
    double pixelsPerInch = 96;
    double paperStart = 0, paperEnd = 0; // the paper (page layout) or the text's column
    double textStart = 0, textEnd = 0;   // between the margins
};
// The view of a ruler along `orientation` for a pane, in viewport pixels.
RulerView rulerView(const DocumentPane& pane, Qt::Orientation orientation);

class DocumentRuler : public QWidget {
public:
    DocumentRuler(Qt::Orientation orientation, int32_t item, QWidget* parent);
    Qt::Orientation orientation() const { return orientation_; }
    // Shows a view given in the viewport pixels of `viewport`.
    void showView(RulerView view, const QWidget& viewport);
    const RulerView& view() const { return view_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation orientation_;
    int32_t item_;
    RulerView view_;
};

// The tick marks of a ruler: position (pixels from zero) and length class
// (0 smallest .. 2 a numbered mark, whose number is `label`).
struct RulerTick {
    double at = 0;
    int32_t size = 0;
    int32_t label = 0;
};
// The ticks from `from` to `to` (pixels from zero) in a unit, thinned so that
// marks stay at least a few pixels apart.
std::vector<RulerTick> rulerTicks(double from, double to, double pixelsPerInch, int32_t units);

} // namespace relaywright
