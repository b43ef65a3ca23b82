#pragma once
// frmStatusBar, the program's one progress window: a caption, a drawn
// percentage bar and, in the larger styles, a description line and an "Ok"
// button. The work runs in the caller's code; the bar is redrawn only when the
// whole percentage changes.
//
// Callers set it up in this order: SetCaption, SetStyle(1), SetWidth(6000),
// SetTextColor(entry 6), SetFillColor(entry 5), SetBackColor(entry 4),
// SetCurrentValue(0), CenterForm(the working window); then SetFormVisible or
// ShowWithoutActivating, SetCurrentValue as the work goes on, Unload at the end.

#include "app/dialogs/form_dialog.h"

#include <cstdint>
#include <memory>
#include <string_view>

#include <QColor>
#include <QElapsedTimer>

class QLabel;
class QPushButton;

namespace relaywright {

// The percentage bar: fill, background and the centred "p%" text.
class ProgressBarPicture : public QWidget {
public:
    explicit ProgressBarPicture(QWidget* parent);

    // Shows p% (held to 0..100) and repaints at once.
    void drawPercent(int percent);
    int percent() const { return percent_; } // -1 until first drawn
    int drawCount() const { return drawCount_; }
    // Where the fill ends (inclusive, -1 for none) at p% of this bar's width.
    int fillEnd(int percent) const;

    QColor backColor;
    QColor fillColor;
    QColor textColor;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int percent_ = -1;
    int drawCount_ = 0;
};

class frmStatusBar : public FormDialog {
public:
    explicit frmStatusBar(QWidget* parent = nullptr);

    // Window heights (twips, frame included) of the styles 1 to 4.
    static constexpr int32_t kStyleHeights[] = {1290, 1530, 1440, 2280};

    void CenterForm(const QWidget* owner);
    // Waits that long while window messages keep running.
    virtual void PauseAction(float pause_value);
    void SetButtonCaption(std::string_view button_caption);
    void SetButtonEnable(int32_t button_index, bool enable_type);
    void SetCaption(std::string_view caption_text);
    void SetDescriptionText2(std::string_view display_text, float delay_value);
    void SetIncrementValue(float increment_value);
    // Sets the percentage (above 100 counts as 100); with a delay the bar
    // steps there one whole percent at a time over that many seconds.
    void SetCurrentValue(float current_value, float delay_seconds);
    void SetTextColor(const QColor& font_color);
    void SetStyle(int32_t style_type);
    void SetBackColor(const QColor& back_color);
    void SetFillColor(const QColor& fill_color);
    void SetWidth(int32_t width_value);
    void IncrementProgressBar();
    void SetFormVisible(bool visible_value, int32_t modal_style, QWidget* owner_form);
    // Shows the window without taking the focus from the window that works.
    void ShowWithoutActivating();
    // Hides the window at once; the opener then destroys it.
    void Unload();

    int32_t style() const { return style_; }
    float currentValue() const { return currentValue_; }

    // Index of the button that was clicked (1 for "Ok"), 0 before.
    int32_t PRV_ButtonClick = 0;

    ProgressBarPicture* Picture1;
    QLabel* Label1;
    QPushButton* Command1;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Bar, description line and button placed for the window's size.
    void layOutControls();

    int32_t style_ = 0;
    float currentValue_ = -1.0f;
    float incrementValue_ = 0.0f;
    int32_t drawnPercent_ = -1;
};

// The progress of a long piece of work in the program's one style (style 1,
// 6000 twips wide, interface colours 6, 5 and 4), centred on `owner` and
// shown without taking the focus; close() keeps it up until it has shown for
// at least `leastSeconds`, so it does not flash.
class HeldProgress {
public:
    HeldProgress(std::string_view caption, QWidget* owner, float leastSeconds);
    // done of total, in percent (never above 100).
    void show(size_t done, size_t total);
    void close();

private:
    std::unique_ptr<frmStatusBar> window_;
    QElapsedTimer shown_;
    float leastSeconds_;
};

} // namespace relaywright
