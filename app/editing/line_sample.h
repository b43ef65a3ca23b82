#pragma once
// A small picture box that shows line segments in one colour, solid or
// dashed: the wire samples of the transformer wire colours dialog and the
// connection stubs of the connecting-wires dialog. It is transparent until
// given a background; a sample without a colour draws nothing.

#include <QColor>
#include <QLine>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace relaywright {

class LineSample : public QWidget {
public:
    explicit LineSample(QWidget* parent);

    void setSegments(std::vector<QLine> segments);
    const std::vector<QLine>& segments() const { return segments_; }
    void setColour(std::optional<QColor> colour);
    const std::optional<QColor>& colour() const { return colour_; }
    void setDashed(bool dashed);
    bool dashed() const { return dashed_; }
    void setBackground(const QColor& colour);

    // A press of any mouse button, and the double click after it.
    std::function<void()> onPressed;
    std::function<void()> onDoubleClicked;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    std::vector<QLine> segments_;
    std::optional<QColor> colour_;
    bool dashed_ = false;
};

} // namespace relaywright
