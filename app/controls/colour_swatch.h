#pragma once
// A colour swatch (the properties pane's picPropertiesColor(n), the diagram
// options' text colour boxes): a framed box filled with its colour, hatched
// grey for a mixed value, reporting a left press; and the reading of a font
// size list, which both of those panes keep beside their font lists.

#include <QFrame>

#include <cstdint>
#include <functional>
#include <vector>

class QComboBox;

namespace relaywright {

// A colour swatch picPropertiesColor(n): its colour, or hatched when mixed.
class ColourSwatch : public QFrame {
public:
    ColourSwatch(int32_t index, QWidget* parent);
    void showColour(int32_t colour); // -1 mixed
    int32_t colour() const { return colour_; }
    std::function<void()> onPressed;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int32_t colour_ = -1;
};

// The font size list's values, 1-based (element 0 unused); empty for an
// empty list (ReadFontSizeList).
std::vector<int32_t> ReadFontSizeList(const QComboBox& combo);

} // namespace relaywright
