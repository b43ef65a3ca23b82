#pragma once
// frmSoundEffectsVolume: a volume slider for each of the 20 diagram sound
// channels with the name of its sound. Mode 1 is the diagram's tool window
// (View "Volume Controls"): it changes the engine's channels, passes a loaded
// channel's new volume on at once and marks the diagram modified; its
// placement is the settings' sound-volume record. Mode 0 is the new-project
// wizard's modal dialog over its template's channels, with a "Close" button.

#include "app/dialogs/form_dialog.h"
#include "shared/records/sound.h"

#include <array>
#include <cstdint>
#include <span>

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QSlider;

namespace relaywright {

// The window's size limits in pixels.
struct VolumeWindowLimits {
    int minWidth = 0, maxWidth = 0, minHeight = 0, maxHeight = 0;
};
// `frame` is the window frame's size (window minus client); `bottomMargin`
// the room for "Close".
VolumeWindowLimits volumeWindowLimits(QSize frame, int screenHeight, int bottomMargin);

class frmSoundEffectsVolume : public FormDialog {
public:
    static constexpr int kRowHeight = 29, kPercentWidth = 40, kSliderWidth = 154;

    explicit frmSoundEffectsVolume(QWidget* parent = nullptr);
    ~frmSoundEffectsVolume() override;
    // Mode 1 the diagram's window, mode 0 `templateChannels` (1-based, 21).
    void Setup(int32_t mode, std::span<rw::SoundChannelRecord> templateChannels = {});
    // Rebuilds every row from the mode's channel records.
    void UpdateVolumeControlSettings();
    // The mode-1 window when it is loaded.
    static frmSoundEffectsVolume* existing();

    std::array<QSlider*, 21> sliders{};      // 1..20
    std::array<QLabel*, 21> percents{};      // 1..20
    std::array<QLabel*, 21> descriptions{};  // 1..20
    QScrollArea* viewport = nullptr;
    QFrame* separator = nullptr; // mode 0: the line above "Close"
    QPushButton* closeButton = nullptr;
    VolumeWindowLimits limits;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void moveSlider(int32_t channel, int value);
    void layOut();
    void storePlacement();
    rw::SoundChannelRecord channelRecord(int32_t channel) const;

    int32_t mode_ = 1;
    int bottomMargin_ = 0;
    std::span<rw::SoundChannelRecord> template_;
    QWidget* rows_ = nullptr;
};

// Shows (loading and setting it up when needed) or hides and releases the
// mode-1 window; the placement's visible flag follows.
void ShowSoundEffectsVolumeWindow(bool show);
bool IsSoundEffectsVolumeWindowShown();
// The main display changed: on the ladder diagram the window is shown when its
// placement says so, elsewhere hidden (its placement unchanged).
void ShowVolumeWindowForView(bool ladderDiagram);
// Refreshes the mode-1 window when it is loaded.
void UpdateVolumeControlSettings();
// The View command: shows the window unless its placement says it is shown.
void ToggleSoundEffectsVolumeWindow();
// The new-project wizard's "Setup Volume..." on its template's channels.
void SetupTemplateSoundVolume(std::span<rw::SoundChannelRecord> channels);

} // namespace relaywright
