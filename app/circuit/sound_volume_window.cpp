/*
 * Shows twenty rows of percentage, volume slider and sound name, and writes slider movements back
 * to the channel records. One form serves two callers: mode 1 reads and writes the engine's
 * diagram channels, mode 0 edits records the caller owns. Setup picks the mode, the records and
 * the size limits, so it comes right after construction. Moves and resizes of a visible mode-1
 * window flow into its settings record, whose visible flag ties the show, toggle and
 * change-of-view functions together.
 */
#include "app/circuit/sound_volume_window.h"

#include "app/circuit/sound_choice_rules.h"
#include "app/circuit/sound_effects.h"
#include "app/dialogs/form_helpers.h"
#include "app/dialogs/program_window.h"
#include "app/display/diagram_modified.h"
#include "app/files/app_folders.h"
#include "app/settings/settings.h"
#include "app/text/qt_text.h"
#include "engine/rw16.h"
#include "platform/rw16se/rw16se.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>

#include <algorithm>
#include <memory>

namespace relaywright {
namespace {

// Pixels. kCloseMargin is the strip below the rows that mode 0 gives to the separator and the
// button; mode 1 uses a margin of 0.
constexpr int kMinWidth = 219, kMaxWidth = 600, kMinClientHeight = 84, kCloseMargin = 50;
// Room kept below the window's tallest size on the screen.
constexpr int kScreenMargin = 150;

// The main window owns the tool window (it goes with it); the pointer
// empties itself then, so nothing reaches a window that is gone.
QPointer<frmSoundEffectsVolume>& volumeWindow()
{
    // Filled by ShowSoundEffectsVolumeWindow only. The mode-0 dialog is never stored here, so
    // existing() cannot return it.
    static QPointer<frmSoundEffectsVolume> window;
    return window;
}

// A reference into the settings, so assignments through it change the stored record itself. Its
// place and size are in twips.
ToolWindowRecord& placement() { return programSettings().toolWindows[kSoundVolumeWindow]; }

void setRowEnabled(QLabel* percent, QSlider* slider, QLabel* description, bool enabled)
{
    for (QWidget* w : {static_cast<QWidget*>(percent), static_cast<QWidget*>(slider), static_cast<QWidget*>(description)})
        w->setEnabled(enabled);
}

} // namespace

// With a 30 pixel frame, a 1080 pixel screen and no bottom margin the rows need 20 * 29 + 30 =
// 610, which is less than 1080 - 150 = 930, so the maximum is 610. On a 600 pixel screen it is 450
// and the remaining rows are reached by scrolling. The maximum never falls below the minimum,
// which the clamp in Setup relies on.
VolumeWindowLimits volumeWindowLimits(QSize frame, int screenHeight, int bottomMargin)
{
    VolumeWindowLimits l;
    l.minWidth = kMinWidth;
    l.maxWidth = kMaxWidth;
    l.minHeight = kMinClientHeight + bottomMargin;
    const int rowsHeight = kSoundChannels * frmSoundEffectsVolume::kRowHeight + frame.height() + bottomMargin;
    l.maxHeight = std::max(l.minHeight, std::min(screenHeight - kScreenMargin, rowsHeight));
    return l;
}

frmSoundEffectsVolume::frmSoundEffectsVolume(QWidget* parent) : FormDialog(parent)
{
    setObjectName("frmSoundEffectsVolume");
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    viewport = new QScrollArea(this);
    viewport->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport->setFrameShape(QFrame::NoFrame);
    // Created without a parent because setWidget hands it to the scroll area, which then owns it.
    rows_ = new QWidget;
    viewport->setWidget(rows_);
    // Kept in place, but disabled while all rows fit.
    QScrollBar* scrollBar = viewport->verticalScrollBar();
    // Runs whenever the scrollable height changes. The focus is moved away before the bar is
    // disabled, because a disabled widget cannot keep the keyboard focus.
    connect(scrollBar, &QScrollBar::rangeChanged, scrollBar, [this, scrollBar](int min, int max) {
        if (max <= min && scrollBar->hasFocus()) viewport->setFocus();
        scrollBar->setEnabled(max > min);
    });
    scrollBar->setEnabled(false);
    // Arrays are indexed by channel number, so element 0 of each stays null and must not be used.
    for (int32_t channel = 1; channel <= kSoundChannels; ++channel) {
        const auto i = static_cast<size_t>(channel);
        percents[i] = new QLabel(rows_);
        percents[i]->setAlignment(Qt::AlignCenter);
        percents[i]->setFrameShape(QFrame::Panel);
        percents[i]->setFrameShadow(QFrame::Sunken);
        sliders[i] = new QSlider(Qt::Horizontal, rows_);
        sliders[i]->setRange(0, 100);
        sliders[i]->setTickPosition(QSlider::TicksBelow);
        sliders[i]->setTickInterval(10);
        descriptions[i] = new QLabel(rows_);
        descriptions[i]->setFrameShape(QFrame::Panel);
        descriptions[i]->setFrameShadow(QFrame::Sunken);
        // The channel is captured by value, so each slider reports its own number. valueChanged
        // also fires for setValue calls from code, which is why the refresh blocks the sliders'
        // signals.
        connect(sliders[i], &QSlider::valueChanged, this, [this, channel](int value) { moveSlider(channel, value); });
        // A click on a row's panels hands its slider the focus.
        for (QLabel* panel : {percents[i], descriptions[i]}) panel->setFocusProxy(sliders[i]);
    }
    separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    closeButton = new QPushButton("Close", this);
    closeButton->resize(80, 25);
    connect(closeButton, &QPushButton::clicked, this, [this] { accept(); });
    finishLoading();
}

frmSoundEffectsVolume::~frmSoundEffectsVolume() = default;

frmSoundEffectsVolume* frmSoundEffectsVolume::existing() { return volumeWindow().data(); }

// Only a view of the caller's records is kept, so they must stay alive while the form is in use.
// In mode 1 the span is not indexed and may be empty.
void frmSoundEffectsVolume::Setup(int32_t mode, std::span<rw::SoundChannelRecord> templateChannels)
{
    mode_ = mode;
    template_ = templateChannels;
    bottomMargin_ = mode == 1 ? 0 : kCloseMargin;
    const QSize frame = frameGeometry().size() - geometry().size();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect screenArea = screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
    limits = volumeWindowLimits(frame, screenArea.height(), bottomMargin_);
    // The height limits include the window frame but Qt's minimum and maximum sizes do not, so the
    // frame's height is taken off.
    setMinimumSize(limits.minWidth, limits.minHeight - frame.height());
    setMaximumSize(limits.maxWidth, limits.maxHeight - frame.height());
    if (mode == 1) {
        setWindowTitle(" Sound Effects Volume");
        const TwipsPerPixel& tpp = LayoutTwipsPerPixel();
        const ToolWindowRecord& place = placement();
        // At 15 twips per pixel a stored width of 6000 gives 400 pixels, which lies within
        // 219..600 and is kept; a stored width of 0 becomes 219.
        resize(std::clamp(static_cast<int>(place.width / tpp.x), limits.minWidth, limits.maxWidth),
               std::clamp(static_cast<int>(place.height / tpp.y), minimumHeight(), maximumHeight()));
        move(static_cast<int>(place.left / tpp.x), static_cast<int>(place.top / tpp.y));
        // The stored place may belong to a screen that is no longer attached. The corrected
        // position is written here because storePlacement ignores a window that is not visible
        // yet.
        if (QGuiApplication::screenAt(geometry().center()) == nullptr) {
            move((screenArea.width() - width()) / 2, (screenArea.height() - height()) / 2);
            placement().left = static_cast<int32_t>(x() * tpp.x);
            placement().top = static_cast<int32_t>(y() * tpp.y);
        }
        separator->hide();
        closeButton->hide();
    } else {
        setWindowTitle(" New Diagram Sound Effects Volume");
        resize(limits.maxWidth, maximumHeight());
        // Centres on the screen that holds the main window. Its x and y are added because a second
        // screen's area does not start at 0, 0.
        const QWidget* owner = programWindow();
        const QScreen* holder = owner != nullptr ? owner->screen() : screen;
        const QRect area = holder != nullptr ? holder->geometry() : screenArea;
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
        separator->show();
        closeButton->show();
    }
    viewport->verticalScrollBar()->setSingleStep(1);
    viewport->verticalScrollBar()->setPageStep(kRowHeight);
    layOut();
    UpdateVolumeControlSettings();
}

// Gives a copy, so changing the result alters nothing; moveSlider does the writing. In mode 0 the
// span must reach index 20.
rw::SoundChannelRecord frmSoundEffectsVolume::channelRecord(int32_t channel) const
{
    return mode_ == 1 ? readSoundChannel(kDiagramChannelSet, channel) : template_[static_cast<size_t>(channel)];
}

void frmSoundEffectsVolume::UpdateVolumeControlSettings()
{
    for (int32_t channel = 1; channel <= kSoundChannels; ++channel) {
        const auto i = static_cast<size_t>(channel);
        const rw::SoundChannelRecord record = channelRecord(channel);
        const std::string name = volumeSoundName(record, appFolders().soundEffectLibraries);
        // Without the blocker, setValue would run moveSlider: in mode 1 a mere refresh would mark
        // the diagram modified, and an unused channel's stored volume would be overwritten with 0.
        const QSignalBlocker blocker(sliders[i]);
        if (name.empty()) {
            descriptions[i]->setText("<Not Used>");
            sliders[i]->setValue(0);
            percents[i]->setText("");
        } else {
            descriptions[i]->setText(toQt(" " + name));
            sliders[i]->setValue(record.Volume);
            percents[i]->setText(QString::number(record.Volume) + "%");
        }
        setRowEnabled(percents[i], sliders[i], descriptions[i], !name.empty());
    }
}

void frmSoundEffectsVolume::moveSlider(int32_t channel, int value)
{
    if (mode_ == 1) {
        // Read afresh rather than kept from the last refresh, so the record's other fields go back
        // as the engine holds them now.
        rw::SoundChannelRecord record = readSoundChannel(kDiagramChannelSet, channel);
        record.Volume = value;
        storeSoundChannel(kDiagramChannelSet, channel, record);
        // An unloaded channel only has its record changed. The record holds a 0..100 percentage,
        // which is converted to the library's own volume value for the call.
        if (record.Loaded != 0)
            SETSOUNDEFFECTCHANNELVOLUME(kDiagramChannelSet, channel, GETBUFFERVOLUMEVALUEFROMINDEX(value));
        QCoreApplication::processEvents();
        SetDiagramModified();
    } else {
        template_[static_cast<size_t>(channel)].Volume = value;
    }
    percents[static_cast<size_t>(channel)]->setText(QString::number(value) + "%");
}

// Positions are computed by hand and the description takes the width left over. A 600 pixel window
// with a 17 pixel scroll bar gives rows of 583 and descriptions of 583 - 40 - 154 = 389. The lower
// bounds of 1 keep sizes positive in a very small window.
void frmSoundEffectsVolume::layOut()
{
    const int viewportHeight = std::max(1, height() - bottomMargin_);
    viewport->setGeometry(0, 0, width(), viewportHeight);
    // From the window's own width: the scroll area may not have taken its new
    // size yet while the window is being shown.
    const int rowWidth = std::max(1, width() - viewport->verticalScrollBar()->sizeHint().width());
    rows_->resize(rowWidth, kSoundChannels * kRowHeight);
    const int descriptionWidth = std::max(1, rowWidth - kPercentWidth - kSliderWidth);
    for (int32_t channel = 1; channel <= kSoundChannels; ++channel) {
        const auto i = static_cast<size_t>(channel);
        const int y = (channel - 1) * kRowHeight;
        percents[i]->setGeometry(0, y, kPercentWidth, kRowHeight);
        sliders[i]->setGeometry(kPercentWidth, y, kSliderWidth, kRowHeight);
        descriptions[i]->setGeometry(kPercentWidth + kSliderWidth, y, descriptionWidth, kRowHeight);
    }
    // In mode 1 the margin is 0, so these two land below the client area; Setup hides them as
    // well.
    separator->setGeometry(0, viewportHeight, width(), 2);
    closeButton->move((width() - closeButton->width()) / 2, viewportHeight + twipsToPixels(180));
}

void frmSoundEffectsVolume::storePlacement()
{
    // Mode 0 has no record to keep. Events that arrive while Setup places a hidden window must not
    // overwrite the stored place, and minimised or maximised geometry is not the one to come back
    // to.
    if (mode_ != 1 || !isVisible() || (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) != 0) return;
    const TwipsPerPixel& tpp = LayoutTwipsPerPixel();
    ToolWindowRecord& place = placement();
    place.left = static_cast<int32_t>(x() * tpp.x);
    place.top = static_cast<int32_t>(y() * tpp.y);
    place.width = static_cast<int32_t>(frameGeometry().width() * tpp.x);
    place.height = static_cast<int32_t>(frameGeometry().height() * tpp.y);
}

void frmSoundEffectsVolume::resizeEvent(QResizeEvent* event)
{
    FormDialog::resizeEvent(event);
    layOut();
    storePlacement();
}

void frmSoundEffectsVolume::moveEvent(QMoveEvent* event)
{
    FormDialog::moveEvent(event);
    storePlacement();
}

// In mode 1 the close is refused and the work queued, because ShowSoundEffectsVolumeWindow(false)
// deletes this window, and that must not happen while its own event handler is running.
void frmSoundEffectsVolume::closeEvent(QCloseEvent* event)
{
    if (mode_ != 1) {
        FormDialog::closeEvent(event);
        return;
    }
    event->ignore();
    QMetaObject::invokeMethod(qApp, [] { ShowSoundEffectsVolumeWindow(false); }, Qt::QueuedConnection);
}

// ---------------------------------------------------------------------------
void ShowSoundEffectsVolumeWindow(bool show)
{
    QPointer<frmSoundEffectsVolume>& window = volumeWindow();
    if (show) {
        // A window that ShowVolumeWindowForView merely hid is still loaded, and is shown again
        // without another Setup or refresh.
        if (!window) {
            window = new frmSoundEffectsVolume(programWindow());
            window->Setup(1);
        }
        window->show();
        window->setEnabled(true);
        window->activateWindow();
        placement().visible = -1;
    } else {
        // The main window is activated before the tool window goes. Deleting the form empties the
        // shared pointer, and deleting null does nothing, so a second hide is accepted.
        if (QWidget* main = programWindow()) main->activateWindow();
        if (window) window->hide();
        delete window.data();
        placement().visible = 0;
    }
    QCoreApplication::processEvents();
}

void ShowVolumeWindowForView(bool ladderDiagram)
{
    if (ladderDiagram && placement().visible == -1) ShowSoundEffectsVolumeWindow(true);
    else if (volumeWindow()) volumeWindow()->hide();
}

bool IsSoundEffectsVolumeWindowShown() { return volumeWindow() && volumeWindow()->isVisible(); }

void UpdateVolumeControlSettings()
{
    if (frmSoundEffectsVolume* window = frmSoundEffectsVolume::existing()) window->UpdateVolumeControlSettings();
}

// Tests the stored flag, not what is on the screen: a window hidden by a change of view still
// counts as shown, so the command then releases it.
void ToggleSoundEffectsVolumeWindow() { ShowSoundEffectsVolumeWindow(placement().visible != -1); }

// Returns once the dialog is closed. Slider moves are written to `channels` as they happen, so
// they stay however the dialog is closed.
void SetupTemplateSoundVolume(std::span<rw::SoundChannelRecord> channels)
{
    frmSoundEffectsVolume dialog(programWindow());
    dialog.Setup(0, channels);
    dialog.exec();
}

} // namespace relaywright
