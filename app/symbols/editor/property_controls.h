#pragma once
// Two small controls of the symbol editor's property pages: the colour
// swatch (a framed colour that answers a click) and the version box (a
// numeric box whose spin steps by tenths between 1.0 and 99.9 and which
// raises a value below 1 to 1 when it loses the focus).

#include <QDoubleSpinBox>
#include <QLabel>

#include <cstdint>
#include <functional>

namespace relaywright {

class EditorColourSwatch : public QLabel {
public:
    explicit EditorColourSwatch(QWidget* parent);
    // An RGB value 0x00BBGGRR; -1 (differing colours) shows white.
    void setColour(int32_t rgb);
    int32_t colour() const { return colour_; }
    std::function<void()> clicked;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    int32_t colour_ = 0;
};

class VersionBox : public QDoubleSpinBox {
public:
    explicit VersionBox(QWidget* parent);
    void stepBy(int steps) override;
    // Two places at most, one at least: "1.1", "1.25".
    QString textFromValue(double value) const override;

protected:
    StepEnabled stepEnabled() const override;
    void focusOutEvent(QFocusEvent* event) override;
};

} // namespace relaywright
