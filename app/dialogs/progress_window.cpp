/*
 * Shows the progress of work that runs in the caller's code. A new value is stored as a float, but
 * the bar is painted again only when its whole percentage differs from the last one drawn, and
 * that painting is immediate because the caller may not return to the event loop. Sizes are given
 * in twips with the frame included, so each size change subtracts the frame allowance and places
 * the controls again. HeldProgress wraps the usual set-up, percentage arithmetic and minimum
 * display time around one such window.
 */
#include "app/dialogs/progress_window.h"

#include "app/dialogs/form_helpers.h"
#include "app/files/shell.h"
#include "shared/code_page.h"
#include "shared/vbmath.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace relaywright {

namespace {

constexpr double kWindowFontPoints = 9.75;
constexpr std::string_view kWindowFontName = "Microsoft Sans Serif";
constexpr double kBarFontPoints = 8.25;
constexpr int32_t kInitialWidth = 6000; // twips, the width every caller sets

// Layout in twips.
constexpr int kBarMargin = 210;
constexpr int kBarHeight = 345;
constexpr int kLabelLeft = 270;
constexpr int kLabelTop = 690;
constexpr int kLabelHeight = 270;
constexpr int kButtonBottomMargin = 240;
constexpr int kCancelWidthTwips = 1335;
constexpr int kCancelHeightTwips = 345;

// Rounds down, also below zero, so 41.9 counts as 41 and a percentage shows once it is fully
// reached.
int wholePart(float value) { return static_cast<int>(std::floor(value)); }

} // namespace

ProgressBarPicture::ProgressBarPicture(QWidget* parent) : QWidget(parent), backColor(Qt::black), fillColor(Qt::black)
{
    setObjectName(QStringLiteral("Picture1"));
    setFont(makeFont(kDesignFontName, kBarFontPoints, 0));
}

// The last filled pixel column: at 25% of a bar 200 wide, 50 columns are filled and the result is
// 49; at 0% it is -1.
int ProgressBarPicture::fillEnd(int percent) const
{
    return static_cast<int>(rw::roundHalfEven(percent * (width() / 100.0))) - 1;
}

void ProgressBarPicture::drawPercent(int percent)
{
    percent_ = std::clamp(percent, 0, 100);
    ++drawCount_;
    // Paints before returning; update() would wait for an event loop that the working caller may
    // not reach.
    repaint();
}

void ProgressBarPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (percent_ < 0) {
        painter.fillRect(rect(), palette().color(QPalette::Base));
        return;
    }
    const int end = fillEnd(percent_);
    // The two rectangles meet at end + 1 and together cover the bar: at 0% the first has no width,
    // at 100% the second has none.
    painter.fillRect(QRect(0, 0, end + 1, height()), fillColor);
    painter.fillRect(QRect(end + 1, 0, width() - end - 1, height()), backColor);
    painter.setPen(textColor);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("%1%").arg(percent_));
}

frmStatusBar::frmStatusBar(QWidget* parent)
    : FormDialog(parent), Picture1(new ProgressBarPicture(this)), Label1(new QLabel(this)),
      Command1(new QPushButton(QStringLiteral("Ok"), this))
{
    setObjectName(QStringLiteral("frmStatusBar"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(makeFont(kWindowFontName, kWindowFontPoints, 0));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->hide();
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFixedSize(twipsToPixels(kCancelWidthTwips), twipsToPixels(kCancelHeightTwips));
    Command1->hide();
    // A click is only recorded here and does not close the window; the opener has to read the
    // value and act on it.
    connect(Command1, &QPushButton::clicked, this, [this] { PRV_ButtonClick = 1; });
    setFixedSize(twipsToPixels(kInitialWidth) - kFrameWidthAllowance,
                 twipsToPixels(kStyleHeights[0]) - kFrameHeightAllowance);
    layOutControls();
    finishLoading();
}

// Works from the window's present size, so it must run after each change of width or height. The
// bar and the label hang from the top, the button from the bottom edge.
void frmStatusBar::layOutControls()
{
    const int margin = twipsToPixels(kBarMargin);
    Picture1->setGeometry(margin, margin, width() - 2 * margin, twipsToPixels(kBarHeight));
    Label1->setGeometry(twipsToPixels(kLabelLeft), twipsToPixels(kLabelTop), width() - 2 * margin,
                        twipsToPixels(kLabelHeight));
    Command1->move((width() - Command1->width()) / 2,
                   height() - twipsToPixels(kButtonBottomMargin) - Command1->height());
}

// The window has no close box and no cancel button: neither ESC nor the
// window system ends it, only its opener.
void frmStatusBar::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) return;
    FormDialog::keyPressEvent(event);
}

void frmStatusBar::closeEvent(QCloseEvent* event)
{
    // Spontaneous close events come from the window system and are dropped; a close() made by the
    // program still goes through.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    FormDialog::closeEvent(event);
}

void frmStatusBar::CenterForm(const QWidget* owner)
{
    // Uses the window's present size, so style and width have to be set first. An owner 1000 wide
    // at x = 100 puts a window 400 wide at x = 400.
    const QSize size = windowSizeOf(*this);
    if (owner) {
        const QRect frame = owner->frameGeometry();
        move(frame.x() + (frame.width() - size.width()) / 2, frame.y() + (frame.height() - size.height()) / 2);
        return;
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + area.width() / 2 - size.width() / 2, area.y() + area.height() / 2 - size.height() / 2);
    }
}

void frmStatusBar::PauseAction(float pause_value) { WaitSeconds(pause_value); }

void frmStatusBar::SetButtonCaption(std::string_view button_caption) { Command1->setText(toQt(button_caption)); }

void frmStatusBar::SetButtonEnable(int32_t button_index, bool enable_type)
{
    if (button_index == 1) Command1->setEnabled(enable_type);
}

void frmStatusBar::SetCaption(std::string_view caption_text) { setWindowTitle(toQt(caption_text)); }

void frmStatusBar::SetDescriptionText2(std::string_view display_text, float delay_value)
{
    Label1->setText(toQt(display_text));
    // Lets the new text be painted while the caller is still working; other pending events run
    // here too.
    QCoreApplication::processEvents();
    if (delay_value > 0) PauseAction(delay_value);
}

void frmStatusBar::SetIncrementValue(float increment_value) { incrementValue_ = increment_value; }

void frmStatusBar::SetCurrentValue(float current_value, float delay_seconds)
{
    const float value = std::min(current_value, 100.0f);
    const float previous = currentValue_;
    // Stored before the early return, so that steps smaller than one percent add up even when
    // nothing is drawn.
    currentValue_ = value;
    if (wholePart(value) == drawnPercent_) return;
    if (delay_seconds > 0) {
        // From 20 to 50 over 3 seconds gives 30 steps of 1.0 with a pause of 0.1 seconds before
        // each. A fall, or a rise of less than 1, gives no steps, and the bar goes straight to the
        // value below.
        const int steps = wholePart(value - previous);
        const float step = steps > 0 ? (value - previous) / static_cast<float>(steps) : 0.0f;
        float running = previous;
        for (int i = 1; i <= steps; ++i) {
            PauseAction(delay_seconds / static_cast<float>(steps));
            running += step;
            Picture1->drawPercent(wholePart(running));
        }
    }
    drawnPercent_ = wholePart(value);
    Picture1->drawPercent(drawnPercent_);
}

void frmStatusBar::IncrementProgressBar()
{
    // With an increment of 0.4 from 0 the bar is redrawn on the third call, at 1.2. The stored
    // value starts at -1, so SetCurrentValue(0) has to come first for the count to begin at 0.
    SetCurrentValue(std::min(currentValue_ + incrementValue_, 100.0f), 0.0f);
}

void frmStatusBar::SetTextColor(const QColor& font_color) { Picture1->textColor = font_color; }
void frmStatusBar::SetBackColor(const QColor& back_color) { Picture1->backColor = back_color; }
void frmStatusBar::SetFillColor(const QColor& fill_color) { Picture1->fillColor = fill_color; }

void frmStatusBar::SetStyle(int32_t style_type)
{
    // A style outside 1 to 4 changes nothing. The label belongs to styles 3 and 4, the button to
    // style 4 alone, and the height is read at style - 1.
    if (style_type >= 1 && style_type <= 4) {
        style_ = style_type;
        setFixedHeight(twipsToPixels(kStyleHeights[style_type - 1]) - kFrameHeightAllowance);
        Label1->setVisible(style_type >= 3);
        Command1->setVisible(style_type == 4);
        layOutControls();
    }
    repaint();
}

void frmStatusBar::SetWidth(int32_t width_value)
{
    setFixedWidth(twipsToPixels(width_value) - kFrameWidthAllowance);
    layOutControls();
}

void frmStatusBar::SetFormVisible(bool visible_value, int32_t modal_style, QWidget* owner_form)
{
    if (!visible_value) {
        hide();
        repaint();
        return;
    }
    // Passing the flags keeps the window's title-only frame, which setParent without them would
    // reset. Reparenting also hides a widget, so it has to come before the show.
    if (owner_form && parentWidget() != owner_form) setParent(owner_form, windowFlags());
    if (modal_style != 0) {
        exec();
        return;
    }
    show();
    repaint();
}

// The attribute is read when the window is shown, so it must be set before show().
void frmStatusBar::ShowWithoutActivating()
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    show();
    repaint();
}

void frmStatusBar::Unload()
{
    hide();
    // Lets the hiding take effect on screen before the caller goes on with its work.
    QCoreApplication::processEvents();
}

// ---------------------------------------------------------------------------
HeldProgress::HeldProgress(std::string_view caption, QWidget* owner, float leastSeconds)
    : window_(std::make_unique<frmStatusBar>(owner)), leastSeconds_(leastSeconds)
{
    constexpr int32_t kStyle = 1, kWidthTwips = 6000;
    constexpr int kTextEntry = 6, kFillEntry = 5, kBackEntry = 4;
    window_->SetCaption(caption);
    window_->SetStyle(kStyle);
    window_->SetWidth(kWidthTwips);
    window_->SetTextColor(InterfaceColor(kTextEntry));
    window_->SetFillColor(InterfaceColor(kFillEntry));
    window_->SetBackColor(InterfaceColor(kBackEntry));
    // Moves the value from its initial -1 to 0, which counts as a change and so draws "0%".
    window_->SetCurrentValue(0, 0);
    window_->CenterForm(owner);
    window_->ShowWithoutActivating();
    // The least time counts from here, after the window has been shown.
    shown_.start();
}

void HeldProgress::show(size_t done, size_t total)
{
    // Without a total there is no percentage, and the bar stays as it is. Otherwise 3 of 8 gives
    // 37.5, which the bar shows as 37%.
    if (total == 0) return;
    const double percent = std::min(100.0, 100.0 * static_cast<double>(done) / static_cast<double>(total));
    window_->SetCurrentValue(static_cast<float>(percent), 0);
}

void HeldProgress::close()
{
    // elapsed() is in milliseconds: with a least time of 1 second and 400 ms gone, the window
    // stays for another 0.6. Destroying the object without close() skips this wait.
    const float left = leastSeconds_ - static_cast<float>(shown_.elapsed()) / 1000.0F;
    if (left > 0) window_->PauseAction(left);
    window_->Unload();
}

} // namespace relaywright
