#pragma once
// frmTestProbe: the meter's tool window, drawn by the program. Two skins,
// "Meter100" (200 x 360 pixels) and "Meter68" (68 % of it), place the same
// named elements; a hidden element is neither drawn nor clicked. The
// indicator picture picIndicator shows the pixels the engine paints into.

#include <QWidget>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace gdi {
class ImageSurface;
}

namespace relaywright {

class frmTestProbe : public QWidget {
public:
    explicit frmTestProbe(QWidget* owner);
    ~frmTestProbe() override;

    // Sizes the window and its elements for skin 0 (large) or 1 (small).
    void applySkin(int32_t size);
    // The element's rectangle in the applied skin; nullopt for a name the
    // skin does not have.
    std::optional<QRect> elementRect(std::string_view element) const;
    void setElementShown(std::string_view element, bool shown);
    bool elementShown(std::string_view element) const;
    // The shown element at a point of the window, "" when none.
    std::string elementAt(QPoint point) const;

    QWidget& picIndicator() const { return *indicator_; }
    // Places the indicator and gives it pixels of its size; answers the
    // device context of those pixels (the engine copies its lamp there).
    int32_t placeIndicator(const QRect& rect);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void hoverAt(const std::string& element);
    void releaseIndicatorDc();

    double scale_ = 1.0;
    std::map<std::string, bool, std::less<>> shown_;
    std::string hovered_;
    QWidget* indicator_ = nullptr;
    std::shared_ptr<gdi::ImageSurface> indicatorPixels_;
    int32_t indicatorDc_ = 0;
};

} // namespace relaywright
