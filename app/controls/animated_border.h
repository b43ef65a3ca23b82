#pragma once
// ucAnimatedBorder: the program's marching border, laid over a picture
// around the thing that is selected. Its inside shows a copy of the parent
// picture under it (RefreshBackground), so it looks transparent; the band
// and its travelling objects (marching_border.h) are drawn over that copy,
// one pixel a tick. Mouse events on it go to the owner through the
// std::function members, in pixels of the control, so the owner can hand
// them to the picture below.
//
// The timer runs only while the animation is enabled and the control is
// shown over a visible parent window; a tick while the parent is hidden (or
// unset) draws nothing and keeps the phase. Setting a property neither redraws nor rebuilds the plot
// points: only a resize does. A caller sets the properties, then moves and
// sizes the control, calls RefreshBackground, enables the animation and
// shows it.

#include "app/controls/marching_border.h"
#include "platform/gdi/gdi_types.h"

#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>

class QMouseEvent;

namespace relaywright {

class BorderBackground;

class ucAnimatedBorder : public QWidget {
public:
    explicit ucAnimatedBorder(QWidget* parent = nullptr);
    ~ucAnimatedBorder() override;

    // ---- Properties (colours 0x00BBGGRR).
    bool Enabled() const { return enabledFlag_; } // stored only; the drawing does not use it
    void setEnabledFlag(bool value) { enabledFlag_ = value; }
    int32_t BorderForeColor() const { return border_.settings.BorderForeColor; }
    void setBorderForeColor(int32_t colour) { border_.settings.BorderForeColor = colour; }
    int32_t BorderBackColor() const { return border_.settings.BorderBackColor; }
    void setBorderBackColor(int32_t colour) { border_.settings.BorderBackColor = colour; }
    int32_t AnimationSpeed() const { return timerAnimate.interval(); }
    void setAnimationSpeed(int32_t ms);
    bool AnimationEnabled() const { return animationEnabled_; }
    void setAnimationEnabled(bool enabled);
    int32_t BorderSize() const { return border_.settings.BorderSize; }
    void setBorderSize(int32_t pixels) { border_.settings.BorderSize = pixels; }
    int32_t BorderObjectType() const { return border_.settings.BorderObjectType; }
    void setBorderObjectType(int32_t type) { border_.settings.BorderObjectType = type; }
    int32_t BorderObjectOffset() const { return border_.settings.BorderObjectOffset; }
    void setBorderObjectOffset(int32_t pixels) { border_.settings.BorderObjectOffset = pixels; }
    int32_t BorderObjectWidth() const { return border_.settings.BorderObjectWidth; }
    void setBorderObjectWidth(int32_t pixels) { border_.settings.BorderObjectWidth = pixels; }
    int32_t BorderObjectHeight() const { return border_.settings.BorderObjectHeight; }
    void setBorderObjectHeight(int32_t pixels) { border_.settings.BorderObjectHeight = pixels; }
    int32_t BackgroundColor() const { return backgroundColour_; }
    void setBackgroundColor(int32_t colour) { backgroundColour_ = colour; }
    // The picture under the control: the source of the background copy.
    gdi::HDC ParentHdc() const { return parentDc_; }
    void setParentHdc(gdi::HDC dc) { parentDc_ = dc; }
    // Its window: while it is not visible the animation does not draw.
    QWidget* ParentHwnd() const { return parentWindow_; }
    void setParentHwnd(QWidget* window);
    void setMousePointer(const QCursor& pointer);
    // picBackground, the inside that shows the copy and raises the events.
    QWidget* BackGroundhWnd() const;

    // ---- Methods.
    // Clears the inside and copies into it the parent picture's pixels under the control.
    void RefreshBackground();
    void ClearBackground();
    void SetupPlotPoints();

    // ---- Events (pixels of the control).
    std::function<void(const QMouseEvent&)> MouseDown;
    std::function<void(const QMouseEvent&)> MouseMove;
    // The release ends a press begun on the control (the owner's drag or pick).
    std::function<void(const QMouseEvent&)> MouseUp;
    std::function<void(const QMouseEvent&)> DblClick;

    // timerAnimate's tick.
    void timerAnimate_Timer();
    // The pixels the last tick showed again (tests and benches).
    const QRegion& lastTickPainted() const { return lastTickPainted_; }
    const MarchingBorder& border() const { return border_; }
    // The inside as drawn (tests and pictures).
    const QImage* picture() const;

    QTimer timerAnimate;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runTimerWhenDue();
    void fitToSize();

    MarchingBorder border_;
    BorderBackground* picBackground_ = nullptr;
    bool enabledFlag_ = false;
    bool animationEnabled_ = false;
    int32_t backgroundColour_ = 0xC0FFC0;
    gdi::HDC parentDc_ = 0;
    QPointer<QWidget> parentWindow_;
    QSize fittedSize_;
    QRegion lastTickPainted_;
};

} // namespace relaywright
